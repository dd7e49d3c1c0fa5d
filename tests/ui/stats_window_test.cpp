// The window framework and the statistics window: the slide, the targets, the
// pop-up, the skill list and its scroll, the resistance colour, the portrait, and
// the keys that open and close it.
#include <filesystem>

#include "core/text_tables.h"
#include "items/inventory_window.h"
#include "items/paperdoll.h"
#include "ui/window_keys.h"
#include "ui_fixture.h"

namespace stats_window_test {

namespace {

using uitest::UiTest;

// Exercises the easing that moves windows and the statistics window that uses it. The slide tests
// feed Slide_Toward its own result until it comes to rest. The window tests fill the global
// Player, open the window through TStats::Create, then change the Pointer or the player's values
// and call Draw_Window, which slides the window, runs the pop-up and acts on clicks. Pointer
// fields must therefore be set before the frame that is to see them. Picture tests draw the whole
// game screen and read pixels relative to the window's corner.
struct SlideCase {
  int From, To;
  std::vector<int> Steps;
};
class SlideTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideTest, FortyPercentTruncated) {
  const SlideCase& c = GetParam();
  int at = c.From;
  for (int want : c.Steps) {
    // The new place is the old one plus 0.4 of the distance left, cut to a whole number: 141 on
    // the way to 330 gives 141 + 75.6, so 216.
    at = Slide_Toward(at, c.To);
    EXPECT_EQ(at, want);
  }
  EXPECT_EQ(Slide_Toward(at, c.To), at);  // at rest
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SlideTest,
    ::testing::Values(SlideCase{15, 330, {141, 216, 261, 288, 304, 314, 320, 324, 326, 327, 328}},
                      SlideCase{20, 40, {28, 32, 35, 37, 38}},
                      SlideCase{330, 15, {204, 128, 82, 55, 39, 29, 23, 19, 17, 16, 15}}));

// Cutting the sum rounds down in both directions, so the ends differ: at 548 the next place is
// 548.8, cut back to 548, while at 16 it is 15.6, cut to 15.
TEST(SlideRuns, RightEndsTwoShortAndLeftLandsExactly) {
  int at = 330;
  for (int i = 0; i < 40; ++i) at = Slide_Toward(at, 550);
  EXPECT_EQ(at, 548);
  for (int i = 0; i < 40; ++i) at = Slide_Toward(at, 15);
  EXPECT_EQ(at, 15);
}

class StatsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    plat::SetDefaultFont(plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 12, false));
    Player = std::make_shared<TEntity>();
    Player->Name = "Tamsin";
    Player->Class = "Fighter";
    Player->Current_Level = 1;
    for (int a = 1; a <= 8; ++a)
      Player->ATTRIBUTE[std::size_t(a)] = Player->NET_ATT[std::size_t(a)] = 10;
    Skills(8);
  }
  void TearDown() override {
    // The default font is let go before the base fixture resets the graphics.
    plat::SetDefaultFont(nullptr);
    UiTest::TearDown();
  }
  // Sets the first n of 24 skills to 5, in both the plain and the net array, and zeroes the rest,
  // so each call replaces the list left by the one before.
  static void Skills(int n) {
    for (int s = 1; s <= 24; ++s)
      Player->NET_SKILL[std::size_t(s)] = Player->SKILL[std::size_t(s)] = s <= n ? 5 : 0;
  }
  // Opens the window and runs its pop-up.
  static TStats& Open() {
    TStats::Create();
    // A click does not scroll until these frames have passed, so the scroll tests start from here.
    for (int i = 0; i < POPUP_FRAMES; ++i) GUI_Stats->Draw_Window();
    return *GUI_Stats;
  }
  static plat::PixmapPtr Draw() {
    Draw_Game_Screen();
    return plat::GrabPixmap(0, 0, 800, 600);
  }
  static void Click(int focus) {
    Pointer->M1 = MOUSE_HIT;
    Pointer->Focus = focus;
  }
};

TEST_F(StatsTest, TargetFollowsTheOtherWindows) {
  struct {
    bool Inventory, Paperdoll;
    int X, Y;
  } cases[] = {{false, false, 15, 20},
               {true, false, 330, 20},
               {false, true, 260, 20},
               {true, true, 550, 40}};
  for (const auto& c : cases) {
    // The target depends on whether these windows exist, so bare objects are enough and Create is
    // not needed.
    GUI_Inventory = c.Inventory ? std::make_shared<TInventory>() : nullptr;
    GUI_Paperdoll = c.Paperdoll ? std::make_shared<TPaperdoll>() : nullptr;
    int x = 0, y = 0;
    Stats_Target(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(c.X, c.Y)) << c.Inventory << c.Paperdoll;
  }
}

