/*
 * Exercises the backpack window, the equipment window and the item panel at the mouse by recording
 * the draw calls they issue and examining those instead of pixels. The fixture turns a drawing
 * lambda into a list of calls, and its helpers search that list by kind, text or colour. Windows
 * animate by one step per Draw_Window call, so the tests run ten frames to get past the opening
 * before they look at contents. Global state such as the held item, the pointer, the player's
 * skills and the trade flag decides what is drawn, and the tests set it before each recording.
 */
#include <gtest/gtest.h>

#include "core/system.h"
#include "items/inventory_window.h"
#include "items/item_query.h"
#include "items/paperdoll.h"
#include "items_fixture.h"

namespace item_windows_test {

namespace {

using itemtest::ItemsTest;
using plat::TDrawCall;

class ItemWindows : public ItemsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it prepares the screen and the item sheet; the label
    // font then shares the game font.
    ItemsTest::SetUp();
    LabelFont = GameFont;
    Sys.DEVHELP = 0;
    Sys.WINDOW_TRADE = 0;
  }
  void TearDown() override {
    LabelFont.reset();
    Sys.DEVHELP = 0;
    Sys.WINDOW_TRADE = 0;
    ItemsTest::TearDown();
  }
  // The lambda runs between start and stop, so drawing done outside it is not in the returned
  // list.
  template <class F>
  static std::vector<TDrawCall> Record(F draw) {
    plat::StartRecording();
    draw();
    return plat::StopRecording();
  }
  static int Count(const std::vector<TDrawCall>& calls, TDrawCall::TKind kind) {
    int n = 0;
    for (const TDrawCall& c : calls) n += c.Kind == kind;
    return n;
  }
  // Needs the whole text to match, not a part of it. The pointer refers into the given vector, so
  // it is stale once that vector is reassigned or destroyed.
  static const TDrawCall* Text(const std::vector<TDrawCall>& calls, const std::string& text) {
    for (const TDrawCall& c : calls)
      if (c.Kind == TDrawCall::TEXT && c.Text == text) return &c;
    return nullptr;
  }
  // The panel reads the pointer's position and focus from global state, so both are set before
  // drawing.
  static std::vector<TDrawCall> Panel(const ItemPtr& item, int x, int y, int focus, int side = 0) {
    Pointer->X = x;
    Pointer->Y = y;
    Pointer->Focus = focus;
    return Record([&] { Attach_Query_To_Mouse(item, side); });
  }
  // Finds the panel's backing rectangle by its colour; a change of that colour makes this return
  // null. Callers read X2 and Y2 of the result as width and height.
  static const TDrawCall* Background(const std::vector<TDrawCall>& calls) {
    for (const TDrawCall& c : calls)
      if (c.Kind == TDrawCall::RECT && c.R == 15 && c.G == 15 && c.B == 70) return &c;
    return nullptr;
  }
};

TEST_F(ItemWindows, InventoryPopsUpThenShowsItsIcons) {
  Player_Inventory[1] = Make("Iron Short Sword");
  Player_Inventory[70] = Make("Apple");
  TInventory::Create();
  auto w = GUI_Inventory;
  // For ten frames the window is just a growing frame of four lines, and the contents appear on
  // the eleventh.
  for (int f = 0; f < 10; ++f) {
    auto calls = Record([&] { w->Draw_Window(); });
    EXPECT_EQ(Count(calls, TDrawCall::IMAGE), 0) << f;
    EXPECT_EQ(Count(calls, TDrawCall::LINE), 4) << f;
  }
  auto calls = Record([&] { w->Draw_Window(); });
  int icons = 0;
  for (const TDrawCall& c : calls)
    if (c.Kind == TDrawCall::IMAGE && c.Img == Item_Icons) ++icons;
  // If the icon picture is not loaded, the expected number of icons is zero.
  EXPECT_EQ(icons, Item_Icons ? 2 : 0);
  int grid = 0;
  for (const TDrawCall& c : calls) grid += c.Kind == TDrawCall::LINE && c.R == 5 && c.G == 5;
  EXPECT_EQ(grid, 15);  // six columns, nine rows
}

