// The item information panel shown beside the pointer over an item. Showing it is
// also when an item is identified for good, once the player's ability allows.
#pragma once
#include <string>

#include "items/item.h"

// Draws the panel of `item` beside the pointer; side 1 for a merchant's item on the
// trade screen (adds the merchant's price), 0 everywhere else. Nothing is drawn for
// no item, an empty slot or while an item is held. Always 0.
int Attach_Query_To_Mouse(const ItemPtr& item, int side);

// The panel's parts, for its callers and tests.
// The category word of an identified item ("Ring", "Special", a skill name or "n/a").
std::string Item_Category_Word(const TItem& item);
// The right-click verb: "USE", "READ", "MIX", "CONSUME" or "DRINK".
std::string Item_Use_Verb(const TItem& item);
// Height of the panel of an item (identified or not) on `side` with the pointer's focus.
int Query_Panel_Height(const TItem& item, bool identified, int side, int focus);
