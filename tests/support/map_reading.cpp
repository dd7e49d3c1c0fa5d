/*
 * Reads the running game's map, drawn creatures, pointer and message list, and steers the player
 * through injected mouse input. The walking half keeps its state in a TWalkHand: Watch_Step notes
 * each step as it begins, Stepping_Into tells from that where it leads, and Hold_Towards and
 * Let_Go work the button. TSides remembers who is friend or foe on the current map; Watch and
 * Looked feed that memory, and the const queries read it without changing it.
 */
#include "support/map_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/main_loop.h"
#include "app/state_report.h"
#include "script/dialogue.h"
#include "world/mapfile.h"
#include "platform/input.h"
#include "ui/pointer.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace qtest::map_reading {

bool Walkable(int cell) {
  const TTile& c = Map_Tile[cell];
  return c.Barrier == 0 || c.Barrier == 6 || c.Tile_Code == TC_DOOR;
}

bool Carries_Off(int cell) {
  // The ring's two pictures, lit and cold.
  constexpr int kRuneRing = 35, kColdRuneRing = 65;
  const TTile& t = Map_Tile[cell];
  return t.Tile_Code == TC_PORTAL || t.Obj == kRuneRing || t.Obj == kColdRuneRing;
}

bool Corner(int cell) {
  const int o = Map_Tile[cell].Obj;
  return (o >= 211 && o <= 214) || o == 219 || o == 220;
}

// Returns the cell one step away in direction d, or 0 when the step is refused.
int Step(int from, int d) {
  const int to = Neighbour_Tile(from, d);
  // Rows are 100 cells wide, so a neighbour may wrap round the map's edge: 199 to 200 goes from
  // column 99 to column 0, a difference of 99, and is refused.
  if (!Tile_In_Map(to) || std::abs(to % 100 - from % 100) > 1) return 0;
  // Straight up (1) and straight down (5) pass between two diagonal neighbours, and a corner piece
  // on either one bars the way.
  if (d == 1 && (Corner(Neighbour_Tile(from, 2)) || Corner(Neighbour_Tile(from, 8)))) return 0;
  if (d == 5 && (Corner(Neighbour_Tile(from, 4)) || Corner(Neighbour_Tile(from, 6)))) return 0;
  return to;
}

int Direction(int from, int to) {
  for (int d = 1; d <= 8; ++d)
    if (Neighbour_Tile(from, d) == to) return d;
  return 0;
}

void Centre(int cell, int& x, int& y) {
  x = Tile_View_X(cell) + 26;
  y = Tile_View_Y(cell) + 13;
}

// Angles are in degrees with screen y growing downwards, so direction 5 at 90 degrees and r 60
// lands 60 pixels below the origin. Index 0 is no direction.
void Pointer_Towards(int d, int r, int& x, int& y) {
  const double centre[9] = {0, -90.5, -32, -1, 30.5, 90, 149, 180, -149};
  x = POINTER_ORIGIN_X + int(r * std::cos(centre[d] * M_PI / 180));
  y = POINTER_ORIGIN_Y + int(r * std::sin(centre[d] * M_PI / 180));
}

bool Standing(const TEntity& e) {
  return e.Current_HP > 0 && e.Action != ACTION_DEAD && e.Death_Done == 0;
}

bool Named(const EntityPtr& e, const std::string& name) {
  // Matches the start of the name only, so a longer name with the same beginning counts too.
  return e && e->Name.rfind(name, 0) == 0;
}

EntityPtr Drawn_Named(const std::string& name) {
  EntityPtr nearest;
  for (const EntityPtr& e : Drawn_Creatures)
    if (e != Player && Named(e, name) && Standing(*e) &&
        (!nearest || Distance(Player->Tile, e->Tile) < Distance(Player->Tile, nearest->Tile)))
      nearest = e;
  return nearest;
}

bool Window_Open(const std::string& name) {
  const std::vector<std::string> open = Open_Windows();
  return std::find(open.begin(), open.end(), name) != open.end();
}

bool Door_Shut(int cell) {
  const TTInfoPtr door = TTInfo::Get(cell);
  return door && Tile_In_Map(cell) && Map_Tile[cell].Tile_Code == TC_DOOR &&
         door->State == STATE_SHUT;
}

