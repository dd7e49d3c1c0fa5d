#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/system.h"
#include "core/volumes.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/quendral_launcher.h"
#include "support/bounded_run.h"
#include "support/test_support.h"

namespace launcher_test {

namespace {

const char* const kHeader[4] = {
    "; Renderer - [1] DirectX, [2] OpenGL",
    "; Color Depth - [16] 16-bit, [32] 32-bit",
    "; Screen Mode - [1] Full-screen, [2] Windowed",
    "; Screen Refresh Rate (Hz) -- 60Hz is recommended for best performace!",
};

std::string ConfigText(int renderer, int depth, int screen, int hz) {
  const int v[4] = {renderer, depth, screen, hz};
  std::string s;
  for (int i = 0; i < 4; ++i) s += std::string(kHeader[i]) + "\r\n" + std::to_string(v[i]) + "\r\n";
  return s;
}

struct ValueCase {
  const char* line;
  int value;
};

class ConfigValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConfigValueTest, ReadsTheLeadingWholeNumber) {
  EXPECT_EQ(Config_Value(GetParam().line), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigValueTest,
                         ::testing::Values(ValueCase{"32", 32}, ValueCase{"  \t75", 75},
                                           ValueCase{"-3", -3}, ValueCase{"+16", 16},
                                           ValueCase{"60Hz", 60}, ValueCase{"", 0},
                                           ValueCase{"abc", 0}, ValueCase{"- 5", 0},
                                           ValueCase{"99999999999999", 2147483647}));

TEST(ConfigFile, ShortFileGivesZeroForWhatItLacks) {
  qtest::TempDir dir;
  qtest::WriteTextFile(dir / "quendral.cfg", "; r\r\n1\r\n; d\r\n16\r\n; s");
  TVideoConfig cfg{9, 9, 9, 9};
  ASSERT_TRUE(Read_Config(dir / "quendral.cfg", cfg));
  EXPECT_EQ(cfg.Renderer, 1);
  EXPECT_EQ(cfg.BitDepth, 16);
  EXPECT_EQ(cfg.Screen, 0);
  EXPECT_EQ(cfg.RefreshHz, 0);
}

TEST(ConfigFile, MissingFileLeavesValuesAlone) {
  qtest::TempDir dir;
  TVideoConfig cfg{1, 32, 1, 60};
  EXPECT_FALSE(Read_Config(dir / "none.cfg", cfg));
  EXPECT_EQ(cfg.BitDepth, 32);
  EXPECT_EQ(cfg.RefreshHz, 60);
}

TEST(ConfigFile, WrittenExactlyAsEightCrLfLines) {
  qtest::TempDir dir;
  ASSERT_TRUE(Write_Config(dir / "quendral.cfg", TVideoConfig{2, 24, 0, 75}));
  EXPECT_EQ(qtest::ReadTextFile(dir / "quendral.cfg"), ConfigText(2, 24, 0, 75));
}

// Runs the launcher headless on a scripted pointer and returns the file it wrote.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Harness_Reset();
    plat::ResetInput();
    plat::UseOffscreen(true);
    plat::UseVirtualClock(16);
  }
  void TearDown() override {
    plat::Harness_Reset();
    plat::ResetInput();
    plat::EndGraphics();
    plat::UseRealClock();
  }
  std::string Run(const std::string& oldFile, const std::string& script) {
    if (!oldFile.empty()) qtest::WriteTextFile(dir_ / "quendral.cfg", oldFile);
    std::string error;
    EXPECT_TRUE(plat::Harness_LoadScript(script, &error)) << error;
    Launcher(dir_.Path() + "/", 0);
    return qtest::ReadTextFile(dir_ / "quendral.cfg");
  }
  qtest::TempDir dir_;
};

TEST_F(LauncherTest, FirstRunWritesThePresetsWithOpenGl) {
  EXPECT_EQ(Run("", "0 move 100 400\n1 down 1\n"), ConfigText(2, 32, 1, 60));
}

TEST_F(LauncherTest, KeepsUntouchedValuesAndRewritesTheRenderer) {
  // Renderer 1 becomes 2, depth 24 and screen 0 and 75 Hz are written back as read,
  // extra lines of the old file are gone.
  std::string old = ConfigText(1, 24, 0, 75) + "extra\r\n";
  EXPECT_EQ(Run(old, "0 move 100 230\n1 down 1\n3 up 1\n4 move 100 390\n5 down 1\n"),
            ConfigText(2, 24, 0, 75));
}

