// The item information panel shown at the pointer over an inventory slot.
#pragma once
#include "items/item.h"

// Draws the panel of `item` beside the pointer (mode 0: the backpack and slots).
// Always 0.
int Attach_Query_To_Mouse(const ItemPtr& item, int mode);
