// The HUD over the world view: panels, buttons, bars, the status list, the log view,
// the quick-travel menu, the automap and the highlight rules.
#include "view/hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <set>

#include "core/text_tables.h"
#include "items/item.h"
#include "platform/system.h"
#include "render_fixture.h"
#include "resources/archives.h"
#include "script/quests.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "view/automap.h"

namespace hud_test {

namespace {

using namespace rendertest;
using Calls = std::vector<plat::TDrawCall>;

// The tests swap the real artwork for flat images and recognise a draw call by the image it used,
// so each element under test needs an image object of its own.
class HudTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Reset_HUD_State();
    Reset_Messages();
    Init_Text_Tables();
    // One font serves all three globals, so the widths that the tests measure with TextWidth do
    // not depend on which of them was selected last.
    GameFont = StatFont = SmallFont = plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 12);
    Compass = Flat(20, 20, 8, Argb(200, 0, 0));
    SunMoon = Flat(10, 10, 1, Argb(0, 0, 200));
    plat::MidHandleImage(SunMoon);
    phasedial = Flat(94, 20, 1, Argb(0, 200, 0));
    // 47 is half the dial's width of 94, which puts the handle at the middle of its top edge.
    plat::SetImageHandle(phasedial, 47, 0);
    Menu_Bar = Flat(40, 33, 20, Argb(90, 90, 90));
    Color_Bar = Flat(88, 11, 10, Argb(0, 250, 0));
    SOL1 = Flat(230, 600, 1, Argb(40, 40, 40));
    SOL2 = Flat(570, 152, 1, Argb(40, 40, 40));
    LevelUp = Flat(20, 20, 1, Argb(255, 255, 0));
    Player_Marker = Flat(2, 1, 1, Argb(255, 255, 255));
    for (auto& b : FX_Bitmap) b = Flat(8, 8, 1, Argb(255, 255, 255));
    // Full hit points well above the blinking limit give a steady starting state; tests of the
    // bars override these values.
    Player->MAX_HP = 40;
    Player->Current_HP = 40;
    Player->MAX_MP = 10;
    Player->Maximum_Weight = 100;
    Pointer->Focus = FOCUS_MAP;
  }
  void TearDown() override {
    // The list holds addresses, so the loop clears the globals themselves and not copies. It
    // includes images that only single tests create, which are therefore released even when an
    // ASSERT ends such a test early.
    for (plat::ImagePtr* img :
         {&Compass, &SunMoon, &phasedial, &Menu_Bar, &Color_Bar, &LevelUp, &Player_Marker,
          &Item_Icons, &QT_Menu, &QT_Menu_Active, &QT_Menu_HL, &AutoMap_Image})
      *img = nullptr;
    GameFont = StatFont = SmallFont = nullptr;
    AutoMap_Pixmap = nullptr;
    Reset_HUD_State();
    Reset_Messages();
    // Pointers returned by Of and Texts refer into this store and are dead after this line.
    Kept().clear();
    RenderTest::TearDown();
  }
  // The function passed in really runs, so each Record also advances the state by a frame: stars
  // turn, the log scrolls and flares fade.
  template <class F>
  static Calls Record(F f) {
    plat::StartRecording();
    f();
    return plat::StopRecording();
  }
  // The calls are kept for the test's length, so a frame recorded in place can be searched.
  static const Calls& Keep(const Calls& calls) { return Kept().emplace_back(calls); }
  // A list never moves its elements when it grows, as a vector may, so pointers into earlier
  // recordings stay valid while later ones are added.
  static std::list<Calls>& Kept() {
    static std::list<Calls> kept;
    return kept;
  }
  // The pointers lead into the kept copy and not into the argument, so a temporary recording may
  // be passed. Draw order is preserved, and the tests rely on it when they index the result.
  static std::vector<const plat::TDrawCall*> Of(const Calls& recorded, const plat::ImagePtr& img) {
    std::vector<const plat::TDrawCall*> out;
    for (const auto& c : Keep(recorded))
      if (c.Img == img) out.push_back(&c);
    return out;
  }
  static std::vector<const plat::TDrawCall*> Texts(const Calls& recorded) {
    std::vector<const plat::TDrawCall*> out;
    for (const auto& c : Keep(recorded))
      if (c.Kind == plat::TDrawCall::TEXT) out.push_back(&c);
    return out;
  }
};

