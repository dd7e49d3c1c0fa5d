// Where two grounds meet: mapc's `seam` lays on each cell of one ground that shares
// edges with the other the decal facing it, the decals draw the other ground so that
// it runs on across the diamonds' edges without a hard line, and no seam between two
// grounds of the world's outdoor maps is left as the bare steps of the diamonds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/contentcheck/ground_edges.h"
#include "tools/mapc/ground_seam.h"
#include "world/mapfile.h"

namespace mapc_ground_seam_test {

namespace {

// The decals of the source's seam: the eight directions, then second ones for up,
// right, down and left.
constexpr int kGrass = 172, kGrassSecond = 180;

enum TDir { UP, UP_RIGHT, RIGHT, DOWN_RIGHT, DOWN, DOWN_LEFT, LEFT, UP_LEFT, NONE };

class MapcGroundSeam : public ::testing::Test {
 protected:
  void Build(const std::string& source) {
    qtest::Build_Map_Source(source, dir_.Path(), "seams", map_);
  }
  const TMapCell& Cell(int c, int r) const { return map_.Cells[std::size_t(c + 100 * r)]; }

  qtest::TempDir dir_;
  TMapData map_;
};

// A field of soil (columns 40-50, rows 60-80) in grass, a lone grass cell in the soil,
// a trap plate, a remains cell and a tree on the soil's rim.
const char* kField =
    "key seams\nfill base 79\nbrush soil base=1..8\nrect soil 40 60 50 80\n"
    "cell 45 70 base=80\n"
    "cell 44 60 base_decal=54\ncell 46 60 tile_code=2\ncell 48 60 obj=251 barrier=1\n"
    "seam 172..183 0 0 99 199 if base=1..8 base_decal=0 tile_code=0 near base=79..82\n";

TEST_F(MapcGroundSeam, EachRimCellFacesTheOtherGround) {
  Build(kField);
  // Odd rows sit half a cell to the right: an even row's cell touches columns c-1 and c
  // of the rows above and below, an odd row's c and c+1.
  const struct {
    const char* Where;
    int C, R;
    TDir Dir;
  } cases[] = {
      {"top row, grass up-left and up-right", 42, 60, UP},
      {"bottom row", 42, 80, DOWN},
      {"left column, even row: grass up-left and down-left", 40, 62, LEFT},
      {"left column, odd row: only a point touches the grass", 40, 63, NONE},
      {"right column, odd row: grass up-right and down-right", 50, 63, RIGHT},
      {"right column, even row: only a point touches the grass", 50, 62, NONE},
      {"top-left corner: grass on three sides, the row first", 40, 60, UP},
      {"bottom-right corner, even row: grass below", 50, 80, DOWN},
      {"round the lone grass cell: up-left of it", 44, 69, DOWN_RIGHT},
      {"up-right of it", 45, 69, DOWN_LEFT},
      {"down-left of it", 44, 71, UP_RIGHT},
      {"down-right of it", 45, 71, UP_LEFT},
      {"inside the field", 47, 74, NONE},
      {"a tree on the rim keeps its tree and takes the seam", 48, 60, UP},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Where);
    const int decal = Cell(k.C, k.R).Base_Decal;
    if (k.Dir == NONE) {
      EXPECT_EQ(decal, 0);
    } else if (k.Dir % 2 == 0) {
      EXPECT_TRUE(decal == kGrass + k.Dir || decal == kGrassSecond + k.Dir / 2) << decal;
    } else {
      EXPECT_EQ(decal, kGrass + k.Dir);
    }
    EXPECT_LE(Cell(k.C, k.R).Base, 8) << "the ground stays soil";
  }
  EXPECT_EQ(Cell(48, 60).Obj, 251);
  EXPECT_EQ(Cell(48, 60).Barrier, 1);
  // The other ground takes none, and cells whose decal or tile code the game reads keep
  // theirs.
  EXPECT_EQ(Cell(39, 62).Base_Decal, 0) << "the grass beside the field";
  EXPECT_EQ(Cell(45, 70).Base_Decal, 0) << "the lone grass cell";
  EXPECT_EQ(Cell(44, 60).Base_Decal, 54) << "the trap plate";
  EXPECT_EQ(Cell(46, 60).Base_Decal, 0) << "the remains cell";
}

TEST_F(MapcGroundSeam, ABadSeamNamesItsLine) {
  const struct {
    const char* Line;
    const char* Says;
  } cases[] = {
      {"seam 172..179 0 0 99 199 if base=1 near base=79",
       "seams.qmap:2: 'seam' takes 12 decals, not 8"},
      {"seam 172..183 0 0 99 199 if base=1", "seams.qmap:2: 'seam' needs a 'near' condition"},
      {"seam 172..183 0 0 99", "seams.qmap:2: 'seam' takes DECALS C0 R0 C1 R1 if ... near ..."},
  };
  for (const auto& k : cases) {
    const std::string src = dir_ / "seams.qmap";
    qtest::WriteTextFile(src, std::string("key seams\n") + k.Line + "\n");
    const qtest::TRun run =
        qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
                          qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_ / "out") + " 2>&1");
    EXPECT_NE(run.Status, 0) << k.Line;
    EXPECT_NE(run.Out.find(k.Says), std::string::npos) << run.Out;
  }
}

