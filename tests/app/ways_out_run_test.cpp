// The real program, headless in the world: what the player is told where a way or an
// object is not where a click would take it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/story_player.h"
#include "support/test_support.h"
#include "support/world_fixture.h"

namespace ways_out_run_test {

namespace {

// Fast-launched in a world folder: developer mode on for the console line that takes
// the player to `cell` of map `key`, off again, then `after` (frames counted from 0 at
// the moment the player stands there). The state report after it, or "" on failure.
std::string Run_At(const std::string& key, int cell, const std::string& after, int frames) {
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  std::string s = "1 move 165 400\n2 down 1\n3 up 1\n";
  int f = 30;
  s += qtest::Console_Lines(f, "map_port " + key + " ; move_player " + std::to_string(cell));
  f += 30;
  s += std::to_string(f) + " move 700 520\n";
  f += 10;
  std::istringstream lines(after);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t blank = line.find(' ');
    s += std::to_string(f + std::stoi(line.substr(0, blank))) + line.substr(blank) + "\n";
  }
  s += std::to_string(f + frames) + " state end\n";
  qtest::WriteTextFile(work / "run.txt", s);
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=" +
          std::to_string(f + frames + 2) + " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
          qtest::ShellQuote(home.Path()) + " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  EXPECT_EQ(run.Status, 0) << run.Err;
  return qtest::ReadTextFile(out / "end.txt");
}

// The click at the middle of `cell`'s ground, a little up into what stands on it.
std::string Click_On(int cell, int player, int up = 10) {
  int x = 0, y = 0;
  qtest::Cell_In_View(cell, player, x, y);
  return "0 move " + std::to_string(x + 26) + " " + std::to_string(y + 13 - up) +
         "\n2 down 1\n3 up 1\n";
}

// A step aside of the path before the crypt door, the door is seen over the low wall's
// foot, and the player is told to step up to it, not that it is hidden.
TEST(WaysOutRun, TheCryptDoorFromAStepAsideSaysWhatToDo) {
  constexpr int kDoor = 55 + 100 * 116;
  for (const int from : {56 + 100 * 118, 54 + 100 * 118}) {
    SCOPED_TRACE(from);
    const std::string report = Run_At("35", from, Click_On(kDoor, from), 30);
    ASSERT_EQ(qtest::ReportValue(report, "player_cell"), std::to_string(from)) << report;
    EXPECT_NE(report.find("You see the crypt door."), std::string::npos) << report;
    EXPECT_NE(report.find("It is out of reach: step up beside it to use it."), std::string::npos)
        << report;
    EXPECT_EQ(report.find("Object is obscured."), std::string::npos) << report;
  }
}

// The quick-travel refusal in the city sends the player to the Southern Gate: on the
// Upper City, beside the avenue's foot, a signpost says the way there, through the
// Lantern Arch.
TEST(WaysOutRun, TheUpperCitysSignpostNamesTheWayToTheSouthernGate) {
  constexpr int kSign = 47 + 100 * 188, kFrom = 48 + 100 * 188;
  const std::string report = Run_At("51", kFrom, Click_On(kSign, kFrom, 30), 30);
  ASSERT_EQ(qtest::ReportValue(report, "player_cell"), std::to_string(kFrom)) << report;
  // (The log wraps the sign's words; the first line holds the way.)
  EXPECT_NE(report.find("Its arms read: south, through the Lantern Arch, the Lower City and the "
                        "Southern Gate, the way out"),
            std::string::npos)
      << report;
}

// Lilith's hut: from the room, east of its doorway, the button held with the pointer straight
// down the screen takes the player out through the doorway in the low south wall.
TEST(WaysOutRun, AHeldWalkDownLilithsHutLeavesByItsDoorway) {
  constexpr int kFrom = 60 + 100 * 89;
  const std::string report = Run_At("34", kFrom, "0 move 286 420\n2 down 1\n200 up 1\n", 220);
  const int cell = std::stoi("0" + qtest::ReportValue(report, "player_cell"));
  EXPECT_GE(cell / 100, 95) << "still in the hut or its doorway: " << report;
  EXPECT_EQ(qtest::ReportValue(report, "map"), "34");
}

// The words a signpost gave, as the log shows them: the lines after "You see a
// signpost." joined again (the report lists the newest line first).
std::string Sign_Words(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("log: ", 0) == 0) lines.push_back(line.substr(7));  // "log: 5 "
  std::string words;
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == "You see a signpost.")
      for (std::size_t j = k; j-- > 0;) words += (words.empty() ? "" : " ") + lines[j];
  return words;
}

// The pointer offset from the view's middle for a compass word of a sign.
bool Pointer_For(const std::string& word, int& x, int& y) {
  const struct {
    const char* Word;
    int X, Y;
  } kWays[] = {{"south-west", 156, 322}, {"south-east", 416, 322}, {"south", 286, 420},
               {"north", 286, 80},       {"east", 500, 247},       {"west", 60, 247}};
  for (const auto& w : kWays)
    if (word == w.Word) {
      x = w.X, y = w.Y;
      return true;
    }
  return false;
}

