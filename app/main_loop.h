// The main loop: one frame per pass, for the rest of the program.
#pragma once
#include <memory>

class TEntity;
struct TTile;

[[noreturn]] void Main_Loop();

// One pass: death, keys, actions and the creatures' turn, pointer and sound, windows,
// the player's mouse commands, keyboard, HUD, drawing, highlights, pointer, flip.
void Main_Loop_Pass();

// The pieces of a pass, for tests.
// The inventory slot under the pointer: a focus of 71 and up is the slot itself, the
// backpack grid its cell (1..69), anything else 0.
int Slot_Under_Pointer();
// A creature that is not peaceful stands in the box round the player that keeps the
// combat music playing.
bool Creature_Near_Player();
// A left press on the map with the player idle: dropping the held item, the forced
// attack, then the object and the creature under the pointer.
void Map_Click();

// The picture that highlights a cell's ground, decal or object, by layer (1..4).
struct THighlight {
  int Strip = 0;  // 1 ground, 2 ground decal, 3..5 object strips A, B, C, 6 object decal
  int Frame = 0;
  int DX = 0, DY = 0;  // offset from (HL_X, HL_Y)
};
// False when the cell has nothing to draw on that layer (or past its strip's end).
bool Highlight_Of(const TTile& cell, int layer, THighlight& out);

// Pointer shapes of a pass.
enum : int {
  SHAPE_WALK = 0,
  SHAPE_PLAIN = 1,
  SHAPE_TALK = 2,
  SHAPE_HELD_ITEM = 3,
  SHAPE_ATTACK = 4,
  SHAPE_BOW = 5,
};
// The pointer shape the frame draws over creature `e`: talk over a peaceful one, plain over
// a charmed one, the attack shape (the bow's with a bow in hand) over a hostile or angered
// one and over anyone while Left Shift forces the blow.
int Creature_Pointer_Shape(const TEntity& e);
// The pointer shape the frame draws, from what the pass highlighted under the pointer, the
// held item and the Tab readout, or the plain arrow a screen over the view drew
// (TPointer::Draw_Arrow): what the state report's `pointer_shape` names.
int Pointer_Shape();
// The state report's name of a shape ("walk", "plain", "talk", "held_item", "attack", "bow").
const char* Pointer_Shape_Name(int shape);
// Draws the highlights of the pass: the cell or creature under the pointer, and the health
// bar under every shape Creature_Pointer_Shape gives but talk.
void Draw_Highlights();
// The red length of the health bar drawn under the pointer over creature `e`, in pixels
// (0 to 20, the share of its hit points left), or -1 where no bar is drawn (the talk shape).
float Health_Bar_Red(const TEntity& e);
// The ammunition count shown beside the attack pointers, or -1 for none.
int Ammunition_Count();