// Across the seams of the field, the share of grass at each pixel of the map: 1 on a
// grass cell, the decal's cover on a seam cell, 0 on plain soil. Along a line across
// a seam it may ramp but never jump, as it did from one diamond to the next.
TEST_F(MapcGroundSeam, TheOtherGroundRunsOnWithoutAHardEdge) {
  Build(kField);
  auto grass_at = [&](int x, int y) -> double {
    for (int r = y / 13; r >= y / 13 - 1; --r) {
      const int shift = 26 * (r & 1), c = (x - shift) / 52;
      if (r < 0 || x < shift) continue;
      const int lx = x - (52 * c + shift), ly = y - 13 * r;
      if (std::fabs(lx + 0.5f - 26) / 26 + std::fabs(ly + 0.5f - 13) / 13 > 1.0f) continue;
      const TMapCell& cell = Cell(c, r);
      if (cell.Base >= 79 && cell.Base <= 82) return 1;
      int dir, shape;
      const ground_seam::TBlock* b = ground_seam::Block_Of(cell.Base_Decal, &dir, &shape);
      if (b && b->Ground == 79) return ground_seam::Cover(dir, shape, lx + 0.5f, ly + 0.5f);
      return 0;
    }
    return -1;
  };
  // Down through the top and bottom rows, across the left and right columns, each line
  // from plain grass to the field's middle, side by side over a cell's width.
  const struct {
    const char* Seam;
    int X0, Y0, DX, DY, Steps;
  } lines[] = {
      {"top", 52 * 42, 13 * 57, 0, 1, 13 * 8},
      {"bottom", 52 * 44, 13 * 84, 0, -1, 13 * 8},
      {"left", 52 * 38, 13 * 68, 1, 0, 52 * 5},
      {"right", 52 * 53, 13 * 68, -1, 0, 52 * 5},
  };
  for (const auto& l : lines) {
    for (int across = 0; across < 52; across += 3) {
      // At the diamonds' points the line passes between two cells' tips within a pixel
      // or two; the eye sees the line, not the point.
      if (l.DX == 0 ? (across % 26 < 4 || across % 26 > 22)
                    : ((across / 2) % 13 < 2 || (across / 2) % 13 > 11))
        continue;
      SCOPED_TRACE(std::string(l.Seam) + " line " + std::to_string(across));
      const int x0 = l.X0 + (l.DX == 0 ? across : 0), y0 = l.Y0 + (l.DY == 0 ? across / 2 : 0);
      double last = grass_at(x0, y0);
      EXPECT_EQ(last, 1) << "grass outside the field";
      double least = last;
      for (int k = 1; k <= l.Steps; ++k) {
        const double g = grass_at(x0 + k * l.DX, y0 + k * l.DY);
        ASSERT_GE(g, 0) << "a pixel no diamond holds, step " << k;
        ASSERT_LE(std::fabs(g - last), 0.6) << "a hard edge, step " << k;
        last = g;
        least = std::min(least, g);
      }
      EXPECT_EQ(least, 0) << "the line reaches plain soil";
    }
  }
}

