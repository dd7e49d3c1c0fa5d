// Rock under the open sky is crag, as the cliffs are: the world's outdoor maps draw no
// block of solid rock (the indoor maps' rock, a flat dark top over faces in teeth),
// but for the hill beyond Rerizuva's wall, and that one stands beside no cell one can
// walk on. And the cliffs' masses mix their shapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/solid_rock.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace outdoor_rock_test {

namespace {

TEST(OutdoorRock, NoSolidRockBesideOpenGround) {
  const std::set<std::string> beyond_a_wall = {"51", "52"};
  int outdoor = 0;
  qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    if (map.Header.Outdoors == 0) return;
    ++outdoor;
    int rock = 0, near = 0, first = -1;
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      if (!solid_rock::Is_Rock(map.Cells[std::size_t(tile)].Obj_Decal)) continue;
      ++rock;
      for (int dir = 1; dir <= 8; ++dir) {
        const int n = Neighbour_On_Grid(tile, dir);
        if (n >= 0 && n < MAP_CELLS && map.Cells[std::size_t(n)].Barrier == 0) {
          ++near;
          if (first < 0) first = tile;
          break;
        }
      }
    }
    if (!beyond_a_wall.count(key)) EXPECT_EQ(rock, 0) << key << ": blocks of solid rock outdoors";
    EXPECT_EQ(near, 0) << key << ": " << near
                       << " blocks of solid rock beside open ground, the first " << first << " ("
                       << first % MAP_COLUMNS << ", " << first / MAP_COLUMNS << ")";
  });
  EXPECT_GE(outdoor, 9) << "the world's outdoor maps are built";
}

// A mass of cliffs mixes the crags' shapes with outcrops and boulders, as the
// highland's cliffs do: a block of them drawn from two pictures alone reads as rows of
// the same piece, a maze of walls rather than a crag. Every block of 4 columns by 8 rows
// (a square on screen) that is cliff throughout holds at least three of the pictures.
TEST(OutdoorRock, CliffMassesMixTheirShapes) {
  constexpr int kColumns = 4, kRows = 8, kAtLeast = 3;
  const auto cliff = [](int obj) { return obj >= 161 && obj <= 164; };
  int maps = 0;
  qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    if (map.Header.Outdoors == 0) return;
    ++maps;
    int blocks = 0, dull = 0, first = -1;
    for (int row = 0; row + kRows <= MAP_ROWS; ++row)
      for (int column = 0; column + kColumns <= MAP_COLUMNS; ++column) {
        std::set<int> kinds;
        bool whole = true;
        for (int r = row; r < row + kRows && whole; ++r)
          for (int c = column; c < column + kColumns && whole; ++c) {
            const int obj = map.Cells[std::size_t(c + MAP_COLUMNS * r)].Obj;
            whole = cliff(obj);
            kinds.insert(obj);
          }
        if (!whole) continue;
        ++blocks;
        if (int(kinds.size()) < kAtLeast && dull++ == 0) first = column + MAP_COLUMNS * row;
      }
    EXPECT_EQ(dull, 0) << key << ": " << dull << " of " << blocks
                       << " blocks of cliff hold fewer than " << kAtLeast
                       << " of its pictures, the first at its corner " << first << " ("
                       << first % MAP_COLUMNS << ", " << first / MAP_COLUMNS << ")";
  });
  EXPECT_GE(maps, 9) << "the world's outdoor maps are built";
}

}  // namespace

}  // namespace outdoor_rock_test
