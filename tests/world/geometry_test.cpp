#include "world/geometry.h"

#include <gtest/gtest.h>

#include <memory>

#include "world/tile.h"

namespace geometry_test {

namespace {

int Cell(int column, int row) {
  return column + row * MAP_COLUMNS;
}

// A mouse map like the game's: the diamond centred in a 52 x 26 rectangle, and the
// four corners outside it coloured by the neighbour they belong to.
plat::PixmapPtr Make_MouseMap() {
  auto map = std::make_shared<plat::TPixmap>(TILE_W, TILE_H);
  for (int y = 0; y < TILE_H; ++y) {
    for (int x = 0; x < TILE_W; ++x) {
      const double dx = (x + 0.5 - 26.0) / 26.0, dy = (y + 0.5 - 13.0) / 13.0;
      int red = 0;
      if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > 1.0) {
        red = dy < 0 ? (dx < 0 ? 50 : 100) : (dx < 0 ? 200 : 150);
      }
      map->Pixels[std::size_t(y) * TILE_W + x] = 0xFF000000u | (uint32_t(red) << 16);
    }
  }
  return map;
}

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset_Map_State();
    Reset_Geometry();
  }
  void TearDown() override {
    Reset_Map_State();
    Reset_Geometry();
  }
};

struct TNeighbourCase {
  int Dir, OddDX, OddDY, EvenDX, EvenDY;
};

TEST_F(Geometry, NeighboursByRowParity) {
  const TNeighbourCase cases[] = {
      {1, 0, -2, 0, -2}, {2, 1, -1, 0, -1}, {3, 1, 0, 1, 0},   {4, 1, 1, 0, 1},
      {5, 0, 2, 0, 2},   {6, 0, 1, -1, 1},  {7, -1, 0, -1, 0}, {8, 0, -1, -1, -1},
  };
  const int odd = Cell(40, 71), even = Cell(40, 70);
  for (const auto& c : cases) {
    EXPECT_EQ(Neighbour_Tile(odd, c.Dir), Cell(40 + c.OddDX, 71 + c.OddDY)) << "dir " << c.Dir;
    EXPECT_EQ(Neighbour_Tile(even, c.Dir), Cell(40 + c.EvenDX, 70 + c.EvenDY)) << "dir " << c.Dir;
    // Every neighbour is within adjacency, and the opposite direction leads back.
    EXPECT_LE(Distance(odd, Neighbour_Tile(odd, c.Dir)), 52);
    EXPECT_LE(Distance(even, Neighbour_Tile(even, c.Dir)), 52);
    EXPECT_EQ(Neighbour_Tile(Neighbour_Tile(odd, c.Dir), Opposite_Dir(c.Dir)), odd);
    EXPECT_EQ(Neighbour_Tile(Neighbour_Tile(even, c.Dir), Opposite_Dir(c.Dir)), even);
  }
}

TEST_F(Geometry, Distances) {
  const int even = Cell(40, 70), odd = Cell(40, 71);
  struct {
    int A, B, Want;
  } cases[] = {
      {even, even, 0},        {even, even + 1, 52},  {even, even - 100, 36}, {odd, odd - 99, 36},
      {even, even - 200, 52}, {even, even - 99, 82}, {even, even + 3, 156},  {odd, odd + 100, 36},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Distance(c.A, c.B), c.Want) << c.A << " -> " << c.B;
    EXPECT_EQ(Distance(c.B, c.A), c.Want) << "symmetric";
  }
  Global_Map_HandleX = 13;
  Global_Map_HandleY = 7;
  EXPECT_EQ(Distance(even, even - 99), 82) << "independent of the view";
}

// The corners of a cell's rectangle belong to its four diagonal neighbours; the
// centre to the cell itself. Checked over a block of cells for both view parities.
TEST_F(Geometry, PixelToCellOnEvenAndOddViewRows) {
  MouseMap = Make_MouseMap();
  for (int handleY : {20, 21}) {
    Global_Map_HandleX = 10;
    Global_Map_HandleY = handleY;
    for (int row = handleY + 2; row < handleY + 12; ++row) {
      for (int column = 14; column < 22; ++column) {
        const int cell = Cell(column, row);
        const int vx = Tile_View_X(cell), vy = Tile_View_Y(cell);
        ASSERT_GE(vx, 0);
        ASSERT_GE(vy, 0);
        const struct {
          int X, Y, Want;
        } probes[] = {
            {vx + 26, vy + 13, cell},
            {vx + 1, vy + 13, cell},
            {vx + 3, vy + 3, Neighbour_Tile(cell, 8)},
            {vx + 48, vy + 3, Neighbour_Tile(cell, 2)},
            {vx + 48, vy + 22, Neighbour_Tile(cell, 4)},
            {vx + 3, vy + 22, Neighbour_Tile(cell, 6)},
        };
        for (const auto& p : probes) {
          EXPECT_EQ(GetTileFromPixel(p.X, p.Y), p.Want)
              << "view row " << handleY << " cell (" << column << "," << row << ") pixel " << p.X
              << "," << p.Y;
        }
      }
    }
  }
}

