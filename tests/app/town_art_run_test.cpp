// The real program, headless, in Aridell: a cottage's front is one wall from gable to
// gable, with none of the heath showing between its panels; and beside the doorway of
// Abygale's shop, outside its west wall, the heath shows, not the doorway's boards.
#include <gtest/gtest.h>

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
    work_ = new qtest::TempDir;
    home_ = new qtest::TempDir;
    out_ = new qtest::TempDir;
    qtest::Make_World_Folder(work_->Path());
    std::ostringstream script;
    script << "1 move 165 400\n2 down 1\n3 up 1\n";
    int f = 30;
    auto chord = [&] {  // Right Shift + K + F9: developer mode on or off
      script << f << " key 0xA1\n" << f << " key 0x4B\n" << f << " key 0x78\n";
      script << f + 1 << " keyup 0xA1\n" << f + 1 << " keyup 0x4B\n" << f + 1 << " keyup 0x78\n";
      f += 5;
    };
    for (const TPlace& p : {kCottage, kShop}) {
      chord();
      script << f << " key 192\n" << f + 1 << " keyup 192\n";
      f += 4;
      for (char c : std::string(p.Command))
        script << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
      script << f++ << " char 13\n";
      f += 3;
      chord();
      f += 30;
      script << f << " move 700 520\n";
      f += 10;
      script << f << " shot " << p.Name << "\n" << f << " state " << p.Name << "\n";
      f += 5;
    }
    qtest::WriteTextFile(work_->Path() + "/run.txt", script.str());
    run_ = new qtest::TRun(qtest::RunCommand(
        "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
        "QUENDRAL_SEED=1 QUENDRAL_FRAMES=" +
            std::to_string(f + 2) +
            " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home_->Path()) +
            " QUENDRAL_SHOTS=" + qtest::ShellQuote(out_->Path()) +
            " QUENDRAL_STATE=" + qtest::ShellQuote(out_->Path() + "/state.txt") +
            " QUENDRAL_INCBIN_DIR=" + qtest::ShellQuote(qtest::BinaryDir() + "/test-data/incbin") +
            " " + qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
        work_->Path()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete out_;
    delete home_;
    delete work_;
  }
  // The picture taken at `p`, once the report says the player stands there.
  static plat::PixmapPtr Shot(const TPlace& p) {
    const std::string report = qtest::ReadTextFile(out_->Path() + "/" + p.Name + ".txt");
    EXPECT_EQ(qtest::ReportValue(report, "player_cell"), std::to_string(p.Player)) << report;
    return plat::LoadPixmap(out_->Path() + "/" + p.Name + ".png");
  }
  static qtest::TempDir *work_, *home_, *out_;
  static qtest::TRun* run_;
};

qtest::TempDir* TownArtRun::work_ = nullptr;
qtest::TempDir* TownArtRun::home_ = nullptr;
qtest::TempDir* TownArtRun::out_ = nullptr;
qtest::TRun* TownArtRun::run_ = nullptr;

TEST_F(TownArtRun, ACottageFrontIsOneWall) {
  ASSERT_EQ(run_->Status, 0) << run_->Err;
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
  ASSERT_EQ(run_->Status, 0) << run_->Err;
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
