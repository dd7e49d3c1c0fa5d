/*
 * Checks how map cells and their extra records are found and copied. The tests share the global
 * Map_Tile and Ext_Tile_List, which the fixture resets before and after each test. Add_Record
 * appends to that list, and the lookups are then compared by pointer, so they must return the
 * stored record itself.
 */
#include "world/tile.h"

#include <gtest/gtest.h>

#include "items/item.h"

namespace tile_test {

namespace {

class Tiles : public ::testing::Test {
 protected:
  void SetUp() override { Reset_Map_State(); }
  void TearDown() override { Reset_Map_State(); }

  // Gives each item slot its own TItem, since the clone test writes through Item[2] and reads
  // Item[0] afterwards.
  static TTInfoPtr Add_Record(int tile, const std::string& name) {
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    rec->Description = name;
    for (auto& item : rec->Item) item = std::make_shared<TItem>();
    Ext_Tile_List.push_back(rec);
    return rec;
  }
};

TEST_F(Tiles, LookupTakesTheFirstRecordOfACell) {
  EXPECT_EQ(TTInfo::Get(120), nullptr);
  Add_Record(300, "Chest");
  const TTInfoPtr first = Add_Record(120, "Door");
  Add_Record(120, "Second door");
  // Duplicates are allowed in the list; the one added earlier wins, even behind another cell's
  // record.
  EXPECT_EQ(TTInfo::Get(120), first);
  EXPECT_EQ(TTile::GetExtTile(120), first);
  EXPECT_EQ(TTInfo::Get(121), nullptr);
}

TEST_F(Tiles, CellCloneDropsLight) {
  TTile& src = Map_Tile[4321];
  // The values all differ, so a swapped field shows: 6 must return as Tile_Code, and the last, 15,
  // is Light.
  src = TTile{1, 2, 3, 4, 5, 6, 7, 8, 9, 15};
  const TTile copy = TTile::Clone(4321);
  EXPECT_EQ(copy.Light, 0);
  EXPECT_EQ(copy.Barrier, 1);
  EXPECT_EQ(copy.Tile_Code, 6);
  EXPECT_EQ(copy.Shader, 8);
  EXPECT_EQ(copy.Flag, 9);
  EXPECT_EQ(Map_Tile[4321].Light, 15);
}

TEST_F(Tiles, RecordCloneCopiesFieldsAndNamesItemsOnly) {
  EXPECT_EQ(TTInfo::Clone(77), nullptr);
  const TTInfoPtr src = Add_Record(77, "Old Chest");
  src->Description2 = "x";
  src->Condition = 40;
  src->Resistance = 0.25;
  src->Lock = 99;
  src->Trap = 3;
  src->Value = 1;
  src->State = 2;
  src->Discovered = 1;
  src->Remove_if_Empty = 1;
  src->Script = "no_crime";
  src->Item[2]->Description = "Torch";
  src->Item[2]->Quantity = 5;
  src->Item[2]->Value = 12;
  const TTInfoPtr copy = TTInfo::Clone(77);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, src);
  EXPECT_EQ(copy->Tile, 77);
  EXPECT_EQ(copy->Description, "Old Chest");
  EXPECT_EQ(copy->Description2, "x");
  EXPECT_EQ(copy->Condition, 40);
  EXPECT_EQ(copy->Resistance, 0.25);
  EXPECT_EQ(copy->Lock, 99);
  EXPECT_EQ(copy->Trap, 3);
  EXPECT_EQ(copy->Value, 1);
  EXPECT_EQ(copy->State, 2);
  EXPECT_EQ(copy->Discovered, 1);
  EXPECT_EQ(copy->Remove_if_Empty, 1);
  EXPECT_EQ(copy->Script, "no_crime");
  // The copy owns separate items; only the description carries over, so quantity 5 and value 12
  // come back as 0.
  ASSERT_NE(copy->Item[2], src->Item[2]);
  EXPECT_EQ(copy->Item[2]->Description, "Torch");
  EXPECT_EQ(copy->Item[2]->Quantity, 0);
  EXPECT_EQ(copy->Item[2]->Value, 0);
  EXPECT_EQ(copy->Item[0]->Description, "");
}

}  // namespace

}  // namespace tile_test