// Tangletree's entry plaza: the signpost names the way to the heart of the wood, and
// the button held toward it takes the player a long way down the road, not into the
// stream beside the plaza.
TEST(WaysOutRun, TheWayTheTangletreePlazaSignpostNamesIsOneToWalk) {
  constexpr int kSign = 71 + 100 * 34, kFrom = 70 + 100 * 32;
  const std::string words = Sign_Words(Run_At("34", kFrom, Click_On(kSign, kFrom, 30), 30));
  std::string way;
  std::istringstream arms(words.substr(std::min(words.find(':') + 1, words.size())));
  for (std::string arm; std::getline(arms, arm, ';');)
    if (arm.find("the heart of the wood") != std::string::npos)
      way = arm.substr(arm.find_first_not_of(' '), arm.find(',') - arm.find_first_not_of(' '));
  int x = 0, y = 0;
  ASSERT_TRUE(Pointer_For(way, x, y)) << "no way named to the heart of the wood: " << words;
  const std::string report = Run_At(
      "34", kFrom,
      "0 move " + std::to_string(x) + " " + std::to_string(y) + "\n2 down 1\n400 up 1\n", 410);
  const int cell = std::stoi("0" + qtest::ReportValue(report, "player_cell"));
  EXPECT_GE(cell / 100, 50) << way << ": the walk stopped at " << cell << "\n" << words;
}

// By the Ossuary's Wayfarer's Stone the signpost sends the forest and the Goblin Citadel
// each its own way: the road north parts from the goblins' road far on.
TEST(WaysOutRun, TheOssuarySignpostNamesTheForestAndTheCitadelApart) {
  constexpr int kSign = 21 + 100 * 139, kFrom = 22 + 100 * 139;
  const std::string words = Sign_Words(Run_At("44", kFrom, Click_On(kSign, kFrom, 30), 30));
  std::string forest, citadel;
  std::istringstream arms(words.substr(std::min(words.find(':') + 1, words.size())));
  for (std::string arm; std::getline(arms, arm, ';');) {
    const std::string way =
        arm.substr(arm.find_first_not_of(' '), arm.find(',') - arm.find_first_not_of(' '));
    if (arm.find("Tangletree Forest") != std::string::npos) forest = way;
    if (arm.find("the Goblin Citadel") != std::string::npos) citadel = way;
  }
  EXPECT_EQ(forest, "north") << words;
  EXPECT_FALSE(citadel.empty()) << words;
  EXPECT_NE(citadel, forest) << words;
}

// The Upper City's one way out: the button held with the pointer straight down the
// screen walks the player from the avenue down through the gate of the Lantern Arch,
// where single clicks go, and on off the map's south edge into the Lower City.
TEST(WaysOutRun, AHeldWalkDownTheAvenueGoesOutThroughTheLanternArch) {
  constexpr int kFrom = 50 + 100 * 172;
  const std::string report = Run_At("51", kFrom, "0 move 286 420\n2 down 1\n560 up 1\n", 600);
  const int cell = std::stoi("0" + qtest::ReportValue(report, "player_cell"));
  if (qtest::ReportValue(report, "map") == "51")
    EXPECT_GE(cell / 100, 193) << "stopped short of the arch: " << report;
  else
    EXPECT_EQ(qtest::ReportValue(report, "map"), "52") << report;
}

// Someone in the Upper City answers where the way out is: the watch's guard at the foot
// of the avenue, asked how to leave, names the Lantern Arch down the avenue and the
// Southern Gate beyond it.
TEST(WaysOutRun, TheGuardAtTheAvenuesFootTellsTheWayOut) {
  const qtest::TStoryResult r =
      qtest::Play_Story({.Name = "upper_city_guard", .Premade = "fighter", .FrameLimit = 3000},
                        [](qtest::TStoryPlayer& p) {
                          qtest::Console(p, "map_port 51 ; move_player 18248");
                          p.Talk({"Azure Guard", 45 + 100 * 184}, {"How do I leave"});
                        });
  ASSERT_EQ(r.Failure, "") << r.All();
  std::string answer;
  for (const std::string& heard : r.Facts.count("heard") ? r.Facts.at("heard")
                                                          : std::vector<std::string>{})
    if (heard.find("Lantern Arch") != std::string::npos) answer = heard;
  EXPECT_NE(answer.find("south"), std::string::npos) << r.All();
  EXPECT_NE(answer.find("avenue"), std::string::npos) << r.All();
  EXPECT_NE(answer.find("Southern Gate"), std::string::npos) << r.All();
}

}  // namespace

}  // namespace ways_out_run_test