TEST_F(HudTest, CompassAndDialFollowTheirOptionsAndTheDayTurnsTheDial) {
  auto calls = Record(Draw_HUD_Frame);
  EXPECT_TRUE(Of(calls, Compass).empty());
  EXPECT_TRUE(Of(calls, SunMoon).empty());
  Sys.GameOption[3] = 1;
  Sys.GameOption[4] = 1;
  Sys.DayPhase = 123;
  calls = Record(Draw_HUD_Frame);
  // Both options are on by now, so only the missing outdoors flag can hold the sun back.
  EXPECT_TRUE(Of(calls, SunMoon).empty()) << "indoors";
  const auto compass = Of(calls, Compass);
  ASSERT_EQ(compass.size(), 8u);
  EXPECT_EQ(compass[2]->X, 551);
  EXPECT_EQ(compass[2]->Y, 220);
  EXPECT_EQ(compass[5]->X, -1);
  EXPECT_EQ(compass[5]->Y, 439);
  Sys.Map_Outdoors = 1;
  calls = Record(Draw_HUD_Frame);
  const auto sun = Of(calls, SunMoon), dial = Of(calls, phasedial);
  ASSERT_EQ(sun.size(), 1u);
  ASSERT_EQ(dial.size(), 1u);
  // The day phase turns the sun and moon picture, while the dial in front of it must keep rotation
  // 0.
  EXPECT_EQ(sun[0]->Rotation, 123);
  EXPECT_EQ(sun[0]->X, 285);
  EXPECT_EQ(sun[0]->Y, -9);
  EXPECT_EQ(dial[0]->Rotation, 0);
}

TEST_F(HudTest, QuickSlotsShowOnlyRealItems) {
  Item_Icons = Flat(42, 42, 240, Argb(1, 2, 3));
  // Every slot gets an item whose icon equals the slot number, so a drawn frame tells which slot
  // it came from. Only 87 and 90 also get a category and a description; the other six must stay
  // undrawn.
  for (int s = 85; s <= 92; ++s) {
    Player_Inventory[std::size_t(s)] = std::make_shared<TItem>();
    Player_Inventory[std::size_t(s)]->Item_Category = s == 87 || s == 90 ? 2 : 0;
    Player_Inventory[std::size_t(s)]->Icon = s;
  }
  Player_Inventory[87]->Description = "Bread";
  Player_Inventory[90]->Description = "Apple";
  const auto icons = Of(Record(Draw_HUD_Frame), Item_Icons);
  ASSERT_GE(icons.size(), 2u);
  std::set<std::pair<int, int>> frames_at;
  for (const auto* c : icons) frames_at.insert({c->Frame, int(c->Y)});
  // Either height is accepted, 503 or 21 lower, which is half of the 42-pixel icon.
  EXPECT_TRUE(frames_at.count({87, 503 + 21}) || frames_at.count({87, 503}));
  for (const auto* c : icons) EXPECT_TRUE(c->Frame == 87 || c->Frame == 90) << c->Frame;
}

