// Roofs join: a roof painted along a house's back wall (a `wall` along a row, two
// rows deep with the cells that fill it out) and a cottage's roof painted as a block
// three rows deep with a chimney in it, built by mapc from the plain roof numbers of a
// map source. Every roof cell takes the piece of its row and its end, and the drawn
// roof runs unbroken along its ridge and down its front slope from one gable to the
// other: no pixel between the end cells shows the empty backdrop, in mapc's overview
// and in the game's own view. The cottage's front, a row of fronts under its roof,
// is one wall from the ground up to the eave.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/roof_pieces.h"
#include "ui/messages.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace roof_join_test {

namespace {

// The back-wall roof: row kBackRow from column kBack0 to kBack1. The cottage: columns
// kCot0..kCot1 of rows kCotRow..kCotRow + 2, the chimney in its middle row, its front
// (193) along row kCotRow + 3.
constexpr int kBack0 = 20, kBack1 = 28, kBackRow = 40;
constexpr int kCot0 = 40, kCot1 = 44, kCotRow = 60, kChimney = 42;

std::string Source() {
  std::ostringstream src;
  src << "key roofs\nname Roofs\noutdoors 1\ncolor 255 255 255\nfog 0\nstart 50 150\n"
      << "brush floor base=0 barrier=0 obj=0\n"
      << "brush roof R barrier=1 obj=191|192\n"
      << "brush chimney C barrier=1 obj=194\n"
      << "rect floor 0 0 99 199\n"
      << "wall roof " << kBack0 << " " << kBackRow << " " << kBack1 << " " << kBackRow << "\n"
      << "rect roof " << kCot0 << " " << kCotRow << " " << kCot1 << " " << kCotRow + 2 << "\n"
      << "cell " << kChimney << " " << kCotRow + 1 << " barrier=1 obj=194\n"
      << "brush front F barrier=1 obj=193\n"
      << "rect front " << kCot0 << " " << kCotRow + 3 << " " << kCot1 << " " << kCotRow + 3 << "\n";
  return src.str();
}

class RoofJoin : public ::testing::Test {
 protected:
  void SetUp() override {
    qtest::WriteTextFile(tmp_ / "roofs.qmap", Source());
    const qtest::TRun build =
        qtest::RunCommand(Mapc() + " build " + qtest::ShellQuote(tmp_ / "roofs.qmap") + " " +
                          qtest::ShellQuote(tmp_ / "maps"));
    ASSERT_EQ(build.Status, 0) << build.Out << build.Err;
    std::string error;
    ASSERT_TRUE(Load_Map_Data(tmp_ / "maps/", "roofs", TMapVariant::Data, map_, error)) << error;
  }
  static std::string Mapc() { return qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc"); }
  const TMapCell& At(int c, int r) const { return map_.Cells[std::size_t(c + r * MAP_COLUMNS)]; }
  // The piece a cell carries, as (role, end); (-1, -1) for none.
  std::pair<int, int> Piece(int c, int r) const {
    int role = -1, end = -1;
    if (!roofs::Piece_Of(At(c, r).Obj_Decal, role, end)) return {-1, -1};
    return {role, end};
  }
  qtest::TempDir tmp_;
  TMapData map_;
};

TEST_F(RoofJoin, EveryRoofCellTakesThePieceOfItsRowAndEnd) {
  // The back-wall roof: the row is the back, the cells filling it out below the front
  // (between each two cells of the row, so one fewer); the gables at the row's ends.
  const int fill_row = kBackRow + 1, fill_shift = kBackRow & 1;
  for (int c = kBack0; c <= kBack1; ++c) {
    const int end = c == kBack0   ? roofs::END_LEFT
                    : c == kBack1 ? roofs::END_RIGHT
                                  : roofs::END_NONE;
    EXPECT_EQ(Piece(c, kBackRow), std::make_pair(int(roofs::ROLE_BACK2), end)) << "column " << c;
  }
  for (int c = kBack0 + fill_shift; c < kBack1 + fill_shift; ++c) {
    const int end = c == kBack0 + fill_shift       ? roofs::END_LEFT
                    : c == kBack1 + fill_shift - 1 ? roofs::END_RIGHT
                                                   : roofs::END_NONE;
    EXPECT_EQ(Piece(c, fill_row), std::make_pair(int(roofs::ROLE_FRONT2), end)) << "column " << c;
  }
  // The cottage: back, ridge and front rows, the chimney taking the ridge's piece.
  for (int c = kCot0; c <= kCot1; ++c) {
    const int end = c == kCot0 ? roofs::END_LEFT : c == kCot1 ? roofs::END_RIGHT : roofs::END_NONE;
    EXPECT_EQ(Piece(c, kCotRow).first, int(roofs::ROLE_BACK3)) << "column " << c;
    EXPECT_EQ(Piece(c, kCotRow + 1), std::make_pair(int(roofs::ROLE_RIDGE3), end))
        << "column " << c;
    EXPECT_EQ(Piece(c, kCotRow + 2), std::make_pair(int(roofs::ROLE_FRONT3), end))
        << "column " << c;
  }
  // Only the picture changes: every roof cell still blocks, the plain roof numbers
  // are one, and the chimney stands.
  for (int r = kCotRow; r <= kCotRow + 2; ++r)
    for (int c = kCot0; c <= kCot1; ++c) {
      EXPECT_EQ(At(c, r).Barrier, 1);
      EXPECT_EQ(At(c, r).Obj, c == kChimney && r == kCotRow + 1 ? roofs::CHIMNEY : roofs::PLAIN);
    }
  EXPECT_EQ(At(kBack0, kBackRow).Obj, roofs::PLAIN);
  EXPECT_EQ(Piece(kBack0 - 1, kBackRow).first, -1) << "no piece off the roof";
}

TEST_F(RoofJoin, NoGapAlongTheRidgeAndTheFrontSlope) {
  const qtest::TRun render =
      qtest::RunCommand(Mapc() + " render " + qtest::ShellQuote(tmp_ / "maps") + " roofs " +
                        qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " +
                        qtest::ShellQuote(tmp_ / "roofs.png") + " 1");
  ASSERT_EQ(render.Status, 0) << render.Out << render.Err;
  plat::PixmapPtr pic = plat::LoadPixmap(tmp_ / "roofs.png");
  ASSERT_TRUE(pic);
  // mapc leaves 104 px above row 0 and shows black where nothing is drawn; a cell's
  // ground centre is at (52 c + 26 (r odd) + 26, 104 + 13 r + 13).
  auto centre_x = [](int c, int r) { return 52 * c + ((r & 1) ? 26 : 0) + 26; };
  auto ground_y = [](int r) { return 104.0f + 13.0f * float(r) + 13.0f; };
  // A line across the roof `below` pixels of ground in front of the ridge, from the
  // centre of one end cell to the other; the profile gives its height.
  auto scan = [&](const char* what, int role, float ridge_ground, int x0, int x1, float below) {
    const roofs::TProfile p = roofs::Profile_Of(role);
    const float h = p.Ridge - (p.Ridge - p.Eave) * below / p.Run;
    const int y = int(std::lround(ridge_ground + below - h));
    int gaps = 0;
    for (int x = x0; x <= x1; ++x) gaps += pic->ReadPixel(x, y) == 0xFF000000u;
    EXPECT_EQ(gaps, 0) << what << ", " << below << " px in front of the ridge, at y " << y;
  };
  // The back-wall roof: its ridge runs between the row and the cells below it.
  const float back_ridge = ground_y(kBackRow) + 6.5f;
  for (float below : {1.5f, 3.0f, 5.5f})
    scan("the back-wall roof", roofs::ROLE_BACK2, back_ridge, centre_x(kBack0, kBackRow),
         centre_x(kBack1, kBackRow), below);
  // The cottage: its ridge runs along the middle row.
  const float cot_ridge = ground_y(kCotRow + 1);
  for (float below : {1.5f, 6.5f, 11.5f})
    scan("the cottage's roof", roofs::ROLE_RIDGE3, cot_ridge, centre_x(kCot0, kCotRow + 1),
         centre_x(kCot1, kCotRow + 1), below);
  // Above the ridge, behind it, nothing of the roof stands: the roof has one ridge.
  const int above = int(std::lround(cot_ridge - roofs::Profile_Of(roofs::ROLE_RIDGE3).Ridge - 3));
  int roof_above = 0;
  for (int x = centre_x(kCot0, kCotRow + 1); x <= centre_x(kCot1, kCotRow + 1); ++x)
    if (std::abs(x - centre_x(kChimney, kCotRow + 1)) > 16)  // the chimney rises
      roof_above += pic->ReadPixel(x, above) != 0xFF000000u;
  EXPECT_EQ(roof_above, 0) << "the cottage's roof rises above its ridge";

  // The front: every column of pixels between its end cells' centres is wall from
  // the ground line up to the eave, with no backdrop between panels or under the eave.
  const int front = kCotRow + 3;
  const float front_h = roofs::Profile_Of(roofs::ROLE_FRONT3).Eave + 13;
  int holes = 0;
  for (int x = centre_x(kCot0, front); x <= centre_x(kCot1, front); ++x)
    for (int y = int(ground_y(front) - front_h) - 1; y < int(ground_y(front)); ++y)
      holes += pic->ReadPixel(x, y) == 0xFF000000u;
  EXPECT_EQ(holes, 0) << "the cottage's front shows the backdrop through it";
}

// The game's own view: the map loaded as a level is, one frame drawn with the view's
// window over each roof, read back and scanned as the overview is.
class RoofJoinInTheGame : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(qtest::Start_Game_View()); }
  void TearDown() override { qtest::End_Game_View(); }
  qtest::TScratchGame game_;
};