TEST_F(LauncherTest, DepthAndScreenRowsToggle) {
  // Depth 24 shows 32-bit: one click gives 16, the next 32. Screen 0 shows
  // "Windowed": a click gives full screen (1).
  std::string script =
      "0 move 100 280\n1 down 1\n2 up 1\n3 down 1\n4 up 1\n5 down 1\n6 up 1\n"
      "7 move 100 340\n8 down 1\n9 up 1\n10 move 100 400\n11 down 1\n";
  EXPECT_EQ(Run(ConfigText(2, 24, 0, 75), script), ConfigText(2, 16, 1, 75));
}

TEST_F(LauncherTest, HeldButtonActsOnce) {
  std::string script = "0 move 100 280\n1 down 1\n40 up 1\n41 move 100 400\n42 down 1\n";
  EXPECT_EQ(Run(ConfigText(2, 32, 1, 60), script), ConfigText(2, 16, 1, 60));
}

// A press let go within the same frame (a touchpad tap, a fast click) is a click of that
// frame: the tap on the depth row switches it, the tap on the launch area launches. The
// quit at frame 30 ends a launcher that missed them.
TEST_F(LauncherTest, ATapWithinOneFrameIsAClick) {
  const std::string script =
      "0 move 100 280\n2 down 1\n2 up 1\n4 move 100 400\n6 down 1\n6 up 1\n30 quit\n";
  EXPECT_EQ(Run(ConfigText(2, 32, 1, 60), script), ConfigText(2, 16, 1, 60));
  EXPECT_LE(plat::Harness_FrameCount(), 8);
}

TEST_F(LauncherTest, EdgesOfTheHitZonesDoNothing) {
  EXPECT_EQ(Launcher_Row(247), 0);
  EXPECT_EQ(Launcher_Row(382), 0);
  EXPECT_EQ(Launcher_Row(383), 4);
  EXPECT_EQ(Launcher_Row(208), 1);
  // A click at y 382 does not launch; the click at 390 does.
  std::string script =
      "0 move 100 382\n1 down 1\n2 up 1\n3 move 100 247\n4 down 1\n5 up 1\n"
      "6 move 100 390\n7 down 1\n";
  EXPECT_EQ(Run(ConfigText(2, 32, 1, 60), script), ConfigText(2, 32, 1, 60));
  EXPECT_GE(plat::FlipCount(), 8);
}

TEST_F(LauncherTest, ClosingTheWindowEndsWithoutWriting) {
  EXPECT_THROW(Run("", "3 quit\n"), plat::TQuitRequest);
  EXPECT_EQ(plat::FileType(dir_ / "quendral.cfg"), plat::FILETYPE_NONE);
}

// A configuration file that is not one the game wrote (a pipe, a link to an endless
// device, a gigabyte of zeros without a line end, a line longer than any of its own) is
// refused at once, without waiting or reading on, and with a reason, as a missing one
// is: the values stay as they were, and the launcher starts from its presets.
enum class TBadFile { Pipe, LinkToZero, SparseGiB, LongLine };
struct BadCase {
  const char* Name;
  TBadFile How;
};

class BadConfig : public LauncherTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadConfig, IsRefusedAtOnceAndTheLauncherStartsFromItsPresets) {
  namespace fs = std::filesystem;
  const std::string path = dir_ / "quendral.cfg";
  switch (GetParam().How) {
    case TBadFile::Pipe:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case TBadFile::LinkToZero:
      fs::create_symlink("/dev/zero", path);
      break;
    case TBadFile::SparseGiB:
      qtest::WriteTextFile(path, "; Renderer");
      fs::resize_file(path, std::uintmax_t(1) << 30);
      break;
    case TBadFile::LongLine:
      qtest::WriteTextFile(path, std::string(kHeader[0]) + std::string(2000, ' ') + "\r\n1\r\n" +
                                     ConfigText(1, 16, 2, 75).substr(std::strlen(kHeader[0]) + 5));
      break;
  }
  // 0: refused as expected; 1: read; 2: values changed; 3: no reason given.
  const qtest::TBoundedRun run = qtest::Run_Bounded(
      [&] {
        TVideoConfig cfg{1, 32, 1, 60};
        std::string why;
        if (Read_Config(path, cfg, &why)) return 1;
        if (cfg.Renderer != 1 || cfg.BitDepth != 32 || cfg.Screen != 1 || cfg.RefreshHz != 60)
          return 2;
        return why.empty() ? 3 : 0;
      },
      20);
  ASSERT_EQ(run.How, qtest::TBounded::Done) << run.What();
  EXPECT_EQ(run.Code, 0);

  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("", "0 move 100 400\n1 down 1\n"), ConfigText(2, 32, 1, 60));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("quendral.cfg"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Files, BadConfig,
                         ::testing::Values(BadCase{"Pipe", TBadFile::Pipe},
                                           BadCase{"LinkToZero", TBadFile::LinkToZero},
                                           BadCase{"SparseGiB", TBadFile::SparseGiB},
                                           BadCase{"LongLine", TBadFile::LongLine}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace launcher_test
