// The real program, headless: three deaths by the developer's F4 and three exits through
// the options window, each followed by a new game from the main menu with the first
// pre-made character. The menu runs one level deep every time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace menu_depth_run_test {

namespace {

// From the menu: New Game, the editor some 255 frames later, F1 for the pre-made
// fighter, and the opening's 211 frames.
std::string New_Game(int f) {
  std::ostringstream s;
  s << qtest::Click_Lines(f, 10, 380) << f + 275 << " key 0x70\n" << f + 276 << " keyup 0x70\n";
  return s.str();
}

constexpr int kDeath = 880, kExit = 660;

TEST(MenuDepthRun, ThreeDeathsAndThreeExitsEachOneMenuDeep) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::ostringstream script;
  script << qtest::Click_Lines(1, 165, 400);
  int g = 10;  // the frame a game is under way
  for (int round = 0; round < 3; ++round) {
    // A death: developer mode (once; it stays on), F4 held until the hit points are gone.
    if (round == 0)
      script << g + 60 << " key 0xA1\n"
             << g + 60 << " key 0x4B\n"
             << g + 60 << " key 0x78\n"
             << g + 61 << " keyup 0xA1\n"
             << g + 61 << " keyup 0x4B\n"
             << g + 61 << " keyup 0x78\n";
    // The death screen listens after two seconds (125 frames); a click off the menu's
    // rows answers it, a second one lands harmlessly on the menu.
    script << g + 65 << " key 0x73\n"
           << g + 145 << " keyup 0x73\n"
           << qtest::Click_Lines(g + 230, 10, 10) << qtest::Click_Lines(g + 300, 10, 10) << g + 320
           << " state menu_after_death" << round << "\n"
           << New_Game(g + 330) << g + kDeath - 10 << " state game_after_death" << round << "\n";
    g += kDeath;
    // An exit: Esc opens the options window, Exit, "e" for the question.
    script << g + 80 << " char 27\n"
           << qtest::Click_Lines(g + 90, 401, 356) << g + 100 << " char e\n"
           << g + 110 << " state menu_after_exit" << round << "\n"
           << New_Game(g + 120) << g + kExit - 10 << " state game_after_exit" << round << "\n";
    g += kExit;
  }
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=2 QUENDRAL_FRAMES=" +
          std::to_string(g) +
          " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home.Path()) +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;

  // In the menu after each death and each exit: one call running, never more; in each
  // new game: none running, the green one minute in.
  for (int round = 0; round < 3; ++round) {
    for (const char* way : {"death", "exit"}) {
      const std::string at = std::string(way) + std::to_string(round);
      const std::string menu = qtest::ReadTextFile(out / ("menu_after_" + at + ".txt"));
      EXPECT_EQ(qtest::ReportValue(menu, "menu_depth"), "1 1") << at;
      EXPECT_EQ(qtest::ReportValue(menu, "map"), "") << at << ": the game was cleared";
      const std::string game = qtest::ReadTextFile(out / ("game_after_" + at + ".txt"));
      EXPECT_EQ(qtest::ReportValue(game, "menu_depth"), "0 1") << at;
      EXPECT_EQ(qtest::ReportValue(game, "map"), "35") << at;
      EXPECT_EQ(qtest::ReportValue(game, "turns"), "1") << at;
    }
  }
  EXPECT_EQ(qtest::ReportValue(qtest::ReadTextFile(out / "state.txt"), "menu_depth"), "0 1");
}

}  // namespace

}  // namespace menu_depth_run_test
