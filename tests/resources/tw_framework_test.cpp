/*
 * Checks small helpers against worked values: single-bit access to an int, rounding to text with
 * one decimal, dice sums, calls that do nothing on this platform, and a shaded frame around a box.
 * The bit and rounding tests are plain calls that share nothing. The dice draw from a shared
 * generator and the shade uses the global graphics state, so their fixtures seed or reset these
 * before each test. The shade is judged by grabbing the offscreen picture and comparing pixels
 * with computed values.
 */
#include "resources/tw_framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "platform/graphics.h"
#include "platform/system.h"

namespace tw_framework_test {

namespace {

TEST(Bits, CheckBitReadsOneBitAsZeroOrOne) {
  EXPECT_EQ(CheckBit(128, 7), 1);
  EXPECT_EQ(CheckBit(128, 6), 0);
  EXPECT_EQ(CheckBit(-1, 31), 1);  // never -1
  EXPECT_EQ(CheckBit(INT_MIN, 31), 1);
  EXPECT_EQ(CheckBit(1, 0), 1);
  // Shifting a 32-bit int by 32 or by -1 is undefined in C++, so such positions must be caught
  // before the shift; they read as 0.
  EXPECT_EQ(CheckBit(-1, 32), 0);
  EXPECT_EQ(CheckBit(-1, -1), 0);
}

TEST(Bits, SetClearAndToggleChangeOnlyTheirBit) {
  int v = 0b1010;
  SetBit(v, 1);  // already set
  EXPECT_EQ(v, 0b1010);
  SetBit(v, 0);
  EXPECT_EQ(v, 0b1011);
  ClearBit(v, 2);  // already clear
  EXPECT_EQ(v, 0b1011);
  ClearBit(v, 3);
  EXPECT_EQ(v, 0b0011);
  ToggleBit(v, 31);
  EXPECT_EQ(v, INT_MIN | 0b0011);
  ToggleBit(v, 31);
  EXPECT_EQ(v, 0b0011);
  // Positions outside 0..31 leave the value as it was.
  for (int bad : {-1, 32, 1000}) {
    SetBit(v, bad);
    ClearBit(v, bad);
    ToggleBit(v, bad);
  }
  EXPECT_EQ(v, 0b0011);
}

struct RoundCase {
  double Value;
  const char* Text;
};

class RoundText : public ::testing::TestWithParam<RoundCase> {};

// Most halves go up, as 0.25 to "0.3", but 0.05 itself still gives "0.0". Negative values and NaN
// give "0.0" too.
TEST_P(RoundText, OneDecimalHalfUp) {
  EXPECT_EQ(Round(GetParam().Value), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundText,
    ::testing::Values(RoundCase{0.04, "0.0"}, RoundCase{0.05, "0.0"}, RoundCase{-3.7, "0.0"},
                      RoundCase{0.0, "0.0"}, RoundCase{0.06, "0.1"}, RoundCase{0.099, "0.1"},
                      RoundCase{0.15, "0.2"}, RoundCase{0.25, "0.3"}, RoundCase{0.99, "1.0"},
                      RoundCase{1.25, "1.3"}, RoundCase{9.96, "10.0"}, RoundCase{99.95, "100.0"},
                      RoundCase{3.14159, "3.1"}, RoundCase{2.25, "2.3"}, RoundCase{0.95, "1.0"},
                      RoundCase{12.35, "12.4"}, RoundCase{100, "100.0"},
                      // 1.15 x 100 is just below 115 in double precision.
                      RoundCase{1.15, "1.1"}, RoundCase{21474836.47, "21474836.5"},
                      RoundCase{NAN, "0.0"}));

TEST(RoundText, HugeValuesStillGiveText) {
  // These do not fit an int, and converting them to one would be undefined; the exact text is left
  // open.
  EXPECT_FALSE(Round(1e300).empty());
  EXPECT_FALSE(Round(INFINITY).empty());
}

class Dice : public ::testing::Test {
 protected:
  void SetUp() override { plat::SeedRnd(5); }
};

TEST_F(Dice, CountsAndFixedFaces) {
  EXPECT_EQ(RollDice(0, 1, 6), 0);
  EXPECT_EQ(RollDice(-4, 1, 6), 0);
  // Equal bounds make the sum certain whatever is drawn: 3 x 6 = 18.
  EXPECT_EQ(RollDice(3, 6, 6), 18);
}

TEST_F(Dice, ReversedBoundsDrawEveryFace) {
  std::set<int> seen;
  // With the seed fixed the draws repeat from run to run, and 600 of them leave practically no
  // chance of missing a face.
  for (int i = 0; i < 600; ++i) {
    int v = RollDice(1, 6, 1);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  int two = RollDice(2, 6, 1);
  EXPECT_GE(two, 2);
  EXPECT_LE(two, 12);
}

TEST(OtherPlatform, NothingToDo) {
  EXPECT_EQ(ccDetectVista(), 0);
  EXPECT_EQ(SetCornerIcon(), 0);
  CenterWindow();
}

class Shade : public ::testing::Test {
 protected:
  // On a white ground, black drawn at some alpha reads back as 255 x (1 - alpha), which the pixel
  // test relies on.
  void SetUp() override {
    plat::UseOffscreen(true);
    plat::ResetGraphics();
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 0));
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetClsColor(255, 255, 255);
    plat::Cls();
  }
  void TearDown() override { plat::ResetGraphics(); }
};

TEST_F(Shade, FiveFadingRingsEachPixelOnceNothingInside) {
  // An odd colour and alpha are set first, so the shade must choose its own and leave white at
  // full alpha behind.
  plat::SetColor(10, 200, 30);
  plat::SetAlpha(0.3f);
  GUI_SHADE(100, 100, 50, 20);
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(plat::GetAlpha(), 1.0f);

  plat::PixmapPtr shot = plat::GrabPixmap(0, 0, 800, 600);
  ASSERT_TRUE(shot);
  // Indexed by ring, falling by 0.16 a step; entry 0 is unused. Ring 3 gives 255 x 0.62, about
  // 158.
  const double alpha[6] = {0, 0.7, 0.54, 0.38, 0.22, 0.06};
  for (int y = 90; y <= 130; ++y) {
    for (int x = 90; x <= 160; ++x) {
      // The largest of the four distances gives square corners. Column 150 and row 120 still count
      // as inside, so the first ring on the right is column 151.
      int out = std::max({100 - x, x - 150, 100 - y, y - 120, 0});  // rings outside the box
      int want = out >= 1 && out <= 5 ? int(std::lround(255 * (1 - alpha[out]))) : 255;
      uint32_t px = shot->ReadPixel(x, y);
      int red = int(px >> 16 & 255), green = int(px >> 8 & 255), blue = int(px & 255);
      // A pixel painted twice would fail here: ring 3 would read about 98 instead of 158.
      ASSERT_NEAR(red, want, 2) << "at " << x << "," << y << " ring " << out;
      ASSERT_EQ(red, green) << "at " << x << "," << y;
      ASSERT_EQ(red, blue) << "at " << x << "," << y;
    }
  }
}

}  // namespace

}  // namespace tw_framework_test
