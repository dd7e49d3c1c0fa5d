// mapc draws a map's overview from the game's own tiles, and an atlas of a folder.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/solid_rock.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace map_render_test {

namespace {

std::string Mapc() {
  return qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
}

// The test green: ground of grass with a pond at columns 28-31 of rows 180-181.
TEST(MapRender, OverviewShowsTheGroundAndWaterWhereTheMapHasThem) {
  qtest::TempDir tmp;
  const std::string maps = qtest::BinaryDir() + "/test-data/maps";
  const std::string pak = qtest::WorkDir() + "/gfx.pak";
  const qtest::TRun run =
      qtest::RunCommand(Mapc() + " render " + qtest::ShellQuote(maps) + " 35 " +
                        qtest::ShellQuote(pak) + " " + qtest::ShellQuote(tmp / "35.png") + " 2");
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  plat::PixmapPtr pic = plat::LoadPixmap(tmp / "35.png");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width, (100 * 52 + 26) / 2);
  // The centre of cell (29,180) and of a grass cell (35,170), halved.
  auto at = [&](int column, int row) {
    const uint32_t p = pic->ReadPixel((column * 52 + 26) / 2, (104 + row * 13 + 6) / 2);
    return std::array<int, 3>{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
  };
  const auto water = at(29, 180), grass = at(35, 170);
  EXPECT_GT(water[2], water[1]) << "the pond is blue";
  EXPECT_GT(grass[1], grass[2]) << "the green is green";

  const qtest::TRun bad =
      qtest::RunCommand(Mapc() + " render " + qtest::ShellQuote(maps) + " nowhere " +
                        qtest::ShellQuote(pak) + " " + qtest::ShellQuote(tmp / "x.png"));
  EXPECT_EQ(bad.Status, 1) << "a missing map is refused";
}

TEST(MapRender, AtlasHoldsEveryMapOfTheFolder) {
  qtest::TempDir tmp;
  const qtest::TRun run = qtest::RunCommand(
      Mapc() + " atlas " + qtest::ShellQuote(qtest::BinaryDir() + "/test-data/maps") + " " +
      qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " +
      qtest::ShellQuote(tmp / "atlas.png") + " " + qtest::ShellQuote(tmp / "each"));
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  int maps = 0;
  for (const auto& e : std::filesystem::directory_iterator(qtest::BinaryDir() + "/test-data/maps"))
    maps += e.path().extension() == ".map";
  EXPECT_NE(run.Out.find(": " + std::to_string(maps) + " maps"), std::string::npos) << run.Out;
  plat::PixmapPtr atlas = plat::LoadPixmap(tmp / "atlas.png");
  plat::PixmapPtr one = plat::LoadPixmap(tmp / "each/fixture.png");
  ASSERT_TRUE(atlas && one);
  EXPECT_GE(atlas->Width, 2 * one->Width);
}

// Whether a pixel of mapc's overview at full size lies on one of the map's cells: the
// diamond of cell (c, r) has its centre at (52 c + 26 (r odd) + 26, 104 + 13 r + 13).
bool On_Map(int x, int y) {
  const int r0 = (y - 104) / 13;
  for (int r = r0 - 1; r <= r0 + 1; ++r) {
    if (r < 0 || r >= MAP_ROWS) continue;
    const int shift = (r & 1) ? 26 : 0;
    const int c = (x - shift) / 52;
    if (x < shift || c >= MAP_COLUMNS) continue;
    const float dx = float(x) + 0.5f - float(52 * c + shift + 26);
    const float dy = float(y) + 0.5f - float(104 + 13 * r + 13);
    if (std::fabs(dx) / 26 + std::fabs(dy) / 13 <= 1) return true;
  }
  return false;
}

// The clear colour of an overview drawn at half size that no path of clear pixels
// joins to the outside of the map: the void showing through inside the world.
int Enclosed_Void(const plat::PixmapPtr& pic) {
  const int w = pic->Width, h = pic->Height;
  std::vector<char> clear(std::size_t(w) * std::size_t(h)), reached(clear.size());
  std::deque<std::size_t> open;
  auto seed = [&](int x, int y) {
    const std::size_t i = std::size_t(y) * w + x;
    if (clear[i] && !reached[i]) reached[i] = 1, open.push_back(i);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) clear[std::size_t(y) * w + x] = pic->ReadPixel(x, y) == 0xFF000000u;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || !On_Map(2 * x, 2 * y)) seed(x, y);
  while (!open.empty()) {
    const std::size_t i = open.front();
    open.pop_front();
    const int x = int(i % std::size_t(w)), y = int(i / std::size_t(w));
    if (x > 0) seed(x - 1, y);
    if (x + 1 < w) seed(x + 1, y);
    if (y > 0) seed(x, y - 1);
    if (y + 1 < h) seed(x, y + 1);
  }
  int n = 0;
  for (std::size_t i = 0; i < clear.size(); ++i) n += clear[i] && !reached[i];
  return n;
}

