// Boards laid on open ground end under the ground beside them, along a soft line, not
// in the diamonds' own teeth: the boardwalk over the Marshes of Boradan and the floor
// of Maddock's house and the ferryman's, whose walls run through the middle of the cells
// the boards lie on. Every edge between the boards and the marsh's earth, its mud or the
// heath is softened: by a seam of that ground on the boards, or, where mud lies against
// them, by seams of earth on both sides that meet over it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/test_support.h"
#include "tools/contentcheck/ground_edges.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace plank_edges_test {

namespace {

struct TBoards {
  const char* Key;
  const char* What;
  int C0, R0, C1, R1;  // the box the boards lie in
  int Lo, Hi;          // the ground beside them (base range)
};

class PlankEdges : public testing::TestWithParam<TBoards> {};

TEST_P(PlankEdges, EndUnderTheGroundBesideThem) {
  const TBoards b = GetParam();
  TMapData map;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(qtest::WorkDir() + "/data/", b.Key, TMapVariant::Data, map, error))
      << error;
  auto boards = [](const TMapCell& c) { return c.Base >= 29 && c.Base <= 36; };
  auto beside = [&](const TMapCell& c) { return c.Base >= b.Lo && c.Base <= b.Hi; };
  int bare = 0;
  std::string first;
  for (int r = b.R0; r < b.R1; ++r)
    for (int c = b.C0; c <= b.C1; ++c) {
      const TMapCell& a = map.Cells[std::size_t(c + MAP_COLUMNS * r)];
      // The two lower edge neighbours (down-left, down-right) and the sides they share.
      for (const auto [nc, down] :
           {std::array<int, 2>{c - 1 + (r & 1), 5}, std::array<int, 2>{c + (r & 1), 3}}) {
        if (nc < 0 || nc >= MAP_COLUMNS) continue;
        const TMapCell& n = map.Cells[std::size_t(nc + MAP_COLUMNS * (r + 1))];
        if (!((boards(a) && beside(n)) || (beside(a) && boards(n)))) continue;
        if (ground_edges::Exempt(a) || ground_edges::Exempt(n)) continue;
        if (ground_edges::Soft(a, down, n)) continue;
        if (++bare == 1) first = "(" + std::to_string(c) + "," + std::to_string(r) + ")";
      }
    }
  EXPECT_EQ(bare, 0) << b.What << ": " << bare << " bare edges, the first at " << first;
}

INSTANTIATE_TEST_SUITE_P(
    World, PlankEdges,
    testing::Values(TBoards{"22", "the boardwalk over the marsh", 3, 64, 24, 103, 1, 8},
                    TBoards{"22", "the boardwalk by the marsh's pools of mud", 3, 64, 24, 103, 83, 84},
                    TBoards{"22", "the ferryman's floor at the foot of its low front wall", 19, 113, 25,
                            114, 1, 8},
                    TBoards{"22", "the boardwalk past the ferryman's hut", 13, 104, 17, 118, 1, 8},
                    TBoards{"35", "Maddock's house", 60, 28, 69, 36, 79, 82}));

}  // namespace

}  // namespace plank_edges_test
