// Loading a saved game from one of the ten slot folders.
#pragma once
#include <string>

// The load screen: 1 when a game was loaded, 0 when the player left with Esc.
int Load_Game();

// Loads slot n without a screen: true when the game in play was replaced by the
// slot's. A slot that cannot be read whole changes nothing (game, working folder,
// windows) and says why in `error`.
bool Load_Slot(int n, std::string* error = nullptr);

// Removes what a load stopped while swapping the slot's copy for the working folder
// left beside it ("tmp.load", "tmp.old"); start-up runs it before it makes "tmp".
void Repair_Working_Folder();

// Closes the open windows: container, spell book, mixer, statistics, backpack,
// equipment, in that order.
void Close_Game_Windows();