TEST_F(RoofJoinInTheGame, NoGapAlongTheRidgeAndTheFrontSlope) {
  qtest::TempDir tmp;
  qtest::WriteTextFile(tmp / "roofs.qmap", Source());
  const qtest::TRun build = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
      qtest::ShellQuote(tmp / "roofs.qmap") + " " + qtest::ShellQuote(game_.Path() + "/data"));
  ASSERT_EQ(build.Status, 0) << build.Out << build.Err;
  ASSERT_EQ(Load_Dungeon_Level("roofs", 0), 1)
      << (Message_List.empty() ? "" : Message_List.front()->TextLine);
  // The window ends above the player's figure (drawn with row 18), so it covers no roof.
  qtest::Still_View(17);
  plat::SetClsColor(0, 0, 0);
  constexpr int kViewW = 570, kViewH = 448;
  struct TRoof {
    const char* What;
    int Role, Row, First, Last;  // the row whose centres the scan runs between
    float Ridge;                 // the ridge's place on the ground below that row's centre
  };
  const TRoof roofs_drawn[] = {
      {"the back-wall roof", roofs::ROLE_BACK2, kBackRow, kBack0, kBack1, 6.5f},
      {"the cottage's roof", roofs::ROLE_RIDGE3, kCotRow + 1, kCot0, kCot1, 0.0f}};
  for (const TRoof& roof : roofs_drawn) {
    Global_Map_HandleX = roof.First - 4;
    Global_Map_HandleY = roof.Row - 12;
    Draw_Game_Screen();
    plat::PixmapPtr pic = plat::GrabPixmap(0, 0, kViewW, kViewH);
    ASSERT_TRUE(pic);
    // A cell's ground centre in the view, as the view places its window of cells.
    const render::TView v = render::View_Window();
    auto centre = [&](int col, int row, float& x, float& y) {
      const int c = col - Global_Map_HandleX, r = row - Global_Map_HandleY;
      x = float(52 * c + v.Row_Shift(r) - 156 + v.SlideX + 26);
      y = float(13 * r + v.SlideY + 13);
    };
    float x0, x1, y;
    centre(roof.First, roof.Row, x0, y);
    centre(roof.Last, roof.Row, x1, y);
    ASSERT_TRUE(x0 >= 0 && x1 < kViewW && y - 60 >= 0 && y < kViewH) << roof.What << " in view";
    const roofs::TProfile p = roofs::Profile_Of(roof.Role);
    for (float below : {1.5f, p.Run / 2, p.Run - 1.0f}) {
      const float h = p.Ridge - (p.Ridge - p.Eave) * below / p.Run;
      const int sy = int(std::lround(y + roof.Ridge + below - h));
      int gaps = 0;
      for (int x = int(x0); x <= int(x1); ++x) gaps += pic->ReadPixel(x, sy) == 0xFF000000u;
      EXPECT_EQ(gaps, 0) << roof.What << ", " << below << " px in front of the ridge, at y " << sy;
    }
    if (HasFailure()) {
      plat::SavePixmapPNG(
          pic, qtest::BinaryDir() + "/roof-join-" + std::to_string(roof.Row) + "-got.png");
      return;
    }
  }
}

