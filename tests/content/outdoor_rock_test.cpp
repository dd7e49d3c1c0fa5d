// Rock under the open sky is crag, as the cliffs are: the world's outdoor maps draw no
// block of solid rock (the indoor maps' rock, a flat dark top over faces in teeth),
// but for the hill beyond Rerizuva's wall, and that one stands beside no cell one can
// walk on.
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

}  // namespace

}  // namespace outdoor_rock_test