TEST_F(ItemWindows, EquipmentWindowPlacesAndSlides) {
  TPaperdoll::Create(15, 20);
  EXPECT_EQ(GUI_Paperdoll->x, 15);
  EXPECT_EQ(GUI_Paperdoll->y, 20);
  auto w = GUI_Paperdoll;
  for (int f = 0; f < 10; ++f) w->Draw_Window();
  TInventory::Create();
  w->Draw_Window();
  // Each frame covers 40% of the remaining distance: from 15 towards 325, the first step lands on
  // 139. The approach is gradual, which is why the later check allows a small tolerance after 80
  // more frames.
  EXPECT_FLOAT_EQ(w->x, 15 + (325 - 15) * 0.4f);
  for (int f = 0; f < 80; ++f) w->Draw_Window();
  EXPECT_NEAR(w->x, 325, 0.01);
  EXPECT_NEAR(w->y, 50, 0.01);
  w->Close();
  TPaperdoll::Create(15, 20);  // with the backpack open it starts beside it
  EXPECT_EQ(GUI_Paperdoll->x, 325);
  // An open trade window takes precedence over the open backpack when the target is chosen.
  Sys.WINDOW_TRADE = 1;
  float tx, ty;
  Paperdoll_Target(tx, ty);
  EXPECT_EQ(tx, 35);
  EXPECT_EQ(ty, 40);
}

TEST_F(ItemWindows, EquipmentOutlinesWarningsAndTheOffHand) {
  TPaperdoll::Create(15, 20);
  auto w = GUI_Paperdoll;
  for (int f = 0; f < 10; ++f) w->Draw_Window();
  auto outlines = [&](int r, int g, int b) {
    auto calls = Record([&] { w->Draw_Window(); });
    int n = 0;
    for (const TDrawCall& c : calls)
      n += c.Kind == TDrawCall::LINE && c.R == r && c.G == g && c.B == b;
    // A cell's outline is four lines, so dividing by four turns lines into cells.
    return n / 4;
  };
  struct Case {
    const char* held;
    int skill;  // base rating of the held item's skill
    int orange, green;
  } cases[] = {
      {"Brass Ring", 0, 0, 2},         // no skill needed: green on both ring cells
      {"Brewmaster's Ring", 0, 0, 0},  // unknown ring: nothing
      {"Iron Short Sword", 0, 2, 0},   // weapon and spare weapon, no Swords
      {"Iron Short Sword", 1, 0, 2},
  };
  for (const Case& c : cases) {
    // Orange marks cells the held item would fit if the player had the skill, green those it fits
    // already; the base rating needs to be just 1 to change one into the other.
    Held_Item = Make(c.held);
    Player->SKILL[SKILL_WEAPON_SWORD] = c.skill;
    EXPECT_EQ(outlines(255, 200, 0), c.orange) << c.held << c.skill;
    EXPECT_EQ(outlines(0, 255, 0), c.green) << c.held << c.skill;
  }
  // A held item would go on colouring cells in the checks that follow.
  Held_Item.reset();

  // Heavy armour without the skill: the warning frame.
  Player_Inventory[SLOT_HELM] = Make("Iron Skullcap");
  auto calls = Record([&] { w->Draw_Window(); });
  bool warned = false;
  // Requiring a non-null Warn keeps an image call without a picture from counting when the warning
  // picture is not loaded.
  for (const TDrawCall& c : calls)
    warned |= c.Kind == TDrawCall::IMAGE && c.Img == w->Warn && w->Warn;
  EXPECT_EQ(warned, bool(w->Warn));

  auto red_squares = [&] {
    auto calls = Record([&] { w->Draw_Window(); });
    int n = 0;
    for (const TDrawCall& c : calls)
      n += c.Kind == TDrawCall::RECT && c.R == 255 && c.G == 0 && c.B == 0;
    return n;
  };
  EXPECT_EQ(red_squares(), 0);
  // The counts build on each other: the bow stays in the weapon slot, adding one red square, and
  // the torch light bit adds the second.
  Player_Inventory[SLOT_WEAPON] = Make("Birch Short Bow");
  EXPECT_EQ(red_squares(), 1);
  Player->Light = 1 << LIGHT_TORCH;
  EXPECT_EQ(red_squares(), 2);
}

