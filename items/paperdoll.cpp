// Stand-in until the equipment window is built: opens and closes with its place.
#include "items/paperdoll.h"

#include "ui/windows.h"

int TPaperdoll::Create(float x, float y) {
  auto w = std::make_shared<TPaperdoll>();
  w->x = GUI_Inventory ? 325.0f : x;
  w->y = GUI_Inventory ? 50.0f : y;
  w->WIDE = 219;
  w->HIGH = 379;
  GUI_Paperdoll = w;
  return 0;
}
int TPaperdoll::Close() {
  GUI_Paperdoll.reset();
  return 0;
}
int TPaperdoll::Draw_Window() {
  return 0;
}
