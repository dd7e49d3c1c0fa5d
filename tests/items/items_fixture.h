// A headless screen with the item sheet, a plain player (rarity 1 items known, 2 and
// above not), an empty inventory, the player's idle turn and no open windows.
#pragma once
#include <string>

#include "core/text_tables.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "ui/ui_fixture.h"
#include "world/tile.h"
#include "world/turn.h"

void Register_Embedded_Files();

namespace itemtest {

class ItemsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    Register_Embedded_Files();
    ASSERT_TRUE(Load_Item_Sheet());
    Init_Text_Tables();
    plat::SeedRnd(5);
    Init_Player_Inventory();
    Held_Item.reset();
    Player = TEntity::New();
    Player->Action = ACTION_READY;
    Player->Maximum_Weight = 100;
    Sys.STAGE = STAGE_PLAYER;
    Sys.RoundCount = 0;
    Selected_Ext_Tile.reset();
    Ext_Tile_List.clear();
    Map_Tile = {};
  }
  void TearDown() override {
    Held_Item.reset();
    Init_Player_Inventory();
    Selected_Ext_Tile.reset();
    Ext_Tile_List.clear();
    Map_Tile = {};
    Reset_Item_Sheet();
    uitest::UiTest::TearDown();
  }
  static ItemPtr Make(const std::string& name, int quantity = -1) {
    ItemPtr it = TItem::Forge_Item(name, 0);
    EXPECT_TRUE(it) << name;
    if (!it) return TItem::New();
    if (quantity >= 0) it->Quantity = quantity;
    return it;
  }
  static std::string Name(int slot) { return Player_Inventory[slot]->Description; }
  // True when some line of the log contains `part`.
  static bool Logged(const std::string& part) {
    for (const TextLinePtr& l : Message_List)
      if (l->TextLine.find(part) != std::string::npos) return true;
    return false;
  }
  // The whole log as one text, oldest line first: wrapped lines keep their blanks,
  // so a long message reads back whole.
  static std::string Log_Text() {
    std::string text;
    for (auto l = Message_List.rbegin(); l != Message_List.rend(); ++l) text += (*l)->TextLine;
    return text;
  }
  static bool Said(const std::string& part) { return Log_Text().find(part) != std::string::npos; }
  static void Fill_Backpack() {
    for (int s = 1; s <= BACKPACK_LAST; ++s) Player_Inventory[s] = Make("Apple");
  }
};

}  // namespace itemtest
