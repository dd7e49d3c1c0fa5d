// Solid rock: mapc hangs a block of rock on every bare closed cell of an indoor map,
// whose top reaches into the walls and rock beside it but not over a doorway, a pit or
// an open cell; a wall deep in the rock becomes rock; a wall without ground takes the
// floor of the room beside it. Only the pictures change.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/solid_rock.h"
#include "tools/mapc/wall_pieces.h"
#include "world/mapfile.h"

namespace mapc_solid_rock_test {

namespace {

// A room (columns 40-46, rows 60-70) cut in rock with a wall round it, a door in its
// top wall at (43, 59), a wall painted deep in the rock at (10, 100) and a pit at
// (20, 100).
const char* kSource =
    "key rock\nname Rock\noutdoors 0\nstart 43 65\nfill barrier 1\nfill base 0\n"
    "brush floor base=45 barrier=0 obj=0\n"
    "brush wall barrier=1 obj=179\n"
    "rect floor 40 60 46 70\n"
    "fringe wall 0 0 99 199 if barrier=1 obj=0 near barrier=0\n"
    "cell 43 59 barrier=1 obj=101\n"
    "cell 10 100 barrier=1 obj=179\n"
    "cell 20 100 barrier=5\n";

class MapcSolidRock : public ::testing::Test {
 protected:
  void SetUp() override {
    qtest::Build_Map_Source(kSource, dir_.Path(), "rock", map_);
  }
  const TMapCell& Cell(int c, int r) const { return map_.Cells[std::size_t(c + 100 * r)]; }
  // The sides a rock cell's top reaches into, or -1 when the cell carries no rock.
  int Sides(int c, int r) const {
    const int d = Cell(c, r).Obj_Decal;
    return solid_rock::Is_Rock(d) ? solid_rock::Sides_Of(d) : -1;
  }

