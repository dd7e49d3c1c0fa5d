// Rerizuva's closed houses are not one house repeated: each city mixes fronts and roofs,
// no house looks like its neighbour along the lane, and the Upper City builds otherwise
// than the Lower. The fronts and slates took frames that other pictures held; those
// pictures are gone from the maps, so no cairn or totem draws as a house front and no
// rock as a roof.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "support/world_fixture.h"
#include "tools/mapc/roof_pieces.h"
#include "tools/mapc/wall_pieces.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace rerizuva_houses_test {

namespace {

// A house as the lane sees it: its front's picture and whether its roof is slate.
using THouse = std::pair<int, bool>;

struct TFrontRun {
  int Row, First, Last;
  THouse Look;
};

// The fronts of a map, each run of front cells along a row one house, with the roof
// over it (the roof cell up the screen from the run's middle).
std::vector<TFrontRun> Houses(const TMapData& map) {
  std::vector<TFrontRun> out;
  for (int row = 0; row < MAP_ROWS; ++row)
    for (int column = 0; column < MAP_COLUMNS; ++column) {
      const int obj = map.Cells[std::size_t(column + MAP_COLUMNS * row)].Obj;
      if (!houses::Is_Front(obj)) continue;
      int last = column;
      while (last + 1 < MAP_COLUMNS &&
             map.Cells[std::size_t(last + 1 + MAP_COLUMNS * row)].Obj == obj)
        ++last;
      const int middle = (column + last) / 2 + MAP_COLUMNS * row;
      bool slate = false, roofed = false;
      for (int dir : {8, 2}) {
        const int up = Neighbour_On_Grid(middle, dir);
        int role = 0, end = 0;
        bool is_slate = false;
        if (up < 0 || !roofs::Piece_Of(map.Cells[std::size_t(up)].Obj_Decal, role, end, &is_slate))
          continue;
        roofed = true;
        slate = slate || is_slate;
      }
      EXPECT_TRUE(roofed) << "the front at (" << column << ", " << row << ") stands under no roof";
      out.push_back({row, column, last, {obj, slate}});
      column = last;
    }
  return out;
}

TEST(RerizuvaHouses, EachCityMixesItsHousesNoneLikeItsNeighbourAndTheCitiesDiffer) {
  std::map<std::string, std::map<THouse, int>> mix;
  qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    if (key != "51" && key != "52") return;
    const std::vector<TFrontRun> runs = Houses(map);
    EXPECT_GE(runs.size(), 40u) << key << ": the terraces are built";
    std::set<int> fronts;
    std::set<bool> roofs_seen;
    int alike = 0, pairs = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      ++mix[key][runs[i].Look];
      fronts.insert(runs[i].Look.first);
      roofs_seen.insert(runs[i].Look.second);
      // The next house along the row, across the narrow gap and the alley.
      if (i + 1 < runs.size() && runs[i + 1].Row == runs[i].Row &&
          runs[i + 1].First - runs[i].Last <= 4) {
        ++pairs;
        if (runs[i + 1].Look == runs[i].Look && alike++ == 0)
          ADD_FAILURE() << key << ": the houses at (" << runs[i].First << ", " << runs[i].Row
                        << ") and (" << runs[i + 1].First << ", " << runs[i].Row
                        << ") look alike";
      }
    }
    EXPECT_GE(fronts.size(), 2u) << key << ": one front on every house";
    EXPECT_GE(pairs, 20) << key << ": houses side by side along the lanes";
    EXPECT_EQ(alike, 0) << key << ": " << alike << " of " << pairs
                        << " neighbouring houses look alike";
    if (key == "51") EXPECT_TRUE(roofs_seen.count(true)) << "the Upper City has slate roofs";
  });
  ASSERT_EQ(mix.size(), 2u) << "both cities are built";
  // The Upper City and the Lower build apart: a third of either city's houses or more are
  // of kinds the other city does not build.
  for (const auto& [key, other] : {std::pair{"51", "52"}, std::pair{"52", "51"}}) {
    int own = 0, all = 0;
    for (const auto& [house, n] : mix[key]) {
      all += n;
      if (!mix[other].count(house)) own += n;
    }
    EXPECT_GE(3 * own, all) << key << ": only " << own << " of " << all
                            << " houses are of kinds the other city does not build";
  }
}

// The frames the fronts and slates took show nothing else on any map: the object
// frames only house fronts, the wall-decal frames only roof pieces on roof cells.
TEST(RerizuvaHouses, TheTakenFramesShowOnlyHouses) {
  const std::set<int> fronts = {houses::STONE_FRONT, houses::PLASTER_FRONT};
  const std::set<int> slates(std::begin(roofs::kSlate), std::end(roofs::kSlate));
  int maps = 0, seen_fronts = 0, seen_slates = 0;
  qtest::For_Each_Built_Map([&](const std::string& key, const TMapData& map) {
    ++maps;
    int stray = 0, first = -1;
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = map.Cells[std::size_t(tile)];
      const bool front = fronts.count(c.Obj) != 0, slate = slates.count(c.Obj_Decal) != 0;
      seen_fronts += front;
      seen_slates += slate;
      const bool roof_cell = c.Obj == roofs::PLAIN || c.Obj == roofs::CHIMNEY;
      const bool house_map = key == "51" || key == "52";
      if (((front && !house_map) || (slate && !roof_cell)) && stray++ == 0) first = tile;
    }
    EXPECT_EQ(stray, 0) << key << ": " << stray
                        << " cells show a house's frame as something else, the first " << first
                        << " (" << first % MAP_COLUMNS << ", " << first / MAP_COLUMNS << ")";
  });
  EXPECT_GE(maps, 15) << "the world's maps are built";
  EXPECT_GT(seen_fronts, 0) << "no house shows the new fronts";
  EXPECT_GT(seen_slates, 0) << "no roof is slated";
}

}  // namespace

}  // namespace rerizuva_houses_test
