/*
 * Holds Update_Stats, which turns base values, worn items and running effects into net values, to
 * numbers worked out by hand. Most of it is a table: a case starts from one plain character,
 * changes a few inputs, runs the recalculation twice and reads the listed fields after both runs.
 * Setup code writes ATTRIBUTE, SKILL and the GROSS fields, because the NET and MAX fields are
 * results and get rebuilt. The later tests follow what one run leaves behind for the next, such as
 * light bits, effect timers and quest entries, and check that sums stop at the limits of int.
 */
#include "creatures/stats.h"

#include <functional>
#include <limits>
#include <vector>

#include "creature_fixture.h"

namespace stats_test {

namespace {

// The nearest float to 0.7 lies slightly below it, so 10 x 0.7f is 6.9999999 in double precision
// and truncates to 6. Multiplying in single precision would round the product up to 7 first.
// Negative products move towards 0 as well (-3.5 gives -3), and 3e9, too large for an int, stops
// at the highest one.
TEST(MulTrunc, SinglePrecisionFactorsTruncateTowardZero) {
  struct {
    double v;
    float f;
    int want;
  } cases[] = {
      {10, 0.7f, 6},   {10, 0.9f, 8},  {10, 0.2f, 2}, {10, 0.3f, 3},           {10, 0.4f, 4},
      {10, 0.6f, 6},   {10, 0.8f, 8},  {7, 0.5f, 3},  {9, 0.75f, 6},           {20, 0.7f, 13},
      {-10, 0.7f, -6}, {-7, 0.5f, -3}, {0, 0.9f, 0},  {3e9, 1.0f, 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(Mul_Trunc(c.v, c.f), c.want) << c.v << " x " << c.f;
}

// A plain character: every attribute 10, no skills, 30 hit points and 20 mana.
void PlainCharacter(TEntity& e) {
  for (int a = 1; a <= 8; ++a) e.ATTRIBUTE[a] = 10;
  e.GROSS_HP = 30;
  e.GROSS_MP = 20;
  // Above the maximum of 30 on purpose, so that the cut down to MAX_HP shows; the 5 mana lie below
  // their maximum and must stay as they are.
  e.Current_HP = 100;
  e.Current_MP = 5;
}

// Replaces whatever the slot held and returns the same shared item, so a caller can go on setting
// fields on the piece that is already worn.
ItemPtr Equip(int slot, const std::string& name, int skill_req) {
  ItemPtr it = TItem::New();
  it->Description = name;
  it->Skill_Req = skill_req;
  Player_Inventory[slot] = it;
  return it;
}

struct Want {
  const char* what;
  std::function<int(const TEntity&)> get;
  int value;
};

// Expands to two initialisers, the field's name as text and a function that reads it, so that
// FIELD(x) and a number together fill the three members of Want. The cast lets fields of other
// arithmetic types be compared as int, dropping a fraction.
#define FIELD(f) #f, [](const TEntity& e) { return static_cast<int>(e.f); }

struct StatsCase {
  const char* name;
  // Runs after PlainCharacter and before the first Update_Stats, so it can override the plain
  // values.
  std::function<void(TEntity&)> setup;
  std::vector<Want> want;
};

class UpdateStats : public CreatureTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(UpdateStats, MatchesHandWorkedValues) {
  const StatsCase& c = GetParam();
  PlainCharacter(*Player);
  c.setup(*Player);
  Player->Update_Stats();
  for (const Want& w : c.want) EXPECT_EQ(w.get(*Player), w.value) << c.name << ": " << w.what;
  // Every run starts from the base values: a second run changes nothing.
  Player->Update_Stats();
  for (const Want& w : c.want)
    EXPECT_EQ(w.get(*Player), w.value) << c.name << " (again): " << w.what;
}

// With attributes of 10, armour (attributes 2 and 4), to-hit (2 and 8) and base damage (1 and 4)
// each start at (10 + 10) div 5 = 4. Half the governing skill, rounded down, is added to damage
// and to-hit: unarmed skill 5 adds 2 and gives 6. For the rusty knuckles 10 x 0.7f truncates to 6,
// which leaves armour at (6 + 6) div 5 = 2, and to-hit and damage at (6 + 10) div 5 = 3.
const StatsCase kCases[] = {
    {"unarmed plain character",
     [](TEntity&) {},
     {{FIELD(Base_Damage), 4},
      {FIELD(Range), 60},
      {FIELD(NET_AR), 4},
      {FIELD(NET_ToHit), 4},
      {FIELD(MAX_HP), 30},
      {FIELD(Current_HP), 30},
      {FIELD(Current_MP), 5},
      {FIELD(NET_ELM_RESIST), 22},
      {FIELD(NET_TOX_RESIST), 22},
      {FIELD(NET_MAG_RESIST), 22},
      {FIELD(NET_DIS_RESIST), 22},
      {FIELD(Maximum_Weight), 60},
      {FIELD(FLAG_WEAPON_PEN), 0},
      {FIELD(SND_HITMISS), 2},
      {FIELD(DamageRed), 0}}},
    {"unarmed combat skill, never the weapon cut",
     [](TEntity& e) { e.SKILL[18] = 5; },
     {{FIELD(Base_Damage), 6}, {FIELD(NET_ToHit), 6}, {FIELD(FLAG_WEAPON_PEN), 0}}},
    {"rusty knuckles: dexterity 10 gives 6",
     [](TEntity& e) { e.FLAG_AILMENT = 1 << 2; },
     {{FIELD(NET_ATT[2]), 6},
      {FIELD(NET_ATT[4]), 6},
      {FIELD(NET_AR), 2},
      {FIELD(NET_ToHit), 3},
      {FIELD(Base_Damage), 3}}},
    {"every ailment in order",
     [](TEntity& e) {
       for (int a = 1; a <= 8; ++a) e.ATTRIBUTE[a] = 100;
       // Sets bits 1 to 7 together and leaves bit 0 clear. Attributes of 100 keep the product of
       // several factors large enough to read.
       e.FLAG_AILMENT = 0xFE;
     },
     // Strength 100 x.8 x.5 x.2 x.5 = 4; Dexterity 100 x.7 x.3 x.5 = 10;
     // Endurance 100 x.4 x.3 x.5 = 6; Intelligence 100 x.2 x.5 = 10.
     {{FIELD(NET_ATT[1]), 4},
      {FIELD(NET_ATT[2]), 10},
      {FIELD(NET_ATT[3]), 6},
      {FIELD(NET_ATT[4]), 30},
      {FIELD(NET_ATT[5]), 10},
      {FIELD(NET_ATT[6]), 15},
      {FIELD(NET_ATT[7]), 50},
      {FIELD(NET_ATT[8]), 12}}},
    {"sword without its skill: damage and to-hit cut to three quarters",
     [](TEntity&) { Equip(SLOT_WEAPON, "Iron Long Sword", 23)->Base_Damage = 5; },
     {{FIELD(Base_Damage), 6},
      {FIELD(NET_ToHit), 3},
      {FIELD(FLAG_WEAPON_PEN), 1},
      {FIELD(SND_HITMISS), 1},
      {FIELD(Range), 60}}},
    {"sword with its skill",
     [](TEntity& e) {
       // Damage is 5 + 4 + 6 div 2 = 12 and to-hit 4 + 3 = 7. In the row above, without the skill,
       // (5 + 4) x 0.75 = 6.75 is cut to 6 and 4 x 0.75 is 3.
       e.SKILL[23] = 6;
       Equip(SLOT_WEAPON, "Iron Long Sword", 23)->Base_Damage = 5;
     },
     {{FIELD(Base_Damage), 12}, {FIELD(NET_ToHit), 7}, {FIELD(FLAG_WEAPON_PEN), 0}}},
    {"weapon governed by no skill in the table counts as unskilled",
     [](TEntity&) { Equip(SLOT_WEAPON, "Odd Club", 99)->Base_Damage = 4; },
     {{FIELD(Base_Damage), 6}, {FIELD(FLAG_WEAPON_PEN), 1}, {FIELD(SND_HITMISS), 0}}},
    {"bow with an empty quiver still reaches 600",
     [](TEntity& e) {
       // The range comes from the bow and not from the arrows. Damage is 3 + 4 + 4 div 2 = 9.
       e.SKILL[20] = 4;
       Equip(SLOT_WEAPON, "Yew Short Bow", 20)->Base_Damage = 3;
     },
     {{FIELD(Base_Damage), 9},
      {FIELD(Range), 600},
      {FIELD(NET_ToHit), 6},
      {FIELD(Bonus_Damage), 0},
      {FIELD(SND_HITMISS), 3}}},
    {"quiver modifiers count with a bow",
     [](TEntity& e) {
       e.SKILL[20] = 4;
       Equip(SLOT_WEAPON, "Yew Short Bow", 20);
       ItemPtr q = Equip(SLOT_QUIVER, "Steel Arrow", 0);
       // To-hit is 4, plus 2 for half the skill, plus these 2, which makes 8. The sword row below
       // carries the same arrows, and its 5 is 4 + 1 with nothing from the quiver.
       q->ToHit_Mod = 2;
       q->Damage_Mod = 1;
     },
     {{FIELD(NET_ToHit), 8}, {FIELD(Bonus_Damage), 1}}},
    {"quiver modifiers do not count with a sword",
     [](TEntity& e) {
       e.SKILL[23] = 2;
       Equip(SLOT_WEAPON, "Iron Short Sword", 23);
       ItemPtr q = Equip(SLOT_QUIVER, "Steel Arrow", 0);
       q->ToHit_Mod = 2;
       q->Damage_Mod = 1;
     },
     {{FIELD(NET_ToHit), 5}, {FIELD(Bonus_Damage), 0}}},
    {"thrown weapon",
     [](TEntity& e) {
       // (20 + 10) div 5 = 6, plus 1 for the stone and 3 div 2 = 1 for the skill, gives a damage
       // of 8.
       e.ATTRIBUTE[1] = 20;
       e.SKILL[24] = 3;
       Equip(SLOT_WEAPON, "Stone", 24)->Base_Damage = 1;
     },
     {{FIELD(Base_Damage), 8}, {FIELD(Range), 400}, {FIELD(SND_HITMISS), 2}}},
    {"to-hit 10 with a light-armour penalty gives 8",
     [](TEntity& e) {
       e.ATTRIBUTE[2] = 25;
       e.ATTRIBUTE[8] = 25;
       // The penalty falls on the armour that comes from attributes, before the piece adds its
       // own. Taken after the jerkin it would give 12 x 0.7 = 8 instead of 9.
       Equip(SLOT_TORSO, "Leather Jerkin", 4)->Base_AR = 5;
     },
     // Armour (25 + 10) div 5 = 7, x 0.7 = 4, then the jerkin's 5.
     {{FIELD(NET_ToHit), 8},
      {FIELD(NET_AR), 9},
      {FIELD(FLAG_ARMOR_PEN), 1},
      {FIELD(DamageRed), 0}}},
    {"a shield without its skill weighs like heavy armour",
     [](TEntity& e) {
       e.SKILL[4] = 0;
       Equip(SLOT_TORSO, "Leather Jerkin", 4);
       // Light armour and shield both lack their skill here, and the harsher penalty decides: the
       // 4 from attributes shrinks to 1, and the buckler's 3 brings it back to 4.
       Equip(SLOT_SHIELD, "Wooden Buckler", 6)->Base_AR = 3;
     },
     {{FIELD(NET_AR), 4}, {FIELD(NET_ToHit), 2}, {FIELD(FLAG_ARMOR_PEN), 1}}},
    {"armour worn with its skills reduces damage",
     [](TEntity& e) {
       // Both skills are above 0, so the pieces count as mastered and no penalty flag is set; the
       // reduction builds up in the order helm, torso, legs.
       e.SKILL[4] = 7;
       e.SKILL[5] = 4;
       Equip(SLOT_HELM, "Leather Skullcap", 4);
       Equip(SLOT_TORSO, "Iron Plate Armor", 5);
       Equip(SLOT_LEGS, "Leather Leggings", 4);
     },
     // trunc(0 + 7 x .3) = 2, trunc(2 + 4 x .5) = 4, trunc(4 + 7 x .2) = 5.
     {{FIELD(DamageRed), 5}, {FIELD(FLAG_ARMOR_PEN), 0}}},
    {"worn modifiers; numbers outside the tables are ignored",
     [](TEntity&) {
       // Armour becomes 4 + 2 - 1 = 5 and to-hit 4 + 1 = 5. Strength rises to 14, yet base damage
       // stays 4, since (14 + 10) div 5 drops the remainder.
       ItemPtr helm = Equip(SLOT_HELM, "Thinking Cap", 0);
       helm->Attribute_Effected = 1;
       helm->Attribute_Mod = 4;
       helm->Max_HP_Mod = 7;
       helm->Max_Mana_Mod = 3;
       helm->AR_Mod = -1;
       helm->Base_AR = 2;
       helm->ToHit_Mod = 1;
       ItemPtr ring = Equip(SLOT_RING1, "Scholar's Ring", 0);
       ring->Skill_Effected = 10;
       ring->Skill_Mod = 3;
       ring->Damage_Mod = 2;
       ItemPtr bad = Equip(SLOT_RING2, "Broken Ring", 0);
       // Valid attribute numbers are 1 to 8 and skill numbers 1 to 24. An item may name 9, 25, -3
       // or 1000000, so the number has to be checked before it is used as an index. Entry 0 means
       // that nothing is named, and must stay 0 in both net tables.
       bad->Attribute_Effected = 9;
       bad->Attribute_Mod = 50;
       bad->Skill_Effected = 25;
       bad->Skill_Mod = 50;
       ItemPtr bad2 = Equip(SLOT_BOOTS, "Broken Boots", 0);
       bad2->Attribute_Effected = -3;
       bad2->Skill_Effected = 1000000;
       bad2->Skill_Mod = 3;
       ItemPtr noskill = Equip(SLOT_BELT, "Rope Belt", 0);
       noskill->Skill_Mod = 3;  // with no skill named it raises nothing
     },
     {{FIELD(NET_ATT[1]), 14},
      {FIELD(NET_SKILL[10]), 3},
      {FIELD(MAX_HP), 37},
      {FIELD(MAX_MP), 23},
      {FIELD(Current_HP), 37},
      {FIELD(NET_AR), 5},
      {FIELD(NET_ToHit), 5},
      {FIELD(Bonus_Damage), 2},
      {FIELD(NET_SKILL[0]), 0},
      {FIELD(NET_ATT[0]), 0},
      {FIELD(Base_Damage), 4}}},
    {"resistance base -3 at a sum of 0, items, protection and elemental armour",
     [](TEntity& e) {
       // With the attributes at 0 the base is known to be -3, so the expected sums below show what
       // is added to it.
       for (int a = 1; a <= 8; ++a) e.ATTRIBUTE[a] = 0;
       e.SKILL[11] = 5;
       Equip(SLOT_RING1, "Ring", 0)->Resistance = 2;
       e.Effect[26] = 3;
       e.Effect[21] = 4;
       e.Effect_Level[21] = 2;
       Put(1, "Crux of Ages");
       Put(2, "Crux of Ages");
     },
     {{FIELD(NET_ELM_RESIST), -3 + 5 + 20 + 20},
      {FIELD(NET_TOX_RESIST), -3 + 20 + 20},
      {FIELD(NET_MAG_RESIST), -3 + 5 + 20 + 30},
      {FIELD(NET_DIS_RESIST), -3 + 20},
      {FIELD(FLAG_BONUS_R1), 1},
      {FIELD(FLAG_BONUS_R2), 1},
      {FIELD(FLAG_BONUS_R3), 1},
      {FIELD(FLAG_BONUS_R4), 1}}},
    {"resistance bases at sums 50, 100 and 160",
     [](TEntity& e) {
       // With this attribute at 0, the sum behind a resistance equals its other attribute: 50,
       // 100, 160 and 20. The curve flattens as it goes up: 50 gives 49, while 160 gives no more
       // than 89. A sum of 20 gives 22, as for the plain character.
       e.ATTRIBUTE[3] = 0;
       e.ATTRIBUTE[5] = 50;
       e.ATTRIBUTE[1] = 100;
       e.ATTRIBUTE[7] = 160;
       e.ATTRIBUTE[6] = 20;
     },
     {{FIELD(NET_ELM_RESIST), 49},
      {FIELD(NET_TOX_RESIST), 75},
      {FIELD(NET_MAG_RESIST), 89},
      {FIELD(NET_DIS_RESIST), 22}}},
    {"timed effects",
     [](TEntity& e) {
       // Bonus damage is 2 x 2 for the enchantment, 2 x 1 for the enkindling and the blessing's
       // level of 3, 9 in all. The two timers of -1 differ in effect: enkindling counts with it,
       // while ogre strength does not and leaves strength at 10.
       e.Effect[4] = 5, e.Effect_Level[4] = 2;     // enchanted weapon: +4
       e.Effect[20] = -1, e.Effect_Level[20] = 1;  // enkindled, any non-zero timer: +2
       e.Effect[13] = 3, e.Effect_Level[13] = 1;   // nimbleness: dexterity +5
       e.Effect[10] = -1, e.Effect_Level[10] = 2;  // ogre strength needs a positive timer
       e.Effect[8] = 2, e.Effect_Level[8] = 3;     // blessed
       e.Effect[9] = 1;                            // haste
       e.Effect[17] = 1;                           // keensight
       e.Effect[15] = 1, e.Effect_Level[15] = 2;   // reveal map
       e.Effect[12] = 1, e.Effect_Level[12] = 2;   // leatherskin
       e.Effect[16] = 1, e.Effect_Level[16] = 1;   // stoneskin
     },
     // Dexterity 15: armour (15 + 10) div 5 = 5, + 5 + 2 + 7; to-hit (15 + 10) div 5 = 5, + 3 + 8.
     {{FIELD(NET_ATT[2]), 15},
      {FIELD(NET_ATT[1]), 10},
      {FIELD(Bonus_Damage), 4 + 2 + 3},
      {FIELD(NET_AR), 19},
      {FIELD(NET_ToHit), 16},
      {FIELD(DamageRed), 6},
      {FIELD(NET_SKILL[7]), 6},
      {FIELD(Base_Damage), 4}}},
    {"a load of 89 at a limit of 100 is encumbered",
     [](TEntity& e) {
       // The limit is 4 x strength + 2 x concentration, here 80 + 20 = 100. In the last row, 40 +
       // 2 x 11 = 62 shows that the odd point is not lost by halving first. Being encumbered also
       // halves the armour from 4 to 2.
       e.ATTRIBUTE[1] = 20;
       Put(1, "Anvil")->Weight = 89.0;
     },
     {{FIELD(Maximum_Weight), 100},
      {FIELD(FLAG_ENCUMB), 1},
      {FIELD(FLAG_OVERBURD), 0},
      {FIELD(NET_AR), 2}}},
    {"a load equal to the limit is overburdened, not encumbered",
     [](TEntity& e) {
       e.ATTRIBUTE[1] = 20;
       ItemPtr arrows = Put(SLOT_SPARE_WEAPON, "Arrow");
       arrows->Weight = 0.1;
       // The weight is per piece: 500 x 0.1 = 50, which with the torches makes exactly 100.
       // Reaching the limit sets the other flag in place of encumbrance, and armour keeps its 4.
       arrows->Quantity = 500;
       e.Torches = 250;  // 50 pounds
     },
     {{FIELD(Current_Weight), 100},
      {FIELD(FLAG_ENCUMB), 0},
      {FIELD(FLAG_OVERBURD), 1},
      {FIELD(NET_AR), 4}}},
    {"a limit of 0 overburdens even an empty pack",
     [](TEntity& e) {
       // A limit of 0 is already reached by a load of 0, because the comparison includes equality.
       e.ATTRIBUTE[1] = 0;
       e.ATTRIBUTE[8] = 0;
     },
     {{FIELD(Maximum_Weight), 0}, {FIELD(FLAG_OVERBURD), 1}, {FIELD(FLAG_ENCUMB), 0}}},
    {"concentration counts half towards the limit",
     [](TEntity& e) { e.ATTRIBUTE[8] = 11; },
     {{FIELD(Maximum_Weight), 62}}},
};
#undef FIELD

INSTANTIATE_TEST_SUITE_P(Table, UpdateStats, ::testing::ValuesIn(kCases));

using UpdateStatsSideEffects = CreatureTest;

TEST_F(UpdateStatsSideEffects, SumsOfDamagedValuesStopAtTheEndsOfInt) {
  // One such value fits into an int, but two add up to 3873892070, past the limit of 2147483647.
  // Signed overflow is undefined in C++, so the sums must be held at the ends rather than wrap.
  const int big = 1936946035;
  for (int a = 1; a <= 8; ++a) Player->ATTRIBUTE[a] = big;
  for (int k = 1; k <= 24; ++k) Player->SKILL[k] = big;
  Player->GROSS_HP = Player->GROSS_MP = big;
  for (int e :
       {EFFECT_OGRE_STRENGTH, EFFECT_NIMBLENESS, EFFECT_ENCHANTED_WEAPON, EFFECT_ELEMENTAL_ARMOR,
        EFFECT_STONESKIN, EFFECT_LEATHERSKIN, EFFECT_BLESSED, EFFECT_REVEAL_MAP}) {
    Player->Effect[e] = 5;
    Player->Effect_Level[e] = big;
  }
  for (int slot = SLOT_HELM; slot <= SLOT_BOOTS; ++slot) {
    ItemPtr it = Put(slot, "Relic");
    it->Attribute_Effected = 1;
    it->Attribute_Mod = big;
    it->Skill_Effected = 1;
    it->Skill_Mod = big;
    it->Max_HP_Mod = it->Max_Mana_Mod = it->ToHit_Mod = it->Damage_Mod = big;
    it->Base_AR = it->AR_Mod = big;
    it->Base_Damage = big;
  }
  Player->Update_Stats();
  const int top = std::numeric_limits<int>::max();
  EXPECT_EQ(Player->NET_ATT[1], top);
  EXPECT_EQ(Player->MAX_HP, top);
  EXPECT_EQ(Player->NET_AR, top);
  EXPECT_EQ(Player->Bonus_Damage, top);
  EXPECT_EQ(Player->NET_ELM_RESIST, top);

  // And the other way.
  for (int slot = SLOT_HELM; slot <= SLOT_BOOTS; ++slot) {
    ItemPtr it = Player_Inventory[slot];
    // GROSS_HP is still large and positive, so the maximum has to fall through 0 to the lowest int
    // as the pieces are subtracted.
    it->Attribute_Mod = it->Skill_Mod = it->Max_HP_Mod = it->ToHit_Mod = it->AR_Mod = -big;
    it->Damage_Mod = -big;
  }
  for (int e = 1; e < EFFECT_SLOTS; ++e) Player->Effect_Level[e] = -big;
  Player->Update_Stats();
  EXPECT_EQ(Player->MAX_HP, std::numeric_limits<int>::min());
  EXPECT_EQ(Player->Bonus_Damage, std::numeric_limits<int>::min());
}

TEST_F(UpdateStatsSideEffects, QuiverStackBecomesGradeOne) {
  // The stack is changed in the inventory itself; this is not a value derived for the player.
  Put(SLOT_QUIVER, "Arrow")->Rarity = 3;
  Player->Update_Stats();
  EXPECT_EQ(Player_Inventory[SLOT_QUIVER]->Rarity, 1);
}

// A negative timer marks a flame that comes from the amulet, a positive one a flame with time to
// run. Taking the amulet off clears the negative kind alone, so 50 survives with the slot empty.
// It also stays exactly 50: the recalculation does not count timers down.
TEST_F(UpdateStatsSideEffects, AmuletFlameLastsWhileWorn) {
  Put(SLOT_AMULET, "Gravedigger's Amulet");
  Player->Update_Stats();
  EXPECT_LT(Player->Effect[7], 0);
  EXPECT_NE(Player->Light & (1 << LIGHT_FLAME), 0);
  Player_Inventory[SLOT_AMULET] = TItem::New();
  Player->Update_Stats();
  EXPECT_EQ(Player->Effect[7], 0);
  EXPECT_EQ(Player->Light & (1 << LIGHT_FLAME), 0);  // the flame goes out with it
  // A flame cast as a spell runs its time whatever the amulet slot holds.
  Player->Effect[7] = 50;
  Player->Update_Stats();
  EXPECT_EQ(Player->Effect[7], 50);
}

TEST_F(UpdateStatsSideEffects, LanternLightsOnlyWithFuel) {
  ItemPtr lantern = Put(SLOT_SHIELD, "Lantern");
  Player->Update_Stats();
  EXPECT_EQ(Player->Light & (1 << LIGHT_LANTERN), 0);
  // The item in the slot is the same shared object, so fuel set here is seen by the next run.
  lantern->Charges = 10;
  Player->Update_Stats();
  EXPECT_NE(Player->Light & (1 << LIGHT_LANTERN), 0);
  // Running dry does not put it out here; taking it off does.
  lantern->Charges = 0;
  Player->Update_Stats();
  EXPECT_NE(Player->Light & (1 << LIGHT_LANTERN), 0);
  Player_Inventory[SLOT_SHIELD] = TItem::New();
  Player->Update_Stats();
  EXPECT_EQ(Player->Light & (1 << LIGHT_LANTERN), 0);
}

// The amulet in the pack moves quest 2 from 1 to 9 and quest 3 to 1. Larvae are counted by
// occupied slots, not by quantity.
TEST_F(UpdateStatsSideEffects, QuestItemsInThePack) {
  Sys.Quest[2] = 1;
  Put(5, "Strange Amulet");
  ItemPtr stack = Put(6, "Hive Larvae");
  stack->Quantity = 20;
  Player->Update_Stats();
  EXPECT_EQ(Sys.Quest[2], 9);
  EXPECT_EQ(Sys.Quest[3], 1);
  EXPECT_EQ(Sys.Quest[66], 0);  // one stack is one slot
  // Nine more slots join the stack in slot 6 and make ten, which sets the entry to 2. Emptying one
  // leaves nine and takes it back to 0, so it follows the pack both ways.
  for (int s = 10; s < 19; ++s) Put(s, "Hive Larvae");
  Player->Update_Stats();
  EXPECT_EQ(Sys.Quest[66], 2);
  Player_Inventory[10] = TItem::New();
  Player->Update_Stats();
  EXPECT_EQ(Sys.Quest[66], 0);
}

// The result is 0 for no penalty, 1 for light armour and 2 for heavy armour or a shield worn
// without skill. Requirements 4, 5 and 6 name the skill that must be above 0, and one does not
// stand in for another: light skill 3 leaves a heavy cloak at 2. Rings and weapons do not count as
// armour, whatever they require.
TEST_F(UpdateStatsSideEffects, ArmorSkillCheck) {
  struct {
    int slot, req, light, heavy, shields, want;
  } cases[] = {
      {SLOT_BOOTS, 4, 0, 0, 0, 1}, {SLOT_BOOTS, 4, 1, 0, 0, 0},  {SLOT_CLOAK, 5, 3, 0, 0, 2},
      {SLOT_BELT, 5, 0, 1, 0, 0},  {SLOT_SHIELD, 6, 0, 0, 0, 2}, {SLOT_SHIELD, 6, 0, 0, 2, 0},
      {SLOT_RING1, 5, 0, 0, 0, 0}, {SLOT_WEAPON, 4, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Takes off the piece of the previous case, which would otherwise still be judged.
    Init_Player_Inventory();
    Player->NET_SKILL[4] = c.light;
    Player->NET_SKILL[5] = c.heavy;
    Player->NET_SKILL[6] = c.shields;
    Equip(c.slot, "Piece", c.req);
    EXPECT_EQ(Check_For_Armor_Skill(), c.want) << "slot " << c.slot << " req " << c.req;
  }
  // Heavy wins over light.
  Init_Player_Inventory();
  Player->NET_SKILL = {};
  Equip(SLOT_LEGS, "Heavy", 5);
  Equip(SLOT_BOOTS, "Light", 4);
  EXPECT_EQ(Check_For_Armor_Skill(), 2);
}

}  // namespace

}  // namespace stats_test
