/*
 * Runs input scripts, the frame limit, the virtual clock, screenshots and state reports, and
 * checks them through the same input, clock and graphics calls a game uses. Loading a script puts
 * its frame 0 events into the input at once; after that, the end of each pass brings in the events
 * of the next frame. The tests end a pass by calling Harness_OnFlip directly, which needs no
 * window, except for the screenshot test, which opens an offscreen surface and goes through
 * plat::Flip. Harness and input state is shared by the whole process, so the fixture resets both
 * before and after a test.
 */
#include "platform/harness.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "support/test_support.h"

namespace harness_test {

namespace {

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Harness_Reset();
    plat::ResetInput();
  }
  // Runs after a failed assertion too, so a virtual clock, a fixed seed or a held key does not
  // reach the next test.
  void TearDown() override {
    plat::Harness_Reset();
    plat::ResetInput();
  }
  // Passes the number of passes ended so far as the index of the one ending now: 0 on the first
  // call, 1 on the second.
  static void Flip() { plat::Harness_OnFlip(plat::Harness_FrameCount()); }
};

TEST_F(HarnessTest, EventsOfFrameFAreSeenByThePassEndingInFlipF) {
  std::string error;
  ASSERT_TRUE(
      plat::Harness_LoadScript("# a comment line\n"
                               "0 move 120 340   # trailing comment\n"
                               "0 down 1\n"
                               "1 up 1\n"
                               "1 char a\n"
                               "2 key 0x70\n"
                               "2 char 13\n"
                               "3 keyup 112\n"
                               "3 wheel -2\n"
                               "\n"
                               "4 quit\n",
                               &error))
      << error;
  // Pass 0, before any Flip.
  EXPECT_EQ(plat::MouseX(), 120);
  EXPECT_EQ(plat::MouseY(), 340);
  EXPECT_EQ(plat::MouseDown(1), 1);
  EXPECT_EQ(plat::GetChar(), 0);
  Flip();  // Flip 0 ends pass 0; pass 1 begins
  EXPECT_EQ(plat::MouseDown(1), 0);
  EXPECT_EQ(plat::GetChar(), 'a');
  // The script writes this key once as 0x70 and once as 112, the same code in hex and decimal, so
  // the keyup of frame 3 releases the press of frame 2.
  EXPECT_EQ(plat::KeyDown(plat::VK_F1), 0);
  Flip();
  EXPECT_EQ(plat::KeyDown(plat::VK_F1), 1);
  EXPECT_EQ(plat::GetChar(), 13);
  Flip();
  EXPECT_EQ(plat::KeyDown(plat::VK_F1), 0);
  EXPECT_EQ(plat::MouseZ(), -2);
  // Looked at one Flip before the quit line's frame, to show that the request does not come early.
  EXPECT_FALSE(plat::AppTerminate());
  Flip();
  EXPECT_TRUE(plat::AppTerminate());
  EXPECT_EQ(plat::Harness_FrameCount(), 4);
}

// A key the script holds is down from its key line to its keyup line. Its repeats, from
// the 6th frame after the press, from the 30th or never, bring back no key a flush forgot.
TEST_F(HarnessTest, AKeyTheScriptHoldsIsDownUntilItsKeyupWhateverItRepeats) {
  for (const int repeat : {6, 30, 0}) {
    for (const bool flush : {false, true}) {
      SCOPED_TRACE(testing::Message() << "repeat " << repeat << (flush ? ", flushed" : ""));
      plat::Harness_Reset();
      plat::ResetInput();
      plat::THarnessConfig cfg;
      cfg.KeyRepeat = repeat;
      plat::Harness_Apply(cfg);
      ASSERT_TRUE(plat::Harness_LoadScript("0 key 32\n35 keyup 32\n"));
      std::string seen;
      for (int frame = 0; frame < 40; ++frame) {
        // The key is read before the flush, so a flushed run still sees the press in frame 0. A
        // repeat brought in by the Flip below would show up as a 1 in the next frame.
        seen += plat::KeyDown(plat::VK_SPACE) ? '1' : '0';
        if (flush) plat::FlushKeys();
        Flip();
      }
      // Down in frames 0 to 34 and up from 35 on gives 35 ones and 5 zeros; flushed, only the
      // first of the 40 frames has a one.
      EXPECT_EQ(seen, flush ? "1" + std::string(39, '0')
                            : std::string(35, '1') + std::string(5, '0'));
    }
  }
}

