// The equipment window: the figure with the 14 equipment cells (slots 71..84), the
// cells that accept the held item, skill warnings, the blocked off hand and the load
// bar. It slides beside the other windows.
#pragma once
#include "platform/graphics.h"

class TPaperdoll {
 public:
  plat::ImagePtr GFX;                    // "PD_Male.png"
  plat::ImagePtr Warn;                   // "Warning_Frame.png"
  float WIDE = 0, HIGH = 0;              // image width - 1 and height - 1
  float x = 0, y = 0;                    // top-left corner
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;  // pop-up outline
  float XStep = 0, YStep = 0;
  int PopUpLoop = 0;

  // Opens the window at (x, y), or at (325, 50) while the backpack is open.
  static int Create(float x, float y);
  int Close();
  // One frame: the pop-up, or the slide toward its place and the whole window.
  int Draw_Window();
};

// Where the equipment window belongs now: (15, 20); (325, 50) with the backpack open;
// (35, 40) while trading, whatever else is open.
void Paperdoll_Target(float& x, float& y);
// The Color_Bar cell of a load ratio (weight / maximum, capped at 1).
int Load_Bar_Cell(float ratio);
// The load ratio of the player, capped at 1; a maximum of 0 or less counts as full.
float Load_Ratio(float current, int maximum);