bool Someone_On(int cell) {
  // One in its fall is still in the way; one lying still (no hit points, no action) is not.
  for (const EntityPtr& e : Drawn_Creatures)
    if (e && e != Player && e->Tile == cell &&
        (e->Current_HP > 0 || e->Action != ACTION_INACTIVE))
      return true;
  return false;
}

// Meant to run once a frame, since Frames counts the calls made while the player walks from the
// same cell.
void Watch_Step(TWalkHand& hand) {
  if (!Player || Player->Action != ACTION_WALK) {
    hand.From = -1;
    return;
  }
  // Still the same step; the direction noted at its start must stay, even if the pointer has moved
  // since.
  if (Player->Tile == hand.From) {
    ++hand.Frames;
    return;
  }
  hand.From = Player->Tile;
  hand.Toward = Pointer_Angle(plat::MouseX(), plat::MouseY());
  hand.Frames = 0;
}

// Before the figure has turned, Facing may still show the previous step, so the pointer's
// direction from the step's start is used instead.
int Stepping_Into(const TWalkHand& hand) {
  if (Player->Action != ACTION_WALK) return Player->Tile;
  // The figure turns on the walk's fourth frame at the latest.
  const bool turned = hand.From != Player->Tile || hand.Frames >= 4;
  return Neighbour_Tile(Player->Tile, turned ? Player->Facing : hand.Toward);
}

void Let_Go(TWalkHand& hand) {
  if (!hand.Held) return;
  hand.Held = false;
  plat::InjectMouseButton(1, false);
}

// Needs a path of at least two cells, the player's own first. It takes several frames: one call
// moves the pointer, a later one checks what lies under it and presses.
void Hold_Towards(TWalkHand& hand, const std::vector<int>& path) {
  static const int radius[] = {90, 60, 130, 45, 160};
  int x, y;
  Pointer_Towards(Direction(path[0], path[1]), radius[hand.Radius % 5], x, y);
  if (x != hand.X || y != hand.Y) {
    hand.X = x, hand.Y = y;
    plat::InjectMouseMove(x, y);
    return;  // what lies under the new place is known after the next frame
  }
  // A press on a creature or a highlighted tile would act on it instead of walking. With the
  // button already down, only a tile whose object is 3 still counts.
  const bool blocked =
      HL_Entity || (HL_Tile > 0 && (!hand.Held || Map_Tile[HL_Tile].Obj == 3));
  if (blocked) {
    // The next call tries another distance in the same direction: 90, 60, 130, 45, 160, then 90
    // again. Blocked counts the refusals in a row.
    ++hand.Radius;
    ++hand.Blocked;
    return;
  }
  hand.Blocked = 0;
  if (!hand.Held) {
    plat::InjectMouseButton(1, true);
    hand.Held = true;
  }
}

// Entries belong to one map; a change of Map_Filename drops them all.
void TSides::New_Map() {
  if (map_ == Map_Filename) return;
  map_ = Map_Filename;
  known_.clear();
}

TSides::TKnown& TSides::Entry(const EntityPtr& e) {
  for (TKnown& k : known_)
    if (k.Who == e) return k;
  return known_.emplace_back(TKnown{e});
}

const TSides::TKnown* TSides::Find(const EntityPtr& e) const {
  for (const TKnown& k : known_)
    if (k.Who == e) return &k;
  return nullptr;
}

