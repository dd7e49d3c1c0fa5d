// Walls join: a room with three doorways, a solid block and a hall of each wall material,
// painted with the plain wall numbers of a map source, are built by mapc and drawn
// twice, by mapc's overview and by the game's own view after the game has loaded the
// map. Between the centres of two wall cells that meet along a wall line no pixel may
// show the empty backdrop, and every wall cell beside a doorway carries its material's
// door frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/wall_pieces.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/figure.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace wall_join_test {

namespace {

struct TWallCase {
  const char* Material;
  int Plain;  // a number the map sources paint this wall with
};

// The neighbour in screen direction 1..8 (1 up, clockwise) on the staggered grid, or
// -1 off the map.
int Step(int tile, int dir) {
  return Neighbour_On_Grid(tile, dir);
}

// Where the three pieces stand on the map (top-left cell, columns and rows), and
// where the player starts, away from all of them.
struct TPiece {
  int Column, Row, Columns, Rows;
};
constexpr TPiece kRoom{20, 40, 7, 11}, kBlock{40, 40, 5, 5}, kHall{60, 40, 5, 5};
constexpr int kStartColumn = 50, kStartRow = 100;

std::string Block_Source(const TWallCase& k) {
  std::ostringstream src;
  auto cr = [](int c, int r) { return std::to_string(c) + " " + std::to_string(r); };
  src << "key walls\nname Walls\noutdoors 1\ncolor 255 255 255\nfog 0\n"
      << "start " << cr(kStartColumn, kStartRow) << "\nfill barrier 1\n"
      << "brush floor base=0 barrier=0 obj=0\n"
      << "brush w barrier=1 obj=" << k.Plain << "\n"
      << "brush door barrier=1 obj=101 tile_code=5\n"
      << "brush gate barrier=1 obj=216\n"
      // A walled room with a floor and a wall across it (corners, ends, T), a door in
      // its top wall and a portcullis in its right wall, as a house and a gate have them.
      << "rect floor " << cr(kRoom.Column + 1, kRoom.Row + 1) << " "
      << cr(kRoom.Column + 5, kRoom.Row + 9) << "\n"
      << "frame w " << cr(kRoom.Column, kRoom.Row) << " " << cr(kRoom.Column + 6, kRoom.Row + 10)
      << "\n"
      << "wall w " << cr(kRoom.Column, kRoom.Row + 4) << " " << cr(kRoom.Column + 6, kRoom.Row + 4)
      << "\n"
      << "rect door " << cr(kRoom.Column + 3, kRoom.Row) << " " << cr(kRoom.Column + 3, kRoom.Row)
      << "\n"
      << "rect gate " << cr(kRoom.Column + 6, kRoom.Row + 5) << " "
      << cr(kRoom.Column + 6, kRoom.Row + 5)
      << "\n"
      // An open doorway in its bottom wall: a row cell and the two below it.
      << "rect floor " << cr(kRoom.Column + 3, kRoom.Row + 10) << " "
      << cr(kRoom.Column + 3, kRoom.Row + 11) << "\n"
      << "rect floor " << cr(kRoom.Column + 2, kRoom.Row + 11) << " "
      << cr(kRoom.Column + 2, kRoom.Row + 11)
      << "\n"
      // A solid 5 x 5 block.
      << "rect w " << cr(kBlock.Column, kBlock.Row) << " " << cr(kBlock.Column + 4, kBlock.Row + 4)
      << "\n"
      // A hall whose walls are only the one row and column round its floor.
      << "rect floor " << cr(kHall.Column + 1, kHall.Row + 1) << " "
      << cr(kHall.Column + 3, kHall.Row + 3) << "\n"
      << "fringe w " << cr(kHall.Column, kHall.Row) << " " << cr(kHall.Column + 4, kHall.Row + 4)
      << " if barrier=1 obj=0 near barrier=0\n"
      << "object " << cr(kRoom.Column + 3, kRoom.Row) << "\n  description Door\n  state 1\nend\n";
  return src.str();
}

// Builds the block with mapc into `dir`/walls.map and reads it back.
void Build_Block(const TWallCase& k, const std::string& dir, TMapData& map) {
  qtest::TempDir tmp;
  qtest::WriteTextFile(tmp / "walls.qmap", Block_Source(k));
  const std::string mapc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
  const qtest::TRun build = qtest::RunCommand(
      mapc + " build " + qtest::ShellQuote(tmp / "walls.qmap") + " " + qtest::ShellQuote(dir));
  ASSERT_EQ(build.Status, 0) << build.Out << build.Err;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(dir + "/", "walls", TMapVariant::Data, map, error)) << error;
}

