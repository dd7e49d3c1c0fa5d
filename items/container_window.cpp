// Stand-in until the container window is built.
#include "items/container_window.h"

#include "ui/windows.h"

int TContainer::Close() {
  GUI_Container.reset();
  return 0;
}
int TContainer::Draw_Container() {
  return 0;
}
int TContainer::Do_Functions() {
  return 0;
}