TEST_F(StatsTest, OpensWhereItBelongsAndSlidesWhenTheEquipmentOpens) {
  // The inventory comes first so that the statistics window is created at its target for that
  // layout, 330, 20, with no slide to wait for.
  TInventory::Create();
  TStats::Create();
  EXPECT_EQ(GUI_Stats->x, 330);
  EXPECT_EQ(GUI_Stats->y, 20);
  EXPECT_EQ(Played("SFX_Stats_Open"), 1);
  TPaperdoll::Create(15, 20);
  for (int i = 0; i < 40; ++i) GUI_Stats->Draw_Window();
  // Both coordinates stop two short of the new target 550, 40, because the slide runs right and
  // down. Forty frames are ample: 330 reaches 548 in ten steps.
  EXPECT_EQ(std::pair(GUI_Stats->x, GUI_Stats->y), std::pair(548, 38));
}

TEST_F(StatsTest, PopUpOutlineForTenFramesWithoutScrolling) {
  // Nine skills leave one step to scroll. With eight, a click could never move the list and the
  // zeros below would prove nothing.
  Skills(9);
  TStats::Create();
  TStats& w = *GUI_Stats;
  // Ten steps of a twentieth of the width add up to half of it, the way from the centre to the
  // edge.
  EXPECT_FLOAT_EQ(w.XStep, w.WIDTH / 20);
  for (int i = 0; i < POPUP_FRAMES; ++i) {
    Click(FOCUS_STATS_DOWN);
    w.Draw_Window();
    EXPECT_EQ(w.Skills_Scroll, 0);
  }
  EXPECT_EQ(w.PopUpLoop, 10);
  Click(FOCUS_STATS_DOWN);
  w.Draw_Window();
  EXPECT_EQ(w.Skills_Scroll, 1);
}

TEST_F(StatsTest, ArrowsScrollOneStepPerPressWithinTheList) {
  Skills(10);
  TStats& w = Open();
  for (int i = 0; i < 4; ++i) {
    Click(FOCUS_STATS_DOWN);
    w.Draw_Window();
  }
  // Eight rows are visible, so ten skills allow a scroll of at most 10 - 8 = 2, and the last two
  // of the four clicks change nothing.
  EXPECT_EQ(w.Skills_Scroll, 2);
  Pointer->M1 = MOUSE_HELD;
  w.Draw_Window();
  Click(FOCUS_STATS_UP);
  w.Draw_Window();
  EXPECT_EQ(w.Skills_Scroll, 1);
  Pointer->Wheel = 1;
  Pointer->M1 = MOUSE_UP;
  w.Draw_Window();
  // The wheel leaves this list alone; it moves by clicks on the arrows.
  EXPECT_EQ(w.Skills_Scroll, 1);
}

TEST_F(StatsTest, ALoweredSkillLeavesTheListAndTheScrollStays) {
  Skills(10);
  Player->NET_SKILL[3] = 0;  // points in SKILL, nothing net
  int list[25];
  ASSERT_EQ(Stats_Known_Skills(list), 9);
  // The list is packed from index 0 with skill numbers: without skill 3 it runs 1, 2, 4, so index
  // 2 holds 4. A zero follows the last entry.
  EXPECT_EQ(list[2], 4);
  EXPECT_EQ(list[9], 0);
  TStats& w = Open();
  w.Skills_Scroll = 1;
  Player->NET_SKILL[5] = -2;
  w.Draw_Window();
  EXPECT_EQ(w.Total_Known_Skills, 8);
  // Drawing recounts the skills but does not pull the scroll back, even though eight skills fit
  // without scrolling.
  EXPECT_EQ(w.Skills_Scroll, 1);
}

// Pixels of the scroll column: with 8 skills it shows the window's own art; with 9
// the bar is drawn and its 49.5-pixel thumb darkens the upper or the lower half.
TEST_F(StatsTest, ScrollBarOnlyPastEightSkillsWithItsThumb) {
  TStats& w = Open();
  // No other window is open, so this one rests at its target and all three pictures have it in the
  // same place.
  const plat::PixmapPtr eight = Draw();
  Skills(9);
  const plat::PixmapPtr nine = Draw();
  w.Skills_Scroll = 1;
  const plat::PixmapPtr scrolled = Draw();
  const int x = w.x + 210;
  auto lum = [](uint32_t p) { return uitest::Red(p) + uitest::Green(p) + uitest::Blue(p); };
  bool differs = false;
  for (int y = w.y + 295; y < w.y + 414; ++y)
    differs = differs || eight->ReadPixel(x, y) != nine->ReadPixel(x, y);
  EXPECT_TRUE(differs);
  const int upper = w.y + 330, lower = w.y + 380;
  // Each check compares one pixel between two pictures, so the art under the bar does not matter.
  // The thumb covers the upper half at scroll 0 and the lower half at scroll 1.
  EXPECT_LT(lum(nine->ReadPixel(x, upper)), lum(scrolled->ReadPixel(x, upper)));
  EXPECT_GT(lum(nine->ReadPixel(x, lower)), lum(scrolled->ReadPixel(x, lower)));
  // the thumb ends half way down its 99 pixels: row 353 dark, row 355 not
  EXPECT_LT(lum(nine->ReadPixel(x, w.y + 353)), lum(scrolled->ReadPixel(x, w.y + 353)));
  EXPECT_GT(lum(nine->ReadPixel(x, w.y + 356)), lum(scrolled->ReadPixel(x, w.y + 356)));
}

