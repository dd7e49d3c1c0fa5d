// The player's bash: the kind of blow by weapon, ammunition, the shake, bare hands,
// breaking weapons, crime and the scripts of objects 19 to 22.
#include "items/item_sheet.h"
#include "objects_fixture.h"
#include "resources/archives.h"
#include "support/world_fixture.h"

namespace bash_test {

namespace {

using objtest::kHome;
using objtest::ObjectsTest;

constexpr int kCell = kHome + 1;

class BashTest : public ObjectsTest {
 protected:
  // A weapon in the weapon slot ("" leaves the hands bare).
  static void Wield(const std::string& name, int skill, int quantity = 1) {
    Player_Inventory[SLOT_WEAPON] = TItem::New();
    Player_Inventory[SLOT_WEAPON]->Description = name;
    Player_Inventory[SLOT_WEAPON]->Skill_Req = skill;
    Player_Inventory[SLOT_WEAPON]->Quantity = quantity;
  }
  // A blow of exactly 10 (1..1 plus 9) at `target`.
  static void Bash(const TTInfoPtr& target) {
    Player->Base_Damage = 1;
    Player->Bonus_Damage = 9;
    Player->Bash_Mode = 1;
    Selected_Ext_Tile = target;
    Player_Bash();
  }
};

// A blow of 10 on object 5 (material 2.5): kind 1 takes 25, kind 2 12, kind 4 50 and
// kind 5 18, the last costing the player a hit point.
struct KindCase {
  const char* Name;
  const char* Weapon;
  int Skill, Unarmed;
  int Lost, Hurt;
  int WeaponLeft, QuiverLeft;
};

class BashKindTest : public BashTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(BashKindTest, TheWeaponChoosesTheKindAndSpendsItsAmmunition) {
  const KindCase& c = GetParam();
  Wield(c.Weapon, c.Skill, 3);
  Player_Inventory[SLOT_QUIVER] = TItem::New();
  Player_Inventory[SLOT_QUIVER]->Description = "Arrow";
  Player_Inventory[SLOT_QUIVER]->Quantity = 3;
  Player->NET_SKILL[SKILL_UNARMED_COMBAT] = c.Unarmed;
  Sys.TGTicks = 77;
  TTInfoPtr door = Object(kCell, TC_DOOR, 5, STATE_SHUT);
  Bash(door);
  EXPECT_EQ(100 - door->Condition, c.Lost);
  EXPECT_EQ(500 - Player->Current_HP, c.Hurt);
  EXPECT_EQ(Player_Inventory[SLOT_WEAPON]->Quantity, c.WeaponLeft);
  EXPECT_EQ(Player_Inventory[SLOT_QUIVER]->Quantity, c.QuiverLeft);
  EXPECT_EQ(Tile_Shake, (std::array<int, 2>{kCell, 77}));
  EXPECT_EQ(Played("SFX_Bash"), 1);
  EXPECT_EQ(Player->Bash_Mode, 0);
  EXPECT_EQ(Player->CommitedCrime, 0) << "bashing a door is no crime";
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, BashKindTest,
    ::testing::Values(KindCase{"Sword", "Iron Short Sword", SKILL_WEAPON_SWORD, 0, 12, 0, 3, 3},
                      KindCase{"Axe", "Hand Axe", SKILL_WEAPON_CLEAVING, 0, 25, 0, 3, 3},
                      KindCase{"Mace", "Mace", SKILL_WEAPON_BLUDGEONING, 0, 25, 0, 3, 3},
                      KindCase{"Bow", "Short Bow", SKILL_WEAPON_BOW, 0, 12, 0, 3, 2},
                      KindCase{"Dagger", "Throwing Knife", SKILL_WEAPON_THROWN, 0, 12, 0, 2, 3},
                      KindCase{"DemonOil", "Demon Oil II", SKILL_WEAPON_THROWN, 0, 50, 0, 2, 3},
                      KindCase{"FistsSkilled", "", 0, 2, 25, 0, 3, 3},
                      KindCase{"FistsUnskilled", "", 0, 0, 18, 1, 3, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

// A sword falls apart on 1 bash in 75, an axe on 1 in 200; bows, thrown weapons and
// Demon Oil never, nor a blade the story still needs (the Hive Queen Stinger, which
// quest 7 takes, and any quest item).
TEST_F(BashTest, WeaponsBreakByTheirKind) {
  Register_Embedded_Files();
  ASSERT_TRUE(Load_Item_Sheet());
  struct Breakage {
    const char* Weapon;
    int Skill;
    int Low, High;  // breaks in 600 bashes
    int Category = IC_WEAPON;
  };
  for (const Breakage& b :
       {Breakage{"Iron Short Sword", SKILL_WEAPON_SWORD, 3, 18},
        Breakage{"Hand Axe", SKILL_WEAPON_CLEAVING, 0, 8},
        Breakage{"Short Bow", SKILL_WEAPON_BOW, 0, 0},
        Breakage{"Demon Oil I", SKILL_WEAPON_THROWN, 0, 0},
        Breakage{"Hive Queen Stinger", SKILL_WEAPON_SHORT_BLADE, 0, 0},
        Breakage{"Ceremonial Dagger", SKILL_WEAPON_SHORT_BLADE, 0, 0, IC_QUEST}}) {
    SCOPED_TRACE(b.Weapon);
    int broken = 0;
    for (int seed = 1; seed <= 600; ++seed) {
      plat::SeedRnd(seed);
      Reset_Messages();
      Ext_Tile_List.clear();
      Player->Action = ACTION_MELEE;
      Wield(b.Weapon, b.Skill, 50);
      Player_Inventory[SLOT_WEAPON]->Item_Category = b.Category;
      Bash(Object(kCell, TC_DOOR, 5, STATE_SHUT));
      if (!Logged("just fell apart!!")) {
        EXPECT_EQ(Player_Inventory[SLOT_WEAPON]->Description, b.Weapon);
        continue;
      }
      ++broken;
      EXPECT_TRUE(Logged(std::string("Your ") + b.Weapon + " just fell apart!!"));
      EXPECT_TRUE(Player_Inventory[SLOT_WEAPON]->Description.empty());
      EXPECT_EQ(Player->Action, ACTION_READY);
    }
    EXPECT_GE(broken, b.Low);
    EXPECT_LE(broken, b.High);
  }
  Reset_Item_Sheet();
}

TEST_F(BashTest, BashingAContainerIsACrimeWhetherItBreaksOrNot) {
  Wield("Hand Axe", SKILL_WEAPON_CLEAVING);
  for (const int condition : {100, 5}) {
    SCOPED_TRACE(condition);
    Player->CommitedCrime = 0;
    Ext_Tile_List.clear();
    TTInfoPtr chest = Object(kCell, TC_CONTAINER, 5, STATE_SHUT);
    chest->Condition = condition;
    Bash(chest);
    EXPECT_EQ(Player->CommitedCrime, 1);
  }
}

// Objects 19 to 22 run their script before the blow; a script that takes the map away
// leaves the blow nothing to strike.
TEST_F(BashTest, ObjectsNineteenToTwentyTwoRunTheirScriptFirst) {
  Wield("Hand Axe", SKILL_WEAPON_CLEAVING);
  TTInfoPtr lever = Object(kCell, TC_NONE, 20);
  lever->Script = "quest 5 1";
  Bash(lever);
  EXPECT_NE(Sys.Quest[5], 0);
  EXPECT_EQ(Played("SFX_Bash"), 1);

  qtest::TScratchGame game;
  plat::ClearAudioLog();
  Tile_Shake = {0, 0};
  TTInfoPtr gate = Object(kCell + 1, TC_NONE, 21);
  gate->Script = "map_port fixture";
  Bash(gate);
  EXPECT_EQ(Map_Filename, "fixture");
  EXPECT_EQ(Played("SFX_Bash"), 0);
  EXPECT_EQ(Tile_Shake[0], 0);
  EXPECT_EQ(Player->Bash_Mode, 0);
}

}  // namespace

}  // namespace bash_test