// Slate: a roof painted with the slate number takes the slate pieces of its rows and
// ends, its chimney's foot too, and keeps its barrier; the strip holds slate only for
// roofs two rows deep, so mapc refuses a slate roof three rows deep rather than draw it
// half in thatch.
TEST(RoofJoinSlate, ASlateRoofIsSlatedAllOverAndTwoRowsDeep) {
  constexpr int kRow = 40, kFirst = 20, kLast = 26, kChimney = 23;
  const std::string head =
      "key slates\nname Slates\noutdoors 1\ncolor 255 255 255\nfog 0\nstart 50 150\n"
      "brush floor base=13 barrier=0 obj=0\nbrush slate barrier=1 obj=221\n"
      "brush roof barrier=1 obj=191\nrect floor 0 0 99 199\n";
  struct TCase {
    const char* What;
    std::string Body;
    const char* Refusal;  // nullptr when it builds
  };
  const TCase cases[] = {
      {"a slate roof along a row",
       "wall slate 20 40 26 40\ncell 23 40 barrier=1 obj=194\nwall roof 20 60 26 60\n", nullptr},
      {"a slate block three rows deep", "rect slate 20 40 26 42\n", "is not two rows deep"},
      {"a thatched roof with one slate cell, three rows deep",
       "rect roof 20 40 26 42\ncell 22 41 barrier=1 obj=221\n", "is not two rows deep"},
  };
  for (const TCase& k : cases) {
    qtest::TempDir tmp;
    qtest::WriteTextFile(tmp / "slates.qmap", head + k.Body);
    const qtest::TRun build = qtest::RunCommand(
        qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
        qtest::ShellQuote(tmp / "slates.qmap") + " " + qtest::ShellQuote(tmp / "maps"));
    if (k.Refusal) {
      EXPECT_NE(build.Status, 0) << k.What;
      EXPECT_NE((build.Out + build.Err).find(k.Refusal), std::string::npos)
          << k.What << ": " << build.Out << build.Err;
      continue;
    }
    ASSERT_EQ(build.Status, 0) << k.What << ": " << build.Out << build.Err;
    TMapData map;
    std::string error;
    ASSERT_TRUE(Load_Map_Data(tmp / "maps/", "slates", TMapVariant::Data, map, error)) << error;
    auto at = [&](int c, int r) -> const TMapCell& {
      return map.Cells[std::size_t(c + r * MAP_COLUMNS)];
    };
    // The slate roof and, below it, the thatched one: the same rows and ends, one of
    // them slated.
    for (const int row : {kRow, 60})
      for (int c = kFirst; c <= kLast; ++c)
        for (const auto& [r, role] : {std::pair{row, int(roofs::ROLE_BACK2)},
                                      std::pair{row + 1, int(roofs::ROLE_FRONT2)}}) {
          if (r == row + 1 && c == kLast) continue;  // the row below is a cell shorter
          const TMapCell& cell = at(c, r);
          const int end = c == kFirst ? roofs::END_LEFT
                          : c == (r == row ? kLast : kLast - 1) ? roofs::END_RIGHT
                                                                 : roofs::END_NONE;
          int got_role = -1, got_end = -1;
          bool slate = false;
          ASSERT_TRUE(roofs::Piece_Of(cell.Obj_Decal, got_role, got_end, &slate))
              << k.What << ": no roof piece at (" << c << ", " << r << ")";
          EXPECT_EQ(std::make_pair(got_role, got_end), std::make_pair(role, end))
              << "(" << c << ", " << r << ")";
          EXPECT_EQ(slate, row == kRow) << "(" << c << ", " << r << ")";
          EXPECT_EQ(cell.Barrier, 1);
          EXPECT_EQ(cell.Obj, c == kChimney && r == kRow ? roofs::CHIMNEY : roofs::PLAIN);
        }
  }
}

// The world's houses: every roof of the built world maps is two or three rows deep,
// so it has one ridge with one slope in front of it, not a field of ridges row after
// row (a closed block of a town is built of several houses, each under its own roof).
TEST(WorldRoofs, EveryRoofHasOneRidge) {
  const int maps = qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    auto ridge = [&](int tile) {
      int role = -1, end = -1;
      return tile >= 0 && tile < MAP_CELLS &&
             roofs::Piece_Of(map.Cells[std::size_t(tile)].Obj_Decal, role, end) &&
             role == roofs::ROLE_RIDGE3;
    };
    int deep = 0, first = -1;
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      if (!ridge(tile)) continue;
      for (int dir : {2, 4, 6, 8})
        if (ridge(Neighbour_On_Grid(tile, dir))) {
          ++deep;
          if (first < 0) first = tile;
          break;
        }
    }
    EXPECT_EQ(deep, 0) << key << ": " << deep << " ridge cells beside another ridge row, the first "
                       << first << " (" << first % MAP_COLUMNS << ", " << first / MAP_COLUMNS
                       << ")";
  });
  EXPECT_GE(maps, 9) << "the world's maps are built";
}

}  // namespace

}  // namespace roof_join_test
