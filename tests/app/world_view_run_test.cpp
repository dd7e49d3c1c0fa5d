// The real program, headless through the fast launch onto the fixture start map: the
// pointer rests on a salamander of the green and the creature gets its reticle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace world_view_run_test {

namespace {

constexpr int SALAMANDER_ID = 1;
// The fixture start map's player start and the salamander the script points at.
constexpr int START_CELL = 30 + 100 * 176;
constexpr int TARGET_CELL = 33 + 100 * 180;
constexpr int OTHER_CELL = 27 + 100 * 183;
// An empty cell of the green, far from both salamanders.
constexpr int AWAY_CELL = 27 + 100 * 168;

struct TCellView {
  int X, Y;  // top-left corner of the cell in the view
};

// Where a cell lies in the view while the player stands, unmoved, on the start cell.
TCellView View_Of(int cell) {
  const int saved_x = Global_Map_HandleX, saved_y = Global_Map_HandleY;
  Global_Map_HandleX = START_CELL % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = START_CELL / 100 - VIEW_PLAYER_ROW;
  const TCellView v{Tile_View_X(cell), Tile_View_Y(cell)};
  Global_Map_HandleX = saved_x;
  Global_Map_HandleY = saved_y;
  return v;
}

std::vector<std::string> Lines_Starting(const std::string& report, const std::string& key) {
  std::vector<std::string> out;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) out.push_back(line.substr(key.size()));
  return out;
}

// Pixels on the reticle's ring (an ellipse 20 by 9 about the cell's centre) that are
// strongly red: the ring is drawn in red, added onto what lies beneath.
int Red_Ring_Pixels(const plat::TPixmap& shot, TCellView cell) {
  int red = 0;
  for (int y = cell.Y - 2; y < cell.Y + 27; ++y)
    for (int x = cell.X - 2; x < cell.X + 54; ++x) {
      const double dx = (x - (cell.X + 26)) / 20.0, dy = (y - (cell.Y + 13)) / 9.0;
      const double d = dx * dx + dy * dy;
      if (d < 0.7 || d > 1.35 || x < 0 || y < 0 || x > 569 || y > 447) continue;
      const uint32_t p = shot.ReadPixel(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (r > 200 && r - g > 70 && r - b > 70) ++red;
    }
  return red;
}

TEST(WorldViewRun, TheCreatureUnderThePointerGetsItsReticleInALitView) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());

  const TCellView target = View_Of(TARGET_CELL), away = View_Of(AWAY_CELL);
  ASSERT_TRUE(target.X >= 0 && target.X + 52 <= 570 && target.Y >= 0 && target.Y + 26 <= 448);
  // Past the launcher, then the pointer on an empty cell, then on the salamander's
  // cell (its diamond's centre), each held long enough to be drawn.
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "40 move " << away.X + 26 << " " << away.Y + 13 << "\n50 shot away\n"
         << "60 move " << target.X + 26 << " " << target.Y + 13 << "\n70 shot aimed\n"
         << "70 state aimed\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 72});
  ASSERT_EQ(run.Status, 0) << run.Err;

  // The player has not moved and both salamanders stand where the map puts them, so
  // the cells the script aimed at are theirs.
  const std::string report = qtest::ReadTextFile(out / "aimed.txt");
  ASSERT_NE(report.find("map: 35\n"), std::string::npos) << report;
  ASSERT_NE(report.find("player_cell: " + std::to_string(START_CELL) + "\n"), std::string::npos)
      << report;
  std::set<int> salamander_cells;
  for (const std::string& line : Lines_Starting(report, "creature: ")) {
    int id = 0, cell = 0;
    std::istringstream(line) >> id >> cell;
    if (id == SALAMANDER_ID) salamander_cells.insert(cell);
  }
  EXPECT_EQ(salamander_cells, (std::set<int>{TARGET_CELL, OTHER_CELL})) << report;

  plat::PixmapPtr aimed = plat::LoadPixmap(out / "aimed.png");
  plat::PixmapPtr before = plat::LoadPixmap(out / "away.png");
  ASSERT_TRUE(aimed && before);
  ASSERT_EQ(aimed->Width, 800);
  ASSERT_EQ(aimed->Height, 600);

  // The red ring lies under the salamander only while the pointer rests on it.
  const int ring_aimed = Red_Ring_Pixels(*aimed, target);
  const int ring_before = Red_Ring_Pixels(*before, target);
  EXPECT_GT(ring_aimed, 25);
  EXPECT_GT(ring_aimed, ring_before + 20) << ring_before;
  EXPECT_LT(Red_Ring_Pixels(*aimed, View_Of(OTHER_CELL)), 10) << "one reticle only";

  // A lit world view: many colours, and the green in daylight far above black.
  std::set<uint32_t> colours;
  long long light = 0, samples = 0;
  for (int y = 0; y < 448; y += 2)
    for (int x = 0; x < 570; x += 2) {
      const uint32_t p = aimed->ReadPixel(x, y);
      colours.insert(p & 0xFFFFFF);
      light += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
      ++samples;
    }
  EXPECT_GT(colours.size(), 100u);
  EXPECT_GT(light / (3 * samples), 30) << "mean brightness: an unlit view is black";
}