TEST_F(HarnessTest, EventsWithinAFrameKeepScriptOrderWhateverTheLineOrder) {
  // Events are ordered by frame, and those of one frame keep the order of their lines: x comes
  // first, then b before c.
  ASSERT_TRUE(plat::Harness_LoadScript("1 char b\n0 char x\n1 char c\n"));
  EXPECT_EQ(plat::GetChar(), 'x');
  Flip();
  EXPECT_EQ(plat::GetChar(), 'b');
  EXPECT_EQ(plat::GetChar(), 'c');
}

TEST_F(HarnessTest, CharTakesOneCharacterOrACode) {
  // A single character stands for itself, so 7 types the digit and not code 7. Anything longer is
  // read as a number: 0x41 is 'A', and 35 is '#', the sign that otherwise starts a comment.
  ASSERT_TRUE(plat::Harness_LoadScript("0 char 7\n0 char 0x41\n0 char 35\n0 char 27\n"));
  EXPECT_EQ(plat::GetChar(), '7');
  EXPECT_EQ(plat::GetChar(), 'A');
  EXPECT_EQ(plat::GetChar(), '#');
  EXPECT_EQ(plat::GetChar(), 27);
}

TEST_F(HarnessTest, WheelStopsAtTheEndsOfItsRange) {
  // 21,475 full steps pass the largest int.
  std::string up, down;
  for (int i = 0; i < 21475; ++i) up += "0 wheel 100000\n";
  // Twice as many steps are needed to cross the whole range: from 2,147,483,647 down by
  // 4,295,000,000 passes the smallest int.
  for (int i = 0; i < 2 * 21475; ++i) down += "1 wheel -100000\n";
  ASSERT_TRUE(plat::Harness_LoadScript(up + down + "2 wheel 5\n"));
  EXPECT_EQ(plat::MouseZ(), std::numeric_limits<int>::max());
  Flip();
  EXPECT_EQ(plat::MouseZ(), std::numeric_limits<int>::min());
  Flip();
  // What went past the end is not remembered. An unclamped sum would still lie below the smallest
  // int here, and the 5 steps would not show.
  EXPECT_EQ(plat::MouseZ(), std::numeric_limits<int>::min() + 5);
}

struct BadLine {
  const char* Script;
  // A part of the message that must occur in it, not the whole text.
  const char* Error;
};