bool Wall(const TMapData& map, int tile) {
  int material = 0, shape = 0;
  return tile >= 0 && map.Cells[std::size_t(tile)].Barrier == 1 &&
         walls::Piece_Of(map.Cells[std::size_t(tile)].Obj, material, shape);
}

// A wall piece taken down to its low form: outdoors those in front of a doorway are, so
// that whoever waits in it is seen; its jamb goes down with it.
bool Low_Wall(const TMapData& map, int tile) {
  if (tile < 0 || map.Cells[std::size_t(tile)].Barrier != 1) return false;
  const TMapCell& c = map.Cells[std::size_t(tile)];
  int material = 0, shape = 0;
  return low_walls::Low_Object_Of(c.Obj, material, shape) ||
         (c.Obj == 0 && low_walls::Low_Of(c.Obj_Decal, material, shape));
}

// Every pair of wall cells along a wall line, scanned on the drawn picture: `centre`
// gives a cell's ground centre there (false: not in this picture), `backdrop` whether
// a pixel shows nothing drawn. Returns the pairs scanned.
int Expect_No_Gap(const TWallCase& k, const TMapData& map,
                  const std::function<bool(int, float&, float&)>& centre,
                  const std::function<bool(int, int)>& backdrop) {
  int pairs = 0;
  for (int tile = 0; tile < MAP_CELLS; ++tile) {
    if (!Wall(map, tile)) continue;
    // Neighbours along a wall line: the cells it shares an edge with, and the next
    // cell of its row when the wall runs between them through the cell below (the
    // wall then stands in front of the line; with the cell above it stands behind
    // it, and the floor in front of a wall is no gap).
    std::vector<int> along = {Step(tile, 2), Step(tile, 4)};
    const int right = Step(tile, 3);
    if (Wall(map, right) && Wall(map, Step(tile, 4))) along.push_back(right);
    for (int other : along) {
      if (!Wall(map, other)) continue;
      float x0, y0, x1, y1;
      if (!centre(tile, x0, y0) || !centre(other, x1, y1)) continue;
      ++pairs;
      // The ground line between the centres, and the same line halfway up the wall.
      for (float lift : {0.0f, 20.0f}) {
        for (int i = 0; i <= 64; ++i) {
          const float t = float(i) / 64;
          const int px = int(std::lround(x0 + (x1 - x0) * t));
          const int py = int(std::lround(y0 + (y1 - y0) * t - lift));
          if (backdrop(px, py)) {
            ADD_FAILURE() << k.Material << ": a gap at (" << px << ", " << py << ") between cells "
                          << tile << " and " << other
                          << (lift > 0 ? ", halfway up" : ", at the ground");
            return pairs;
          }
        }
      }
    }
  }
  return pairs;
}

int Wall_Cells(const TMapData& map) {
  int n = 0;
  for (int tile = 0; tile < MAP_CELLS; ++tile) n += Wall(map, tile) || Low_Wall(map, tile) ? 1 : 0;
  return n;
}

class WallJoin : public ::testing::TestWithParam<TWallCase> {};