TEST_F(Geometry, PixelToCellWithoutMouseMapUsesRectangles) {
  Global_Map_HandleX = 0;
  Global_Map_HandleY = 0;
  EXPECT_EQ(GetTileFromPixel(0, 0), Cell(3, 0));
  EXPECT_EQ(GetTileFromPixel(52, 26), Cell(4, 2));
}

class LineOfSightTest : public Geometry {
 protected:
  void SetUp() override {
    Geometry::SetUp();
    MouseMap = Make_MouseMap();
    Global_Map_HandleX = 5;
    Global_Map_HandleY = 40;
  }
};

struct TSightCase {
  const char* Name;
  int Wall;  // cell given the barrier, -1 none
  int Barrier;
  int From, To;
  int Sight, Walk, Back;  // expected: mode 0, mode 1, mode 0 from To back to From
};

TEST_F(LineOfSightTest, WallsAndGapsInBothModes) {
  const int a = Cell(10, 50), b = Cell(20, 50), up = Cell(10, 70);
  const TSightCase cases[] = {
      {"open row", -1, 0, a, b, 0, 0, 0},
      {"wall on the row", Cell(15, 50), 1, a, b, 1, 1, 1},
      {"low wall", Cell(15, 50), 2, a, b, 0, 1, 0},
      {"map-only 6", Cell(15, 50), 6, a, b, 0, 1, 0},
      // The row's centre line runs along the tips of the next row's diamonds, and the
      // samples there fall into the row below: a wall two rows away is out of the way.
      {"wall two rows down is a gap", Cell(15, 52), 1, a, b, 0, 0, 0},
      // ...unless a sample lands on a tip; walking the other way the samples miss it.
      {"wall on the next row is touched", Cell(15, 51), 1, a, b, 1, 1, 0},
      // The target never blocks; the start cell is the first sample.
      {"wall on the target", b, 1, a, b, 0, 0, 1},
      {"player's own cell blocks the walk", a, 4, a, b, 0, 1, 0},
      {"wall up the column", Cell(10, 60), 1, a, up, 1, 1, 1},
      {"gap beside the column", Cell(11, 61), 1, a, up, 0, 0, 0},
      {"to itself", a, 1, a, a, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Reset_Map_State();
    if (c.Wall >= 0) Map_Tile[c.Wall].Barrier = c.Barrier;
    EXPECT_EQ(LineOfSight(c.From, c.To, 0), c.Sight) << c.Name;
    EXPECT_EQ(LineOfSight(c.From, c.To, 1), c.Walk) << c.Name;
    EXPECT_EQ(LineOfSight(c.To, c.From, 0), c.Back) << c.Name << " reversed";
  }
}

TEST_F(LineOfSightTest, SamplesEveryFifteenPixels) {
  // The line from (10,50) to (13,51) crosses cell (13,50) for about 8 pixels, between
  // two samples: a wall there is not seen. The same wall square on the line is.
  Map_Tile[Cell(13, 50)].Barrier = 1;
  EXPECT_EQ(LineOfSight(Cell(10, 50), Cell(13, 51), 0), 0);
  EXPECT_EQ(LineOfSight(Cell(10, 50), Cell(16, 50), 0), 1);
}

TEST_F(Geometry, FreeSquareSearchOrder) {
  struct TFreeCase {
    const char* Name;
    int Start;
    std::vector<int> Taken;
    int Want;
  };
  const int odd = Cell(30, 41), even = Cell(30, 40);
  const TFreeCase cases[] = {
      {"the cell itself", odd, {}, odd},
      {"odd: up first", odd, {odd}, Cell(30, 39)},
      {"odd: up-right next", odd, {odd, Cell(30, 39)}, Cell(31, 40)},
      {"even: up-right is the same column", even, {even, Cell(30, 38)}, Cell(30, 39)},
      {"even: last is up-left",
       even,
       {even, Cell(30, 38), Cell(30, 39), Cell(31, 40), Cell(30, 41), Cell(30, 42), Cell(29, 41),
        Cell(29, 40)},
       Cell(29, 39)},
      {"all nine taken",
       even,
       {even, Cell(30, 38), Cell(30, 39), Cell(31, 40), Cell(30, 41), Cell(30, 42), Cell(29, 41),
        Cell(29, 40), Cell(29, 39)},
       0},
      {"rows above the map are skipped", Cell(5, 0), {Cell(5, 0)}, Cell(6, 0)},
  };
  for (const auto& c : cases) {
    Reset_Map_State();
    for (size_t i = 0; i < c.Taken.size(); ++i) {
      // Each kind of occupation counts: object, object code, barrier.
      TTile& t = Map_Tile[c.Taken[i]];
      (i % 3 == 0 ? t.Barrier : i % 3 == 1 ? t.Obj : t.Tile_Code) = 1;
    }
    EXPECT_EQ(GetFreeSquareNear(c.Start), c.Want) << c.Name;
  }
  // A creature or a fire on the cell does not count.
  Reset_Map_State();
  Map_Tile[odd].Flag = (1 << TFLAG_ENTITY) | (1 << TFLAG_BURNING);
  EXPECT_EQ(GetFreeSquareNear(odd), odd);
}

}  // namespace

}  // namespace geometry_test