// Each edge between two grounds needs a seam of its own, of the ground across it: a
// cell's seam softens only the edges it faces, so a puddle of one cell with one seam
// still shows teeth on its other sides; ragged patches of another ground, or a seam of
// a third one, leave the edge itself bare. The floor under a cliff or a rock shows round
// its foot where it meets open ground, and counts there.
TEST(GroundEdges, EachEdgeCountsOnItsOwn) {
  const int grass_all = ground_seam::Multi_Decal(0, 0xF),
            meadow_all = ground_seam::Multi_Decal(1, 0xF);
  const struct {
    const char* What;
    int Base, Obj, Decal;  // the cell at (45,70), in grass
    int Above_Obj;         // on the cell up-left of it, (44,69)
    int Bare;              // edges left bare
  } cases[] = {
      {"soil, no decal", 1, 0, 0, 0, 4},
      {"soil, a seam facing down leaves the two upper edges", 1, 0, 172 + DOWN, 0, 2},
      {"soil, a seam facing one edge leaves three", 1, 0, 172 + UP_RIGHT, 0, 3},
      {"soil, a seam of all four sides", 1, 0, grass_all, 0, 0},
      {"soil, a seam of the meadow on all four sides draws no grass", 1, 0, meadow_all, 0, 4},
      {"soil, ragged patches of a road's earth (the old verges)", 1, 0, 165, 0, 4},
      {"the floor of a cave, open (a built floor, as marble)", 85, 0, 0, 0, 0},
      {"the floor under a cliff", 85, 161, 0, 0, 4},
      {"the floor under a cliff, a seam of the grass on all four sides", 85, 161, grass_all, 0, 0},
      {"the floor under a cliff beside a tree: beneath both pictures", 85, 161, 0, 251, 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.What);
    std::vector<TMapCell> cells(std::size_t(MAP_CELLS), TMapCell{0, 79, 0, 0, 0, 0});
    TMapCell& c = cells[45 + 100 * 70];
    c.Base = k.Base;
    c.Obj = k.Obj;
    c.Barrier = k.Obj ? 1 : 0;
    c.Base_Decal = k.Decal;
    cells[44 + 100 * 69].Obj = k.Above_Obj;
    EXPECT_EQ(ground_edges::Count(ground_edges::Bare_Edges(cells)), k.Bare);
  }
}

// Where a third ground lies between two, seams of one ground on both cells of an edge
// meet over it: that ground runs on from either side and the two cells' own grounds
// meet nowhere on the edge. Seams of two different grounds, or a seam on one side only
// of a ground neither cell is of, leave it bare.
TEST(GroundEdges, TwoSeamsOfOneGroundMeetOverTheEdgeBetweenThem) {
  const int grass_all = ground_seam::Multi_Decal(0, 0xF),
            meadow_all = ground_seam::Multi_Decal(1, 0xF);
  const struct {
    const char* What;
    int Soil_Decal, Water_Decal;  // on the soil at (45,70) and the water down-right of it
    int Bare;                     // of the seven edges the two cells have
  } cases[] = {
      {"no seams", 0, 0, 7},
      {"both seams of the grass all round", grass_all, grass_all, 0},
      {"the grass all round the soil only", grass_all, 0, 4},
      {"the grass on the soil, the meadow on the water", grass_all, meadow_all, 4},
      {"the grass on the soil facing the water, and on the water facing the soil",
       172 + DOWN_RIGHT, 172 + UP_LEFT, 6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.What);
    std::vector<TMapCell> cells(std::size_t(MAP_CELLS), TMapCell{0, 79, 0, 0, 0, 0});
    cells[45 + 100 * 70].Base = 1;
    cells[45 + 100 * 70].Base_Decal = k.Soil_Decal;
    cells[45 + 100 * 71].Base = 130;
    cells[45 + 100 * 71].Base_Decal = k.Water_Decal;
    EXPECT_EQ(ground_edges::Count(ground_edges::Bare_Edges(cells)), k.Bare);
  }
}

