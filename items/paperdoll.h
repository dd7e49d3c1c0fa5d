// The equipment window (stand-in: position and size for the pointer and the
// statistics window until the window itself is built).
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
  int Draw_Window();
};