TEST_F(HudTest, TwoFlaresTurnTheirStarsTwoDegreesAFrameAndFade) {
  LowAlphaFlare[2] = 1;
  LowAlphaFlare[8] = 0.5f;
  auto calls = Record(Draw_HUD_Frame);
  // Collected by hand and not through Of, because the two star images have to be kept in their
  // common draw order.
  std::vector<const plat::TDrawCall*> stars;
  for (const auto& c : calls)
    if (c.Img == FX_Bitmap[8] || c.Img == FX_Bitmap[14]) stars.push_back(&c);
  // Two stars for each of the two flares, and none for the entries left at zero.
  ASSERT_EQ(stars.size(), 4u);
  // Cells are 40 wide and start at 587, so column 2 begins at 627 and the star sits 19 further in.
  // Entries count from 1 with five to a row, which puts entry 8 in column 3 of the lower row: 667
  // + 19 = 686.
  EXPECT_EQ(stars[0]->X, 646);  // upper row, column 2
  EXPECT_EQ(stars[0]->Y, 19);
  EXPECT_EQ(stars[0]->Blend, plat::LIGHTBLEND);
  EXPECT_EQ(stars[0]->Alpha, 1);
  EXPECT_EQ(stars[2]->X, 686);  // lower row, column 3
  EXPECT_EQ(stars[2]->Y, 53);
  EXPECT_EQ(stars[3]->Rotation, -1) << "white star, turned once by the first flare";
  // Each lit flare moves the two angles one degree in opposite directions, so the speed depends on
  // how many are lit: two flares give -2 and 2 after one frame.
  EXPECT_EQ(MenuRot1, -2);
  EXPECT_EQ(MenuRot2, 2);
  EXPECT_NEAR(LowAlphaFlare[2], 0.996f, 1e-6);
  Record(Draw_HUD_Frame);
  EXPECT_EQ(MenuRot2, 4);
  // The buttons cover the flares: each button cell after its stars.
  const auto buttons = Of(calls, Menu_Bar);
  ASSERT_EQ(buttons.size(), 10u);
  EXPECT_EQ(buttons[0]->X, 587);
  EXPECT_EQ(buttons[9]->Y, 36);
  EXPECT_EQ(buttons[9]->Frame, 9);
}

// The ten plain buttons come first and one pressed cell is added for each open window, which makes
// 13. A pressed frame is the button's own number plus 10: frame 11 lies over button 1, at 587 + 40
// = 627.
TEST_F(HudTest, PressedCellsShowWhileTheirWindowsAreOpen) {
  GUI_Inventory = Open_Window<TInventory>();
  GUI_Journal = 1;
  Sys.WINDOW_OPTIONS = 1;
  const auto buttons = Of(Record(Draw_HUD_Frame), Menu_Bar);
  // Cleared before the first assertion, since a failing ASSERT leaves the test at once.
  GUI_Journal = 0;
  ASSERT_EQ(buttons.size(), 13u);
  EXPECT_EQ(buttons[10]->Frame, 11);
  EXPECT_EQ(buttons[10]->X, 627);
  EXPECT_EQ(buttons[11]->Frame, 14);
  EXPECT_EQ(buttons[12]->Frame, 19);
  EXPECT_EQ(buttons[12]->Y, 36);
}

TEST_F(HudTest, TheHitPointBarBlinksByItsThresholds) {
  // The rows agree with a limit that is the lower of 15 and half the maximum: 40 blinks from 15
  // down, 24 from 12 down.
  struct Case {
    int max, hp;
    bool blinks;
  } cases[] = {{40, 15, true}, {40, 16, false}, {24, 12, true}, {24, 13, false}};
  // With running time a blinking bar could be caught at the peak of the sine, where its alpha is 1
  // and it looks steady.
  plat::UseVirtualClock(0, 100);  // |sin 100°| < 1
  for (const Case& c : cases) {
    Player->MAX_HP = c.max;
    Player->Current_HP = c.hp;
    const auto bars = Of(Record(Draw_HUD_Frame), Color_Bar);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0]->Alpha < 1, c.blinks) << c.max << " " << c.hp;
    EXPECT_NEAR(bars[0]->ScaleX, float(c.hp) / c.max, 1e-6);
    EXPECT_EQ(bars[1]->Alpha, 1);
  }
  plat::UseRealClock();
}

