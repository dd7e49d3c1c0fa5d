// Reading the map as the players of the headless runs do: which cells a step may take,
// where a cell stands on the screen, who lives where. They read the game and never
// change it.
#pragma once
#include <string>
#include <vector>

#include "ui/messages.h"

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
// Within a blow's reach: one cell's width apart and a little more, by `Distance`.
constexpr int kReach = 52 + 10;

// A creature the screen shows on its feet: not fallen, nor in its death.
bool Standing(const TEntity& e);
// A creature whose name, as the screen gives it, begins with `name`.
bool Named(const EntityPtr& e, const std::string& name);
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

// Foe or friend, as the screen has told the hero of each creature of the map he is on: the
// pointer put on a creature shows the attack shape over a foe and the talk shape over a
// friend (the state report's `pointer_shape`), and a foe shows itself striking at him (the
// log's "NAME attacks HERO" under its blow, shot or spell). What he has not been told he
// does not know.
class TSides {
 public:
  enum TSide { Unknown, Foe, Friend };
  // Once a frame: what the pointer shows over the creature under it (unless the hand holds
  // Left Shift, which shows the attack shape over anyone), and the log's newest lines. A
  // friend is looked at again after a talk, or once the log tells of a crime he saw.
  void Watch(bool forcing);
  // What the hero knows `e` for. A creature he has not been told of is taken for a foe
  // when two or more others of its name have shown themselves foes on this map and none a
  // friend: a player knows a kind once he has met it more than once, and a person, the
  // one of that name he has met, is no kind.
  TSide Side(const EntityPtr& e) const;
  bool Known_Foe(const EntityPtr& e) const { return Side(e) == Foe; }
  // The creatures the last frame drew standing within `reach` of the hero that he knows
  // nothing of and has not yet looked at from where both stand now, nearest first; `sighted`
  // keeps to those in a clear line of sight, but takes those beside him in any case. A
  // look that found nothing (the figure under the side panel) is tried again from
  // elsewhere, a few times at most.
  std::vector<EntityPtr> To_Look_At(int reach, bool sighted) const;
  // Notes a look at `e` from where the hero stands.
  void Looked(const EntityPtr& e);
  // A drawn creature standing within `reach` of `cell` that the hero knows for a foe.
  EntityPtr Foe_Near(int cell, int reach) const;

 private:
  struct TKnown {
    EntityPtr Who;
    TSide Side = Unknown;
    int Looks = 0;                 // looks at it so far
    int From = -1, At = -1;        // the hero's cell and its own at the last look
  };
  TKnown& Entry(const EntityPtr& e);
  const TKnown* Find(const EntityPtr& e) const;
  void New_Map();
  std::string map_;  // the map it was learned on
  std::vector<TKnown> known_;
  TextLinePtr newest_;  // the newest log line already read
  std::size_t talks_ = 0;  // the talk frames shown so far
};

}  // namespace qtest::map_reading
