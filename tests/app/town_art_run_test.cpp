// The real program, headless, in Aridell: a cottage's front is one wall from gable to
// gable, with none of the heath showing between its panels; and beside the doorway of
// Abygale's shop, outside its west wall, the heath shows, not the doorway's boards.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"

namespace town_art_run_test {

namespace {

struct TPlace {
  const char* Name;
  const char* Command;  // the console line that takes the player there
  int Player;           // the cell the player stands on
};

const TPlace kCottage = {"cottage", "move_player 4886", 86 + 100 * 48};
const TPlace kShop = {"shop", "move_player 3181", 81 + 100 * 31};

bool Heath(const plat::TPixmap& shot, int x, int y) {
  const uint32_t p = shot.ReadPixel(x, y);
  const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
  return g > r + 15 && g > b + 15;
}

class TownArtRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<qtest::TConsoleStop> stops;
    for (const TPlace& p : {kCottage, kShop}) stops.push_back({p.Name, p.Command});
    run_ = qtest::Run_Console_Stops(stops);
  }
  static void TearDownTestSuite() { run_.reset(); }
  // The picture taken at `p`, once the report says the player stands there.
  static plat::PixmapPtr Shot(const TPlace& p) {
    const std::string report = qtest::ReadTextFile(run_->Out.Path() + "/" + p.Name + ".txt");
    EXPECT_EQ(qtest::ReportValue(report, "player_cell"), std::to_string(p.Player)) << report;
    return plat::LoadPixmap(run_->Out.Path() + "/" + p.Name + ".png");
  }
  static std::unique_ptr<qtest::TConsoleRun> run_;
};

std::unique_ptr<qtest::TConsoleRun> TownArtRun::run_;

TEST_F(TownArtRun, ACottageFrontIsOneWall) {
  ASSERT_EQ(run_->Run.Status, 0) << run_->Run.Err;
  plat::PixmapPtr shot = Shot(kCottage);
  ASSERT_TRUE(shot);
  // The cottage north-west of the player: its roof over rows 43-45 of columns 84-87,
  // its front along row 46, from the centre of cell (85,46) to that of (87,46). Its
  // wall rises 43 pixels from the row's centre line; the line halfway up crosses it.
  int x0, x1, y;
  qtest::Cell_In_View(85 + 100 * 46, kCottage.Player, x0, y);
  qtest::Cell_In_View(87 + 100 * 46, kCottage.Player, x1, y);
  ASSERT_GE(x0, 0);
  ASSERT_LT(x1 + 26, 570);
  int heath = 0;
  for (int x = x0 + 26; x <= x1 + 26; ++x) heath += Heath(*shot, x, y + 13 - 20);
  EXPECT_EQ(heath, 0) << "the heath shows through the cottage's front";
}

TEST_F(TownArtRun, OutsideTheShopsDoorwayTheHeathShows) {
  ASSERT_EQ(run_->Run.Status, 0) << run_->Run.Err;
  plat::PixmapPtr shot = Shot(kShop);
  ASSERT_TRUE(shot);
  // The west wall runs down column 79 through the middle of its cells; the doorway's
  // cell (79,34) lies half outside it, where the heath runs in over its boards.
  int x, y;
  qtest::Cell_In_View(79 + 100 * 34, kShop.Player, x, y);
  EXPECT_TRUE(Heath(*shot, x + 26 - 20, y + 13)) << "boards outside the shop's doorway";
}

}  // namespace

}  // namespace town_art_run_test