TEST_F(HudTest, BarsOfEmptyMaximaAndTheTopLevelStayInRange) {
  // The rows pin how the scales are held between 0 and 1: hit points of -4 give 0, 15 of 10 give
  // 1, and a maximum of 0 gives 0 whatever the value. The load cell changes with the share
  // carried: 3 at half, 1 at 89.5 and 95 percent, 0 at 150 percent. Rows that leave out the last
  // three fields expect an empty mana bar.
  struct Case {
    int max_hp, hp, max_weight;
    float weight;
    int xp;
    float hp_scale, load_scale;
    int load_cell;
    std::string xp_text, load_text;
    int max_mp = 0, mp = 0;
    float mp_scale = 0;
  } cases[] = {
      {0, 0, 0, 3, 0, 0, 0, 3, "0/1000", "3.0/0 lbs"},
      {10, -4, 100, 150, 0, 0, 1, 0, "0/1000", "150.0/100 lbs"},
      {10, 5, 100, 95, 190000, 0.5f, 0.95f, 1, "190000/200000", "95.0/100 lbs"},
      {10, 15, 100, 89.5f, 0, 1, 0.895f, 1, "0/1000", "89.5/100 lbs", 20, 30, 1},
      {10, 10, 100, 50, 0, 1, 0.5f, 3, "0/1000", "50.0/100 lbs", 20, 5, 0.25f},
  };
  for (const Case& c : cases) {
    Player->MAX_HP = c.max_hp;
    Player->Current_HP = c.hp;
    Player->MAX_MP = c.max_mp;
    Player->Current_MP = c.mp;
    Player->Maximum_Weight = c.max_weight;
    Player->Current_Weight = c.weight;
    Player->Current_XP = c.xp;
    const auto calls = Record(Draw_HUD_Frame);
    const auto bars = Of(calls, Color_Bar);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0]->ScaleX, c.hp_scale) << c.max_hp;
    EXPECT_EQ(bars[1]->ScaleX, c.mp_scale) << c.mp;
    // 0.95 and 0.895 have no exact float form, so this scale gets a tolerance; the expected
    // hit-point and mana scales, 0, 0.25, 0.5 and 1, are exact.
    EXPECT_NEAR(bars[2]->ScaleX, c.load_scale, 1e-6) << c.max_weight;
    EXPECT_EQ(bars[2]->Frame, c.load_cell) << c.weight;
    EXPECT_GE(bars[3]->ScaleX, 0);
    EXPECT_LE(bars[3]->ScaleX, 1);
    // At 190000 points the bar must be full although the text still reads 190000/200000. The other
    // rows only check that the scale stays in range.
    if (c.xp == 190000) {
      EXPECT_EQ(bars[3]->ScaleX, 1);
    }
    // A set makes the check independent of draw order and of a text being drawn more than once.
    std::set<std::string> texts;
    for (const auto* t : Texts(calls)) texts.insert(t->Text);
    EXPECT_TRUE(texts.count(c.xp_text)) << c.xp_text;
    EXPECT_TRUE(texts.count(c.load_text)) << c.load_text;
  }
}

TEST_F(HudTest, BarNumbersAreShadowedAndCentred) {
  Player->Current_HP = 33;
  const auto texts = Texts(Record(Draw_HUD_Frame));
  const plat::TDrawCall* shadow = nullptr;
  const plat::TDrawCall* white = nullptr;
  for (const auto* t : texts)
    if (t->Text == "33/40") (shadow ? white : shadow) = t;
  ASSERT_TRUE(shadow && white);
  EXPECT_EQ(shadow->R, 5);
  EXPECT_EQ(white->R, 255);
  const int w = plat::TextWidth("33/40");
  // Half the text width is taken off the centre at 634; the shadow lies one pixel further right
  // and one lower.
  EXPECT_EQ(shadow->X, 635 - w / 2);
  EXPECT_EQ(shadow->Y, 406);
  EXPECT_EQ(white->X, 634 - w / 2);
  EXPECT_EQ(white->Y, 405);
}

