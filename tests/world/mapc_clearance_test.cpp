// The map compiler's clearances: `clear` fells what stands in front of a road or of
// the creatures' places on screen, and nothing beside or behind them; `low_wall` takes
// a room's south wall down to knee-high decals and leaves its side walls, its door and
// a sconce on it whole.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/wall_pieces.h"
#include "world/mapfile.h"

namespace mapc_clearance_test {

namespace {

// Writes `source` as clear.qmap, compiles it with the real mapc binary and loads the result from
// the same directory. The `2>&1` folds the compiler's errors into `run.Out`, so a failed build
// prints its reason. The checks are EXPECT because gtest's ASSERT needs a void function; after a
// failure the caller still gets a map, perhaps an unfilled one.
TMapData Build(const qtest::TempDir& dir, const std::string& source) {
  qtest::WriteTextFile(dir / "clear.qmap", source);
  const qtest::TRun run = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
      qtest::ShellQuote(dir / "clear.qmap") + " " + qtest::ShellQuote(dir.Path()) + " 2>&1");
  EXPECT_EQ(run.Status, 0) << run.Out;
  TMapData map;
  std::string error;
  EXPECT_TRUE(Load_Map_Data(dir.Path() + "/", "clear", TMapVariant::Data, map, error)) << error;
  return map;
}

// Cells lie row by row, 100 to a row, so (45, 54) is index 45 + 5400 = 5445. There is no range
// check.
int Obj(const TMapData& m, int c, int r) {
  return m.Cells[std::size_t(c + 100 * r)].Obj;
}

TEST(MapcClearance, TreesInFrontOfARoadOrACreatureFallAndOthersStand) {
  qtest::TempDir dir;
  const TMapData m = Build(dir, R"(key clear
fill base 81
brush road base=21 barrier=0 obj=0
brush felled barrier=0 obj=0
line road 40 50 60 50
# In front of the road: straight down the screen four rows (same column), one row down
# half a cell aside (an even row's neighbours below are columns c-1 and c), and ten
# rows down, past a tree's height.
cell 45 54 barrier=1 obj=251
cell 49 51 barrier=1 obj=252
cell 50 60 barrier=1 obj=251
# Behind the road and beside its end, and one in front carrying a record.
cell 45 46 barrier=1 obj=251
cell 62 50 barrier=1 obj=251
cell 55 52 barrier=1 obj=251 tile_code=3
clear felled 9 0 0 99 199 if obj=251..255 tile_code=0 before base=21
# A creature with a tree two steps down the screen from it, and one far off.
creature 2 20 100 4
cell 20 106 barrier=1 obj=253
cell 30 110 barrier=1 obj=253
clear felled 9 0 0 99 199 if obj=251..255 before creatures 1
)");
  // The road fills row 50, columns 40 to 60, and the creature stands at (20, 100). With a reach of
  // 9 rows, (45, 54) is 4 below the road and falls, while (50, 60) is 10 below and stands. (55,
  // 52) is near enough but fails `tile_code=0`.
  const struct {
    int C, R;
    bool Felled;
  } cases[] = {{45, 54, true},  {49, 51, true},  {50, 60, false}, {45, 46, false},
               {62, 50, false}, {55, 52, false}, {20, 106, true}, {30, 110, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Obj(m, c.C, c.R) == 0, c.Felled) << c.C << "," << c.R;
    // The `felled` brush must clear the barrier with the object, or an unseen obstacle would
    // remain.
    if (c.Felled) EXPECT_EQ(m.Cells[std::size_t(c.C + 100 * c.R)].Barrier, 0);
  }
}

TEST(MapcClearance, ALowWallTakesTheSouthWallDownAndLeavesTheRest) {
  qtest::TempDir dir;
  const TMapData m = Build(dir, R"(key clear
outdoors 1
fill base 81
brush stone barrier=1 obj=111
frame stone 40 40 50 50
cell 45 50 barrier=1 obj=101 tile_code=5
cell 48 50 tile_code=13 obj_decal=15
low_wall 40 50 50 51
)");
  const int decal_cap = low_walls::Decal_For(walls::MAT_STONE, walls::SHAPE_CAP);
  const int decal_vee = low_walls::Decal_For(walls::MAT_STONE, walls::SHAPE_VEE);
  // Without this, a missing decal of 0 would match a cell that was given none.
  ASSERT_GT(decal_cap, 0);
  // Column 42 keeps clear of the door at 45 and the sconce at 48.
  const TMapCell& cap = m.Cells[42 + 100 * 50];
  const TMapCell& vee = m.Cells[42 + 100 * 51];
  EXPECT_EQ(cap.Obj, 0);
  EXPECT_EQ(cap.Obj_Decal, decal_cap);
  EXPECT_EQ(cap.Barrier, 1) << "a low wall still stops a walker";
  EXPECT_EQ(vee.Obj, 0);
  EXPECT_EQ(vee.Obj_Decal, decal_vee);
  EXPECT_EQ(Obj(m, 45, 50), 101) << "the door stands";
  EXPECT_EQ(m.Cells[48 + 100 * 50].Obj_Decal, 15) << "the sconce keeps its decal";
  EXPECT_NE(Obj(m, 40, 45), 0) << "the west wall stands";
  EXPECT_NE(Obj(m, 44, 40), 0) << "the north wall stands";
}

}  // namespace

}  // namespace mapc_clearance_test
