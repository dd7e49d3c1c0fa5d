// The main loop's commands: the keyboard, the clicks on inventory, equipment and
// quick slots, and the developer mode.
#pragma once
#include <string>
#include <vector>

// The keyboard commands in their order: the letter keys w, x, i, s, e, m, j, c, t
// (not while paralysed), then Space, Escape, F1, F2 and F3 (always).
void Keyboard_Commands(bool paralysed);

// A right press with the player idle and nothing held: the quick spell and the
// right-click work on slots.
void Right_Click(int slot);

// The developer chord (Right Shift + K + F9) toggling Sys.DEVHELP, and while it is on
// the keys F4, F5, F6, F10, F11, the arrows, R, the console key and O.
void Developer_Keys();
// The nine lines of internal values drawn while developer mode is on, top to bottom.
std::vector<std::string> Developer_Overlay_Lines();
void Developer_Overlay();
// The one-line script console: typed characters until Enter runs the line as a
// script at the player's cell, or Escape drops it.
void Developer_Console();
extern std::string Console_Line;  // the console's line as typed so far
