// The real program, headless, at each place of the world where a way out runs to the
// map's edge: beyond the last cells the view turns black within 40 pixels, so the
// ground leading off the map must sink into that dark on its own instead of running
// bright up to the black and being cut off there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "world/geometry.h"

namespace map_edge_run_test {

namespace {

enum TEdge { WEST, EAST, SOUTH, NORTH };

struct TPlace {
  const char* Name;
  const char* Command;  // the console line that takes the player there
  const char* Map;
  int Player;  // the cell the player stands on
  TEdge Edge;
  int From, To;  // the way out: rows (west, east) or columns (north, south) of its band
};

const TPlace kPlaces[] = {
    {"grimmhold_east_passage", "move_player 2703", "35", 3 + 100 * 27, WEST, 26, 28},
    {"grimmhold_west", "map_port 34 ; move_player 2796", "34", 96 + 100 * 27, EAST, 26, 28},
    {"blackwater_start", "map_port 32", "32", 4 + 100 * 113, WEST, 110, 116},
    {"loneloft_start", "map_port 43", "43", 23 + 100 * 188, SOUTH, 20, 26},
    {"upper_city_south", "map_port 51", "51", 50 + 100 * 192, SOUTH, 40, 60},
    {"lower_city_south", "map_port 52", "52", 49 + 100 * 192, SOUTH, 46, 52},
    // The same on the north edge, where the Lantern Arch leads up to the Upper City.
    {"lower_city_north", "map_port 52 ; move_player 1050", "52", 50 + 100 * 10, NORTH, 40, 60},
};

constexpr int VIEW_W = 570, VIEW_H = 448;

int Lum(const plat::TPixmap& shot, int x, int y) {
  const uint32_t p = shot.ReadPixel(x, y);
  return int(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
}

// The mean brightness of the band's stretch of view, line by line from the player
// towards the edge: element k is the line k pixels from `start`.
std::vector<double> Profile(const plat::TPixmap& shot, const TPlace& p) {
  // The band's extent across the lines, in view pixels.
  int a0, b0, a1, b1;
  const bool across = p.Edge == SOUTH || p.Edge == NORTH;  // lines run across the view
  if (across) {
    qtest::Cell_In_View(p.From + 100 * (p.Player / 100), p.Player, a0, b0);
    qtest::Cell_In_View(p.To + 100 * (p.Player / 100), p.Player, a1, b1);
    a1 += 52;
  } else {
    const int col = p.Edge == WEST ? 2 : 98;
    qtest::Cell_In_View(col + 100 * p.From, p.Player, a0, b0);
    qtest::Cell_In_View(col + 100 * p.To, p.Player, a1, b1);
    a0 = b0;
    a1 = b1 + 26;
  }
  const int lo = std::max(a0, 0), hi = std::min(a1, across ? VIEW_W : VIEW_H);
  int px, py;
  qtest::Cell_In_View(p.Player, p.Player, px, py);
  std::vector<double> out;
  for (int k = 0;; ++k) {
    const int at = p.Edge == SOUTH   ? py + 13 + k
                   : p.Edge == NORTH ? py + 13 - k
                   : p.Edge == WEST  ? px + 26 - k
                                     : px + 26 + k;
    if (at < 0 || at >= (across ? VIEW_H : VIEW_W)) break;
    double sum = 0;
    for (int s = lo; s < hi; ++s) sum += across ? Lum(shot, s, at) : Lum(shot, at, s);
    out.push_back(sum / std::max(1, hi - lo));
  }
  return out;
}

double Mean(const std::vector<double>& v, int from, int to) {
  double s = 0;
  int n = 0;
  for (int k = std::max(from, 0); k < to && k < int(v.size()); ++k, ++n) s += v[std::size_t(k)];
  return n ? s / n : 0;
}

class MapEdgeRun : public ::testing::Test {
 protected:
  // One run visits every place: developer mode for the console, then off again
  // (its tint would colour the cells) before each picture.
  static void SetUpTestSuite() {
    std::vector<qtest::TConsoleStop> stops;
    for (const TPlace& p : kPlaces) stops.push_back({p.Name, p.Command});
    run_ = qtest::Run_Console_Stops(stops);
  }
  static void TearDownTestSuite() { run_.reset(); }
  static std::unique_ptr<qtest::TConsoleRun> run_;
};

std::unique_ptr<qtest::TConsoleRun> MapEdgeRun::run_;

TEST_F(MapEdgeRun, TheWayOutSinksIntoTheDarkBeforeTheBlack) {
  ASSERT_EQ(run_->Run.Status, 0) << run_->Run.Err;
  for (const TPlace& p : kPlaces) {
    SCOPED_TRACE(p.Name);
    const std::string report = qtest::ReadTextFile(run_->Out.Path() + "/" + p.Name + ".txt");
    ASSERT_EQ(qtest::ReportValue(report, "map"), p.Map) << report;
    ASSERT_EQ(qtest::ReportValue(report, "player_cell"), std::to_string(p.Player)) << report;
    plat::PixmapPtr shot = plat::LoadPixmap(run_->Out.Path() + "/" + p.Name + ".png");
    ASSERT_TRUE(shot);

    const std::vector<double> prof = Profile(*shot, p);
    // Where the view has turned black on the way out.
    int black = -1;
    for (int k = 0; k < int(prof.size()); ++k)
      if (prof[std::size_t(k)] < 4) {
        black = k;
        break;
      }
    ASSERT_GE(black, 80) << "the view is black right beside the player";
    // The game's own fade takes the last 40 pixels before the black. The ground on
    // the way there is drawn to the black: nothing is missing in front of the fade
    // (flat black ground), yet it is already darker there than where the player
    // stands, so the view sinks into the dark rather than being cut off.
    const double lit = Mean(prof, 0, 30);  // about the player's cell
    const double before_fade = Mean(prof, black - 60, black - 40);
    EXPECT_GT(lit, 30) << "the way out is lit where the player stands";
    EXPECT_GT(before_fade, 0.15 * lit) << "black ground in front of the game's fade";
    EXPECT_LT(before_fade, 0.75 * lit) << "bright ground runs up to the game's fade: lit " << lit
                                       << ", before the fade " << before_fade;
  }
}

}  // namespace

}  // namespace map_edge_run_test
