// The character editor: a new character (mode 1) or the points of a level-up (mode 2).
#pragma once

// Runs the editor until the player finishes or aborts; the result is in Player and
// Sys.Game_Prepared (mode 1). Always 0.
int Character_Creator(int mode);
