// The start kits: what a new game puts into the start chest for each class, in the
// chest's item elements 5 and 6.
#pragma once
#include <array>
#include <string>

#include "items/item.h"

struct TKitItem {
  const char* Name;  // item sheet name; empty for an empty element
  int Quantity;      // pieces, 0 to keep what forging gives
  int Rarity;        // grade to set (1: known at a glance), 0 to keep the row's
};

struct TClassKit {
  const char* Class;  // Player.Class, compared exactly
  TKitItem Item5;
  TKitItem Item6;
};

constexpr int CLASS_KIT_TOTAL = 5;
extern const TClassKit Class_Kits[CLASS_KIT_TOTAL];

// The kit of a class; none for any other text.
const TClassKit* Find_Class_Kit(const std::string& cls);

// Puts the kit of `cls` into elements 5 and 6 of a container's eight-item store: both
// become new empty items first, then each kit item is made from its sheet row with the
// kit's quantity and grade. Another class leaves them empty; a name the sheet lacks
// leaves its element empty. The other elements are not touched.
void Fill_Class_Kit(std::array<ItemPtr, 8>& store, const std::string& cls);
