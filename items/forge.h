// Item forging: the indexes of the master item sheet that random loot draws from,
// and the start-up check that the sheet can serve every draw and every name the game
// makes by name.
#pragma once
#include <string>
#include <vector>

#include "items/item.h"

constexpr int LOOT_GRADES = 4;  // loot grades 1..4

// Rebuilds the indexes from Master_Item (called whenever a sheet is read).
void Build_Forge_Index();
// Sheet rows of grade `grade` (1..4) in trade group `group` (0: any row of that grade);
// empty outside those ranges.
const std::vector<int>& Forge_Rows(int group, int grade);
// Sheet rows of alchemy ingredients (reagents and reactants) of grade `grade`.
const std::vector<int>& Forge_Ingredient_Rows(int grade);

// The loot tier of a random item: the player's level plus the bonus of the object on
// the cell under the pointer.
int Loot_Tier();
// The grade at position 0..9 of the grade table for `tier`.
int Loot_Grade(int tier, int position);

// The quality level (0 poor, 1..4 the bonus) of a quality roll q (1..10) on an item
// of `rarity` (1..4); -1 outside those ranges.
int Quality_Level(int rarity, int q);
// Marks a weapon or armour piece with its quality: the name, the damage or armour
// modifier and the value. Other items and levels outside 0..4 stay unchanged.
void Apply_Quality(TItem& it, int level);

// The item names the game forges by name on its own (not from content).
extern const std::vector<std::string> Forged_Names;

// True when the loaded sheet serves every random draw (each trade group 1..4 at each
// grade 1..4, ingredients at grades 1 and 2), has every name in Forged_Names, keeps
// its icons inside the icon strip and makes its thrown weapons stackable; otherwise
// false with the first gap named.
bool Check_Item_Sheet(std::string* error = nullptr);
