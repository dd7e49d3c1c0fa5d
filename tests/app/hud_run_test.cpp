// The real program, headless on the fixture start map: the quick-travel panel opens in
// the automap's place, Enter swaps to an empty hand, the torch button without torches
// gives the notice sound; the HUD shows the bars with their numbers and the log slides
// the new line in at the bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// The quick-travel list: opened with no place known it shows the bare menu; a click on its
// top row shuts it again. With all eight places known, every row and the last one too
// leave the menu's frame as the bare menu showed it: its left edge and its bottom edge.
TEST(HudRun, TheQuickTravelListKeepsItsFrameAndItsTopRowShutsIt) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  const auto developer = [](int frame) {
    std::string lines;
    for (const char* vk : {"0xA1", "0x4B", "0x78"})
      lines += std::to_string(frame) + " key " + vk + "\n" + std::to_string(frame + 1) +
               " keyup " + vk + "\n";
    return lines;
  };
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "14 move 700 300\n18 shot shut\n" << qtest::Click_Lines(20, 680, 200)
         << "24 move 700 300\n30 shot bare\n" << qtest::Click_Lines(32, 700, 88)
         << "36 move 700 300\n40 shot shut_again\n" << developer(42);
  int f = 46;
  for (int k = 1; k <= 8; ++k) {
    script << qtest::Key_Lines(f, 192);
    f += 4;
    for (char c : "activate_qt " + std::to_string(k))
      script << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
    script << f++ << " char 13\n";
    f += 6;
  }
  script << developer(f) << qtest::Click_Lines(f + 4, 680, 200) << f + 8 << " move 700 300\n"
         << f + 14 << " shot rows\n"
         << f + 14 << " state rows\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = f + 16});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(qtest::ReadTextFile(out / "rows.txt")
                .find("log: 5 Tangletree Ossuary has been added to the Quick Travel menu."),
            std::string::npos);

  plat::PixmapPtr shut = plat::LoadPixmap(out / "shut.png");
  plat::PixmapPtr bare = plat::LoadPixmap(out / "bare.png");
  plat::PixmapPtr again = plat::LoadPixmap(out / "shut_again.png");
  plat::PixmapPtr rows = plat::LoadPixmap(out / "rows.png");
  ASSERT_TRUE(shut && bare && again && rows);
  EXPECT_GT(Changed(*shut, *bare, 586, 76, 786, 276), 2000) << "the list opened";
  EXPECT_EQ(Changed(*shut, *again, 586, 76, 786, 276), 0) << "and shut";
  EXPECT_GT(Changed(*bare, *rows, 590, 100, 780, 274), 2000) << "eight rows";
  EXPECT_EQ(Changed(*bare, *rows, 586, 100, 588, 277), 0) << "the left edge";
  EXPECT_EQ(Changed(*bare, *rows, 586, 275, 790, 277), 0) << "the bottom edge";
}

// Perceived brightness of a pixel.
double Luma(uint32_t p) {
  return 0.2126 * ((p >> 16) & 255) + 0.7152 * ((p >> 8) & 255) + 0.0722 * (p & 255);
}

// How much brighter than its trough a bar drawn at (x, y), w pixels wide, is on its
// dimmest row: each row's mean over the bar, less the same row of an empty trough
// (the load bar's, at (588, 440), which stays nearly empty) past its first 8 pixels.
double Dimmest_Row_Over_Trough(const plat::TPixmap& shot, int x, int y, int w) {
  double dimmest = 1e9;
  for (int row = 0; row < 11; ++row) {
    double bar = 0, trough = 0;
    for (int i = 1; i < w - 1; ++i) bar += Luma(shot.ReadPixel(x + i, y + row));
    for (int i = 20; i < 80; ++i) trough += Luma(shot.ReadPixel(588 + i, 440 + row));
    dimmest = std::min(dimmest, bar / (w - 2) - trough / 60);
  }
  return dimmest;
}

// A hurt player, played by input (developer mode's key that costs a hit point each
// frame it is held): the hit-point bar, a short sliver by then, still stands out from
// the dark trough behind it, on every row; so does the full mana bar. Below the blink
// threshold the bar fades in and out, and must still read for most of each pulse; at
// its dimmest it stays well clear of the empty trough, and still visibly beats.
struct THurt {
  int Lost;     // hit points the script takes
  bool Blinks;  // under the blink threshold (below 16 of a maximum of 30 or more)
};

class HudHurtRun : public testing::TestWithParam<THurt> {};

TEST_P(HudHurtRun, TheHitPointBarStandsOutFromItsTroughWhenLow) {
  const THurt c = GetParam();
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n";
  auto chord = [&](int f) {  // Right Shift + K + F9: developer mode on or off
    script << f << " key 0xA1\n" << f << " key 0x4B\n" << f << " key 0x78\n"
           << f + 1 << " keyup 0xA1\n" << f + 1 << " keyup 0x4B\n" << f + 1 << " keyup 0x78\n";
  };
  chord(80);
  script << "90 key 0x73\n" << 90 + c.Lost << " keyup 0x73\n";  // F4 held
  chord(100 + c.Lost);
  const int first = 130 + c.Lost;
  script << first - 10 << " move 700 520\n";
  constexpr int kShots = 24;  // more than one pulse of the blink (360 ms at 16 ms a frame)
  for (int i = 0; i < kShots; ++i) script << first + i << " shot s" << i << "\n";
  script << first << " state hurt\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = first + kShots + 2});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string hp = qtest::ReportValue(qtest::ReadTextFile(out / "hurt.txt"), "hp");
  int current = 0, max = 0;
  ASSERT_EQ(std::sscanf(hp.c_str(), "%d/%d", &current, &max), 2) << hp;
  ASSERT_GE(max, 30);
  ASSERT_EQ(current, max - c.Lost);
  ASSERT_EQ(current < 16, c.Blinks);
  const int width = int(88.0 * current / max);
  ASSERT_GE(width, 6);

  int clear = 0;
  double dimmest = 1e9, brightest = -1e9;
  for (int i = 0; i < kShots; ++i) {
    plat::PixmapPtr shot = plat::LoadPixmap(out / ("s" + std::to_string(i) + ".png"));
    ASSERT_TRUE(shot) << i;
    const double health = Dimmest_Row_Over_Trough(*shot, 588, 387, width);
    if (health >= 40) ++clear;
    dimmest = std::min(dimmest, health);
    brightest = std::max(brightest, health);
    // The mana bar is full and never blinks.
    EXPECT_GE(Dimmest_Row_Over_Trough(*shot, 695, 387, 88), 40) << i;
    if (!c.Blinks) EXPECT_GE(health, 40) << "shot " << i;
  }
  // Blinking, the bar reads through more than half of the pulse; steady, in every shot.
  EXPECT_GE(clear, c.Blinks ? kShots / 2 : kShots) << clear << " of " << kShots;
  EXPECT_GE(dimmest, 25) << "at its dimmest beat the bar is hardly brighter than its trough";
  if (c.Blinks) EXPECT_GE(brightest - dimmest, 15) << "the bar does not beat";
}

INSTANTIATE_TEST_SUITE_P(Hurt, HudHurtRun,
                         testing::Values(THurt{37, false},   // 16 left: steady
                                         THurt{46, true}));  // 7 left: blinking

}  // namespace

}  // namespace hud_run_test