class BadScript : public HarnessTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadScript, IsRefusedWithItsLineNumberAndChangesNothing) {
  // This script's event is already waiting when the bad one is refused, so a load that cleared or
  // added anything would change what GetChar returns below.
  ASSERT_TRUE(plat::Harness_LoadScript("0 char k\n"));
  std::string error;
  EXPECT_FALSE(plat::Harness_LoadScript(GetParam().Script, &error));
  EXPECT_NE(error.find(GetParam().Error), std::string::npos) << error;
  EXPECT_EQ(plat::GetChar(), 'k');  // only the good script's event
  // Some bad scripts hold a valid line before the faulty one; a character from it would turn up
  // here.
  EXPECT_EQ(plat::GetChar(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScript,
    ::testing::Values(BadLine{"0 jump\n", "line 1: unknown event 'jump'"},
                      BadLine{"0 char z\n\n# ok\nx move 1 2\n", "line 4: the frame"},
                      BadLine{"-1 quit\n", "line 1: the frame"},
                      BadLine{"5\n", "line 1: missing event"},
                      BadLine{"0 move 1\n", "line 1: 'move' takes 2 arguments"},
                      BadLine{"0 down 4\n", "line 1: bad button '4'"},
                      BadLine{"0 up\n", "line 1: 'up' takes 1 argument"},
                      BadLine{"0 key 256\n", "line 1: bad key code '256'"},
                      BadLine{"0 keyup 0x\n", "line 1: bad key code"},
                      BadLine{"0 wheel 1.5\n", "line 1: bad wheel step"},
                      BadLine{"0 char ab\n", "line 1: bad character code 'ab'"},
                      BadLine{"0 char\n", "line 1: 'char' takes 1 argument"},
                      BadLine{"0 quit now\n", "line 1: 'quit' takes 0 arguments"},
                      BadLine{"0 shot ../../etc/x\n", "line 1: bad screenshot name"},
                      BadLine{"0 shot .hidden\n", "line 1: bad screenshot name"},
                      BadLine{"0 state ../x\n", "line 1: bad state report name"},
                      BadLine{"0 state\n", "line 1:"},
                      BadLine{"0 move 1 2\r\n1 MOVE 1 2\r\n", "line 2: unknown event 'MOVE'"},
                      BadLine{"99999999999 quit\n", "line 1: the frame"}));

TEST_F(HarnessTest, ScriptFileIsReadAndABadOneNamesTheFile) {
  qtest::TempDir dir;
  qtest::WriteTextFile(dir / "good.txt", "0 char g\r\n");
  qtest::WriteTextFile(dir / "bad.txt", "0 char g\n0 fly\n");
  std::string error;
  EXPECT_TRUE(plat::Harness_LoadScriptFile(dir / "good.txt", &error)) << error;
  EXPECT_EQ(plat::GetChar(), 'g');
  EXPECT_FALSE(plat::Harness_LoadScriptFile(dir / "bad.txt", &error));
  EXPECT_NE(error.find("bad.txt"), std::string::npos);
  EXPECT_NE(error.find("line 2"), std::string::npos);
  EXPECT_FALSE(plat::Harness_LoadScriptFile(dir / "none.txt", &error));
  // A folder is refused just like a missing file.
  EXPECT_FALSE(plat::Harness_LoadScriptFile(dir.Path(), &error));
}

TEST_F(HarnessTest, FrameLimitEndsWithStatusZeroAfterNFlips) {
  plat::THarnessConfig cfg;
  cfg.MaxFrames = 3;
  plat::Harness_Apply(cfg);
  Flip();
  Flip();
  // The limit ends the program by an exception, which carries the exit status up to whoever
  // catches it.
  try {
    Flip();
    FAIL() << "the third Flip must end the program";
  } catch (const plat::TQuitRequest& q) {
    EXPECT_EQ(q.Status, 0);
  }
  // The Flip that throws is counted as well.
  EXPECT_EQ(plat::Harness_FrameCount(), 3);
}

TEST_F(HarnessTest, VirtualClockStepsPerFlipAndSeedIsFixed) {
  plat::THarnessConfig cfg;
  cfg.ClockStep = 25;
  cfg.HaveSeed = true;
  cfg.Seed = 77;
  plat::Harness_Apply(cfg);
  EXPECT_EQ(plat::MilliSecs(), 0);
  Flip();
  Flip();
  plat::Delay(3);
  // Two Flips of 25 ms and a Delay of 3 make 53; Delay moves the virtual clock itself.
  EXPECT_EQ(plat::MilliSecs(), 53);
  plat::SeedRnd(uint32_t(plat::MilliSecs()));
  // The fixed seed wins: the 53 passed to SeedRnd is ignored.
  EXPECT_EQ(plat::RndSeed(), 77u);
  plat::Harness_Reset();
  EXPECT_FALSE(plat::ClockIsVirtual());
  EXPECT_FALSE(plat::RndSeedFixed());
}

TEST_F(HarnessTest, BadScriptInTheSwitchesStopsStartUp) {
  qtest::TempDir dir;
  qtest::WriteTextFile(dir / "s.txt", "0 nonsense\n");
  plat::THarnessConfig cfg;
  cfg.InputScript = dir / "s.txt";
  // Apply reports a bad script by throwing, so a run cannot go on without the input it was given.
  EXPECT_THROW(plat::Harness_Apply(cfg), std::runtime_error);
}

TEST_F(HarnessTest, ShotsOfAFrameAndTheLastFrameAtExit) {
  qtest::TempDir dir;
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  ASSERT_TRUE(plat::Graphics(800, 600, 0, 0));
  plat::THarnessConfig cfg;
  // Nothing here creates this folder, so the harness has to.
  cfg.ShotsDir = dir / "shots";
  plat::Harness_Apply(cfg);
  // A name without an extension gets .png, while one that has it keeps its spelling, capitals
  // included. No line asks for last.png: Harness_AtExit writes that one itself.
  ASSERT_TRUE(plat::Harness_LoadScript("1 shot second\n0 shot first.PNG\n"));

  plat::SetClsColor(255, 0, 0);
  plat::Cls();
  plat::Flip();  // frame 0: red
  plat::SetClsColor(0, 0, 255);
  plat::Cls();
  plat::Flip();  // frame 1: blue
  plat::SetClsColor(0, 255, 0);
  plat::Cls();
  plat::Flip();
  plat::Harness_AtExit();  // frame 2: green

  auto colour = [&](const std::string& name) {
    plat::PixmapPtr p = plat::LoadPixmap(dir / "shots/" + name);
    // A picture that cannot be loaded gives a colour none of the checks expects, so it fails the
    // comparison instead of being read through a null pointer. The mask drops alpha.
    return p ? p->ReadPixel(400, 300) & 0xFFFFFFu : 0x123456u;
  };
  EXPECT_EQ(colour("first.PNG"), 0xFF0000u);
  EXPECT_EQ(colour("second.png"), 0x0000FFu);
  EXPECT_EQ(colour("last.png"), 0x00FF00u);
  plat::ResetGraphics();
}

TEST_F(HarnessTest, StateReportsOfAFrameAndAtExitBesideTheStateFile) {
  qtest::TempDir dir;
  int calls = 0;
  // The number in each report tells which call of the writer made it, so the files also show the
  // order in which they were written.
  plat::Harness_SetStateWriter([&] { return "frame: " + std::to_string(calls++) + "\n"; });
  plat::THarnessConfig cfg;
  cfg.StateFile = dir / "out/final.txt";
  plat::Harness_Apply(cfg);
  ASSERT_TRUE(plat::Harness_LoadScript("1 state mid\n0 state start\n"));
  Flip();  // frame 0
  Flip();  // frame 1
  // No state line names this frame, so the writer is not called, and the report at exit gets
  // number 2.
  Flip();
  plat::Harness_AtExit();
  EXPECT_EQ(qtest::ReadTextFile(dir / "out/start.txt"), "frame: 0\n");
  EXPECT_EQ(qtest::ReadTextFile(dir / "out/mid.txt"), "frame: 1\n");
  EXPECT_EQ(qtest::ReadTextFile(dir / "out/final.txt"), "frame: 2\n");
  // The writer holds a reference to the local calls, so it is taken out before that goes out of
  // scope.
  plat::Harness_SetStateWriter(nullptr);
}

TEST_F(HarnessTest, StateLinesAreIgnoredWithoutAStateFile) {
  int calls = 0;
  plat::Harness_SetStateWriter([&] { return std::to_string(++calls); });
  // The line is still valid without a state file: the script loads, and neither the Flip nor the
  // exit calls the writer.
  ASSERT_TRUE(plat::Harness_LoadScript("0 state start\n"));
  Flip();
  plat::Harness_AtExit();
  EXPECT_EQ(calls, 0);
  plat::Harness_SetStateWriter(nullptr);
}

}  // namespace

}  // namespace harness_test
