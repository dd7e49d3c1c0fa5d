// Item and pile helpers the script commands and story events share.
#pragma once
#include <memory>
#include <string>

class TItem;

// A new item of the master sheet row of that name; none when no row has it.
std::shared_ptr<TItem> Script_Forge(const std::string& name);
// A new pile on cell `tile`: an item pile holding `name` (loot false) or a loot pile
// rolled when first opened (loot true).
void Script_Make_Pile(int tile, const std::string& name, bool loot);
// The first of the cell and its eight neighbours (north first, clockwise) whose
// object, cell code and barrier are all clear; 0 when none (skip_self: the cell
// itself is not tried).
int Script_Free_Near(int tile, bool skip_self, bool test_barrier);
// The nearest clear cell beyond the neighbours (never cell 0); 0 when the map has none.
int Script_Free_Further(int tile);
// Empties an inventory slot.
void Script_Empty_Slot(int slot);
// Whether the item on the pointer is called `name` (never an empty name): an item in the
// hand is the player's as much as one in the backpack.
bool Script_Held(const std::string& name);
