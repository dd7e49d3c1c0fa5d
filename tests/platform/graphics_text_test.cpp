// Image fonts from TrueType bytes: measures and drawn text.
#include <fstream>
#include <iterator>

#include "graphics_fixture.h"
#include "support/test_support.h"

namespace graphics_text_test {

using namespace gtest_gfx;

namespace {

// The game's own text face, which the build always provides.
std::string FontPath() {
  return qtest::BinaryDir() + "/fonts/f1.ttf";
}

// A file that cannot be opened leaves the stream failed, so the range is empty and so is the
// vector; SetUp turns that into a failure.
std::vector<uint8_t> FontBytes() {
  std::ifstream f(FontPath(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

class TextTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    bytes_ = FontBytes();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
    // font.
    ASSERT_FALSE(bytes_.empty()) << "no TrueType font at " << FontPath();
  }
  // The bounding box of every lit pixel in a region.
  struct Box {
    // The bounds start inside out, so the first lit pixel replaces all four. A region without ink
    // keeps them that way and has Lit 0.
    int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1, Lit = 0, Partial = 0;
  };
  // Reads only the red channel, so it finds ink whose colour has some red on a background that has
  // none. The bounds are inclusive and in screen coordinates, whatever corner the region starts
  // at.
  static Box Ink(int x, int y, int w, int h) {
    auto p = plat::GrabPixmap(x, y, w, h);
    Box b;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int v = Red(p->ReadPixel(i, j));
        if (v == 0) continue;
        ++b.Lit;
        b.Partial += v != 255;
        b.X0 = std::min(b.X0, x + i);
        b.Y0 = std::min(b.Y0, y + j);
        b.X1 = std::max(b.X1, x + i);
        b.Y1 = std::max(b.Y1, y + j);
      }
    return b;
  }
  std::vector<uint8_t> bytes_;
};

TEST_F(TextTest, WidthIsTheSumOfTheCharactersAdvances) {
  auto font = plat::LoadImageFont(bytes_, 16);
  ASSERT_TRUE(font);
  plat::SetImageFont(font);
  const std::string text = "Quendral, Book 1!";
  int sum = 0;
  // Each character is measured as a string of its own, so the sum equals the whole width only if
  // no pair is kerned.
  for (char c : text) sum += plat::TextWidth(std::string(1, c));
  EXPECT_EQ(plat::TextWidth(text), sum);
  EXPECT_GT(sum, 16 * 4);
  EXPECT_EQ(plat::TextWidth(""), 0);
  EXPECT_EQ(plat::TextHeight("x"), plat::FontHeight(font));
  EXPECT_GE(plat::FontHeight(font), 16);

  // A second font from the same bytes measures the same.
  plat::SetImageFont(plat::LoadImageFont(bytes_, 16, false));
  EXPECT_EQ(plat::TextWidth(text), sum);
  plat::SetImageFont(plat::LoadImageFont(bytes_, 32));
  EXPECT_GT(plat::TextWidth(text), sum);

  plat::SetImageFont(nullptr);
  EXPECT_EQ(plat::TextWidth(text), 0);
  EXPECT_EQ(plat::TextHeight(text), 0);
}

TEST_F(TextTest, DrawnTextStaysInsideItsMeasuredBox) {
  for (bool smooth : {true, false}) {
    // Ink scans the whole frame, so the smoothed glyphs of the first round must be gone before the
    // second.
    plat::Cls();
    plat::SetImageFont(plat::LoadImageFont(bytes_, 20, smooth));
    const std::string text = "Hello World";
    int w = plat::TextWidth(text), h = plat::TextHeight(text);
    plat::DrawText(text, 100, 200);
    Box all = Ink(0, 0, 800, 600);
    EXPECT_GT(all.Lit, 50) << smooth;
    EXPECT_GE(all.X0, 100) << smooth;
    EXPECT_LE(all.X1, 100 + w) << smooth;
    // The measure may not be much too wide either: with w = 90 the last lit column has to lie from
    // 181 to 190.
    EXPECT_GT(all.X1, 100 + w - 10) << smooth;
    EXPECT_GE(all.Y0, 200) << smooth;
    EXPECT_LT(all.Y1, 200 + h) << smooth;
    // Unsmoothed glyphs are all or nothing.
    if (smooth)
      EXPECT_GT(all.Partial, 0);
    else
      EXPECT_EQ(all.Partial, 0);
  }
}

TEST_F(TextTest, TextTakesTheColourAndTheScale) {
  plat::SetImageFont(plat::LoadImageFont(bytes_, 20, false));
  plat::SetColor(255, 0, 0);
  plat::DrawText("M", 100, 100);
  Box one = Ink(0, 0, 400, 300);
  // Both bounds are inclusive, hence the + 1: columns 100 to 111 make a width of 12.
  auto px = plat::GrabPixmap(one.X0, one.Y0, one.X1 - one.X0 + 1, one.Y1 - one.Y0 + 1);
  for (uint32_t p : px->Pixels) EXPECT_EQ(p & 0x00FFFF, 0u) << "only red ink";
  plat::Cls();
  plat::SetScale(2, 2);
  plat::DrawText("M", 100, 100);
  Box two = Ink(0, 0, 400, 300);
  // The doubling can be exact because the font is unsmoothed: 12 columns of ink become 24, with no
  // soft edge to blur the count.
  EXPECT_EQ(two.X1 - two.X0 + 1, 2 * (one.X1 - one.X0 + 1));
  EXPECT_EQ(two.Y1 - two.Y0 + 1, 2 * (one.Y1 - one.Y0 + 1));
}

TEST_F(TextTest, BadFontsAreRefused) {
  EXPECT_FALSE(plat::LoadImageFont(bytes_, 0));
  EXPECT_FALSE(plat::LoadImageFont(std::vector<uint8_t>{}, 12));
  EXPECT_FALSE(plat::LoadImageFont(std::vector<uint8_t>(200, 7), 12));
  EXPECT_FALSE(plat::LoadImageFont("no-such-file.ttf", 12));
  EXPECT_FALSE(plat::LastGraphicsError().empty());
}

}  // namespace

namespace {

// With no font selected text uses the drawing layer's default face; with neither
// there is nothing to draw or measure. A selected font wins over the default.
TEST_F(TextTest, DefaultFaceServesWhileNoFontIsSelected) {
  plat::SetImageFont(nullptr);
  plat::DrawText("none", 10, 10);
  EXPECT_EQ(Ink(0, 0, 200, 50).Lit, 0);
  EXPECT_EQ(plat::TextWidth("none"), 0);

  auto small = plat::LoadImageFont(bytes_, 12, false);
  auto large = plat::LoadImageFont(bytes_, 30);
  // No font is selected at this point, so the measures that follow come from the small face.
  plat::SetDefaultFont(small);
  EXPECT_GT(plat::TextWidth("44"), 0);
  EXPECT_EQ(plat::TextHeight("44"), plat::FontHeight(small));
  plat::SetColor(255, 255, 255);
  plat::DrawText("44", 10, 10);
  const Box b = Ink(0, 0, 200, 50);
  EXPECT_GT(b.Lit, 0);
  EXPECT_EQ(b.Partial, 0);  // unsmoothed
  plat::SetImageFont(large);
  // For whole widths this means at least twice the single digit: if "4" is 9 wide, "44" must
  // exceed 17.
  EXPECT_GT(plat::TextWidth("44"), plat::TextWidth("4") * 2 - 1);
  EXPECT_EQ(plat::TextHeight("44"), plat::FontHeight(large));
  plat::SetImageFont(nullptr);
  // The default face outlives the selected one, so it is cleared separately and does not reach
  // later tests.
  plat::SetDefaultFont(nullptr);
}

}  // namespace

}  // namespace graphics_text_test
