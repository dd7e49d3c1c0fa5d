// The player's step across the map, started from the pointer's direction.
#pragma once

#include <array>

// Starts one step of the player towards Pointer.Angle, diverts it round an obstacle,
// takes a portal in that direction, or only turns the player. Called every frame while
// the left button is held over the map or continuous walking is on. Always 0.
int Walk_Function();

// The pointed direction d with its two side directions tried in order when d is
// blocked: the second free one wins (tests and the diverter share it).
struct TDivert {
  int First, Second;
};
TDivert Divert_Directions(int d);

// What a step looks at in one of the eight cells round the walker.
struct TStepCell {
  int Barrier = 0;
  bool Occupied = false;  // a creature stands there or is stepping onto it
  bool Corner = false;    // a corner piece, which leaves no gap to squeeze through
};
// Which of the eight directions ([1..8]) a step may not take from the cells round the
// walker ([0] unused): a straight step up or down the screen squeezes between its two
// side cells unless one of them is a corner piece.
std::array<bool, 9> Step_Blocked(const std::array<TStepCell, 9>& around);
// The direction a step pointed at d (1..8) really takes from the cells round the walker,
// after diverting round an obstacle; 0 when the walker only turns to face d.
int Step_Direction(const std::array<TStepCell, 9>& around, int d);
// Whether a cell's object is a corner piece.
bool Corner_Object(int obj);
