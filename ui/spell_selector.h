// The spell book window (stand-in: position and size for the pointer until the
// window itself is built).
#pragma once
#include "platform/graphics.h"

class TSpell_Selector {
 public:
  int x = 0, y = 0;        // top-left corner
  int WIDE = 0, HIGH = 0;  // image width - 1 and height - 1
  int Bite = 0;            // 1 while dragged
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  float XStep = 0, YStep = 0;
  int PopUpLoop = 0;

  static int Create();
  // Empties GUI_Spell.
  static int Close();
  int Do_Functions();
  int Draw_Window();
};