// Gathers evidence from the pointer's shape, then the talks, then new log lines. With forcing set,
// the shape is not taken as evidence.
void TSides::Watch(bool forcing) {
  New_Map();
  if (!Player) return;
  // The pointer over a creature.
  if (const EntityPtr e = HL_Entity; e && e != Player && !forcing) {
    const int shape = Pointer_Shape();
    if (shape == SHAPE_ATTACK || shape == SHAPE_BOW) Entry(e).Side = Foe;
    if (shape == SHAPE_TALK) Entry(e).Side = Friend;
  }
  // What a talk said may turn a friend against the hero (a challenge, a refusal): once a
  // talk has been shown, those taken for friends are looked at again.
  if (Talk_Log().size() != talks_) {
    talks_ = Talk_Log().size();
    // A fresh entry also clears the count of looks, so To_Look_At can offer the creature again.
    for (TKnown& k : known_)
      if (k.Side == Friend) k = TKnown{k.Who};
  }
  // The log's lines since the last frame: a blow, a shot or a spell at the hero names the
  // one who struck. Of the drawn creatures of that name, the ones the frame shows striking;
  // when none is, the nearest.
  std::vector<const TTextLine*> fresh;
  for (const TextLinePtr& line : Message_List) {
    // The newest line stands first, so reading stops at the one seen last time. Lines are compared
    // by pointer, so a repeated text still counts as new.
    if (line == newest_) break;
    if (line) fresh.push_back(line.get());
  }
  if (!Message_List.empty()) newest_ = Message_List.front();
  const std::string at_hero = " attacks " + Player->Name;
  for (const TTextLine* line : fresh) {
    // A crime witnessed or heard angers who tells of it: looked at again.
    if (line->TextLine.find(" has witnessed you commit a crime!") != std::string::npos ||
        line->TextLine.find(" has heard a crime being committed!") != std::string::npos)
      for (TKnown& k : known_)
        if (k.Side == Friend && line->TextLine.rfind(k.Who->Name + " has ", 0) == 0)
          k = TKnown{k.Who};
    std::vector<EntityPtr> named;
    for (const EntityPtr& e : Drawn_Creatures)
      if (e && e != Player && line->TextLine.rfind(e->Name + at_hero, 0) == 0) named.push_back(e);
    if (named.empty()) continue;
    bool striking = false;
    for (const EntityPtr& e : named) {
      if (e->Action != ACTION_MELEE && e->Action != ACTION_RANGED && e->Action != ACTION_BOW &&
          e->Action != ACTION_CAST)
        continue;
      Entry(e).Side = Foe;
      striking = true;
    }
    if (striking) continue;
    EntityPtr nearest = named.front();
    for (const EntityPtr& e : named)
      if (Distance(Player->Tile, e->Tile) < Distance(Player->Tile, nearest->Tile)) nearest = e;
    Entry(nearest).Side = Foe;
  }
}

// An undecided creature is judged by its namesakes: two known foes of that name make it a foe, one
// alone does not, and a single friend among them leaves it Unknown.
TSides::TSide TSides::Side(const EntityPtr& e) const {
  if (map_ != Map_Filename) return Unknown;
  if (const TKnown* k = Find(e); k && k->Side != Unknown) return k->Side;
  if (!e) return Unknown;
  int foes = 0;
  for (const TKnown& k : known_) {
    if (k.Who->Name != e->Name) continue;
    if (k.Side == Friend) return Unknown;
    if (k.Side == Foe) ++foes;
  }
  return foes >= 2 ? Foe : Unknown;
}

// Lists undecided creatures within reach, nearest first. When sighted is set, those beyond kReach
// also need a clear line of sight.
std::vector<EntityPtr> TSides::To_Look_At(int reach, bool sighted) const {
  constexpr int kLooks = 3;
  std::vector<EntityPtr> out;
  if (!Player) return out;
  for (const EntityPtr& e : Drawn_Creatures) {
    if (!e || e == Player || !Standing(*e) || Side(e) != Unknown) continue;
    const int d = Distance(Player->Tile, e->Tile);
    if (d > reach) continue;
    if (sighted && d > kReach && LineOfSight(Player->Tile, e->Tile, 0) != 0) continue;
    // Three looks are the limit, and a look from the same cell at a creature that has not moved is
    // not repeated; once either moves, it may be tried again.
    if (const TKnown* k = map_ == Map_Filename ? Find(e) : nullptr;
        k && (k->Looks >= kLooks || (k->From == Player->Tile && k->At == e->Tile)))
      continue;
    out.push_back(e);
  }
  std::stable_sort(out.begin(), out.end(), [](const EntityPtr& a, const EntityPtr& b) {
    return Distance(Player->Tile, a->Tile) < Distance(Player->Tile, b->Tile);
  });
  return out;
}

// Call after each look; the two cells noted here are what To_Look_At compares.
void TSides::Looked(const EntityPtr& e) {
  New_Map();
  TKnown& k = Entry(e);
  ++k.Looks;
  k.From = Player->Tile;
  k.At = e->Tile;
}

// Gives the first match in drawing order, not the nearest, or null when there is none.
EntityPtr TSides::Foe_Near(int cell, int reach) const {
  for (const EntityPtr& e : Drawn_Creatures)
    if (e && e != Player && Standing(*e) && Distance(cell, e->Tile) <= reach && Known_Foe(e))
      return e;
  return nullptr;
}

}  // namespace qtest::map_reading
