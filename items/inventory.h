// The player's 93 item slots: 1..69 the backpack (7 columns), 71..84 the equipment,
// 85..92 the quick slots; 0 and 70 hold no item in play. Every slot holds an item
// object; an empty slot holds an item with an empty Description.
#pragma once
#include <array>

#include "items/item.h"

constexpr int INVENTORY_SLOTS = 93;

enum : int {
  SLOT_QUIVER = 71,
  SLOT_HELM = 72,
  SLOT_CLOAK = 73,
  SLOT_AMULET = 74,
  SLOT_TORSO = 75,
  SLOT_WEAPON = 76,
  SLOT_BELT = 77,
  SLOT_GAUNTS = 78,
  SLOT_LEGS = 79,
  SLOT_RING1 = 80,
  SLOT_RING2 = 81,
  SLOT_SHIELD = 82,  // a shield or the lantern
  SLOT_BOOTS = 83,
  SLOT_SPARE_WEAPON = 84,
};

extern std::array<ItemPtr, INVENTORY_SLOTS> Player_Inventory;  // the player's slots 0..92

// Puts a new empty item into every slot (start-up, tests).
void Init_Player_Inventory();
