#include "items/item_sheet.h"

std::array<ItemPtr, MASTER_ITEM_SIZE> Master_Item;
int Total_Items = 0;
