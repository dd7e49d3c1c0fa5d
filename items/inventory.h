// The player's 93 item slots: 1..69 the backpack (7 columns), 71..84 the equipment,
// 85..92 the quick slots; 0 and 70 hold no item in play. Every slot holds an item
// object; an empty slot holds an item with an empty Description.
#pragma once
#include <array>

#include "core/text_tables.h"  // SLOT_* equipment slot numbers
#include "items/item.h"

constexpr int INVENTORY_SLOTS = 93;
constexpr int BACKPACK_LAST = 69;  // automatic placement looks in slots 1..69

extern std::array<ItemPtr, INVENTORY_SLOTS> Player_Inventory;  // the player's slots 0..92
extern ItemPtr Held_Item;  // the item on the pointer, none when the hand is empty

// Puts a new empty item into every slot (start-up, tests).
void Init_Player_Inventory();

// True when a slot holds no item (none at all counts as empty).
bool Slot_Empty(const ItemPtr& item);
// The first backpack slot (1..69) that is empty, 0 when the backpack is full.
int First_Free_Backpack_Slot();

// True when two items are the same kind for stacking: the same name and the same
// to-hit, damage and armour bonuses (an imbue keeps some names).
bool Same_Kind(const TItem& a, const TItem& b);
// Merges `held` into the stack `into` when both stack (Combinable 1) and are the same
// kind: the count adds up (held at the largest count an int keeps) and the stack keeps
// the smaller Rarity. False, changing nothing, when they do not merge.
bool Merge_Stack(TItem& into, const TItem& held);

// Spends one piece of the stack in `slot`; the last piece empties the slot with the
// message "That was your last ...!". Always 0.
int Reduce_Quantity(int slot);
// Uses the item in `slot`: an item the player cannot identify is refused (no turn
// passes); otherwise its script runs and one player action is spent. Always 0.
int Use_Item(int slot);