  qtest::TempDir dir_;
  TMapData map_;
};

constexpr int UR = solid_rock::SIDE_UR, DR = solid_rock::SIDE_DR, DL = solid_rock::SIDE_DL,
              UL = solid_rock::SIDE_UL, ALL = solid_rock::ALL_SIDES;

TEST_F(MapcSolidRock, RockReachesIntoWallsAndRockButNotOverDoorsPitsOrFloor) {
  // Odd rows sit half a cell to the right: an even row's cell touches columns c-1 and c
  // of the rows above and below, an odd row's c and c+1.
  const struct {
    const char* Where;
    int C, R, Sides;
  } kCases[] = {
      {"deep in the rock", 10, 20, ALL},
      {"at the map's corner: nothing beyond the edge to keep off", 0, 0, ALL},
      {"above the room's top wall, which zigzags up into the row above it", 41, 57, ALL},
      {"above the door: not over the doorway", 43, 58, ALL & ~DR},
      {"above the pit", 20, 99, ALL & ~DL},
      {"the wall painted deep in the rock is rock", 10, 100, ALL},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(Sides(k.C, k.R), k.Sides) << k.Where;
    EXPECT_EQ(Cell(k.C, k.R).Barrier, 1) << k.Where;
    EXPECT_EQ(Cell(k.C, k.R).Obj, 0) << k.Where;
  }
  // Neither the pit, the door, the floor nor a wall facing the room carries rock.
  EXPECT_EQ(Sides(20, 100), -1);
  EXPECT_EQ(Cell(20, 100).Barrier, 5);
  EXPECT_EQ(Sides(43, 59), -1);
  EXPECT_EQ(Cell(43, 59).Obj, 101);
  EXPECT_EQ(Sides(43, 65), -1);
  int material = 0, shape = 0;
  EXPECT_TRUE(walls::Piece_Of(Cell(41, 59).Obj, material, shape)) << "the top wall";
  // A wall that touches the floor only at a point stays a wall: a cell one can stand on
  // keeps every wall round it.
  EXPECT_TRUE(walls::Piece_Of(Cell(39, 60).Obj, material, shape)) << "left of the room's corner";
  EXPECT_EQ(Sides(39, 60), -1);
}

TEST_F(MapcSolidRock, AWallStandsOnTheFloorOfItsRoom) {
  // The room's walls had no ground; each takes the floor's.
  for (const auto& [c, r] : {std::pair{41, 59}, std::pair{46, 71}, std::pair{39, 60}})
    EXPECT_EQ(Cell(c, r).Base, 45) << "wall (" << c << ", " << r << ")";
  EXPECT_EQ(Cell(10, 20).Base, 0) << "the rock keeps no ground";
}

// Indoors nobody stands behind a wall's full height: the room's bottom wall and the rock
// within two cells before it stand low, the top wall and the rock further off whole.
TEST_F(MapcSolidRock, TheWallAndTheRockInFrontOfTheRoomStandLow) {
  int material = 0, shape = 0;
  for (const auto& [c, r] : {std::pair{41, 71}, std::pair{43, 71}, std::pair{44, 72}}) {
    EXPECT_TRUE(low_walls::Low_Object_Of(Cell(c, r).Obj, material, shape))
        << "bottom wall (" << c << ", " << r << ")";
    EXPECT_EQ(material, walls::MAT_CITADEL);
    EXPECT_EQ(Cell(c, r).Barrier, 1);
  }
  EXPECT_TRUE(walls::Piece_Of(Cell(41, 59).Obj, material, shape)) << "the top wall stays whole";
  for (const auto& [c, r] : {std::pair{43, 73}, std::pair{43, 74}}) {
    const TMapCell& rock = Cell(c, r);
    EXPECT_EQ(Sides(c, r), -1) << "rock cut down at (" << c << ", " << r << ")";
    EXPECT_GE(rock.Base, solid_rock::CUT);
    EXPECT_LT(rock.Base, solid_rock::CUT + solid_rock::CUT_COUNT);
    EXPECT_EQ(rock.Barrier, 1);
  }
  EXPECT_EQ(Sides(43, 80), ALL) << "the rock further off";
}

// A citadel hall (columns 40-46, rows 60-70) narrowing into a passage (40-42, down to
// row 84), so its east wall runs on down the screen from below the hall's floor; and a
// Spire hall (60-66, 60-70) whose frame's south wall stands three rows deep.
const char* kEnds =
    "key ends\nname Ends\noutdoors 0\nstart 43 65\nfill barrier 1\nfill base 0\n"
    "brush floor base=45 barrier=0 obj=0\n"
    "brush wall barrier=1 obj=179\n"
    "brush spire barrier=1 obj=204\n"
    "rect floor 40 60 46 70\n"
    "rect floor 40 71 42 84\n"
    "rect floor 60 60 66 70\n"
    "fringe wall 0 0 49 199 if barrier=1 obj=0 near barrier=0\n"
    "frame spire 59 59 67 71\n";

// Indoors a wall running down the screen stands low only at its top end, straight below
// a floor, where it would hide whoever stands there; the Spire's corners and diagonals
// in front of a floor stand low as its straight walls do.
TEST(MapcLowWallEnds, OnlyThePiecesInFrontOfAFloorStandLow) {
  qtest::TempDir dir;
  const std::string src = dir / "ends.qmap";
  qtest::WriteTextFile(src, kEnds);
  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
                        qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir.Path()) + " 2>&1");
  ASSERT_EQ(run.Status, 0) << run.Out;
  TMapData map;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(dir.Path() + "/", "ends", TMapVariant::Data, map, error)) << error;
  const struct {
    const char* Where;
    int C, R;
    bool Low;
    int Material, Shape;
  } kCases[] = {
      {"the east wall's top end, straight below the hall's floor", 43, 72, true,
       walls::MAT_CITADEL, walls::SHAPE_RIGHT},
      {"the east wall further down, beside the passage", 43, 74, false, walls::MAT_CITADEL,
       walls::SHAPE_RIGHT},
      {"the west wall beside the floor", 39, 72, false, walls::MAT_CITADEL, walls::SHAPE_RIGHT},
      {"the Spire's south wall, three rows deep: its middle row", 62, 72, true, walls::MAT_SPIRE,
       walls::SHAPE_CROSS},
      {"the Spire's south-west corner", 59, 71, true, walls::MAT_SPIRE, walls::SHAPE_BACK},
      {"the Spire's south-east corner", 66, 71, true, walls::MAT_SPIRE, walls::SHAPE_SLASH},
      {"the Spire's north-east corner, behind the floor", 67, 60, false, walls::MAT_SPIRE,
       walls::SHAPE_BACK},
  };
  for (const auto& k : kCases) {
    const TMapCell& cell = map.Cells[std::size_t(k.C + 100 * k.R)];
    int material = -1, shape = -1;
    const bool low = low_walls::Low_Object_Of(cell.Obj, material, shape);
    if (!low) walls::Piece_Of(cell.Obj, material, shape);
    EXPECT_EQ(low, k.Low) << k.Where << ": object " << cell.Obj;
    EXPECT_EQ(material, k.Material) << k.Where;
    EXPECT_EQ(shape, k.Shape) << k.Where;
    EXPECT_EQ(cell.Barrier, 1) << k.Where;
  }
}

}  // namespace

}  // namespace mapc_solid_rock_test
