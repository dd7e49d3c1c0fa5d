/*
 * Draws single items with DrawIcon and reads pixels back to see which layers appeared. The fixture
 * fills the shared image globals with flat colours before each test: red or green for the icon,
 * blue for the glow and the corner mark. One pixel's channels then tell the layers apart. The
 * quantity is found by counting bright pixels in its text box.
 */
#include <gtest/gtest.h>

#include "items/item.h"
#include "platform/graphics.h"
#include "platform/graphics_fixture.h"
#include "support/test_support.h"
#include "view/assets.h"

namespace item_icon_test {

namespace {

using gtest_gfx::Argb;
using gtest_gfx::Solid;

class ItemIconTest : public gtest_gfx::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // Frame 0 dark red, frame 1 green, 42 x 42 with a centred handle.
    auto strip = plat::CreatePixmap(84, 42);
    for (int y = 0; y < 42; ++y)
      for (int x = 0; x < 84; ++x)
        strip->WritePixel(x, y, x < 42 ? Argb(120, 0, 0) : Argb(0, 120, 0));
    Item_Icons = plat::LoadAnimImage(strip, 42, 42, 0, 2);
    plat::MidHandleImage(Item_Icons);
    // No handle is centred here, unlike the icon and the frame, so the mark is placed by its top
    // left corner.
    combcorn = plat::LoadImage(Solid(6, 6, Argb(0, 0, 255)));
    MagFrame = plat::LoadImage(Solid(42, 42, Argb(0, 0, 90)));
    plat::MidHandleImage(MagFrame);
    SmallFont = plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 12);
    // A fatal failure in SetUp skips the test body, so no test draws without the font; TearDown
    // still runs.
    ASSERT_TRUE(SmallFont);
  }
  void TearDown() override {
    // These are globals, so they are let go before the base class tears down and do not carry over
    // into another test.
    Item_Icons = combcorn = MagFrame = nullptr;
    SmallFont = nullptr;
    plat::SetImageFont(nullptr);
    GfxTest::TearDown();
  }
  // Pixels of the quantity's text box that are not the icon's own colour.
  int Text_Pixels(int x, int y) {
    int n = 0;
    // For an item at (200, 200) the box covers x 183 to 194 and y 207 to 220. The icon's green of
    // 120 stays below the threshold, and only bright text passes it.
    for (int yy = y + 7; yy < y + 21; ++yy)
      for (int xx = x - 17; xx < x - 5; ++xx) n += gtest_gfx::Green(At(xx, yy)) > 200;
    return n;
  }
};

struct TIconCase {
  const char* Why;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*Set)(TItem&);
  bool Glow;
};

TEST_F(ItemIconTest, GlowComesFromPositiveModifiersAndSpells) {
  const TIconCase cases[] = {
      {"plain", [](TItem&) {}, false},
      {"skill bonus without a skill", [](TItem& i) { i.Skill_Mod = 3; }, false},
      {"poor quality",
       [](TItem& i) {
         i.Damage_Mod = -1;
         i.AR_Mod = -1;
       },
       false},
      {"attribute", [](TItem& i) { i.Attribute_Effected = 2; }, true},
      {"skill", [](TItem& i) { i.Skill_Effected = 1; }, true},
      {"hit points", [](TItem& i) { i.Max_HP_Mod = 1; }, true},
      {"mana", [](TItem& i) { i.Max_Mana_Mod = 1; }, true},
      {"to hit", [](TItem& i) { i.ToHit_Mod = 1; }, true},
      {"damage", [](TItem& i) { i.Damage_Mod = 1; }, true},
      {"armour", [](TItem& i) { i.AR_Mod = 2; }, true},
      {"resistance", [](TItem& i) { i.Resistance = 2; }, true},
      {"effect", [](TItem& i) { i.Effect = 7; }, true},
      {"spell name", [](TItem& i) { i.Spell = "Fireball"; }, true},
      {"spell \"+\" sorts before \"0\"", [](TItem& i) { i.Spell = "+"; }, false},
      {"spell \"0\" is not after itself", [](TItem& i) { i.Spell = "0"; }, false},
      {"spell \"00\" sorts after \"0\"", [](TItem& i) { i.Spell = "00"; }, true},
  };
  for (const auto& c : cases) {
    Fill(0, 0, 0);
    TItem item;
    item.Description = "Thing";
    item.Icon = 0;
    c.Set(item);
    EXPECT_EQ(item.DrawIcon(100, 100), 0);
    const uint32_t centre = At(100, 100);
    EXPECT_EQ(gtest_gfx::Red(centre), 120) << c.Why;
    // Frame 0 has no blue, so any blue comes from the glow. Red must still be 120, which an opaque
    // draw of the frame would have wiped to 0.
    EXPECT_EQ(gtest_gfx::Blue(centre) > 0, c.Glow) << c.Why;
    EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND) << c.Why;
  }
}

TEST_F(ItemIconTest, StackMarkAndCount) {
  struct {
    int Combinable, Quantity;
    bool Corner, Count;
  } cases[] = {
      {1, 1, true, false},  // a stack of one: the mark, no number
      {1, 0, true, false},
      {1, 12, true, true},
      {0, 5, false, false},  // never a count on an item that does not stack
  };
  for (const auto& c : cases) {
    Fill(0, 0, 0);
    TItem item;
    item.Description = "Arrow";
    item.Icon = 1;
    item.Combinable = c.Combinable;
    item.Quantity = c.Quantity;
    plat::SetColor(255, 255, 255);
    item.DrawIcon(200, 200);
    // The icon is centred: its corners are (179, 179) and (220, 220).
    EXPECT_TRUE(gtest_gfx::Near(At(179, 179), 0, 120, 0, 0));
    EXPECT_TRUE(gtest_gfx::Near(At(220, 220), 0, 120, 0, 0));
    // The corner mark hangs from (215, 179).
    EXPECT_EQ(gtest_gfx::Blue(At(215, 179)) == 255, c.Corner) << c.Quantity;
    // The mark is 6 pixels wide, covering x 215 to 220 up to the icon's right edge, so 214 is the
    // first column outside it.
    EXPECT_EQ(gtest_gfx::Blue(At(214, 179)), 0);
    EXPECT_EQ(Text_Pixels(200, 200) > 0, c.Count) << c.Quantity;
  }
}

}  // namespace

}  // namespace item_icon_test
