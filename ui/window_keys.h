// The main loop's keys for the windows of this folder, one call per key at its
// place in the main loop's key order.
#pragma once

// "x" typed: with none of the backpack, statistics and equipment windows open, opens
// all three, one drawn frame after each; otherwise closes those open. Not while
// paralysed. True when the key was taken.
bool Key_Character_Windows();
// "i" typed: toggles the backpack window unless the player is paralysed.
bool Key_Inventory();
// "e" typed: toggles the equipment window unless the player is paralysed.
bool Key_Equipment();
// "s" typed (Sys.KeyPress): toggles the statistics window unless the player is
// paralysed. True when the key was taken.
bool Key_Stats();
// Esc typed: stops continuous walking, closes every open window and withdraws a
// pending options request; with none of that to do, requests the options window.
// Flushes the keys. True when the key was taken.
bool Key_Escape();
// F1 held (Sys.CntlKey): the playing tips. True when the key was taken.
bool Key_Tip();