TEST_F(ItemWindows, LoadBar) {
  EXPECT_EQ(Load_Ratio(50, 100), 0.5f);
  EXPECT_EQ(Load_Ratio(150, 100), 1.0f);
  EXPECT_EQ(Load_Ratio(5, 0), 1.0f);  // no capacity: a full bar, no division
  // The cell index falls as the load rises, and 0.95 still gives 1, so cell 0 marks a full load.
  EXPECT_EQ(Load_Bar_Cell(0.5f), 3);
  EXPECT_EQ(Load_Bar_Cell(0.95f), 1);
  EXPECT_EQ(Load_Bar_Cell(1.0f), 0);
}

TEST_F(ItemWindows, PanelOfAnUnknownItem) {
  ItemPtr helm = Make("Grand Helm");  // grade 3: unknown to this player
  auto calls = Panel(helm, 100, 100, FOCUS_INVENTORY);
  const TDrawCall* bg = Background(calls);
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->Y2, 76);
  EXPECT_TRUE(Text(calls, "Unknown"));
  EXPECT_TRUE(Text(calls, "?"));
  EXPECT_TRUE(Text(calls, "Value:"));
  EXPECT_FALSE(Text(calls, "Base Armor Rating"));
  EXPECT_EQ(helm->Rarity, 3);

  // Developer help reveals the name and rarity without identifying the item. This must come before
  // the Lore step, since that one lowers the item's own rarity to 1 for good.
  Sys.DEVHELP = 1;
  calls = Panel(helm, 100, 100, FOCUS_INVENTORY);
  EXPECT_TRUE(Text(calls, "Grand Helm"));
  EXPECT_TRUE(Text(calls, "Rarity:3"));
  Sys.DEVHELP = 0;

  // Enough Lore identifies it for good.
  Player->NET_SKILL[SKILL_LORE] = 20;
  calls = Panel(helm, 100, 100, FOCUS_INVENTORY);
  EXPECT_TRUE(Text(calls, "Grand Helm"));
  EXPECT_EQ(helm->Rarity, 1);
  EXPECT_EQ(Background(calls)->Y2, 76 + 14);  // base armour
}

