// The main loop's commands: the keyboard, the clicks on inventory, equipment and
// quick slots, and the developer mode. Until each lands only the parts named below
// work; the rest take nothing.
#pragma once

// The keyboard commands in their order (window keys only when not paralysed; Space,
// Escape, F1, F2 and F3 always). For now: "w", Space, and the keys of the windows.
void Keyboard_Commands(bool paralysed);

// A left press on inventory slot `slot` (1..92) with the player idle.
void Slot_Click(int slot);
// A right press with the player idle and nothing held: the quick spell and the
// right-click work on slots.
void Right_Click(int slot);
// A middle press off the map: splits the stack in `slot`.
void Stack_Split(int slot);

// The developer chord and keys, and the developer overlay of the frame.
void Developer_Keys();
void Developer_Overlay();
