// The player's step across the map, started from the pointer's direction.
#pragma once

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
