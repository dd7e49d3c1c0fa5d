// The game's mouse pointer: position, button states per frame, the screen area
// under it and the control keys held.
#pragma once
#include <array>
#include <memory>

#include "platform/graphics.h"

enum { MOUSE_UP = 0, MOUSE_HIT = 1, MOUSE_HELD = 2 };
enum { FOCUS_MAP = 1, FOCUS_MSG_UP = 2, FOCUS_MSG_DOWN = 3, FOCUS_INVENTORY = 7 };

class TPointer {
 public:
  int X = 0, Y = 0;                    // position in pixels
  int M1 = 0, M2 = 0, M3 = 0;          // MOUSE_UP, MOUSE_HIT (pressed this frame), MOUSE_HELD
  int Z = 0;                           // wheel position
  int Focus = 0;                       // code of the screen area under the pointer
  int Tile = 0;                        // map cell under the pointer
  int Angle = 0;                       // direction 1..8 from the player to the pointer
  int PixX = 0, PixY = 0;              // screen position of the picked cell
  std::array<plat::ImagePtr, 15> GFX;  // pointer images 1..14

  // Makes the global Pointer, replacing any earlier one, with its images.
  static void Create();
  // Reads the mouse and the control keys for this frame.
  void UpdatePointer();
  // Forgets the buttons so that a click is not seen twice.
  void ClearMouse();
};

// The mouse pointer; made at start-up.
extern std::shared_ptr<TPointer> Pointer;
