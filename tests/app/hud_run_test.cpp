// The real program, headless on the fixture start map: the quick-travel panel opens in
// the automap's place, Enter swaps to an empty hand, the torch button without torches
// gives the notice sound; the HUD shows the bars with their numbers and the log slides
// the new line in at the bottom.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace hud_run_test {

namespace {

// Pixels of a region that are near white (the bar numbers and plain text).
int Whiteish(const plat::TPixmap& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200) ++n;
    }
  return n;
}

// Pixels that differ between two shots in a region.
int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((a.ReadPixel(x, y) & 0xFFFFFF) != (b.ReadPixel(x, y) & 0xFFFFFF)) ++n;
  return n;
}

// Green-tinted text pixels (the style of "You are now fighting empty-handed.").
int Greenish(const plat::TPixmap& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (g > 180 && g - r > 50 && g - b > 50) ++n;
    }
  return n;
}

TEST(HudRun, QuickTravelPanelWeaponSwapAndTorchButton) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "30 move 680 200\n34 shot before\n"     // over the automap, menu shut
         << "40 down 1\n41 up 1\n50 shot menu\n"    // the panel opens the menu
         << "55 char 13\n56 shot swapped\n"         // Enter: the swap
         << "60 move 605 15\n61 down 1\n62 up 1\n"  // the torch button
         << "90 shot after\n90 state after\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 92, .AudioLog = "audio.txt"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string report = qtest::ReadTextFile(out / "after.txt");
  ASSERT_NE(report.find("map: 35\n"), std::string::npos) << report;
  EXPECT_NE(report.find("log: 4 You are now fighting empty-handed."), std::string::npos) << report;
  const std::string audio = qtest::ReadTextFile(out / "audio.txt");
  EXPECT_NE(audio.find("SFX_Stash"), std::string::npos) << audio;
  EXPECT_NE(audio.find("SFX_Notice"), std::string::npos) << audio;

  plat::PixmapPtr before = plat::LoadPixmap(out / "before.png");
  plat::PixmapPtr menu = plat::LoadPixmap(out / "menu.png");
  plat::PixmapPtr swapped = plat::LoadPixmap(out / "swapped.png");
  plat::PixmapPtr after = plat::LoadPixmap(out / "after.png");
  ASSERT_TRUE(before && menu && swapped && after);
  // The bars carry their numbers in white: hit points and mana, load and experience.
  for (auto [x, y] : {std::pair{635, 406}, {740, 406}, {635, 460}, {740, 460}})
    EXPECT_GT(Whiteish(*after, x - 40, y - 2, x + 40, y + 14), 8) << x << "," << y;
  // The menu takes the automap's place.
  EXPECT_GT(Changed(*before, *menu, 586, 76, 786, 276), 2000);
  // The new line is not yet at the bottom while the log slides, and is there after.
  EXPECT_LT(Greenish(*swapped, 25, 569, 300, 585), 10);
  EXPECT_GT(Greenish(*after, 25, 569, 300, 585), 40);
}

}  // namespace

}  // namespace hud_run_test
