// The real program, headless through the fast launch: two persons brought in from the
// developer console beside map 35's salamanders see them and fight. Play then ends in
// the middle of the fight, or the map changes under it, and the program must still end
// cleanly: creatures holding each other as targets must not outlive the map or the
// program (the sanitizer's leak check turns any such leak into a failed exit).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/test_support.h"

namespace fight_teardown_run_test {

namespace {

struct TEnding {
  const char* Name;
  int Frames;             // the run ends after this many frames
  const char* MapChange;  // a console line run mid-fight, or none
};

// Whether a state report shows a creature striking in melee.
bool Striking(const std::string& report) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string key;
    int id = 0, cell = 0, hp = 0, action = 0;
    if (row >> key >> id >> cell >> hp >> action && key == "creature:" && action == 3) return true;
  }
  return false;
}

class FightTeardownRun : public ::testing::TestWithParam<TEnding> {};

// The console (the developer switch first: right shift, K, F9), a line typed and entered.
void Console(std::ostringstream& s, int& f, const std::string& line, bool switchOn) {
  if (switchOn) {
    s << f << " key 0xA1\n" << f << " key 0x4B\n" << f << " key 0x78\n";
    ++f;
    s << f << " keyup 0xA1\n" << f << " keyup 0x4B\n" << f << " keyup 0x78\n";
    f += 2;
  }
  s << f << " key 192\n" << f + 1 << " keyup 192\n";
  f += 3;
  for (char c : line)
    s << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  s << f++ << " char 13\n";
}

TEST_P(FightTeardownRun, EndsCleanlyMidFight) {
  const TEnding& ending = GetParam();
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n";
  int f = 10;
  // Two persons up-left and down-left of the start, in sight of both salamanders.
  Console(s, f, "drop_ent 66 17529 ; drop_ent 72 17729", true);
  // The creatures act while the player does: space passes the player's rounds.
  for (int frame = 62; frame < 230; frame += 12)
    s << frame << " key 32\n" << frame + 2 << " keyup 32\n";
  s << "150 state fight\n";
  if (ending.MapChange) {
    f = 152;
    Console(s, f, ending.MapChange, false);
  }
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=" +
          std::to_string(ending.Frames) +
          " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home.Path()) +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  EXPECT_EQ(run.Status, 0) << run.Err;

  // The fight was on before the end: the persons had come, and one of them struck.
  const std::string fight = qtest::ReadTextFile(out / "fight.txt");
  EXPECT_NE(fight.find("creature: 66 "), std::string::npos) << fight;
  EXPECT_NE(fight.find("creature: 72 "), std::string::npos) << fight;
  EXPECT_TRUE(Striking(fight)) << fight;
  if (ending.MapChange) {
    EXPECT_EQ(qtest::ReportValue(qtest::ReadTextFile(out / "state.txt"), "map"), "14");
  }
}

const TEnding kEndings[] = {
    {"EndsAsTheyCloseIn", 165, nullptr},
    {"EndsAsTheyStrike", 180, nullptr},
    {"MapChangesAsTheyStrike", 220, "map 14"},
};

INSTANTIATE_TEST_SUITE_P(Endings, FightTeardownRun, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace fight_teardown_run_test
