// Saving the game into one of the ten slots.
#pragma once

// Mode 0: the ten-slot save screen; mode 1: the quick save into slot 1. Stand-in until
// saving lands: saves nothing. Always 0.
int Save_Game(int mode);
