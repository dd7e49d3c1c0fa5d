// Item forging: named items with their starting stacks, heaps of gold and random
// loot graded by the player's level and the object being opened.
#include "items/forge.h"

#include <array>

#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/class_kit.h"
#include "items/item_sheet.h"
#include "items/merchant.h"
#include "items/mixer.h"
#include "items/story_hold.h"
#include "platform/system.h"
#include "view/render.h"
#include "world/tile.h"

namespace {

constexpr int kIconCells = 240;  // the icon strip's cells
constexpr int kGroups = 4;       // trade groups 1..4 drawn from

// [group 0..4][grade 1..4]; group 0 is every row of the grade.
std::array<std::array<std::vector<int>, LOOT_GRADES + 1>, kGroups + 1> Rows_By_Group;
std::array<std::vector<int>, LOOT_GRADES + 1> Ingredient_Rows;
// Handed out by reference for a request out of range, so the caller gets a list that outlives the
// call.
const std::vector<int> kNoRows;

// The ten grades of each loot tier band; the last row serves tier 15 and over and
// any tier below 1.
constexpr int kGradeTable[10][10] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 1, 2
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 2},  // 3, 4
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 2},  // 5, 6
    {1, 1, 1, 1, 1, 1, 1, 2, 2, 2},  // 7, 8
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3},  // 9, 10
    {1, 1, 1, 2, 2, 2, 2, 2, 3, 3},  // 11
    {1, 1, 2, 2, 2, 2, 2, 2, 3, 3},  // 12
    {1, 1, 2, 2, 2, 2, 2, 3, 3, 3},  // 13
    {1, 1, 2, 2, 2, 2, 2, 3, 3, 4},  // 14
    {1, 1, 2, 2, 2, 2, 3, 3, 3, 4},  // 15 and over
};

int Grade_Row(int tier) {
  if (tier < 1 || tier >= 15) return 9;
  if (tier <= 10) return (tier - 1) / 2;
  return tier - 6;  // 11..14 -> 5..8
}

// Quality levels by Rarity (rows 1..4) and the roll 1..10; 0 is poor quality.
constexpr int kQuality[4][10] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 2},
    {0, 1, 1, 2, 2, 2, 2, 2, 2, 3},
    {1, 2, 2, 2, 3, 3, 3, 3, 3, 4},
    {1, 2, 3, 3, 3, 3, 4, 4, 4, 4},
};
constexpr int kQualityValue[5] = {0, 100, 300, 600, 1200};

bool Is_Ingredient(const TItem& it) {
  return it.Item_Category == IC_REAGENT || it.Item_Category == IC_REACTANT;
}

// `n` is the amount, and 0 rolls 2..15, so a rolled heap shows icon 197. Asking for 40 gives "40
// gold pieces" with Value 40 and icon 198.
ItemPtr Forge_Gold(int n) {
  const int amount = n != 0 ? n : plat::Rand(2, 15);
  ItemPtr it = TItem::New();
  it->Item_Category = IC_GOLD;
  it->Description = std::to_string(amount) + " gold pieces";
  it->Value = amount;
  it->Icon = amount <= 15 ? 197 : amount <= 99 ? 198 : 199;
  return it;
}

// Takes the first row whose name matches exactly, case included. The item is a copy, so the stack
// set here leaves the sheet row as it was.
ItemPtr Forge_Named(const std::string& name) {
  for (int r = 1; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r] || Master_Item[r]->Description != name) continue;
    ItemPtr it = TItem::Copy_Master(r);
    // Copy_Master does not carry Charges over, so a lantern gets its charge here.
    if (it->Description == "Lantern") it->Charges = 500;
    if (it->Combinable) {
      if (it->Item_Category == IC_QUIVER)
        it->Quantity = 10 + plat::Rand(1, 10);
      else if (it->Item_Category == IC_LOCKPICK)
        it->Quantity = plat::Rand(1, 10);
      else
        it->Quantity = 1;
    }
    return it;
  }
  return nullptr;
}