TEST_F(HudTest, TheFadeDarkensTheWorldViewOnlyAndThePlaqueComesTheFrameAfter) {
  Lit_Ground();
  Sys.ScreenFade = 1;
  Draw_Game_Screen();
  EXPECT_TRUE(gtest_gfx::Near(At(300, 200), 0, 0, 0));
  const Calls fade = Record(Draw_HUD_Frame);
  // The fade has to be the very first call, because whatever the frame draws after it stays at
  // full brightness, as the panel and bar pixels below show.
  ASSERT_EQ(fade[0].Kind, plat::TDrawCall::RECT);
  EXPECT_EQ(fade[0].X2, 590);
  EXPECT_EQ(fade[0].Y2, 470);
  EXPECT_EQ(fade[0].Alpha, 1);
  EXPECT_TRUE(gtest_gfx::Near(At(700, 300), 40, 40, 40)) << "the panel";
  EXPECT_TRUE(gtest_gfx::Near(At(600, 392), 0, 250, 0)) << "the hit-point bar";

  GFXpath = qtest::BinaryDir() + "/content-gfx/";
  Player->Effect[EFFECT_PARALYZED] = 3;
  auto calls = Record(Draw_HUD_Frame);
  // The first frame with the effect only loads the picture, so the plaque is present here but not
  // among the calls; the second frame draws it.
  ASSERT_TRUE(Warning_Plaque);
  EXPECT_TRUE(Of(calls, Warning_Plaque).empty());
  calls = Record(Draw_HUD_Frame);
  ASSERT_EQ(Of(calls, Warning_Plaque).size(), 1u);
  EXPECT_EQ(Of(calls, Warning_Plaque)[0]->X, 80);
}

TEST_F(HudTest, TheReadiedSpellLabelNamesTheChosenEntryOnly) {
  Player->Readied_Spell[2] = "Fire Dart";
  Player->Readied_Spell_Level[2] = 3;
  Sys.SelectQuickSpell = 1;
  // Entry 1 has no readied spell. The search is for the bare word, so a label with an empty name
  // would fail as well.
  for (const auto* t : Texts(Record(Draw_HUD_Frame)))
    EXPECT_EQ(t->Text.find("Readied"), std::string::npos);
  Sys.SelectQuickSpell = 2;
  const auto calls = Record(Draw_HUD_Frame);
  bool found = false;
  for (const auto* t : Texts(calls))
    if (t->Text == "Readied Spell: Fire Dart / Level 3") {
      found = true;
      EXPECT_EQ(t->X, 37);
      EXPECT_EQ(t->Y, 5);
    }
  EXPECT_TRUE(found);
}

// Six conditions are set but the list has room for five, so the ailment drops off the end. Effect
// 1 comes before the poison although it was set later.
TEST_F(HudTest, TheStatusListShowsTheFirstFiveInTableOrder) {
  Player->Effect[EFFECT_POISONED] = 4;
  Player->Effect[1] = 2;
  Player->FLAG_ENCUMB = 1;
  Player->FLAG_HIDDEN = 1;
  Player->FLAG_SILENT = 1;
  Player->FLAG_AILMENT = 1 << 1;
  auto texts = Texts(Record(Draw_Status_List));
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0]->Text, EFFECT_DESCRIPTION[1]);
  EXPECT_EQ(texts[1]->Text, EFFECT_DESCRIPTION[EFFECT_POISONED]);
  EXPECT_EQ(texts[4]->Text, "Silent");
  EXPECT_EQ(texts[0]->Y, 295);
  // Lines are 14 apart: 295 + 4 * 14 = 351.
  EXPECT_EQ(texts[4]->Y, 351);
  EXPECT_EQ(texts[0]->X, 685 - plat::TextWidth(texts[0]->Text) / 2);
  EXPECT_EQ(texts[0]->R, 255);
  EXPECT_EQ(texts[0]->G, 100);

  *Player = TEntity{};
  // The player was reset just above, so these two bits are the only source of lines. Bit 1 takes
  // its text from the disease table, while bit 7 reads simply "Cursed".
  Player->FLAG_AILMENT = (1 << 1) | (1 << 7);
  texts = Texts(Record(Draw_Status_List));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Text, "Diseased: " + Disease_Name[1]);
  EXPECT_EQ(texts[1]->Text, "Cursed");
}

