// The map compiler's `edge_fade`: the decals it lays along a map's edges must darken
// the ground as one smooth ramp across the staggered diamonds (no cell-shaped steps),
// be fully dark before the line where the game's own fade begins, and leave alone the
// decals the game reads a rule from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/test_support.h"
#include "tools/mapc/edge_fade.h"
#include "world/mapfile.h"

namespace mapc_edge_fade_test {

namespace {

class MapcEdgeFade : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string src = dir_ / "edges.qmap";
    // A trap plate (a rule) and flowers (only art) in the south strip, and a remains cell.
    qtest::WriteTextFile(src,
                         "key edges\nfill base 79\nedge_fade north south west east\n"
                         "cell 50 194 base_decal=54\ncell 52 194 base_decal=40\n"
                         "cell 54 194 tile_code=2 base_decal=90\n");
    const qtest::TRun run = qtest::RunCommand(
        qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
        qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_.Path()) + " 2>&1");
    ASSERT_EQ(run.Status, 0) << run.Out;
    std::string error;
    ASSERT_TRUE(Load_Map_Data(dir_.Path() + "/", "edges", TMapVariant::Data, map_, error))
        << error;
  }

  // The darkness the decals give the ground at map pixel (x, y): the cell whose diamond
  // holds the pixel (x = 52 column + 26 on odd rows, y = 13 row), its decal's pixel.
  double Darkness_At(int x, int y) const {
    for (int r = y / 13; r >= y / 13 - 1; --r) {
      if (r < 0 || r > 199) continue;
      const int shift = 26 * (r & 1), c = (x - shift) / 52;
      if (x < shift || c < 0 || c > 99) continue;
      const int lx = x - (52 * c + shift), ly = y - 13 * r;
      if (std::fabs(lx + 0.5f - 26) / 26 + std::fabs(ly + 0.5f - 13) / 13 > 1.0f) continue;
      const int decal = map_.Cells[std::size_t(c + 100 * r)].Base_Decal;
      return edge_fade::Darkness(decal, lx + 0.5f, ly + 0.5f);
    }
    return -1;  // no diamond: the grid has a hole
  }

  qtest::TempDir dir_;
  TMapData map_;
};

TEST_F(MapcEdgeFade, TheGroundDarkensInOneSmoothRampBeforeTheGamesFade) {
  const struct {
    const char* Edge;
    int X0, Y0, DX, DY;  // a start well inside the map, and the step towards the edge
    int Fade;            // steps from the start to where the game's fade begins
  } lines[] = {
      // Column 60's pixels down to the top of row 197, up to the top of row 4; rows 100
      // and 101 towards column 2 and column 99, the game's fade beginning on their even
      // rows (x 104, 5148) or half a cell further in (130, 5122) with the view's row.
      {"south", 3140, 13 * 180, 0, 1, 13 * 17},
      {"north", 3140, 13 * 20, 0, -1, 13 * 16},
      {"west", 1300, 1300, -1, 0, 1300 - 130},
      {"west, odd row", 1300, 1313 + 5, -1, 0, 1300 - 130},
      {"east", 4000, 1300, 1, 0, 5122 - 4000},
      {"east, odd row", 4000, 1313 + 5, 1, 0, 5122 - 4000},
  };
  for (const auto& l : lines) {
    for (int across = 0; across < 52; across += 7) {
      SCOPED_TRACE(std::string(l.Edge) + " line " + std::to_string(across));
      // Lines side by side across the edge, so that both diamonds of a row are crossed.
      const int x0 = l.X0 + (l.DX == 0 ? across : 0), y0 = l.Y0 + (l.DY == 0 ? across / 4 : 0);
      double last = Darkness_At(x0, y0);
      EXPECT_EQ(last, 0) << "clear well inside the map";
      for (int k = 1; k <= l.Fade; ++k) {
        const double d = Darkness_At(x0 + k * l.DX, y0 + k * l.DY);
        ASSERT_GE(d, 0) << "a pixel no diamond holds, step " << k;
        ASSERT_GE(d, last - 1e-6) << "lighter again towards the edge, step " << k;
        ASSERT_LE(d - last, 0.05) << "a step in the darkness, step " << k;
        last = d;
      }
      EXPECT_NEAR(last, edge_fade::DARKEST, 0.005) << "fully dark where the game's fade begins";
    }
  }
}

TEST_F(MapcEdgeFade, DecalsTheGameReadsStay) {
  const auto cell = [&](int c, int r) { return map_.Cells[std::size_t(c + 100 * r)]; };
  EXPECT_EQ(cell(50, 194).Base_Decal, 54) << "a trap plate";
  EXPECT_EQ(cell(54, 194).Base_Decal, 90) << "lootable remains";
  EXPECT_NE(cell(52, 194).Base_Decal, 40) << "flowers are only art";
  EXPECT_EQ(cell(52, 194).Base_Decal, cell(51, 194).Base_Decal);
  EXPECT_EQ(cell(50, 100).Base_Decal, 0) << "the middle of the map";
  EXPECT_EQ(cell(0, 0).Base_Decal, edge_fade::FLAT) << "a corner";
  EXPECT_EQ(cell(99, 199).Base_Decal, edge_fade::FLAT);
}

TEST_F(MapcEdgeFade, AnUnknownSideNamesTheLine) {
  const std::string src = dir_ / "bad.qmap";
  qtest::WriteTextFile(src, "key bad\nedge_fade south up\n");
  const qtest::TRun run = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
      qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_ / "out") + " 2>&1");
  EXPECT_NE(run.Status, 0);
  EXPECT_NE(run.Out.find("bad.qmap:2: 'up' is not north, south, west or east"), std::string::npos)
      << run.Out;
}

}  // namespace

}  // namespace mapc_edge_fade_test
