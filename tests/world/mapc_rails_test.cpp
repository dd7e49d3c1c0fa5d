// Fences run straight: a fence painted round a box shows one straight rail along each
// row and one straight upright run down each column, meeting at the corners, with a
// gap where a cell is left open; every cell painted keeps its barrier.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/rails.h"
#include "world/mapfile.h"

namespace mapc_rails_test {

namespace {

// A yard fenced round (columns 40-62, rows 100-128) with a gate at (50, 128), and a
// fence painted down column 10 from row 51 to row 58.
const char* kSource =
    "key rails\nname Rails\noutdoors 1\nstart 45 110\nfill base 79\n"
    "brush fence barrier=1 obj=137|138\n"
    "frame fence 40 100 62 128\n"
    "cell 50 128 barrier=0 obj=0\n"
    "wall fence 10 51 10 58\n";

// Screen position of a cell's centre: cells are 52 wide and 13 rows apart, odd rows
// half a cell to the right.
int X(int c, int r) {
  return 52 * c + 26 * (r & 1);
}
int Y(int r) {
  return 13 * r;
}

using TSpans = std::set<std::pair<int, int>>;
// Joins touching spans into one.
TSpans Merge(const TSpans& in) {
  TSpans out;
  std::pair<int, int> cur{0, -1};
  for (const auto& s : in) {
    if (cur.second >= cur.first && s.first <= cur.second) {
      cur.second = std::max(cur.second, s.second);
      continue;
    }
    if (cur.second >= cur.first) out.insert(cur);
    cur = s;
  }
  if (cur.second >= cur.first) out.insert(cur);
  return out;
}

class MapcRails : public ::testing::Test {
 protected:
  void SetUp() override {
    qtest::Build_Map_Source(kSource, dir_.Path(), "rails", map_);
    // The lines the rails draw: along a row at the row's height, down a column at the
    // cells' centre.
    for (int r = 0; r < MAP_ROWS; ++r)
      for (int c = 0; c < MAP_COLUMNS; ++c) {
        const int obj = Cell(c, r).Obj;
        if (obj == rails::ROW) across_[Y(r)].insert({X(c, r) - 26, X(c, r) + 26});
        if (obj == rails::COLUMN) down_[X(c, r)].insert({Y(r) - 13, Y(r) + 13});
      }
  }
  const TMapCell& Cell(int c, int r) const { return map_.Cells[std::size_t(c + 100 * r)]; }

  qtest::TempDir dir_;
  TMapData map_;
  std::map<int, TSpans> across_, down_;
};

TEST_F(MapcRails, AFenceRoundABoxIsFourStraightLinesMeetingAtTheCorners) {
  const int west = X(40, 101), east = X(62, 101), top = Y(100), bottom = Y(128);
  // One straight rail along the top and one along the bottom, broken only by the gate.
  ASSERT_EQ(across_.size(), 2u);
  EXPECT_EQ(Merge(across_[top]), (TSpans{{west, east}}));
  EXPECT_EQ(Merge(across_[bottom]), (TSpans{{west, X(50, 128) - 26}, {X(50, 128) + 26, east}}));
  // One straight upright run down each side from the top rail to the bottom one, and
  // one down the fence of column 10.
  EXPECT_EQ(Merge(down_[west]), (TSpans{{top, bottom}}));
  EXPECT_EQ(Merge(down_[east]), (TSpans{{top, bottom}}));
  ASSERT_EQ(down_.size(), 3u);
  for (const auto& [x, spans] : down_) {
    if (x == west || x == east) continue;
    EXPECT_EQ(Merge(spans).size(), 1u) << "the fence of column 10 breaks at x " << x;
  }
}

TEST_F(MapcRails, EveryFenceCellKeepsItsBarrierAndShowsARailOrNothing) {
  for (int r = 100; r <= 129; ++r)
    for (int c : {40, 62}) {
      EXPECT_EQ(Cell(c, r).Barrier, r == 129 && c == 62 ? 0 : 1) << c << "," << r;
    }
  for (int c = 40; c <= 62; ++c)
    for (int r : {100, 101, 128, 129}) {
      const TMapCell& cell = Cell(c, r);
      if ((r == 101 || r == 129) && c == 62) continue;  // outside the fence
      EXPECT_TRUE(cell.Obj == 0 || rails::Is_Rail(cell.Obj)) << c << "," << r;
      EXPECT_EQ(cell.Barrier, c == 50 && r == 128 ? 0 : 1) << c << "," << r;
    }
  for (int r = 51; r <= 58; ++r) EXPECT_EQ(Cell(10, r).Barrier, 1) << r;
}

}  // namespace

}  // namespace mapc_rails_test
