// The real program, headless through the fast launch: the new game puts the fighter's
// kit into the start chest and the pre-made fighter stands on the start map.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace new_game_run_test {

namespace {

constexpr int START_CELL = 30 + 100 * 176;
constexpr int AWAY_CELL = 27 + 100 * 168;  // an empty cell of the green

// Distinct colours in the box a standing figure covers above a cell's diamond, with
// the player unmoved on the start cell.
std::size_t Figure_Box_Colours(const plat::TPixmap& shot, int cell) {
  Global_Map_HandleX = START_CELL % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = START_CELL / 100 - VIEW_PLAYER_ROW;
  const int cx = Tile_View_X(cell), cy = Tile_View_Y(cell);
  std::set<uint32_t> colours;
  for (int y = cy - 50; y < cy + 20; ++y)
    for (int x = cx + 10; x < cx + 42; ++x)
      if (x >= 0 && y >= 0 && x < 570 && y < 448) colours.insert(shot.ReadPixel(x, y) & 0xFFFFFF);
  return colours.size();
}

TEST(NewGameRun, TheFightersKitLiesInTheStartChestAndTheFighterOnTheGreen) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt",
                       "1 move 165 400\n2 down 1\n3 up 1\n30 shot start\n30 state start\n");
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 32});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string report = qtest::ReadTextFile(out / "start.txt");
  EXPECT_NE(report.find("map: 35\n"), std::string::npos) << report;
  EXPECT_NE(report.find("player_cell: " + std::to_string(START_CELL) + "\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("object_item: 17332 5 Iron Short Sword x"), std::string::npos) << report;
  EXPECT_EQ(report.find("object_item: 17332 6 "), std::string::npos) << "element 6 stays empty";
  EXPECT_NE(report.find("object_item: 17332 0 Torch x"), std::string::npos)
      << "the map's own items stay";
  EXPECT_NE(report.find("log: 5 You awaken..."), std::string::npos) << report;
  EXPECT_NE(report.find("turns: 1\n"), std::string::npos) << "one minute has passed";

  plat::PixmapPtr shot = plat::LoadPixmap(out / "start.png");
  ASSERT_TRUE(shot);
  const std::size_t figure = Figure_Box_Colours(*shot, START_CELL);
  const std::size_t ground = Figure_Box_Colours(*shot, AWAY_CELL);
  EXPECT_GT(figure, ground + 40) << "the fighter stands on the start cell";
}

// Without its start map the new game stops with the reason instead of playing on an
// empty grid.
TEST(NewGameRun, AStartMapThatCannotBeLoadedStopsTheGameWithTheReason) {
  qtest::TempDir work, home;
  qtest::MakePlayFolder(work.Path());
  std::remove((work / "data/35.map").c_str());
  qtest::WriteTextFile(work / "run.txt", "1 move 165 400\n2 down 1\n3 up 1\n");  // the launcher
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=40 QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
          qtest::ShellQuote(home.Path()) + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find("The new game could not start: Critical error... '35.map' was not found!"),
            std::string::npos)
      << run.Err;
}

}  // namespace

}  // namespace new_game_run_test
