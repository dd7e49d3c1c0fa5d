// Walls join: a block of each wall material, painted with the plain wall numbers of a
// map source, is built by mapc and drawn from the game's tiles; between the centres of
// two wall cells that meet along a wall line no pixel may show the empty backdrop.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/mapfile.h"

namespace {

struct TWallCase {
  const char* Material;
  int Plain;  // a number the map sources paint this wall with
};

class WallJoin : public ::testing::TestWithParam<TWallCase> {};

constexpr uint32_t kBackdrop = 0xFF000000u;  // what mapc shows where nothing is drawn

// The neighbour in screen direction 2 (up-right), 3 (right), 4 (down-right) or
// 5 (down) on the staggered grid, or -1 off the map.
int Step(int tile, int dir) {
  const int c = tile % MAP_COLUMNS, r = tile / MAP_COLUMNS, odd = r & 1;
  int nc = c, nr = r;
  if (dir == 2) nc += odd, nr -= 1;
  if (dir == 3) nc += 1;
  if (dir == 4) nc += odd, nr += 1;
  if (dir == 5) nr += 2;
  if (nc < 0 || nc >= MAP_COLUMNS || nr < 0 || nr >= MAP_ROWS) return -1;
  return nc + nr * MAP_COLUMNS;
}

TEST_P(WallJoin, NoGapBetweenNeighbouringWallCells) {
  const TWallCase& k = GetParam();
  qtest::TempDir tmp;
  // A 5 x 5 walled room with a wall across it (corners, ends, T), a solid 5 x 5 block,
  // and a hall whose walls are only the one row and column round its floor.
  std::ostringstream src;
  src << "key walls\nname Walls\nfill barrier 1\n"
      << "brush floor base=0 barrier=0 obj=0\n"
      << "brush w barrier=1 obj=" << k.Plain << "\n"
      << "frame w 10 20 14 24\nwall w 10 22 14 22\n"
      << "rect w 20 20 24 24\n"
      << "rect floor 31 21 33 23\n"
      << "fringe w 30 20 34 24 if barrier=1 obj=0 near barrier=0\n";
  qtest::WriteTextFile(tmp / "walls.qmap", src.str());
  const std::string mapc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
  const qtest::TRun build = qtest::RunCommand(mapc + " build " + qtest::ShellQuote(tmp / "walls.qmap") +
                                              " " + qtest::ShellQuote(tmp / "maps"));
  ASSERT_EQ(build.Status, 0) << build.Out << build.Err;
  const qtest::TRun render = qtest::RunCommand(
      mapc + " render " + qtest::ShellQuote(tmp / "maps") + " walls " +
      qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " + qtest::ShellQuote(tmp / "walls.png") +
      " 1");
  ASSERT_EQ(render.Status, 0) << render.Out << render.Err;
  plat::PixmapPtr pic = plat::LoadPixmap(tmp / "walls.png");
  ASSERT_TRUE(pic);

  TMapData map;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(tmp / "maps/", "walls", TMapVariant::Data, map, error)) << error;
  auto wall = [&](int tile) {
    return tile >= 0 && map.Cells[std::size_t(tile)].Barrier == 1 &&
           map.Cells[std::size_t(tile)].Obj != 0;
  };
  // Centre of a cell in the picture (mapc leaves 104 px above row 0 for tall pictures).
  auto centre = [](int tile, float& x, float& y) {
    const int c = tile % MAP_COLUMNS, r = tile / MAP_COLUMNS;
    x = float(c * 52 + (r & 1 ? 26 : 0) + 26);
    y = float(104 + r * 13 + 13);
  };
  int pairs = 0, walls_drawn = 0;
  for (int tile = 0; tile < MAP_CELLS; ++tile) {
    if (!wall(tile)) continue;
    ++walls_drawn;
    // Neighbours along a wall line: the cells it shares an edge with, and the next
    // cell of its row when the wall runs between them through the cell below (the
    // wall then stands in front of the line; with the cell above it stands behind
    // it, and the floor in front of a wall is no gap).
    std::vector<int> along = {Step(tile, 2), Step(tile, 4)};
    const int right = Step(tile, 3);
    if (wall(right) && wall(Step(tile, 4))) along.push_back(right);
    for (int other : along) {
      if (!wall(other)) continue;
      ++pairs;
      float x0, y0, x1, y1;
      centre(tile, x0, y0);
      centre(other, x1, y1);
      // The ground line between the centres, and the same line halfway up the wall.
      for (float lift : {0.0f, 20.0f}) {
        for (int i = 0; i <= 64; ++i) {
          const float t = float(i) / 64;
          const int px = int(std::lround(x0 + (x1 - x0) * t));
          const int py = int(std::lround(y0 + (y1 - y0) * t - lift));
          ASSERT_NE(pic->ReadPixel(px, py), kBackdrop)
              << k.Material << ": a gap at (" << px << ", " << py << ") between cells " << tile
              << " and " << other << (lift > 0 ? ", halfway up" : ", at the ground");
        }
      }
    }
  }
  EXPECT_GT(walls_drawn, 60) << "every wall cell shows a piece";
  EXPECT_GT(pairs, 60);
}

INSTANTIATE_TEST_SUITE_P(Materials, WallJoin,
                         ::testing::Values(TWallCase{"wood", 116}, TWallCase{"stone", 111},
                                           TWallCase{"citadel", 179}, TWallCase{"spire", 204}),
                         [](const ::testing::TestParamInfo<TWallCase>& i) {
                           return std::string(i.param.Material);
                         });

}  // namespace
