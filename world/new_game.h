// Starting a new game with the current Player.
#pragma once

// Starts a new game with the current Player: resets the story progress, enters the
// start map "35", plays the intro (not under the fast launch), writes the opening lines
// and puts the class kit into the start chest. Returns 0; 1 when the start map cannot
// be loaded (nothing started, the reason in the log).
int INIT_NEW_GAME();
