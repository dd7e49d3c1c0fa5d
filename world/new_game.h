// Starting a new game with the current Player.
#pragma once

#include <string>

// Starts a new game with the current Player: resets the story progress, enters the
// start map "35", plays the intro (not under the fast launch), writes the opening lines
// and puts the class kit into the start chest. Returns 0; 1 when the start map cannot
// be loaded (nothing started, the reason in the log).
int INIT_NEW_GAME();

// What to tell the player when INIT_NEW_GAME returned 1: the start map's failure.
std::string New_Game_Error();