TEST_F(StatsTest, ResistanceIsBlueOnlyWhenItsMarkIsOne) {
  TStats& w = Open();
  Player->NET_ELM_RESIST = 88;
  auto blue = [&](int mark) {
    Player->FLAG_BONUS_R1 = mark;
    const plat::PixmapPtr f = Draw();
    for (int y = w.y + 190; y < w.y + 204; ++y)
      for (int x = w.x + 195; x < w.x + 230; ++x) {
        const uint32_t p = f->ReadPixel(x, y);
        // Only an exact match counts, so a pixel of the text blended with its background is passed
        // over.
        if (uitest::Red(p) == 120 && uitest::Green(p) == 160 && uitest::Blue(p) == 255) return true;
      }
    return false;
  };
  EXPECT_TRUE(blue(1));
  EXPECT_FALSE(blue(0));
  // Mark 2 shows that the colour needs a mark equal to 1, not just a non-zero one.
  EXPECT_FALSE(blue(2));
}

TEST_F(StatsTest, CustomPortraitOnlyAtSixtyBySixty) {
  qtest::TempDir dir;
  const uint32_t mine = 0xFF123456u;
  auto write = [&](int w, int h) {
    auto p = plat::CreatePixmap(w, h);
    for (auto& px : p->Pixels) px = mine;
    ASSERT_TRUE(plat::SavePixmapPNG(p, dir / "mypic.png"));
  };
  auto colour = [](const plat::ImagePtr& img) {
    // A missing or empty image gives 0, which cannot equal the opaque test colour. The point 30,
    // 30 is the middle of a 60 by 60 portrait.
    return img && !img->Frames.empty() ? img->Frames[0]->ReadPixel(30, 30) : 0u;
  };
  const std::string folder = dir.Path() + "/";
  EXPECT_NE(colour(Load_Portrait(7, folder)), mine);  // missing
  write(60, 60);
  EXPECT_EQ(colour(Load_Portrait(7, folder)), mine);
  // One column too many is enough to refuse the picture, and 0.png is shown in its place.
  write(61, 60);
  const plat::ImagePtr wrong = Load_Portrait(7, folder);
  EXPECT_NE(colour(wrong), mine);
  EXPECT_EQ(colour(wrong), colour(plat::LoadImage(GFXpath + "0.png")));
  qtest::WriteTextFile(dir / "mypic.png", "not a picture at all");
  EXPECT_EQ(colour(Load_Portrait(7, folder)), colour(plat::LoadImage(GFXpath + "0.png")));
  EXPECT_EQ(colour(Load_Portrait(3, folder)), colour(plat::LoadImage(GFXpath + "3.png")));
}

TEST_F(StatsTest, StatsKeyTogglesUnlessParalysed) {
  Sys.KeyPress = 's';
  EXPECT_TRUE(Key_Stats());
  EXPECT_TRUE(GUI_Stats);
  EXPECT_TRUE(Key_Stats());
  EXPECT_FALSE(GUI_Stats);
  EXPECT_EQ(Played("SFX_Stats_Open"), 1);
  // The name search is case-sensitive, so a sound logged under either spelling is counted once.
  EXPECT_EQ(Played("SFX_STATS_CLOSE") + Played("SFX_Stats_Close"), 1);
  Player->Effect[EFFECT_PARALYZED] = 3;
  EXPECT_FALSE(Key_Stats());
  EXPECT_FALSE(GUI_Stats);
  Sys.KeyPress = 'i';
  // Paralysis is lifted first, so the refusal can only come from the key.
  Player->Effect[EFFECT_PARALYZED] = 0;
  EXPECT_FALSE(Key_Stats());
}

TEST_F(StatsTest, EscClosesWhatIsOpenOrElseAsksForTheOptions) {
  Sys.KeyPress = 27;
  TStats::Create();
  TInventory::Create();
  Sys.ConstWalk = 1;
  // One press closes both windows and stops the constant walk, but does not ask for the options;
  // that takes a press with nothing open.
  EXPECT_TRUE(Key_Escape());
  EXPECT_FALSE(GUI_Stats);
  EXPECT_FALSE(GUI_Inventory);
  EXPECT_EQ(Sys.ConstWalk, 0);
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  EXPECT_TRUE(Key_Escape());
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 1);
  EXPECT_TRUE(Key_Escape());  // a pending request is withdrawn
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  Sys.KeyPress = 'q';
  EXPECT_FALSE(Key_Escape());
}

}  // namespace

}  // namespace stats_window_test
