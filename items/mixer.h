// The alchemy mixer window (stand-in: position and size for the pointer until the
// window itself is built).
#pragma once
#include "platform/graphics.h"

class TMixer {
 public:
  plat::ImagePtr Mixer_Window;
  int x = 0, y = 0;           // top-left corner
  int width = 0, height = 0;  // image width - 1 and height - 1
  int Bite = 0;               // 1 while dragged
  int HL_Mixer_Item = 0;

  // Opens GUI_Mixer (stand-in: an empty window with no image).
  static int Create();
  // Empties GUI_Mixer.
  static int Close();
  int Do_Functions();
  int Draw_Window();
};
