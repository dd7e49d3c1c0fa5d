/*
 * Checks start-up, option defaults, frame pacing and the spell table, using offscreen graphics and
 * a virtual clock so that times can be compared to the millisecond. The fixture resets the global
 * Sys and points SavePath at a scratch folder. A test that wants a configuration file must write
 * it there before it calls TSystem::Initialize. The pacing tests set RefreshHz only after that
 * call, then follow LastLoop, TGTicks and the clock through Xflip.
 */
#include "core/system.h"

#include <gtest/gtest.h>

#include <string>

#include "core/volumes.h"
#include "creatures/spells.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "support/test_support.h"

namespace system_test {

namespace {

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Harness_Reset();
    plat::UseOffscreen(true);
    plat::UseVirtualClock(0, 1000);
    TSystem::Reset_For_Tests();
    // SavePath is global, so its old value is kept for TearDown; without that, later tests would
    // go on using this scratch folder.
    savedPath_ = SavePath;
    SavePath = dir_.Path() + "/";
  }
  void TearDown() override {
    SavePath = savedPath_;
    plat::EndGraphics();
    plat::UseRealClock();
    TSystem::Reset_For_Tests();
  }
  qtest::TempDir dir_;
  std::string savedPath_;
};

struct InitCase {
  const char* file;  // nullptr: no configuration file
  int renderer, depth, screen, hz;
};

class InitializeTest : public SystemTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitializeTest, ReadsTheVideoSettings) {
  const InitCase& c = GetParam();
  if (c.file) qtest::WriteTextFile(dir_ / "quendral.cfg", c.file);
  TSystem::Initialize();
  EXPECT_EQ(Sys.Renderer, c.renderer);
  EXPECT_EQ(Sys.BitDepth, c.depth);
  EXPECT_EQ(Sys.Screen, c.screen);
  EXPECT_EQ(Sys.RefreshHz, c.hz);
  EXPECT_TRUE(plat::GraphicsOpen());
  EXPECT_EQ(plat::GraphicsWidth(), 800);
  EXPECT_EQ(plat::GraphicsHeight(), 600);
}

// The values stand on every second line of the file: renderer, depth, screen, hertz. Renderer 1
// comes out as 2 with depth 0, although that file says 32, while its screen 2 and 60 Hz are kept.
// A file that ends after the depth leaves screen and hertz at 0, and an unreadable one gives the
// same result as none.
INSTANTIATE_TEST_SUITE_P(
    Files, InitializeTest,
    ::testing::Values(InitCase{nullptr, 2, 0, 0, 0},
                      InitCase{"c\r\n1\r\nc\r\n32\r\nc\r\n2\r\nc\r\n60\r\n", 2, 0, 2, 60},
                      InitCase{"c\r\n2\r\nc\r\n32\r\nc\r\n1\r\nc\r\n75\r\n", 2, 32, 1, 75},
                      InitCase{"c\r\n2\r\nc\r\n16\r\n", 2, 16, 0, 0},
                      InitCase{"\x01\x02garbage\nxx\nyy", 2, 0, 0, 0}));

TEST_F(SystemTest, OptionDefaultsAndRenderWindowWhateverTheFile) {
  TSystem::Initialize();
  const int defaults[10] = {0, 0, 0, 0, 1, 30, 70, 30, 1, 0};
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(Sys.GameOption[n], defaults[n]) << n;
  EXPECT_EQ(Sys.OptionText[1], "Tactical Grid always on?");
  EXPECT_EQ(Sys.OptionText[8], "Combat music during battles?");
  EXPECT_EQ(Sys.OptionText[9], "Additional brightness");
  EXPECT_EQ(Sys.OptionText[0], "");
  EXPECT_EQ(Sys.RendXmin, 1);
  EXPECT_EQ(Sys.RendXmax, 14);
  EXPECT_EQ(Sys.RendYmin, -2);
  EXPECT_EQ(Sys.RendYmax, 43);
}

TEST_F(SystemTest, XflipAtSixtyHertzNeverSleepsItself) {
  TSystem::Initialize();
  Sys.RefreshHz = 60;
  int before = plat::MilliSecs();
  for (int i = 0; i < 5; ++i) Sys.Xflip();
  EXPECT_EQ(plat::MilliSecs(), before);
  EXPECT_EQ(Sys.LastLoop, 0);
  EXPECT_EQ(Sys.TGTicks, 5);
}

// 61 is the lowest rate that takes the sleeping path. With no time spent, the first call sleeps
// the full 16 ms. After 40 ms of work the clock stands at start + 72, and the one millisecond of
// sleep makes it 73.
TEST_F(SystemTest, XflipAboveSixtyHertzCapsFramesAtSixteenMilliseconds) {
  TSystem::Initialize();
  Sys.RefreshHz = 61;
  Sys.LastLoop = plat::MilliSecs();
  int start = Sys.LastLoop;
  Sys.Xflip();
  EXPECT_EQ(Sys.LastLoop, start + 16);
  // Time already spent in the frame counts: 10 ms of work leaves 6 to sleep.
  plat::AdvanceClock(10);
  Sys.Xflip();
  EXPECT_EQ(Sys.LastLoop, start + 32);
  // A long frame still sleeps one millisecond.
  plat::AdvanceClock(40);
  Sys.Xflip();
  EXPECT_EQ(Sys.LastLoop, start + 73);
  EXPECT_EQ(Sys.TGTicks, 3);
}

TEST_F(SystemTest, XflipAtZeroHertzPresentsAtOnce) {
  TSystem::Initialize();
  ASSERT_EQ(Sys.RefreshHz, 0);
  int before = plat::MilliSecs();
  Sys.Xflip();
  Sys.Xflip();
  EXPECT_EQ(plat::MilliSecs(), before);
  EXPECT_EQ(Sys.TGTicks, 2);
}

// Entry 0 must exist although its name is empty, because real spells count from 1. Realm splits
// the table by position: 1 to 21 are realm 1, 22 to 39 are realm 2.
TEST(SpellTable, ThirtyNineSpellsAfterAnEmptyEntry) {
  EXPECT_EQ(Load_Spell_Table(), 39);
  ASSERT_TRUE(Master_Spell[0]);
  EXPECT_EQ(Master_Spell[0]->Name, "");
  EXPECT_EQ(Master_Spell[1]->Name, "Bless");
  EXPECT_EQ(Master_Spell[2]->description,
            "Gives the caster cat-like vision in low light. Duration of spell is 70 rounds per "
            "Casting Level.");
  EXPECT_EQ(Master_Spell[39]->Name, "Supernova");
  EXPECT_EQ(Master_Spell[37]->Name, "Portal");
  EXPECT_EQ(Master_Spell[37]->Difficulty, 5);
  for (int i = 1; i <= 39; ++i) {
    const auto& s = Master_Spell[i];
    EXPECT_GE(s->description.size(), 60u) << s->Name;
    EXPECT_LE(s->description.size(), 472u) << s->Name;
    EXPECT_EQ(s->Realm, i <= 21 ? 1 : 2) << s->Name;
    EXPECT_EQ(s->Level, 0);
  }
}

}  // namespace

}  // namespace system_test
