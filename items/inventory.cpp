#include "items/inventory.h"

std::array<ItemPtr, INVENTORY_SLOTS> Player_Inventory;
ItemPtr Held_Item;

void Init_Player_Inventory() {
  for (ItemPtr& slot : Player_Inventory) slot = TItem::New();
}