TEST_F(HudTest, TheLogEasesDownToItsHandle) {
  // Three lines at once slide in two pixels a frame; the newest shows at 569 at rest.
  Add_Message("one", 1);
  Add_Message("two", 2);
  Add_Message("three", 5);
  // Each message adds its line height of 14 to the scroller: 3 * 14 = 42.
  ASSERT_EQ(Message_Scroller, 42);
  for (int expect = 40; expect >= 0; expect -= 2) {
    const auto texts = Texts(Record(Draw_Message_View));
    EXPECT_EQ(Message_Scroller, expect);
    bool newest = false;
    for (const auto* t : texts) newest |= t->Text == "three";
    // The newest line is missing on every frame until the scroller reaches 0, rather than showing
    // partly slid in.
    EXPECT_EQ(newest, expect == 0) << expect;
  }
  const auto texts = Texts(Record(Draw_Message_View));
  // Lines run from the newest upwards, so the message added last comes first and the yellow one,
  // added first, is the third.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->Y, 569);
  EXPECT_EQ(texts[0]->R, 250);
  EXPECT_EQ(texts[0]->G, 250);
  EXPECT_EQ(texts[1]->Y, 555);
  EXPECT_EQ(texts[1]->G, 150);  // red
  EXPECT_EQ(texts[2]->B, 150);  // yellow

  // A step is 2 near the handle and larger far away: 100 over 0 moves by 4. 17 over 15 lands
  // exactly, while 16 stays put, because a step of 2 would carry it past to 14. The last row shows
  // the same easing upwards.
  struct Case {
    int scroller, handle, after;
  } cases[] = {{17, 15, 15}, {16, 15, 16}, {100, 0, 96}, {42, 0, 40}, {0, 43, 2}};
  for (const Case& c : cases) {
    Message_Scroller = c.scroller;
    MSG_WINDOW_HANDLE = c.handle;
    Record(Draw_Message_View);
    EXPECT_EQ(Message_Scroller, c.after) << c.scroller << " over " << c.handle;
  }
}

TEST_F(HudTest, TheQuickTravelMenuTakesTheAutomapsPlace) {
  QT_Menu = Flat(200, 200, 1, Argb(1, 1, 1));
  QT_Menu_Active = Flat(200, 22, 8, Argb(2, 2, 2));
  QT_Menu_HL = Flat(200, 22, 8, Argb(3, 3, 3));
  AutoMap_Image = Flat(200, 200, 1, Argb(4, 4, 4));
  // At this skill the automap would be drawn if the menu were closed, so its absence below is the
  // menu's doing.
  Player->NET_SKILL[SKILL_CARTOGRAPHY] = 20;
  Sys.QTMenu = 1;
  // A set bit makes the row of that number known. Rows are 22 apart, so row 1 is at 100 and row 3
  // at 144, and the frame is the row number less one.
  Sys.QuickTravel = (1 << 1) | (1 << 3);
  Pointer->Focus = FOCUS_QT_DEST + 1;  // row 2, unknown
  auto calls = Record(Draw_HUD_Automap);
  EXPECT_TRUE(Of(calls, AutoMap_Image).empty());
  EXPECT_TRUE(Of(calls, Player_Marker).empty());
  const auto rows = Of(calls, QT_Menu_Active);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Y, 100);
  EXPECT_EQ(rows[1]->Y, 144);
  EXPECT_EQ(rows[1]->Frame, 2);
  EXPECT_TRUE(Of(calls, QT_Menu_HL).empty());
  // Focus values count from row 1, so adding 2 means row 3. That row is known and is highlighted,
  // unlike row 2 before it.
  Pointer->Focus = FOCUS_QT_DEST + 2;
  calls = Record(Draw_HUD_Automap);
  ASSERT_EQ(Of(calls, QT_Menu_HL).size(), 1u);
  EXPECT_EQ(Of(calls, QT_Menu_HL)[0]->Y, 144);
}