// Draws a grade from the loot tier, then a row of that grade from group `n`, then sets the stack.
// A group outside 0..4 finds no rows and gives null, so callers must test the result.
ItemPtr Forge_Random(int n) {
  int grade = Loot_Grade(Loot_Tier(), plat::Rand(0, 9));
  const std::vector<int>* rows = nullptr;
  // Only a draw from group 0 turns to ingredients, one time in seven. The grade is cut to 2
  // because the sheet check requires ingredients at grades 1 and 2 alone.
  if (n == 0 && plat::Rand(1, 7) == 5) {
    if (grade > 2) grade = 2;
    rows = &Forge_Ingredient_Rows(grade);
  } else {
    rows = &Forge_Rows(n, grade);
  }
  // Guard: a sheet with no row for the draw would have the draw repeat forever; the
  // start-up check refuses such a sheet, and here no item is made.
  if (rows->empty()) return nullptr;
  const int row = (*rows)[plat::Rand(1, static_cast<int>(rows->size())) - 1];
  ItemPtr it = TItem::Copy_Master(row);
  if (it->Item_Category == IC_LOCKPICK) it->Quantity = plat::Rand(1, 3);
  // Rarity is at least 1 for an indexed row, so the division is defined. A roll of 7 at Rarity 4
  // gives 17 / 4 = 4 pieces.
  if (it->Item_Category == IC_QUIVER) it->Quantity = (plat::Rand(1, 20) + 10) / it->Rarity;
  if (it->Skill_Req == SKILL_WEAPON_THROWN) it->Quantity = plat::Rand(1, 3);
  if (it->Combinable && it->Quantity == 0) it->Quantity = 1;
  // One draw in twenty goes on to the quality roll, which changes weapons and armour only.
  if (plat::Rand(1, 20) != 10) return it;
  Apply_Quality(*it, Quality_Level(it->Rarity, plat::Rand(1, 10)));
  return it;
}

}  // namespace

const std::vector<std::string> Forged_Names = {"Widget", "Skull", "Femur", "Empty Flask"};

// Clears before filling, so a second sheet leaves no rows of the first behind. The lists hold row
// numbers, not items, and a reagent can stand in three of them: all rows, its trade group and the
// ingredients.
void Build_Forge_Index() {
  for (auto& g : Rows_By_Group)
    for (auto& v : g) v.clear();
  for (auto& v : Ingredient_Rows) v.clear();
  for (int r = 1; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const TItem& it = *Master_Item[r];
    // Rarity indexes the lists, so a row outside 1..4 is left out of random loot; Forge_Named can
    // still make it.
    if (it.Rarity < 1 || it.Rarity > LOOT_GRADES) continue;
    Rows_By_Group[0][it.Rarity].push_back(r);
    const int g = it.Group();
    if (g >= 1 && g <= kGroups) Rows_By_Group[g][it.Rarity].push_back(r);
    if (Is_Ingredient(it)) Ingredient_Rows[it.Rarity].push_back(r);
  }
}

const std::vector<int>& Forge_Rows(int group, int grade) {
  if (group < 0 || group > kGroups || grade < 1 || grade > LOOT_GRADES) return kNoRows;
  return Rows_By_Group[group][grade];
}

const std::vector<int>& Forge_Ingredient_Rows(int grade) {
  if (grade < 1 || grade > LOOT_GRADES) return kNoRows;
  return Ingredient_Rows[grade];
}

// The bonus is rolled at each call, so two calls can differ: at level 5 over an Obj of 16 the tier
// is 6 or 7.
int Loot_Tier() {
  int tier = Player ? Player->Level() : 1;
  // Guard: a pick off the map has no object and gives no bonus.
  if (HL_Tile > 0 && Tile_In_Map(HL_Tile)) {
    const int obj = Map_Tile[HL_Tile].Obj;
    if (obj >= 11 && obj <= 14)
      tier += plat::Rand(0, 1);
    else if (obj >= 15 && obj <= 18)
      tier += plat::Rand(1, 2);
  }
  return tier;
}

