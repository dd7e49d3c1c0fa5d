// The main loop's keys for the windows of this folder, one call per key at its
// place in the main loop's key order.
#pragma once

// "s" typed (Sys.KeyPress): toggles the statistics window unless the player is
// paralysed. True when the key was taken.
bool Key_Stats();
// Esc typed: stops continuous walking, closes every open window and withdraws a
// pending options request; with none of that to do, requests the options window.
// Flushes the keys. True when the key was taken.
bool Key_Escape();
// F1 held (Sys.CntlKey): the playing tips. True when the key was taken.
bool Key_Tip();
