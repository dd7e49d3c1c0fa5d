#include "items/forge.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/entity.h"
#include "items/item_sheet.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "view/render.h"
#include "world/tile.h"

void Register_Embedded_Files();

namespace forge_test {

namespace {

class Forging : public ::testing::Test {
 protected:
  void SetUp() override {
    Register_Embedded_Files();
    ASSERT_TRUE(Load_Item_Sheet());
    plat::SeedRnd(1234);
    Player.reset();
    HL_Tile = 0;
    Map_Tile = {};
  }
  void TearDown() override {
    Reset_Item_Sheet();
    HL_Tile = 0;
    Map_Tile = {};
  }
};

struct NamedCase {
  const char* name;
  int lo, hi;  // Quantity range
  int charges;
};

TEST_F(Forging, NamedItemsGetTheirStartingStacks) {
  const NamedCase cases[] = {
      {"Lantern", 0, 0, 500},   {"Arrow", 11, 20, 0},    {"Lock Pick", 1, 10, 0},
      {"Empty Flask", 1, 1, 0}, {"Iron Spear", 1, 1, 0}, {"Iron Short Sword", 0, 0, 0},
  };
  for (const NamedCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      ItemPtr it = TItem::Forge_Item(c.name, 0);
      ASSERT_TRUE(it) << c.name;
      EXPECT_EQ(it->Description, c.name);
      EXPECT_EQ(it->Charges, c.charges) << c.name;
      seen.insert(it->Quantity);
    }
    EXPECT_EQ(*seen.begin(), c.lo) << c.name;
    EXPECT_EQ(*seen.rbegin(), c.hi) << c.name;
  }
}

TEST_F(Forging, UnknownNamesGiveNothing) {
  for (const char* name : {"gold", "GOLD", "Iron spear", "No Such Thing", "Gold "})
    EXPECT_FALSE(TItem::Forge_Item(name, 0)) << name;
}

TEST_F(Forging, GoldHeaps) {
  struct {
    int n, icon;
    const char* name;
  } cases[] = {{16, 198, "16 gold pieces"},
               {250, 199, "250 gold pieces"},
               {15, 197, "15 gold pieces"},
               {99, 198, "99 gold pieces"},
               {100, 199, "100 gold pieces"}};
  for (const auto& c : cases) {
    ItemPtr it = TItem::Forge_Item("Gold", c.n);
    EXPECT_EQ(it->Item_Category, IC_GOLD);
    EXPECT_EQ(it->Value, c.n);
    EXPECT_EQ(it->Icon, c.icon);
    EXPECT_EQ(it->Description, c.name);
  }
  std::set<int> amounts;
  for (int i = 0; i < 300; ++i) {
    ItemPtr it = TItem::Forge_Item("Gold", 0);
    EXPECT_EQ(it->Icon, 197);
    EXPECT_EQ(it->Description, std::to_string(it->Value) + " gold pieces");
    amounts.insert(it->Value);
  }
  EXPECT_EQ(*amounts.begin(), 2);
  EXPECT_EQ(*amounts.rbegin(), 15);
}

TEST_F(Forging, GradeTablesByTier) {
  // The count of grade 2, 3 and 4 entries in each tier's ten.
  struct {
    int tier, g2, g3, g4;
  } cases[] = {{1, 0, 0, 0},  {2, 0, 0, 0},  {3, 1, 0, 0},  {6, 2, 0, 0},  {8, 3, 0, 0},
               {10, 5, 1, 0}, {11, 5, 2, 0}, {12, 6, 2, 0}, {13, 5, 3, 0}, {14, 5, 2, 1},
               {15, 4, 3, 1}, {40, 4, 3, 1}, {0, 4, 3, 1},  {-3, 4, 3, 1}};
  for (const auto& c : cases) {
    int n[5] = {};
    for (int p = 0; p < 10; ++p) ++n[Loot_Grade(c.tier, p)];
    EXPECT_EQ(n[2], c.g2) << "tier " << c.tier;
    EXPECT_EQ(n[3], c.g3) << "tier " << c.tier;
    EXPECT_EQ(n[4], c.g4) << "tier " << c.tier;
  }
}

TEST_F(Forging, RandomLootFollowsTheLevelAndTheObject) {
  // Level 1 on a plain cell: grade 1 only.
  for (int i = 0; i < 500; ++i) {
    ItemPtr it = TItem::Forge_Item("", 0);
    ASSERT_TRUE(it);
    EXPECT_EQ(it->Rarity, 1) << it->Description;
  }
  // A rich chest (objects 15..18) lifts the tier to 2 or 3: one item in twenty is
  // then of grade 2, never higher.
  HL_Tile = 5050;
  for (int obj : {15, 18}) {
    Map_Tile[HL_Tile].Obj = obj;
    int grade2 = 0;
    for (int i = 0; i < 2000; ++i) {
      ItemPtr it = TItem::Forge_Item("", 1);
      ASSERT_TRUE(it);
      EXPECT_LE(it->Rarity, 2);
      grade2 += it->Rarity == 2;
    }
    EXPECT_GT(grade2, 40);
    EXPECT_LT(grade2, 170);
  }
  // A pick off the map gives no bonus and touches no cell.
  HL_Tile = MAP_CELLS + 7;
  EXPECT_EQ(Loot_Tier(), 1);
}

TEST_F(Forging, GroupFilterAndIngredients) {
  int ingredients = 0;
  const int draws = 3500;
  for (int i = 0; i < draws; ++i) {
    ItemPtr weapon = TItem::Forge_Item("", IG_WEAPONS);
    ASSERT_TRUE(weapon);
    EXPECT_TRUE(weapon->Item_Category == IC_WEAPON || weapon->Item_Category == IC_QUIVER)
        << weapon->Description;
    ItemPtr any = TItem::Forge_Item("", 0);
    ASSERT_TRUE(any);
    ingredients += any->Item_Category == IC_REAGENT || any->Item_Category == IC_REACTANT;
    // A random "Lantern" is loot, not a forged lantern: no fuel.
    if (any->Description == "Lantern") {
      EXPECT_EQ(any->Charges, 0);
    }
    if (any->Combinable) {
      EXPECT_GE(any->Quantity, 1) << any->Description;
    }
  }
  // One in seven by the roll, plus the ingredients drawn among the other six.
  EXPECT_GT(ingredients, draws / 7);
  EXPECT_LT(ingredients, draws / 4);
}

TEST_F(Forging, QualityLevels) {
  // Every cell of the quality table by Rarity and roll 1..10 (0 is poor quality).
  const int levels[4][10] = {
      {1, 1, 1, 1, 1, 1, 1, 1, 2, 2},
      {0, 1, 1, 2, 2, 2, 2, 2, 2, 3},
      {1, 2, 2, 2, 3, 3, 3, 3, 3, 4},
      {1, 2, 3, 3, 3, 3, 4, 4, 4, 4},
  };
  for (int rarity = 1; rarity <= 4; ++rarity)
    for (int q = 1; q <= 10; ++q)
      EXPECT_EQ(Quality_Level(rarity, q), levels[rarity - 1][q - 1]) << rarity << " " << q;
  EXPECT_EQ(Quality_Level(0, 1), -1);
  EXPECT_EQ(Quality_Level(9, 3), -1);

  struct {
    int category, skill, value, level;
    const char* name;
    int value_after, damage_mod, ar_mod;
  } cases[] = {
      {IC_WEAPON, 23, 45, 0, "Poor quality X", 22, -1, 0},
      {IC_TORSO, 4, 45, 0, "Poor quality X", 22, 0, -1},
      {IC_HELM, 5, 45, 3, "X +3", 645, 0, 3},
      {IC_WEAPON, 22, 10, 4, "X +4", 1210, 4, 0},
      {IC_RING, 0, 45, 2, "X", 45, 0, 0},
      {IC_SHIELD, 6, 45, 1, "X", 45, 0, 0},  // shields are not armour by this rule
  };
  for (const auto& c : cases) {
    TItem it;
    it.Description = "X";
    it.Item_Category = c.category;
    it.Skill_Req = c.skill;
    it.Value = c.value;
    Apply_Quality(it, c.level);
    EXPECT_EQ(it.Description, c.name);
    EXPECT_EQ(it.Value, c.value_after) << c.name;
    EXPECT_EQ(it.Damage_Mod, c.damage_mod) << c.name;
    EXPECT_EQ(it.AR_Mod, c.ar_mod) << c.name;
  }
}

// A sheet without any goods of grade 3 cannot serve a draw: forging from it answers
// at once with nothing, and the check names the gap.
TEST_F(Forging, SheetWithAGapIsRefused) {
  std::string text = "\"ITEM CATEGORY\",\"DESCRIPTION\"\r\n";
  text += "IC_WEAPON,\"Stick\",1,23,3,1,5,0,2,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
  text += "IC_MISC,\"Widget\",0.1,0,9,189,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"";
  auto bank = std::make_shared<plat::TBank>(std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(Read_Item_Sheet(*plat::CreateBankStream(bank)));
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(TItem::Forge_Item("", IG_GOODS));
  std::string error;
  EXPECT_FALSE(Check_Item_Sheet(&error));
  EXPECT_EQ(error, "Item sheet: no weapons of grade 1");

  // The shipped sheet passes.
  ASSERT_TRUE(Load_Item_Sheet(&error)) << error;
  EXPECT_TRUE(Check_Item_Sheet(&error)) << error;
}

}  // namespace

}  // namespace forge_test
