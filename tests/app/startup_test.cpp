#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/sound.h"
#include "core/volumes.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/tile.h"

namespace startup_test {

namespace fs = std::filesystem;

namespace {

std::string Game() {
  return qtest::BinaryDir() + "/quendral";
}
std::string Paktool() {
  return qtest::BinaryDir() + "/tools/paktool/paktool";
}

// The environment of a headless run with its own documents folder.
std::string Headless(const qtest::TempDir& home, const std::string& extra = "") {
  return "QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 QUENDRAL_HOME=" +
         qtest::ShellQuote(home.Path()) + " " + extra + " ";
}

std::string SaveFolder(const qtest::TempDir& home) {
  return home.Path() + "/Quendral Book 1 Saved Games/";
}

TEST(StartupArchiveTest, MissingGfxPakEndsBeforeAnythingElse) {
  for (bool asFolder : {false, true}) {
    qtest::TempDir work, home;
    if (asFolder) fs::create_directory(work / "gfx.pak");
    qtest::TRun run = qtest::RunCommand(Headless(home) + Game(), work.Path());
    EXPECT_EQ(run.Status, 1) << asFolder;
    EXPECT_NE(run.Err.find("ERROR: gfx.pak missing."), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(SaveFolder(home))) << "the save folder is not touched";
  }
}

// A pipe or a device in the archive's place is no regular file: the archive is reported
// missing before anything else happens, rather than start-up ending over a missing
// picture (or waiting on the pipe).
TEST(StartupArchiveTest, APipeOrADeviceForGfxPakIsReportedMissing) {
  const struct {
    const char* What;
    bool Pipe;  // else a link to /dev/zero
    const char* Said;
  } cases[] = {{"pipe", true, "ERROR: gfx.pak missing."},
               {"device link", false, "ERROR: gfx.pak missing."}};
  for (const auto& c : cases) {
    qtest::TempDir work, home;
    if (c.Pipe) {
      ASSERT_EQ(mkfifo((work / "gfx.pak").c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", work / "gfx.pak");
    }
    qtest::TRun run =
        qtest::RunCommand(Headless(home) + "timeout -s KILL 60 " + Game(), work.Path());
    EXPECT_EQ(run.Status, 1) << c.What;
    EXPECT_NE(run.Err.find(c.Said), std::string::npos) << c.What << ": " << run.Err;
    EXPECT_EQ(run.Out.find("no bars"), std::string::npos) << c.What;
    EXPECT_FALSE(fs::exists(SaveFolder(home))) << c.What;
  }
}

// The status bars' picture as a PNG of the right size whose pixel data no longer
// inflates; its chunks, header and checksums are all sound.
std::string Bars_With_Damaged_Pixels(const std::string& scratch) {
  auto bars = std::make_shared<plat::TPixmap>(880, 11);
  for (int x = 0; x < 880; ++x) bars->WritePixel(x, 5, 0xFF000000u | uint32_t(x * 997));
  if (!plat::SavePixmapPNG(bars, scratch)) return {};
  std::ifstream in(scratch, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be32 = [&](std::size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  std::size_t at = 8;
  while (at + 8 <= png.size() && png.compare(at + 4, 4, "IDAT") != 0) at += 12 + be32(at);
  if (at + 12 > png.size()) return {};
  const std::size_t len = be32(at);
  for (std::size_t i = 2; i < len; ++i) png[at + 8 + i] = char(0xFF);  // no such block type
  const uint32_t crc =
      uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), uInt(4 + len)));
  for (int i = 0; i < 4; ++i) png[at + 8 + len + i] = char(uint8_t(crc >> (24 - 8 * i)));
  return png;
}

// Start-up ends with "no bars" before the launcher when the bars' picture cannot be
// loaded: missing from the archive, or there with pixel data that cannot be decoded.
class StatusBarsUnusable : public ::testing::TestWithParam<bool> {};

TEST_P(StatusBarsUnusable, SaysNoBarsBeforeTheLauncher) {
  const bool damaged = GetParam();
  qtest::TempDir work, home;
  std::string packed = "note.txt";
  if (damaged) {
    const std::string png = Bars_With_Damaged_Pixels(work / "whole.png");
    ASSERT_FALSE(png.empty());
    fs::remove(work / "whole.png");
    qtest::WriteTextFile(work / "bar_colors.png", png);
    packed = "bar_colors.png";
  } else {
    qtest::WriteTextFile(work / "note.txt", "not a picture");
  }
  ASSERT_EQ(qtest::RunCommand(Paktool() + " pack gfx.pak " + packed, work.Path()).Status, 0);
  fs::remove(work / packed);
  qtest::TRun run = qtest::RunCommand(Headless(home) + Game(), work.Path());
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "no bars\n");
  EXPECT_FALSE(fs::exists(SaveFolder(home)));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusBarsUnusable, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "DamagedPixelData" : "Missing");
                         });