// A tile of 0 means no highlight. Over the map a creature clears the tile but keeps itself;
// anywhere else both are cleared.
TEST_F(HudTest, HighlightsSurviveOnlyOverTheMapAndCreaturesWinOverObjects) {
  struct Case {
    int focus;
    bool entity;
    int tile_after;
    bool entity_after;
  } cases[] = {{FOCUS_MAP, false, 1234, false},
               {FOCUS_MAP, true, 0, true},
               {FOCUS_BTN_TORCH, true, 0, false}};
  for (const Case& c : cases) {
    Pointer->Focus = c.focus;
    // Both are set again for every row, because the call below changes them. The player merely
    // serves as an entity that is not null.
    HL_Tile = 1234;
    HL_Entity = c.entity ? Player : nullptr;
    Draw_Window_Passes();
    EXPECT_EQ(HL_Tile, c.tile_after) << c.focus;
    EXPECT_EQ(HL_Entity != nullptr, c.entity_after) << c.focus;
  }
}

// ---- Automap ----

class AutomapTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // A black start means that a pixel the update leaves alone reads as 0, the value expected for
    // unknown ground.
    AutoMap_Pixmap = gtest_gfx::Solid(200, 200, Argb(0, 0, 0));
  }
  // The mask drops the alpha byte, so the result can be compared with a plain 0xRRGGBB number.
  static uint32_t Px(int x, int y) { return AutoMap_Pixmap->ReadPixel(x, y) & 0xFFFFFF; }
  static uint32_t Rgb(int r, int g, int b) { return uint32_t(r << 16 | g << 8 | b); }
  // A cell in sight of the player, and its first automap pixel.
  int Cell() const { return Player->Tile + 2; }
  // A cell is two pixels wide and odd rows are shifted right by one: column 12 of row 41 starts at
  // 2 * 12 + 1 = 25.
  int Pixel_X() const { return 2 * (Cell() % 100) + ((Cell() / 100) % 2); }
};

TEST_F(AutomapTest, CartographyChoosesTheColours) {
  // Most rows sit at the skill where a feature first gets its colour. The pair at 13 and 14 shows
  // both sides of one limit: remains look like the ground beneath until 14 turns them red. A
  // barrier wins over water, so solid water gets the colour of solid ground.
  struct Case {
    int carto, base, barrier, obj, code;
    uint32_t ground;
  } cases[] = {
      {0, 20, 0, 0, 0, 0},                     // nothing known
      {1, 20, 1, 0, 0, 0x7E5B28},              // solid at any skill
      {0, 20, 0, 0, TC_ITEM, 0xC800FF},        // an item pile
      {2, 20, 0, 252, 0, 0x237D14},            // a tree at 2
      {3, 20, 0, 0, 0, 0x41A93C},              // plain ground
      {5, 20, 0, 0, 0, 0xA0A0A0},              // stone
      {5, 130, 1, 0, 0, 0x7E5B28},             // solid water is brown
      {5, 130, 0, 0, 0, 0x417AC2},             // water
      {7, 3, 0, 0, 0, 0xA1793F},               // floor
      {12, 20, 0, 0, TC_CONTAINER, 0xFFE600},  // a chest
      {13, 20, 0, 0, TC_REMAINS, 0xA0A0A0},    // remains unseen at 13
      {14, 20, 0, 0, TC_REMAINS, 0xFF0000},    // red at 14
  };
  for (const Case& c : cases) {
    // A new picture for each row keeps a colour from the row before from passing as this row's
    // result.
    AutoMap_Pixmap = gtest_gfx::Solid(200, 200, Argb(0, 0, 0));
    Player->NET_SKILL[SKILL_CARTOGRAPHY] = c.carto;
    TTile& t = Map_Tile[std::size_t(Cell())];
    t.Base = c.base;
    t.Barrier = c.barrier;
    t.Obj = c.obj;
    t.Tile_Code = c.code;
    AutoMapUpdate();
    EXPECT_EQ(Px(Pixel_X(), Cell() / 100), c.ground) << c.carto << " " << c.base;
    EXPECT_EQ(Px(Pixel_X() + 1, Cell() / 100), c.ground) << c.carto << " " << c.base;
    ASSERT_TRUE(AutoMap_Image);
    // Puts the tile back to its defaults, so no field carries over into the next row.
    t = TTile{};
  }
}

