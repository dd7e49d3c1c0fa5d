// The player's 93 item slots: 1..69 the backpack (7 columns), 71..84 the equipment,
// 85..92 the quick slots; 0 and 70 hold no item in play. Every slot holds an item
// object; an empty slot holds an item with an empty Description.
#pragma once
#include <array>

#include "core/text_tables.h"  // SLOT_* equipment slot numbers
#include "items/item.h"

constexpr int INVENTORY_SLOTS = 93;

extern std::array<ItemPtr, INVENTORY_SLOTS> Player_Inventory;  // the player's slots 0..92
extern ItemPtr Held_Item;  // the item on the pointer, none when the hand is empty

// Puts a new empty item into every slot (start-up, tests).
void Init_Player_Inventory();
