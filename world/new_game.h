// Starting a new game with the current Player.
#pragma once

// Enters the first map with the player made by the character editor (or loaded).
int INIT_NEW_GAME();
