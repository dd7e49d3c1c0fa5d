// The backpack window (stand-in: position and size for the pointer and the
// statistics window until the window itself is built).
#pragma once
#include "platform/graphics.h"

class TInventory {
 public:
  plat::ImagePtr GFX;                    // "Inventory_Window.png"
  int WIDE = 0, HIGH = 0;                // image width - 1 and height - 1
  int x = 0, y = 0;                      // top-left of the cell grid
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;  // pop-up outline
  float XStep = 0, YStep = 0;
  int PopUpLoop = 0;

  // Opens the window in GUI_Inventory.
  static int Create();
  int Draw_Window();
  // Empties GUI_Inventory.
  int Close();
};