TEST_F(AutomapTest, TheEastColumnOfOddRowsStaysInsideThePicture) {
  Player->NET_SKILL[SKILL_CARTOGRAPHY] = 3;
  Global_Map_HandleX = 90;  // columns up to 90 + 14 + 3, held to 99
  Global_Map_HandleY = 80;
  Player->X = 97;
  Player->Y = 98;
  // The tile number has to agree with X and Y set above: 97 + 100 * 98 = 9897.
  Player->Tile = 97 + 100 * 98;
  AutoMapUpdate();
  EXPECT_EQ(Px(198, 97), 0x41A93Cu);
  // Column 99 of an odd row starts at 2 * 99 + 1 = 199, the last pixel of a picture 200 wide, so
  // its second pixel would fall outside and must not be written.
  EXPECT_EQ(Px(199, 97), 0x41A93Cu);
  EXPECT_EQ(Px(198, 98), 0x41A93Cu);
}

TEST_F(AutomapTest, ThePanelMarksThePlayerAndCreaturesOnlyAtHighCartography) {
  AutoMap_Image = Flat(200, 200, 1, Argb(4, 4, 4));
  Sys.RendXmin = 1;
  Sys.RendXmax = 14;
  Sys.RendYmin = -2;
  Sys.RendYmax = 43;
  const int creature = Player->Tile + 3;
  Map_Tile[std::size_t(creature)].Flag |= 1 << TFLAG_ENTITY;
  // The map image appears from skill 1 and the player's mark is there at 15, but creatures are
  // marked only from 16.
  struct Case {
    int carto;
    std::size_t marks;
  } cases[] = {{0, 0}, {15, 1}, {16, 2}};
  for (const Case& c : cases) {
    Player->NET_SKILL[SKILL_CARTOGRAPHY] = c.carto;
    const auto calls = Record(Draw_HUD_Automap);
    const auto marks = Of(calls, Player_Marker);
    ASSERT_EQ(marks.size(), c.marks) << c.carto;
    EXPECT_EQ(Of(calls, AutoMap_Image).size(), c.carto > 0 ? 1u : 0u);
    if (c.marks == 0) continue;
    // The panel uses the same layout as the picture, two pixels a column and odd rows shifted by
    // one, with its corner at 586, 75.
    EXPECT_EQ(marks[0]->X, 586 + 2 * Player->X + Player->Y % 2);
    EXPECT_EQ(marks[0]->Y, 75 + Player->Y);
    if (c.marks == 2) {
      // Creature marks have no green, which is how the last loop tells them from the player's
      // mark.
      EXPECT_EQ(marks[1]->R, 255);
      EXPECT_EQ(marks[1]->G, 0);
      EXPECT_EQ(marks[1]->X, 586 + 2 * (creature % 100) + (creature / 100) % 2);
    }
  }
  // Mended: columns past the map's edge do not wrap into the next row.
  Global_Map_HandleX = 95;
  // Counted on from the player's row this is column 102, which is really column 2 of the next row.
  // The skill is still 16 from the last case, so a creature there would be marked if the column
  // wrapped.
  Map_Tile[std::size_t(Player->Y * 100 + 100 + 2)].Flag |= 1 << TFLAG_ENTITY;
  const auto marks = Of(Record(Draw_HUD_Automap), Player_Marker);
  for (const auto* m : marks)
    if (m->G == 0) {
      // A mark from column 2 would land near 590, well left of 776, where column 95 begins.
      EXPECT_GE(m->X, 586 + 2 * 95) << "no mark from a wrapped column";
    }
}

}  // namespace

}  // namespace hud_test