TEST_P(WallJoin, WallCellsBesideADoorwayCarryTheirMaterialsDoorFrame) {
  const TWallCase& k = GetParam();
  qtest::TempDir out;
  TMapData map;
  Build_Block(k, out / "maps", map);
  if (HasFatalFailure()) return;
  const int material = walls::Material_Of_Plain(k.Plain);
  int frames = 0;
  // From the doorway to the wall cell, and the side of that cell the doorway is on.
  const std::pair<int, int> toward[] = {
      {2, walls::ARM_DL}, {4, walls::ARM_UL}, {6, walls::ARM_UR}, {8, walls::ARM_DR}};
  const int door = kRoom.Column + 3 + kRoom.Row * MAP_COLUMNS;
  const int gate = kRoom.Column + 6 + (kRoom.Row + 5) * MAP_COLUMNS;
  for (int doorway : {door, gate}) {
    for (const auto& [dir, side] : toward) {
      const int tile = Step(doorway, dir);
      if (!Wall(map, tile) && !Low_Wall(map, tile)) continue;
      const TMapCell& c = map.Cells[std::size_t(tile)];
      if (Wall(map, tile))
        EXPECT_EQ(c.Obj_Decal, walls::Jamb_Decal(material, side)) << k.Material << " cell " << tile;
      // Only the picture changes: the wall still blocks, and with no tile code nothing
      // on it is picked.
      EXPECT_EQ(c.Barrier, 1);
      EXPECT_EQ(c.Tile_Code, 0);
      ++frames;
    }
  }
  EXPECT_EQ(frames, 4) << "a door in a row's wall and a portcullis in a column's, two sides each";
  // The open doorway: the wall ends on either side draw up to it and frame it.
  // Outdoors they stand low, as the cells in front of a doorway do.
  const int left = kRoom.Column + 2 + (kRoom.Row + 10) * MAP_COLUMNS, right = left + 2;
  const auto& pieces = walls::kMaterials[std::size_t(material)].Piece;
  for (const auto& [end, arm] : {std::pair{left, walls::ARM_DR}, std::pair{right, walls::ARM_DL}}) {
    if (Low_Wall(map, end)) continue;
    ASSERT_TRUE(Wall(map, end));
    EXPECT_EQ(map.Cells[std::size_t(end)].Obj_Decal, walls::Jamb_Decal(material, arm));
    EXPECT_EQ(map.Cells[std::size_t(end)].Obj, pieces[walls::SHAPE_CAP]);
  }
  // The doorways keep their numbers and barriers.
  EXPECT_EQ(map.Cells[std::size_t(door)].Obj, 101);
  EXPECT_EQ(map.Cells[std::size_t(door)].Barrier, 1);
  EXPECT_EQ(map.Cells[std::size_t(gate)].Obj, 216);
  EXPECT_EQ(map.Cells[std::size_t(gate)].Barrier, 1);
}

TEST_P(WallJoin, NoGapInTheMapOverview) {
  const TWallCase& k = GetParam();
  qtest::TempDir tmp;
  TMapData map;
  Build_Block(k, tmp / "maps", map);
  if (HasFatalFailure()) return;
  const std::string mapc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
  const qtest::TRun render =
      qtest::RunCommand(mapc + " render " + qtest::ShellQuote(tmp / "maps") + " walls " +
                        qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " +
                        qtest::ShellQuote(tmp / "walls.png") + " 1");
  ASSERT_EQ(render.Status, 0) << render.Out << render.Err;
  plat::PixmapPtr pic = plat::LoadPixmap(tmp / "walls.png");
  ASSERT_TRUE(pic);
  EXPECT_GT(Wall_Cells(map), 60) << "every wall cell shows a piece";
  // mapc leaves 104 px above row 0 for tall pictures and shows black where nothing is.
  const int pairs = Expect_No_Gap(
      k, map,
      [](int tile, float& x, float& y) {
        const int c = tile % MAP_COLUMNS, r = tile / MAP_COLUMNS;
        x = float(c * 52 + (r & 1 ? 26 : 0) + 26);
        y = float(104 + r * 13 + 13);
        return true;
      },
      [&](int x, int y) { return pic->ReadPixel(x, y) == 0xFF000000u; });
  EXPECT_GT(pairs, 60);
}

