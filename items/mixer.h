// The alchemy mixer: a small window with a vessel, a reagent and a reactant slot and
// a Mix button that brews potions, refills a lantern or imbues a weapon or armour.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/graphics.h"

// What one press of the Mix button did.
enum : int {
  MIX_NONE = 0,    // nothing fits: explosion
  MIX_FIZZLE = 1,  // a known potion, but the Alchemy rating is too low
  MIX_POTION = 2,
  MIX_LANTERN = 3,
  MIX_IMBUE_DAMAGE = 4,
  MIX_IMBUE_TOHIT = 5,
  MIX_IMBUE_AR = 6,
  MIX_ALREADY = 7,  // the item already carries that bonus
  MIX_KEPT = 8,     // a slot holds an item the story keeps: nothing was tried
  MIX_EMPTY = -1,   // a slot was empty: nothing was tried
};

// The mixer slots.
enum : int { MIXER_VESSEL = 1, MIXER_REAGENT = 2, MIXER_REACTANT = 3 };

class TMixer {
 public:
  plat::ImagePtr Mixer_Window;
  int x = 0, y = 0;                     // top-left corner
  int width = 0, height = 0;            // image width - 1 and height - 1
  int Bite = 0;                         // 1 while dragged by the handle
  std::array<ItemPtr, 4> Mixer_Slot{};  // 1 vessel, 2 reagent, 3 reactant; empty holds none
  int HL_Mixer_Item = 0;                // slot under the pointer this frame, 0 none

  // Opens GUI_Mixer at (320, 160) unless it is open. Always 0.
  static int Create();
  // Returns the slots' items to the first free backpack slots and closes the window.
  // An item with no free slot stays and the window stays open with a notice, unless
  // `ending` says the game itself is ending (then it goes with the game). Always 0.
  static int Close(int ending = 0);
  // The frame's work: dragging, slot clicks, the close box and Mix. Always 0.
  int Do_Functions();
  int Draw_Window();
  // One press of Mix with the slots as they are; returns the MIX_* outcome.
  int Mix();
};

// The product of a potion recipe for the reagent and reactant at Alchemy `rating`:
// "" when no recipe uses the pair; otherwise `minimum` is set and the product is ""
// below it.
std::string Potion_Product(const std::string& reagent, const std::string& reactant, int rating,
                           int& minimum);
// The imbue level of an Alchemy rating: 0 below 5, 1 at 5..9, 2 at 10..14, 3 from 15.
int Imbue_Level(int rating);
// Every item name the mixer makes or matches.
std::vector<std::string> Mixer_Item_Names();
