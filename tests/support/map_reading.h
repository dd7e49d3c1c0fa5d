// Reading the map as the players of the headless runs do: which cells a step may take,
// where a cell stands on the screen, who lives where. They read the game and never
// change it.
#pragma once
#include <string>
#include <vector>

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
// A creature the screen shows on its feet: not fallen, nor in its death.
bool Standing(const TEntity& e);
// The creature whose name begins with `name` that the last frame drew on its feet, the
// nearest to the hero, or none: a player knows the story's people by their pictures and
// the names the screen gives them, and knows of no one the screen has not shown.
EntityPtr Drawn_Named(const std::string& name);
// The window of that name is open, as the frame shows it (the state report's windows).
bool Window_Open(const std::string& name);
// A door on `cell` that stands shut, as the state report's object line gives its state.
bool Door_Shut(int cell);
// A creature the last frame drew on `cell`, standing or falling: someone in the way.
bool Someone_On(int cell);
// The hand on the mouse while a headless player walks: where the pointer was put, how far
// from the hero, and whether the button is held; and the step the hero took last.
struct TWalkHand {
  int X = -1, Y = -1;
  int Radius = 0;   // which of the distances from the hero the pointer is tried at
  bool Held = false;
  int Blocked = 0;  // tries in a row that found something other than ground there
  int From = -1;    // the cell the step under way began on, -1 while none is
  int Toward = 0;   // the way the pointer pointed when it began
  int Frames = 0;   // frames it has lasted
};
// Follows the hero's steps, once a frame: when one begins, the way the pointer points.
void Watch_Step(TWalkHand& hand);
// The cell the hero stands in, or, while the report's action is a step, the one he steps
// into: the way his figure faces, but in the first frames of a step, before the figure
// has turned, the way the pointer pointed when it began.
int Stepping_Into(const TWalkHand& hand);
// One frame of a walk along `path` (its first cell the hero's, or the one he steps into):
// the pointer is put towards the next cell, and the button pressed once what the frame
// shows there is open ground; held on, it keeps the hero walking.
void Hold_Towards(TWalkHand& hand, const std::vector<int>& path);
// Lets the button go.
void Let_Go(TWalkHand& hand);

}  // namespace qtest::map_reading
