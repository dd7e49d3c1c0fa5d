// Loading a saved game.
#pragma once

// The load screen; 1 when a game was loaded, else 0. Stand-in until loading lands:
// loads nothing and answers 0.
int Load_Game();