TEST_F(ItemWindows, PanelLinesAndVerbs) {
  ItemPtr key = Make("Bent Key");  // unique
  Player->NET_SKILL[SKILL_LORE] = 40;
  auto calls = Panel(key, 50, 50, FOCUS_INVENTORY);
  // Drawing the panel with high Lore leaves a unique item's rarity at 9, where an ordinary unknown
  // item would drop to 1.
  EXPECT_EQ(key->Rarity, 9);
  EXPECT_TRUE(Text(calls, "Key"));

  ItemPtr poor = Make("Iron Dagger");
  poor->Damage_Mod = -1;
  calls = Panel(poor, 50, 50, FOCUS_INVENTORY);
  const TDrawCall* dmg = Text(calls, "-1 Damage");
  ASSERT_TRUE(dmg);
  EXPECT_EQ(dmg->R, 255);
  EXPECT_EQ(dmg->G, 100);

  auto wand = TItem::New();
  wand->Description = "Rod";
  wand->Item_Category = IC_WAND;
  wand->Rarity = 1;
  wand->Spell_Power = 3;
  wand->Charges = 7;
  calls = Panel(wand, 50, 50, FOCUS_INVENTORY);
  EXPECT_TRUE(Text(calls, "Rod [3]"));
  EXPECT_TRUE(Text(calls, "Charges: 7"));
  // The charges line makes the panel 14 taller than the plain 76.
  EXPECT_EQ(Background(calls)->Y2, 76 + 14);

  ItemPtr lantern = Make("Lantern");
  calls = Panel(lantern, 50, 50, FOCUS_SLOT + 11);
  EXPECT_TRUE(Text(calls, "Turns Remaining: 500"));

  ItemPtr potion = Make("Healing Elixir I");
  // The verb and its right-click hint appear together, for two of the focus values and with no
  // trade open.
  struct {
    int focus, trade;
    bool verb;
  } cases[] = {{FOCUS_INVENTORY, 0, true},
               {85, 0, true},
               {FOCUS_SLOT + 5, 0, false},
               {FOCUS_CONTAINER, 0, false},
               {FOCUS_INVENTORY, 1, false}};
  for (const auto& c : cases) {
    Sys.WINDOW_TRADE = c.trade;
    calls = Panel(potion, 50, 50, c.focus);
    EXPECT_EQ(bool(Text(calls, "DRINK")), c.verb) << c.focus << "/" << c.trade;
    EXPECT_EQ(bool(Text(calls, "Right-click to")), c.verb);
  }
  Sys.WINDOW_TRADE = 0;
  calls = Panel(potion, 50, 50, FOCUS_INVENTORY, 1);
  EXPECT_TRUE(Text(calls, "Merchant's Price:"));
  calls = Panel(potion, 50, 50, FOCUS_INVENTORY, 0);
  EXPECT_FALSE(Text(calls, "Merchant's Price:"));

  EXPECT_EQ(Item_Category_Word(*Make("Crux of Ages")), "Special");
  TItem odd;
  odd.Item_Category = IC_WEAPON;
  odd.Skill_Req = 31;  // outside the skill table
  EXPECT_EQ(Item_Category_Word(odd), "n/a");
  odd.Skill_Mod = 2;  // a modifier without its skill: taller, no line
  EXPECT_EQ(Query_Panel_Height(odd, true, 0, FOCUS_INVENTORY), 90);

  // Nothing while an item is held.
  Held_Item = Make("Apple");
  EXPECT_TRUE(Panel(potion, 50, 50, FOCUS_INVENTORY).empty());
}

TEST_F(ItemWindows, PanelFlipsAtTheEdges) {
  ItemPtr apple = Make("Apple");
  auto calls = Panel(apple, 100, 100, FOCUS_INVENTORY);
  const TDrawCall* bg = Background(calls);
  ASSERT_TRUE(bg);
  // The size is copied out because the recording, and with it bg, is replaced inside the loop.
  const int W = int(bg->X2), H = int(bg->Y2);
  EXPECT_EQ(bg->X, 106);
  EXPECT_EQ(bg->Y, 106);
  // Each pair sits on either side of a flip. For a panel 76 high, y = 517 draws at 523, below the
  // pointer, while y = 518 flips it up to 440. Sideways the test is x + W reaching 800.
  struct {
    int x, y, left, top;
  } cases[] = {{800 - W - 1, 100, 800 - W - 1 + 6, 106},
               {800 - W, 100, 800 - W - W + 6, 106},
               {100, 600 - (H + 6) - 1, 106, 600 - (H + 6) - 1 + 6},
               {100, 600 - (H + 6), 106, 600 - (H + 6) - (H + 2)}};
  for (const auto& c : cases) {
    calls = Panel(apple, c.x, c.y, FOCUS_INVENTORY);
    bg = Background(calls);
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->X, c.left) << c.x << "," << c.y;
    EXPECT_EQ(bg->Y, c.top) << c.x << "," << c.y;
  }
}

}  // namespace

}  // namespace item_windows_test
