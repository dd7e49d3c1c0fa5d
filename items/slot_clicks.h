// The clicks on the player's slots: backpack cells, equipment cells and quick slots.
// Items move between a slot and the pointer (Held_Item).
#pragma once

// The category that equipment slot 71..84 accepts; -1 for any other slot (backpack and
// quick slots take anything).
int Slot_Accepts(int slot);
// A left press on slot 1..92 with the player idle: picks up (Left Shift splits a
// stack through the slider), or puts the held item down, merging or swapping, after
// the refusal tests. Always 0.
int Inventory_Left_Click(int slot);
// The item steps of a right press on a slot with an empty hand (the quick spell is
// cast before, by its owner): use, hand an ingredient to the mixer, or take the item
// up for equipping. Nothing while a spell is being cast. Always 0.
int Inventory_Right_Click(int slot);
// A middle press on a slot with an empty hand: splits the stack through the slider.
// Always 0.
int Inventory_Middle_Click(int slot);