int Quality_Level(int rarity, int q) {
  // Guard: a drawn row's Rarity is always 1..4, but the table is indexed by it.
  if (rarity < 1 || rarity > 4 || q < 1 || q > 10) return -1;
  return kQuality[rarity - 1][q - 1];
}

void Apply_Quality(TItem& it, int level) {
  const bool weapon = it.Item_Category == IC_WEAPON;
  const bool armour = it.Skill_Req == SKILL_ARMOR_LIGHT || it.Skill_Req == SKILL_ARMOR_HEAVY;
  if (level < 0 || level > 4 || (!weapon && !armour)) return;
  // Guard: the story finds its items by their exact names; a quality mark would rename one.
  if (Story_Keeps(it, TItemLoss::Forge)) return;
  // One reference serves both kinds of item. The level replaces the modifier copied from the sheet
  // and is not added to it.
  int& mod = weapon ? it.Damage_Mod : it.AR_Mod;
  if (level == 0) {
    it.Description = "Poor quality " + it.Description;
    mod = -1;
    // The half is cut to a whole number: 75 becomes 37.
    it.Value = static_cast<int>(it.Value * 0.5);
  } else {
    it.Description += " +" + std::to_string(level);
    mod = level;
    it.Add_Value(kQualityValue[level]);
  }
}

// Tier 9 at position 9 reads row 4 and gives grade 3; a position out of range counts as 0, the
// lowest grade of its row.
int Loot_Grade(int tier, int position) {
  if (position < 0 || position > 9) position = 0;
  return kGradeTable[Grade_Row(tier)][position];
}

// `n` changes meaning with the name: a trade group for an empty name, an amount for "Gold", and
// unused for other names.
ItemPtr TItem::Forge_Item(const std::string& name, int n) {
  if (name.empty()) return Forge_Random(n);
  if (name == "Gold") return Forge_Gold(n);
  return Forge_Named(name);
}

// Reads the lists of Build_Forge_Index, so that must have run on the loaded sheet first.
bool Check_Item_Sheet(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "Item sheet: " + why;
    return false;
  };
  static const char* kGroupName[kGroups + 1] = {"", "weapons", "armour", "magic", "goods"};
  // Group 0 needs no test of its own: a row in a trade group is also in group 0 at the same grade.
  for (int g = 1; g <= kGroups; ++g)
    for (int grade = 1; grade <= LOOT_GRADES; ++grade)
      if (Forge_Rows(g, grade).empty())
        return fail("no " + std::string(kGroupName[g]) + " of grade " + std::to_string(grade));
  for (int grade = 1; grade <= 2; ++grade)
    if (Forge_Ingredient_Rows(grade).empty())
      return fail("no alchemy ingredient of grade " + std::to_string(grade));
  std::vector<std::string> names = Forged_Names;
  for (std::vector<std::string> more : {Stock_Item_Names(), Mixer_Item_Names()})
    names.insert(names.end(), more.begin(), more.end());
  for (const TClassKit& k : Class_Kits)
    for (const TKitItem* ki : {&k.Item5, &k.Item6})
      if (*ki->Name) names.push_back(ki->Name);
  for (const std::string& name : names) {
    bool found = false;
    for (int r = 1; r <= Total_Items && r < MASTER_ITEM_SIZE && !found; ++r)
      found = Master_Item[r] && Master_Item[r]->Description == name;
    if (!found) return fail("no row named \"" + name + "\"");
  }
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const TItem& it = *Master_Item[r];
    if (it.Icon < 0 || it.Icon >= kIconCells)
      return fail("\"" + it.Description + "\" has icon " + std::to_string(it.Icon) +
                  " outside the strip");
    // Forge_Random gives thrown weapons a stack of 1..3, which Merge_Stack can join only when the
    // item combines.
    if (it.Skill_Req == SKILL_WEAPON_THROWN && !it.Combinable)
      return fail("thrown weapon \"" + it.Description + "\" does not stack");
  }
  return true;
}
