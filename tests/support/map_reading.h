// Reading the map as the players of the headless runs do: which cells a step may take,
// where a cell stands on the screen, who lives where. They read the game and never
// change it.
#pragma once
#include "creatures/entity.h"

namespace qtest::map_reading {

// A cell a way may lead over: a free one, one of the map data's barrier 6, or a door (it
// opens at the click).
bool Walkable(int cell);
// A cell a step onto carries the walker off: a portal, or a ring of goblin runes on the
// floor (lit or cold). A way crosses one only to take it.
bool Carries_Off(int cell);
// A wall's corner piece: no diagonal step squeezes between two of them.
bool Corner(int cell);
// The neighbour in direction d, or 0 when the step leaves the grid or squeezes between
// two blocked corners.
int Step(int from, int d);
// The direction (1..8) from a cell to its neighbour, 0 when they are not neighbours.
int Direction(int from, int to);
// A cell's diamond centre on the screen, the view as it stands.
void Centre(int cell, int& x, int& y);
// The place on the screen `r` pixels from the pointer's origin (where the hero stands) in
// the screen's angle of direction d: the button held there walks that way.
void Pointer_Towards(int d, int r, int& x, int& y);
// The living creature of that ID on this map, or none.
EntityPtr Creature(int id);

}  // namespace qtest::map_reading