// The game's own view: the map loaded as a level is, the images the game loads, one
// frame drawn onto the offscreen surface and read back.
class WallJoinInTheGame : public WallJoin {
 protected:
  void SetUp() override { ASSERT_TRUE(qtest::Start_Game_View()); }
  void TearDown() override { qtest::End_Game_View(); }
  qtest::TScratchGame game_;
};

TEST_P(WallJoinInTheGame, NoGapInTheGameView) {
  const TWallCase& k = GetParam();
  TMapData map;
  Build_Block(k, game_.Path() + "/data", map);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Load_Dungeon_Level("walls", 0), 1)
      << (Message_List.empty() ? "" : Message_List.front()->TextLine);
  ASSERT_EQ(Player->Tile, kStartColumn + kStartRow * MAP_COLUMNS);
  // The window ends above the player's figure (drawn with row 18), so it covers no wall.
  qtest::Still_View(17);
  plat::SetClsColor(0, 0, 0);
  EXPECT_GT(Wall_Cells(map), 60) << "every wall cell shows a piece";
  // One frame for each piece, the view's window moved so the piece stands in it.
  constexpr int kViewW = 570, kViewH = 448;
  int pairs = 0;
  for (const TPiece& piece : {kRoom, kBlock, kHall}) {
    Global_Map_HandleX = piece.Column - 4;
    Global_Map_HandleY = piece.Row - 5;
    Draw_Game_Screen();
    plat::PixmapPtr pic = plat::GrabPixmap(0, 0, kViewW, kViewH);
    ASSERT_TRUE(pic);
    // A cell's ground centre in the view, as the view places its window of cells.
    const render::TView v = render::View_Window();
    auto centre = [&](int tile, float& x, float& y) {
      const int col = tile % MAP_COLUMNS, row = tile / MAP_COLUMNS;
      // The piece and the cells round it, where wall rows take their fillers.
      if (col < piece.Column - 1 || col > piece.Column + piece.Columns || row < piece.Row - 1 ||
          row > piece.Row + piece.Rows)
        return false;
      const int c = col - Global_Map_HandleX, r = row - Global_Map_HandleY;
      x = float(52 * c + v.Row_Shift(r) - 156 + v.SlideX + 26);
      y = float(13 * r + v.SlideY + 13);
      EXPECT_TRUE(x >= 26 && x < kViewW - 26 && y >= 60 && y <= 13 * Sys.RendYmax + 13)
          << "cell " << tile << " is drawn whole";
      return true;
    };
    // The surface is cleared to black before the view is drawn; no ground is laid
    // under the walls, so black shows wherever no wall is drawn.
    pairs += Expect_No_Gap(k, map, centre,
                           [&](int x, int y) { return pic->ReadPixel(x, y) == 0xFF000000u; });
    if (HasFailure()) {
      plat::SavePixmapPNG(pic, qtest::BinaryDir() + "/wall-join-" + k.Material + "-" +
                                   std::to_string(piece.Column) + "-got.png");
      return;
    }
  }
  EXPECT_GT(pairs, 60);
}

const TWallCase kMaterials[] = {{"wood", 116}, {"stone", 111}, {"citadel", 179}, {"spire", 204}};
auto Name = [](const ::testing::TestParamInfo<TWallCase>& i) {
  return std::string(i.param.Material);
};

INSTANTIATE_TEST_SUITE_P(Materials, WallJoin, ::testing::ValuesIn(kMaterials), Name);
INSTANTIATE_TEST_SUITE_P(Materials, WallJoinInTheGame, ::testing::ValuesIn(kMaterials), Name);

}  // namespace

}  // namespace wall_join_test
