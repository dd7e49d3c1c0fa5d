// The backpack window: the slots 1..70 as a 7 x 10 grid of 42-pixel cells from
// (15, 30) with the player's gold below.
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

  // Opens the window in GUI_Inventory with a fresh pop-up and its sound.
  static int Create();
  // The pop-up outline for its first ten frames, then the image, the gold, the grid
  // lines and the icons of slots 1..70.
  int Draw_Window();
  // Plays the closing sound and empties GUI_Inventory; a held item stays held.
  int Close();
};