TEST(StartupArchiveTest, DamagedArchiveEndsWithTheArchiveMessage) {
  qtest::TempDir work, home;
  // A version-1.1 header whose table cannot be read.
  const char bytes[] = "!PAK\x01\x00\x00\x00garbage";
  qtest::WriteTextFile(work / "gfx.pak", std::string(bytes, sizeof bytes - 1));
  qtest::TRun run = qtest::RunCommand(Headless(home) + Game(), work.Path());
  EXPECT_EQ(run.Status, 255);
  EXPECT_EQ(run.Err, "Error reading from stream\n");
}

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = SavePath; }
  void TearDown() override { SavePath = saved_; }
  qtest::TempDir docs_;
  std::string saved_;
  int status_ = 0;
};

TEST_F(SaveFolderTest, NewFolderGetsTenSlotsAndTmp) {
  ASSERT_TRUE(Startup_Save_Folder(docs_.Path(), status_));
  EXPECT_EQ(SavePath, docs_.Path() + "/Quendral Book 1 Saved Games/");
  for (int n = 1; n <= 10; ++n)
    EXPECT_TRUE(fs::is_directory(SavePath + "slot" + std::to_string(n)));
  EXPECT_TRUE(fs::is_directory(SavePath + "tmp"));
}

TEST_F(SaveFolderTest, MissingSlotAndTmpAreMadeAgain) {
  ASSERT_TRUE(Startup_Save_Folder(docs_.Path(), status_));
  fs::remove_all(SavePath + "slot7");
  fs::remove_all(SavePath + "tmp");
  qtest::WriteTextFile(SavePath + "slot3/savename", "kept");
  ASSERT_TRUE(Startup_Save_Folder(docs_.Path(), status_));
  EXPECT_TRUE(fs::is_directory(SavePath + "slot7"));
  EXPECT_TRUE(fs::is_directory(SavePath + "tmp"));
  EXPECT_EQ(qtest::ReadTextFile(SavePath + "slot3/savename"), "kept");
}

// A load killed while its copy of the slot and the working folder changed places
// leaves "tmp.load" and "tmp.old" beside "tmp"; the next start removes both.
TEST_F(SaveFolderTest, WhatAKilledLoadLeftBesideTheWorkingFolderGoes) {
  ASSERT_TRUE(Startup_Save_Folder(docs_.Path(), status_));
  fs::rename(SavePath + "tmp", SavePath + "tmp.old");
  qtest::WriteTextFile(SavePath + "tmp.old/35.map", "old game");
  fs::create_directory(SavePath + "tmp.load");
  qtest::WriteTextFile(SavePath + "tmp.load/savename", "half a copy");
  ASSERT_TRUE(Startup_Save_Folder(docs_.Path(), status_));
  EXPECT_FALSE(fs::exists(SavePath + "tmp.load"));
  EXPECT_FALSE(fs::exists(SavePath + "tmp.old"));
  EXPECT_TRUE(fs::is_directory(SavePath + "tmp"));
}

TEST_F(SaveFolderTest, BackslashesBecomeSlashes) {
  fs::create_directory(docs_ / "sub");
  std::string docs = docs_.Path() + "\\sub";
  ASSERT_TRUE(Startup_Save_Folder(docs, status_));
  EXPECT_EQ(SavePath.find('\\'), std::string::npos);
  EXPECT_EQ(SavePath, docs_.Path() + "/sub/Quendral Book 1 Saved Games/");
}

TEST_F(SaveFolderTest, FolderThatCannotBeMadeEndsStartUpWithItsNotice) {
  // A plain file stands where the documents folder should be.
  qtest::WriteTextFile(docs_ / "file", "x");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Startup_Save_Folder(docs_ / "file", status_));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Unable to create Saved Games directory in " + docs_.Path() +
                "/file/Quendral Book 1 Saved Games/\n");
  EXPECT_EQ(status_, 1);
}

// A new save folder whose fourth slot cannot be made (the fifth write: the folder, then
// the slots) ends start-up with the notice, the slots made so far kept.
TEST_F(SaveFolderTest, SlotOfANewFolderThatCannotBeMadeEndsStartUpAndKeepsTheSlotsMade) {
  const std::string save = docs_.Path() + "/Quendral Book 1 Saved Games/";
  plat::Fail_Write_Op(5);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Startup_Save_Folder(docs_.Path(), status_));
  plat::Fail_Write_Op(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Unable to create Saved Games SLOT4 directory.\n");
  EXPECT_EQ(status_, 1);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(fs::is_directory(save + "slot" + std::to_string(n)));
  EXPECT_FALSE(fs::exists(save + "slot4"));
  EXPECT_FALSE(fs::exists(save + "slot5"));
}

