// The game's mouse pointer: position, button states per frame, wheel, the screen
// area under it (focus), the facing towards it and the map cell under it, with
// the pointer images. Every loop of the game updates it once at the top of a frame.
#pragma once
#include <array>
#include <memory>

#include "platform/graphics.h"

// Button states of M1, M2 and M3.
enum : int { MOUSE_UP = 0, MOUSE_HIT = 1, MOUSE_HELD = 2 };

// Focus codes: the screen area under the pointer, tested in this order, the last
// passing test winning.
enum : int {
  FOCUS_NONE = 0,
  FOCUS_MAP = 1,
  FOCUS_MSG_UP = 2,
  FOCUS_MSG_DOWN = 3,
  FOCUS_SPELLBOOK = 4,
  FOCUS_CONTAINER = 5,
  FOCUS_MIXER = 6,
  FOCUS_INVENTORY = 7,
  FOCUS_PAPERDOLL = 8,
  FOCUS_STATS_UP = 9,
  FOCUS_STATS_DOWN = 10,
  FOCUS_STATS = 11,
  FOCUS_BTN_TORCH = 12,  // menu bar, upper row 12..16, lower row 17..21
  FOCUS_BTN_INVENTORY = 13,
  FOCUS_BTN_EQUIPMENT = 14,
  FOCUS_BTN_STATS = 15,
  FOCUS_BTN_JOURNAL = 16,
  FOCUS_BTN_SPELLBOOK = 17,
  FOCUS_BTN_SWAP = 18,
  FOCUS_BTN_LEVELUP = 19,
  FOCUS_BTN_CAMP = 20,
  FOCUS_BTN_OPTIONS = 21,
  FOCUS_QT_PANEL = 24,  // the quick-travel side panel
  FOCUS_QT_DEST = 25,   // destinations 1..8 are 25..32 (destination = code - 24)
  FOCUS_QT_DEST_LAST = 32,
  FOCUS_SLOT = 71,  // 71..92: the inventory slot of an equipment cell or quick slot
  FOCUS_SLOT_LAST = 92,
};

// One cell of the equipment window or the quick-slot bar: its top-left corner and
// the inventory slot it shows. Cells are 42 x 42.
struct TSlotLayout {
  int x, y, slot;
};
constexpr int SLOT_CELL = 42;
// The 22 cells, read in this order by the pointer, the equipment window and the
// trade screen: slots 71..84 relative to the equipment window's corner, then the
// quick slots 85..92 in screen coordinates.
constexpr std::array<TSlotLayout, 22> Slot_Layout = {{
    {35, 31, 71},   {90, 31, 72},   {147, 52, 73},  {35, 85, 74},   {90, 109, 75},  {28, 168, 76},
    {90, 158, 77},  {158, 168, 78}, {90, 202, 79},  {18, 232, 80},  {160, 232, 81}, {160, 276, 82},
    {88, 318, 83},  {18, 276, 84},  {587, 482, 85}, {639, 482, 86}, {692, 482, 87}, {744, 482, 88},
    {587, 537, 89}, {639, 537, 90}, {692, 537, 91}, {744, 537, 92},
}};
// Rows below this index are relative to the equipment window.
constexpr int SLOT_LAYOUT_RELATIVE = 14;

// The player figure's screen point, from which the facing is measured.
constexpr int POINTER_ORIGIN_X = 286;
constexpr int POINTER_ORIGIN_Y = 247;

class TPointer {
 public:
  int Tile = 0;       // map cell under the pointer (column + row * 100); not clamped
  int X = 0, Y = 0;   // position in screen pixels
  int M1 = 0;         // left button: MOUSE_UP, MOUSE_HIT (this update), MOUSE_HELD
  int M2 = 0;         // right button, also the left one while Left Ctrl is held
  int M3 = 0;         // middle button
  int Wheel = 0;      // wheel movement of this update: -1, 0 or +1
  int Z = 0;          // wheel position read in this update
  int LastWheel = 0;  // wheel position at the end of the previous update
  int Focus = 0;      // FOCUS_* code of the screen area under the pointer
  int Angle = 0;      // facing 1..8 from the player figure to the pointer
  std::array<int, 13> ScatterZone{};   // kept with the record; unused
  int PixX = 0, PixY = 0;              // top-left of the picked cell's 52 x 26 box
  std::array<plat::ImagePtr, 15> GFX;  // pointer images 1..14; 0 stays empty
  // Buttons whose press was consumed by ClearMouse: they read MOUSE_UP until the
  // platform reports them up, so only a new press counts as a hit.
  std::array<bool, 4> Consumed{};
  // The press count (plat::MousePressCount) of each button's last press an update took.
  std::array<unsigned, 4> Taken{};
  // This update ends a left press that was never held: a tap let go within its frame
  // (seen with its hit), or a press let go in the frame after its hit.
  bool Tapped = false;
  // M1's press reported its hit, is still down and has not yet been held.
  bool Unheld = false;
  // A screen over the view (the options window, the saved games' lists, a message box,
  // dialogue, trade, the journal, ...) drew the plain arrow since the view last drew its
  // own pointer: the frame shows the arrow, whatever lies under it on the map.
  bool Arrow_Drawn = false;

  // Makes the global Pointer, replacing any earlier one, with its images.
  static void Create();
  // Reads the keyboard and mouse for this frame and recomputes every field.
  void UpdatePointer();
  // Forgets the buttons so that a click that was taken is not seen again.
  void ClearMouse();
  // What acts while the left button is held (scrolling by an arrow): M1 is held, or a
  // press that was never held ends in this update and counts as one held frame.
  bool Held_Or_Tapped() const;
  // Draws the plain arrow at (x, y), the pointer of every screen over the view, and notes
  // that the frame shows it (Arrow_Drawn).
  void Draw_Arrow(int x, int y);
};

// The mouse pointer; made at start-up.
extern std::shared_ptr<TPointer> Pointer;

// The facing (1..8) from the player figure's point to a screen point.
int Pointer_Angle(int x, int y);
// The focus code of a screen point with the windows now open (no side effects).
int Pointer_Focus(int x, int y);