// `mend_seams` gives every edge its seam: puddles of one cell, cells with the other
// ground on three sides, and grounds without seams of their own; what the game reads
// from a cell (barrier, object, code) stays as the source laid it.
TEST_F(MapcGroundSeam, MendingLeavesNoEdgeBareAndNoRuleChanged) {
  const std::string source =
      "key seams\nfill base 79\n"
      "cell 30 40 base=130\ncell 31 41 base=130 barrier=1\n"  // water puddles in grass
      "brush soil base=1..8\nrect soil 40 60 50 80\n"
      "cell 45 70 base=130\ncell 40 70 base=80\n"  // a pool in soil, a grass nook
      "cell 44 59 base=2\n"                        // soil jutting into the grass
      // Three grounds at a cell: a pool in the soil with mud, which has no seam of its
      // own, on one side.
      "cell 42 65 base=130\ncell 42 66 base=83\n"
      // A road winding through moss, and the feet of two cliffs: one in the moss, one in
      // the grass.
      "brush moss base=73..78\nrect moss 56 56 72 84\n"
      "brush road base=21..28\nline road 60 58 60 68 66 74 66 82\n"
      "cell 69 70 base=86 barrier=1 obj=161\ncell 35 50 base=88 barrier=1 obj=162\n"
      "cell 48 60 obj=251 barrier=1\ncell 46 61 tile_code=2\n"
      "seam 172..183 0 0 99 199 if base=1..8|125..148 base_decal=0 tile_code=0 near base=79..82\n";
  TMapData plain;
  qtest::Build_Map_Source(source, dir_.Path(), "seams", plain);
  Build(source + "mend_seams\n");
  std::ostringstream list;
  for (const auto& [pair, what] : ground_edges::Bare_Edges(map_.Cells))
    list << " " << pair << ":" << what.first << " first at " << what.second << ";";
  EXPECT_TRUE(list.str().empty()) << "bare seams:" << list.str();
  EXPECT_FALSE(ground_edges::Bare_Edges(plain.Cells).empty()) << "the plain source has bare edges";
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell &a = plain.Cells[std::size_t(i)], &b = map_.Cells[std::size_t(i)];
    ASSERT_EQ(a.Barrier, b.Barrier) << "cell " << i;
    ASSERT_EQ(a.Obj, b.Obj) << "cell " << i;
    ASSERT_EQ(a.Tile_Code, b.Tile_Code) << "cell " << i;
    // Water stays water and land land: wading and camping read it.
    ASSERT_EQ(a.Base > 124, b.Base > 124) << "cell " << i;
  }
  EXPECT_EQ(Cell(30, 40).Base_Decal, ground_seam::Multi_Decal(0, 0xF)) << "the puddle in grass";
  EXPECT_EQ(Cell(45, 70).Base_Decal, ground_seam::Multi_Decal(2, 0xF)) << "the pool in soil";
  // The road's earth runs out over the moss beside it; the cliff in the moss stands on
  // moss, the one in the grass on its floor under a seam of the grass.
  int road_seams = 0;
  for (int r = 58; r <= 82; ++r)
    for (int c = 56; c <= 72; ++c) {
      const ground_seam::TBlock* b = ground_seam::Block_Of(Cell(c, r).Base_Decal);
      if (b && b->Ground == 21 && Cell(c, r).Base >= 73 && Cell(c, r).Base <= 78) ++road_seams;
    }
  EXPECT_GT(road_seams, 10);
  EXPECT_TRUE(Cell(69, 70).Base >= 73 && Cell(69, 70).Base <= 78) << Cell(69, 70).Base;
  EXPECT_EQ(Cell(35, 50).Base, 88);
  EXPECT_EQ(Cell(35, 50).Base_Decal, ground_seam::Multi_Decal(0, 0xF))
      << "the cliff's foot in grass";
}

class WorldSeams : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldSeams, NoSeamBetweenTwoGroundsIsLeftBare) {
  TMapData map;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(qtest::WorkDir() + "/data/", GetParam(), TMapVariant::Data, map, error))
      << error;
  // Grass, meadow and soil run out over the others and over water, paving over what
  // lies round it, the shore over water, the roads' earth over moss, gravel, cobbles,
  // mud, water and the floor at a cliff's foot (seam decals); where three grounds meet,
  // two seams of one of them meet over the edge between the other two.
  const auto bare = ground_edges::Bare_Edges(map.Cells);
  std::ostringstream list;
  for (const auto& [pair, what] : bare)
    list << " " << pair << ":" << what.first << " first at " << what.second << ";";
  EXPECT_EQ(ground_edges::Count(bare), 0) << "bare seams:" << list.str();
}

INSTANTIATE_TEST_SUITE_P(Outdoor, WorldSeams,
                         ::testing::Values("14", "22", "32", "34", "35", "43", "44", "51", "52"),
                         [](const auto& info) { return std::string("map_") + info.param; });

}  // namespace

}  // namespace mapc_ground_seam_test
