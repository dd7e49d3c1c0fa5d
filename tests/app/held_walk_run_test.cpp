// The real program, headless on the Vale of Aridell: the button held on the map walks the
// player past the places where a held walk used to stop with nothing on screen to say why.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/test_support.h"

namespace held_walk_run_test {

namespace {

// Fast-launched in a world folder: developer mode on for the console line that takes
// the player to `cell` of map 35, off again, the pointer parked on the panel; then the
// left button held `frames` frames with the pointer at (x, y) of the map view. The
// state report once the button is let go (and the last step has ended), or "" on failure.
std::string Held_Walk(int cell, int x, int y, int frames) {
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n";
  int f = 30;
  s << qtest::Console_Lines(f, "map_port 35 ; move_player " + std::to_string(cell));
  f += 30;
  s << f << " move 700 520\n";
  f += 10;
  s << f << " move " << x << " " << y << "\n" << f + 2 << " down 1\n";
  f += 2 + frames;
  s << f << " up 1\n";
  f += 60;
  s << f << " state end\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=" +
          std::to_string(f + 2) +
          " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home.Path()) +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  EXPECT_EQ(run.Status, 0) << run.Err;
  return qtest::ReadTextFile(out / "end.txt");
}

// Each walk holds the button with the pointer straight up the view from the player.
struct TWalkCase {
  const char* Name;
  int From;    // the cell the walk starts on
  int Frames;  // how long the button is held
  int Row;     // the row the walk is measured against
  bool Past;   // true: it ends above `Row`; false: it stops below it, at a wall the
               // screen shows
};

std::string Case_Name(const testing::TestParamInfo<TWalkCase>& info) {
  return info.param.Name;
}

class HeldWalkRun : public testing::TestWithParam<TWalkCase> {};

TEST_P(HeldWalkRun, TheHeldButtonStopsOnlyWhereTheScreenShowsWhy) {
  const TWalkCase& c = GetParam();
  const std::string report = Held_Walk(c.From, 286, 80, c.Frames);
  ASSERT_EQ(qtest::ReportValue(report, "map"), "35") << report;
  const int cell = std::stoi("0" + qtest::ReportValue(report, "player_cell"));
  const int row = cell / 100;
  EXPECT_EQ(row < c.Row, c.Past) << "the walk ended at (" << cell % 100 << "," << row << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Aridell, HeldWalkRun,
    testing::Values(
        // The old watchtower: up the gravel path, in at the gap in its south wall, across
        // the ruin and out at the doorway in its north wall, toward the cemetery.
        TWalkCase{"ThroughTheWatchtowerNorth", 45 + 100 * 152, 330, 140, true},
        // West of the gap, up into the ruin's south wall: the walk stops at the wall drawn
        // there, and does not slip in between its stones.
        TWalkCase{"IntoTheWatchtowersSouthWall", 42 + 100 * 153, 200, 149, false},
        // Aridell's square: from the street below the market, up the lane between two
        // stalls and on past the smithy to High Street. Whoever stands in a straight
        // walk's way two rows up is drawn behind the walker's own figure, so the walk
        // would stop beside the stall with nobody seen in the way.
        TWalkCase{"UpTheMarketLane", 77 + 100 * 57, 450, 42, true}),
    Case_Name);

}  // namespace

}  // namespace held_walk_run_test