// In a save folder already in use, a slot in the way (a plain file, a broken link) no
// longer stops the game: it is left as it is and every other slot is made.
TEST_F(SaveFolderTest, SlotInTheWayOfAFolderInUseIsLeftAndStartUpGoesOn) {
  const std::string save = docs_.Path() + "/Quendral Book 1 Saved Games/";
  fs::create_directory(save);
  qtest::WriteTextFile(save + "slot4", "in the way");
  fs::create_symlink(docs_ / "gone", save + "slot7");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Startup_Save_Folder(docs_.Path(), status_));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(status_, 0);
  for (int n : {1, 2, 3, 5, 6, 8, 9, 10})
    EXPECT_TRUE(fs::is_directory(save + "slot" + std::to_string(n))) << n;
  EXPECT_EQ(qtest::ReadTextFile(save + "slot4"), "in the way");
  EXPECT_TRUE(fs::is_symlink(save + "slot7"));
  EXPECT_FALSE(fs::exists(docs_ / "gone"));
  EXPECT_TRUE(fs::is_directory(save + "tmp"));
}

TEST(StartupTables, InventoryCellsSoundsAfterStartUp) {
  plat::AudioInit("null");
  Startup_Game_Tables();
  for (int i = 0; i < INVENTORY_SLOTS; ++i) EXPECT_TRUE(Player_Inventory[i]) << i;
  EXPECT_FALSE(SFX_Step[6]);
  EXPECT_FALSE(plat::ChannelPlaying(HeartBeat));
  for (const TTile& t : Map_Tile) {
    ASSERT_EQ(t.Barrier, 0);
    ASSERT_EQ(t.Base, 0);
  }
}

// The real program, headless from the built working folder: the launcher is
// clicked, the configuration written, the menu reached and drawn.
TEST(StartupRun, LaunchesToTheMenuHeadless) {
  qtest::TempDir home, shots;
  qtest::WriteTextFile(home / "input.txt",
                       "0 move 160 400\n3 down 1\n4 up 1\n8 key 32\n9 keyup 32\n"
                       "20 move 300 300\n40 shot menu\n");
  std::string env =
      Headless(home, "QUENDRAL_FRAMES=45 QUENDRAL_INPUT=" + qtest::ShellQuote(home / "input.txt") +
                         " QUENDRAL_SHOTS=" + qtest::ShellQuote(shots.Path()) +
                         " QUENDRAL_AUDIO_LOG=" + qtest::ShellQuote(home / "audio.log"));
  qtest::TRun run = qtest::RunCommand(env + Game(), qtest::WorkDir());
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(qtest::ReadTextFile(SaveFolder(home) + "quendral.cfg"),
            "; Renderer - [1] DirectX, [2] OpenGL\r\n2\r\n"
            "; Color Depth - [16] 16-bit, [32] 32-bit\r\n32\r\n"
            "; Screen Mode - [1] Full-screen, [2] Windowed\r\n1\r\n"
            "; Screen Refresh Rate (Hz) -- 60Hz is recommended for best performace!\r\n60\r\n");
  for (int n = 1; n <= 10; ++n)
    EXPECT_TRUE(fs::is_directory(SaveFolder(home) + "slot" + std::to_string(n)));
  std::string log = qtest::ReadTextFile(home / "audio.log");
  EXPECT_NE(log.find("sound/launch.wav"), std::string::npos) << log;
  EXPECT_NE(log.find("music/title.ogg"), std::string::npos) << log;

  plat::PixmapPtr shot = plat::LoadPixmap(shots / "menu.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width, 800);
  ASSERT_EQ(shot->Height, 600);
  // Not a blank frame: the backdrop fills the screen with many colours, and the
  // title's light lettering stands above the dark sky.
  std::set<uint32_t> colours;
  int light = 0;
  for (int y = 0; y < 600; y += 3)
    for (int x = 0; x < 800; x += 3) {
      uint32_t p = shot->ReadPixel(x, y);
      colours.insert(p);
      int r = (p >> 16) & 255, g = (p >> 8) & 255;
      if (y > 120 && y < 260 && r > 200 && g > 170) ++light;
    }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_GT(light, 100);
  EXPECT_TRUE(fs::exists(shots / "last.png"));
}

}  // namespace

}  // namespace startup_test
