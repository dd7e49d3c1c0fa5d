#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST(StartupArchiveTest, ArchiveWithoutStatusBarsSaysNoBarsBeforeTheLauncher) {
  qtest::TempDir work, home;
  qtest::WriteTextFile(work / "note.txt", "not a picture");
  ASSERT_EQ(qtest::RunCommand(Paktool() + " pack gfx.pak note.txt", work.Path()).Status, 0);
  fs::remove(work / "note.txt");
  qtest::TRun run = qtest::RunCommand(Headless(home) + Game(), work.Path());
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "no bars\n");
  EXPECT_FALSE(fs::exists(SaveFolder(home)));
}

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

TEST_F(SaveFolderTest, SlotThatCannotBeMadeEndsStartUpAndKeepsTheSlotsMade) {
  const std::string save = docs_.Path() + "/Quendral Book 1 Saved Games/";
  fs::create_directory(save);
  qtest::WriteTextFile(save + "slot4", "in the way");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Startup_Save_Folder(docs_.Path(), status_));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Unable to create Saved Games SLOT4 directory.\n");
  EXPECT_EQ(status_, 1);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(fs::is_directory(save + "slot" + std::to_string(n)));
  EXPECT_FALSE(fs::exists(save + "slot5"));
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
