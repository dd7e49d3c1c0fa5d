// Quick travel to the eight places of the world the player has discovered.
#pragma once
#include <string>

struct TQuickTravelPlace {
  const char* Name;
  const char* Map;
  int Cell;
};
// Places 1..8 (index 0 unused).
extern const TQuickTravelPlace QT_Places[9];

// Place k (1..8) is lit in the quick-travel panel: its Wayfarer's Stone has been woken.
bool Stone_Found(int k);
// Travels to place dest (1..8), or refuses with a message. Always 0.
int QuickTravel(int dest);
