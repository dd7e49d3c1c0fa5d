#include "items/inventory.h"

std::array<ItemPtr, INVENTORY_SLOTS> Player_Inventory;

void Init_Player_Inventory() {
  for (ItemPtr& slot : Player_Inventory) slot = TItem::New();
}