// Rock between the passages of an indoor map reads as rock, and walls stand on
// ground: black shows only beyond the map. The black pits of rock drawn as a lattice,
// and the black at the foot of walls, counted at half size, stay under a tenth of
// what the indoor maps held when they were drawn so: 60,000 pixels in the goblins'
// citadel, 18,000 in the Shadowmirk, 7,500 in the tomb, 3,500 in the cellar and 1,500
// in the Spire; and every other map under the least of those. The citadel's chasm,
// once a bare black hole, has its rims, face and depth now: the citadel too holds no
// more than any other map.
TEST(MapRender, NoVoidShowsInsideTheWorld) {
  const std::map<std::string, int> bound = {{"goblin_cit_l1", 150},
                                            {"shadowmirk_l1", 1800},
                                            {"to", 750},
                                            {"14_basement", 350},
                                            {"bs", 150}};
  const int other = 150;
  qtest::TempDir tmp;
  const std::string data = qtest::WorkDir() + "/data";
  int maps = 0;
  for (const auto& e : std::filesystem::directory_iterator(data)) {
    if (e.path().extension() != ".map") continue;
    const std::string key = e.path().stem().string();
    const std::string out = tmp / (key + ".png");
    const qtest::TRun run = qtest::RunCommand(
        Mapc() + " render " + qtest::ShellQuote(data) + " " + key + " " +
        qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " + qtest::ShellQuote(out) + " 2");
    ASSERT_EQ(run.Status, 0) << key << ": " << run.Out << run.Err;
    plat::PixmapPtr pic = plat::LoadPixmap(out);
    ASSERT_TRUE(pic) << key;
    const int found = Enclosed_Void(pic);
    const auto it = bound.find(key);
    EXPECT_LT(found, it == bound.end() ? other : it->second) << key;
    ++maps;
  }
  EXPECT_GE(maps, int(bound.size())) << "the world's maps are built into " << data;
}

// Abygale's shop in Aridell: its west wall runs down a column, through the middle of
// its cells, with the door in it. Outside it, beside the doorway, the heath shows, not
// the doorway's boards.
TEST(MapRender, TheShopsDoorwayShowsNoBoardsOutside) {
  qtest::TempDir tmp;
  const std::string data = qtest::WorkDir() + "/data";
  const qtest::TRun run = qtest::RunCommand(Mapc() + " render " + qtest::ShellQuote(data) + " 35 " +
                                            qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " +
                                            qtest::ShellQuote(tmp / "35.png") + " 1");
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  plat::PixmapPtr pic = plat::LoadPixmap(tmp / "35.png");
  ASSERT_TRUE(pic);
  // mapc leaves 104 px above row 0; a cell's ground centre is at
  // (52 c + 26 (r odd) + 26, 104 + 13 r + 13).
  auto rgb = [&](int column, int row, int dx) {
    const uint32_t p =
        pic->ReadPixel(52 * column + ((row & 1) ? 26 : 0) + 26 + dx, 104 + 13 * row + 13);
    return std::array<int, 3>{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
  };
  auto boards = [](const std::array<int, 3>& c) { return c[0] > c[1] + 15 && c[1] > c[2]; };
  constexpr int kWest = 79;
  for (int row : {33, 34})
    EXPECT_FALSE(boards(rgb(kWest, row, -20))) << "boards outside the doorway, row " << row;
}

// A chasm's rims carry pieces of its own rim, not of the log bridge across it: a rim
// cell with a piece of the bridge showed a wedge of floor poking into the depth. The
// bridge's pieces (decals 1, 2, 55-57, 73, 75) lie only on the bridge, which one walks
// (barrier 6).
TEST(MapRender, BridgePiecesLieOnlyOnTheBridge) {
  const int maps = qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    std::string stray;
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = map.Cells[std::size_t(tile)];
      const int d = c.Base_Decal;
      const bool piece = d == 1 || d == 2 || (d >= 55 && d <= 57) || d == 73 || d == 75;
      const bool depth = c.Base >= 95 && c.Base <= 102;  // the chasm's rock
      if (piece && depth && c.Barrier != 6) stray += " " + std::to_string(tile);
    }
    EXPECT_EQ(stray, "") << key << ": pieces of a bridge off the bridge, cells";
  });
  EXPECT_GE(maps, 9) << "the world's maps are built";
}

// A pillar, a wall or a stone standing beside ground stands on ground itself: a picture
// on a cell with none shows the void at its foot wherever it does not cover its cell,
// as a pillar in a corner of the citadel's lower caves did, touching only walls that
// took their ground from the room.
TEST(MapRender, EveryThingBesideGroundStandsOnGround) {
  const int maps = qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    std::string bare;
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = map.Cells[std::size_t(tile)];
      if (c.Obj == 0 || c.Base != 0 || solid_rock::Is_Rock(c.Obj_Decal)) continue;
      for (int dir = 1; dir <= 8; ++dir) {
        const int n = Neighbour_On_Grid(tile, dir);
        if (n >= 0 && n < MAP_CELLS && map.Cells[std::size_t(n)].Base != 0) {
          bare += " " + std::to_string(tile);
          break;
        }
      }
    }
    EXPECT_EQ(bare, "") << key << ": things on no ground beside ground, cells";
  });
  EXPECT_GE(maps, 9) << "the world's maps are built";
}

}  // namespace

}  // namespace map_render_test
