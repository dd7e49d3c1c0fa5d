// The open container's window (stand-in: position and size for the pointer until
// the window itself is built).
#pragma once
#include <array>

#include "platform/graphics.h"

class TContainer {
 public:
  plat::ImagePtr Container_Window;
  int x = 0, y = 0;          // top-left corner
  int SLOTx = 0, SLOTy = 0;  // top-left of the slot grid
  int WIDE = 0, HIGH = 0;    // image width - 1 and height - 1
  std::array<int, 9> Sx{}, Sy{};
  int Item_Pointer = 99;

  // Empties GUI_Container.
  static int Close();
  int Draw_Container();
  int Do_Functions();
};
