/*
 * Checks how the listed names of an opened object become real items. The fixture loads the item
 * sheet and selects one cell, each test writes names into its slots, and Generate_Contents then
 * rewrites those slots in place. A plain name is forged, while "Empty" or "Random" in the first
 * slot decides the outcome for the whole list. For "Random", the code and object of the map cell
 * set what may appear.
 */
#include "items/contents.h"

#include <gtest/gtest.h>

#include "items/item_sheet.h"
#include "platform/system.h"
#include "view/render.h"
#include "world/tile.h"

void Register_Embedded_Files();

namespace contents_test {

namespace {

class Contents : public ::testing::Test {
 protected:
  void SetUp() override {
    Register_Embedded_Files();
    ASSERT_TRUE(Load_Item_Sheet());
    // A fixed seed makes the random rolls repeat from run to run.
    plat::SeedRnd(77);
    Map_Tile = {};
    HL_Tile = 0;
    Selected_Ext_Tile = std::make_shared<TTInfo>();
    Selected_Ext_Tile->Tile = kCell;
  }
  void TearDown() override {
    Selected_Ext_Tile.reset();
    Map_Tile = {};
    Reset_Item_Sheet();
  }
  // Every slot gets a blank item first, so Name and Filled can dereference them all. The list must
  // not be longer than the slots.
  void List(std::initializer_list<const char*> names) {
    int i = 0;
    for (auto& slot : Selected_Ext_Tile->Item) slot = TItem::New();
    for (const char* n : names) Selected_Ext_Tile->Item[i++]->Description = n;
  }
  std::string Name(int i) const { return Selected_Ext_Tile->Item[i]->Description; }
  int Filled() const {
    int n = 0;
    for (auto& s : Selected_Ext_Tile->Item) n += !s->Description.empty();
    return n;
  }
  static constexpr int kCell = 4321;
};

TEST_F(Contents, EmptyClearsOnlySlotZero) {
  List({"Empty", "Iron Spear", "Nonsense"});
  Generate_Contents();
  EXPECT_EQ(Name(0), "");
  EXPECT_EQ(Name(1), "Iron Spear");
  EXPECT_EQ(Selected_Ext_Tile->Item[1]->Item_Category, 0);  // still a bare name
  EXPECT_EQ(Name(2), "Nonsense");
}

TEST_F(Contents, NamesAreForgedAndUnknownOnesBecomeWidgets) {
  List({"Iron Spear", "Iron Spaer", "", "Arrow"});
  Generate_Contents();
  EXPECT_EQ(Name(0), "Iron Spear");
  EXPECT_EQ(Selected_Ext_Tile->Item[0]->Item_Category, IC_WEAPON);
  EXPECT_EQ(Selected_Ext_Tile->Item[0]->Quantity, 1);
  EXPECT_EQ(Name(1), "Widget");
  EXPECT_EQ(Name(2), "");
  EXPECT_GE(Selected_Ext_Tile->Item[3]->Quantity, 11);
  // A second opening finds finished items and changes nothing.
  auto before = Selected_Ext_Tile->Item;
  Generate_Contents();
  for (int i = 0; i < TTINFO_ITEMS; ++i) EXPECT_EQ(Selected_Ext_Tile->Item[i], before[i]);
}

TEST_F(Contents, RandomOnOtherCodesLeavesTheObjectEmpty) {
  for (int code : {int(TC_NONE), int(TC_DOOR)}) {
    Map_Tile[kCell].Tile_Code = code;
    List({"Random", "Iron Spear", "Arrow"});
    Generate_Contents();
    // Zero shows that the two real names after "Random" went too, not just the first slot.
    EXPECT_EQ(Filled(), 0) << code;
  }
}

TEST_F(Contents, RandomRollsByKind) {
  // min and max bound the filled slots in every round; they need not both be reached.
  struct Case {
    int code, obj, min, max;
  } cases[] = {{TC_LOOT, 0, 2, 4},    {TC_CONTAINER, 0, 1, 4}, {TC_BREAKABLE, 0, 1, 2},
               {TC_REMAINS, 0, 0, 3}, {TC_ITEM, 57, 0, 2},     {TC_ITEM, 64, 0, 4}};
  for (const Case& c : cases) {
    bool skull = false;
    for (int round = 0; round < 300; ++round) {
      Map_Tile[kCell].Tile_Code = c.code;
      Map_Tile[kCell].Obj = c.obj;
      // Listed afresh each round, since the previous call left finished items in the slots.
      List({"Random", "Bent Key"});
      Generate_Contents();
      const int n = Filled();
      EXPECT_GE(n, c.min) << c.code;
      EXPECT_LE(n, c.max) << c.code;
      // Finished items must be packed from slot 0: a gap among the first n would show up as
      // category 0.
      for (int i = 0; i < n; ++i) {
        const TItem& it = *Selected_Ext_Tile->Item[i];
        EXPECT_NE(it.Item_Category, 0);
        EXPECT_NE(it.Description, "Bent Key") << "names after Random are dropped";
        skull |= it.Description == "Skull" || it.Description == "Femur";
        if (c.obj == 57 && it.Item_Category != IC_GOLD) {
          EXPECT_TRUE(it.Item_Category == IC_WEAPON || it.Item_Category == IC_QUIVER);
        }
      }
      if (c.code == TC_LOOT) {
        EXPECT_EQ(Selected_Ext_Tile->Item[0]->Item_Category, IC_GOLD);
      }
    }
    // Bones are a matter of chance, so one find in 300 rounds is enough.
    if (c.obj == 64) {
      EXPECT_TRUE(skull);
    }
  }
}

}  // namespace

}  // namespace contents_test
