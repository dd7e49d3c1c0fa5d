/*
 * Calls the window key handlers directly: each test puts a key in Sys.KeyPress, runs the handler
 * and looks at the global window pointers. A null pointer means a closed window, so one expression
 * can check several. The last test opens windows itself and checks that Clear_Game drops them.
 */
#include "ui/window_keys.h"

#include <gtest/gtest.h>

#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/paperdoll.h"
#include "items_fixture.h"
#include "ui/spell_selector.h"
#include "world/game_end.h"

namespace window_keys_test {

namespace {

using WindowKeys = itemtest::ItemsTest;

TEST_F(WindowKeys, XOpensAllThreeOneFrameEachOrClosesThoseOpen) {
  Sys.KeyPress = 'x';
  const int before = Sys.TGTicks;
  EXPECT_TRUE(Key_Character_Windows());
  // Each of the three windows takes one tick to open, hence 3.
  EXPECT_EQ(Sys.TGTicks - before, 3);
  ASSERT_TRUE(GUI_Inventory && GUI_Stats && GUI_Paperdoll);
  EXPECT_EQ(GUI_Paperdoll->x, 325);  // placed beside the backpack opened before it

  GUI_Inventory->Close();
  GUI_Paperdoll->Close();
  Key_Character_Windows();  // only the statistics window open: it closes, nothing opens
  EXPECT_FALSE(GUI_Inventory || GUI_Stats || GUI_Paperdoll);
}

TEST_F(WindowKeys, LetterKeysToggleButNotWhileParalysed) {
  Sys.KeyPress = 'i';
  Key_Inventory();
  EXPECT_TRUE(GUI_Inventory);
  Key_Inventory();
  EXPECT_FALSE(GUI_Inventory);
  Sys.KeyPress = 'e';
  Key_Equipment();
  ASSERT_TRUE(GUI_Paperdoll);
  EXPECT_EQ(GUI_Paperdoll->x, 15);
  EXPECT_EQ(GUI_Paperdoll->y, 20);
  Key_Equipment();
  EXPECT_FALSE(GUI_Paperdoll);
  Player->Effect[EFFECT_PARALYZED] = 3;
  // Every handler is tried with every key, so none may answer during paralysis.
  for (int key : {'i', 'e', 'x'}) {
    Sys.KeyPress = key;
    EXPECT_FALSE(Key_Inventory() || Key_Equipment() || Key_Character_Windows());
  }
  EXPECT_FALSE(GUI_Inventory || GUI_Paperdoll || GUI_Stats);
}

TEST_F(WindowKeys, EndingTheGameClosesTheWindowsAndEmptiesTheHand) {
  // Everything is set up first; otherwise the null checks below would pass without Clear_Game
  // doing anything.
  Selected_Ext_Tile = std::make_shared<TTInfo>();
  TContainer::Create(CONTAINER_CHEST);
  TSpell_Selector::Create();
  TInventory::Create();
  TPaperdoll::Create(15, 20);
  Held_Item = Make("Apple");
  Clear_Game();
  EXPECT_FALSE(GUI_Container || GUI_Inventory || GUI_Paperdoll || Held_Item || Selected_Ext_Tile);
  EXPECT_FALSE(GUI_Spell);
}

}  // namespace

}  // namespace window_keys_test