// A start map where a person stands behind a tree crown: a pine four rows down the
// screen covers him (the leafy trees' open crowns let most of a figure through), and
// another pine stands with nobody behind it.
const char* const kHiddenSource = R"(key 35
name Behind The Trees
color 200 190 170
start 30 176
outdoors 1
player_cell 666
fill base 81
object 32 173
  tile_code 3
  obj 11
  barrier 1
  description a warden's coffer.
  state 1
  script no_crime
  item Empty
end
cell 33 184 barrier=1 obj=254
cell 27 184 barrier=1 obj=254
creature 51 33 180 4
)";

// Pixels of a box that differ between two pictures by more than a faint shade.
int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
      int d = 0;
      for (int s = 0; s < 24; s += 8) d += std::abs(int((p >> s) & 255) - int((q >> s) & 255));
      n += d > 45;
    }
  return n;
}

TEST(WorldViewRun, HoldingTabShowsAPersonStandingBehindATreeCrown) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "hidden.qmap", kHiddenSource);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
      qtest::ShellQuote(work / "hidden.qmap") + " " + qtest::ShellQuote(work / "data"));
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  // Past the launcher; the pointer rests on the empty ground at the top of the view,
  // away from both trees; one picture, then Tab held down and another.
  qtest::WriteTextFile(work / "run.txt",
                       "1 move 165 400\n2 down 1\n3 up 1\n10 move 300 20\n"
                       "50 shot plain\n50 state plain\n55 key 9\n70 shot tab\n71 keyup 9\n");
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 74});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string report = qtest::ReadTextFile(out / "plain.txt");
  ASSERT_NE(report.find("player_cell: " + std::to_string(START_CELL) + "\n"), std::string::npos)
      << report;
  ASSERT_NE(report.find("creature: 51 " + std::to_string(33 + 100 * 180) + " "), std::string::npos)
      << report;

  plat::PixmapPtr plain = plat::LoadPixmap(out / "plain.png");
  plat::PixmapPtr tab = plat::LoadPixmap(out / "tab.png");
  ASSERT_TRUE(plain && tab);
  // A standing figure's body over its cell, and the same box before the empty tree.
  const TCellView person = View_Of(33 + 100 * 180), empty = View_Of(27 + 100 * 180);
  ASSERT_TRUE(person.Y - 26 >= 0 && person.Y + 26 <= 448);
  const int hidden = Changed(*plain, *tab, person.X + 10, person.Y - 26, 32, 48);
  const int control = Changed(*plain, *tab, empty.X + 10, empty.Y - 26, 32, 48);
  // Half the figure shows through the crown with Tab held; over the crown alone only
  // the read-out's cell grid changes, where it shows beside the pine's narrow top.
  EXPECT_GT(hidden, 150) << "the person behind the tree does not show";
  EXPECT_GT(hidden - control, 100) << hidden << " against " << control;
}

}  // namespace

}  // namespace world_view_run_test
