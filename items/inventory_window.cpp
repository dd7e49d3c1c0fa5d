// Stand-in until the backpack window is built: opens and closes with its place.
#include "items/inventory_window.h"

#include "ui/windows.h"

int TInventory::Create() {
  auto w = std::make_shared<TInventory>();
  w->x = 15;
  w->y = 30;
  w->WIDE = 313;
  w->HIGH = 439;
  GUI_Inventory = w;
  return 0;
}
int TInventory::Draw_Window() {
  return 0;
}
int TInventory::Close() {
  GUI_Inventory.reset();
  return 0;
}
