// Rules of what a player sees and reads on the world's maps: nobody a player meets, and
// no stretch of road, stands behind the pictures drawn in front of it, and where a road
// parts a signpost says where each way goes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "creatures/creation.h"
#include "tools/contentcheck/report.h"
#include "tools/contentcheck/roads.h"
#include "tools/mapc/cover.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/roof_pieces.h"
#include "tools/mapc/solid_rock.h"
#include "tools/mapc/wall_pieces.h"
#include "tools/mapc/render.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace cc {

namespace {

int Col(int cell) {
  return cell % MAP_COLUMNS;
}
int Row(int cell) {
  return cell / MAP_COLUMNS;
}
std::string Cell_Name(int cell) {
  return "cell " + std::to_string(cell) + " (" + std::to_string(Col(cell)) + "," +
         std::to_string(Row(cell)) + ")";
}

// The neighbour in screen direction 1..8 (1 up, clockwise); -1 off the map.
int Step(int cell, int dir) { return Neighbour_On_Grid(cell, dir); }

// The part of a figure standing on a cell that shows who it is: the body of a
// standing figure over the cell's diamond, relative to the diamond's top-left corner.
constexpr int kBodyX0 = 13, kBodyX1 = 39, kBodyY0 = -22, kBodyY1 = 18;
// Pictures rise at most this many rows above their cells (a tree: 130 pixels).
constexpr int kTallestRows = 10;

// The pixels of a figure's picture, relative to its cell's diamond's top-left corner.
using TMask = std::vector<std::pair<int, int>>;

TMask Body_Mask() {
  TMask out;
  for (int y = kBodyY0; y < kBodyY1; ++y)
    for (int x = kBodyX0; x < kBodyX1; ++x) out.push_back({x, y});
  return out;
}

// The hero as the view draws him standing: player.png's standing frame, facing down
// the screen, with its handle 26 pixels below its top.
TMask Hero_Mask(const TTileArt& art) {
  constexpr int kStand = 4 * 27 + 11;
  TMask out;
  if (kStand >= int(art.Player.size()) || !art.Player[std::size_t(kStand)]) return out;
  const plat::PixmapPtr& pic = art.Player[std::size_t(kStand)];
  for (int y = 0; y < pic->Height; ++y)
    for (int x = 0; x < pic->Width; ++x)
      if ((pic->ReadPixel(x, y) >> 24) >= 128) out.push_back({x, y - 26});
  return out;
}

// The ground of a cell: its diamond, relative to the diamond's top-left corner.
TMask Ground_Mask() {
  TMask out;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 52; ++x)
      if (std::abs(2 * x - 51) * 13 + std::abs(2 * y - 25) * 26 <= 26 * 26) out.push_back({x, y});
  return out;
}

// Grounds a player takes for somewhere to walk: all but the black of no ground, the rock
// tops (55-60), the dark of a chasm (95-102) and water (125-148).
bool Reads_As_Ground(int base) {
  return base > 0 && !(base >= 55 && base <= 60) && !(base >= 95 && base <= 102) && base < 125;
}

// The bands along the edges that the view darkens to black.
constexpr int kEdgeColumns = 3, kEdgeRows = 6;

class TSight {
 public:
  TSight(const TMapFile& m, const TTileArt& art) : m_(m), art_(art) {}

  // The share of a figure's picture (`mask`) on `cell` that the pictures drawn after it
  // cover (objects and wall decals); `worst` is the cell whose pictures cover most of it.
  // With `doors_open` every shut door in front is measured as it stands open (its open
  // picture is the shut one's number plus one).
  double Hidden(int cell, const TMask& mask, int* worst = nullptr, bool doors_open = false) const {
    if (mask.empty()) return 0.0;
    const int x0 = Tile_World_X(cell), y0 = Tile_World_Y(cell);
    struct {
      int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
    } bounds;
    for (const auto& [x, y] : mask) {
      bounds.x0 = std::min(bounds.x0, x), bounds.x1 = std::max(bounds.x1, x);
      bounds.y0 = std::min(bounds.y0, y), bounds.y1 = std::max(bounds.y1, y);
    }
    std::vector<char> covered(mask.size(), 0);
    int count = 0, most = 0;
    for (int t : cover::In_Front(cell, kTallestRows)) {
      const TMapCell& c = m_.data.Cells[std::size_t(t)];
      const int decal = c.Obj_Decal;
      const bool shut = doors_open && c.Tile_Code == TC_DOOR && c.Barrier != 0;
      std::pair<plat::PixmapPtr, int> pics[2] = {
          Object_Picture(art_, shut ? c.Obj + 1 : c.Obj),
          {decal > 0 && decal <= int(art_.Obj_Decal.size()) ? art_.Obj_Decal[std::size_t(decal - 1)]
                                                            : nullptr,
           52}};
      int mine = 0;
      for (const auto& [pic, lift] : pics) {
        if (!pic) continue;
        const int px = Tile_World_X(t), py = Tile_World_Y(t) - lift;
        if (x0 + bounds.x1 < px || x0 + bounds.x0 >= px + pic->Width ||
            y0 + bounds.y1 < py || y0 + bounds.y0 >= py + pic->Height)
          continue;
        for (std::size_t k = 0; k < mask.size(); ++k) {
          char& done = covered[k];
          if (done) continue;
          const uint32_t argb =
              pic->ReadPixel(x0 + mask[k].first - px, y0 + mask[k].second - py);
          if ((argb >> 24) >= 128) {
            done = 1;
            ++mine;
          }
        }
      }
      count += mine;
      if (worst && mine > most) {
        most = mine;
        *worst = t;
      }
    }
    return double(count) / double(mask.size());
  }

 private:
  const TMapFile& m_;
  const TTileArt& art_;
};

// What a picture covering the hero is, for the tally of what hides him.
enum TCover { COVER_TREES, COVER_OBJECTS, COVER_CLIFFS, COVER_ROOFS, COVER_ROCK, COVER_KINDS };
constexpr const char* kCoverNames[COVER_KINDS] = {"trees", "objects", "cliffs", "roofs",
                                                  "rock blocks"};

TCover Cover_Of(const TMapCell& c) {
  if (c.Obj >= 251 && c.Obj <= 255) return COVER_TREES;
  if (c.Obj >= 161 && c.Obj <= 164) return COVER_CLIFFS;
  if (roofs::In_Roof(c.Obj)) return COVER_ROOFS;
  if (c.Obj == 0 && solid_rock::Is_Rock(c.Obj_Decal)) return COVER_ROCK;
  return COVER_OBJECTS;
}

// A building's picture: its roof, its walls and what stands in them (doors, the house
// front, arches and gates).
bool Building(const TMapCell& c) {
  int material = 0, shape = 0;
  return roofs::In_Roof(c.Obj) || walls::Piece_Of(c.Obj, material, shape) ||
         walls::Material_Of_Plain(c.Obj) >= 0 || walls::Joins_Walls(c.Obj);
}

// Leaves: the trees and the undergrowth (ferns, shrubs, dry bushes and plants, needle
// brush, hedges), which the budgets of a forest hold apart from whatever else stands.
bool Foliage(const TMapCell& c) {
  return (c.Obj >= 251 && c.Obj <= 255) || (c.Obj >= 91 && c.Obj <= 96) || c.Obj == 141;
}

// The land's own faces: a cliff's crag and the rock of a hillside, which the view draws
// where the ground rises.
bool Land(const TMapCell& c) {
  return c.Obj == 161 || c.Obj == 162 || (c.Obj == 0 && solid_rock::Is_Rock(c.Obj_Decal));
}

// What closes a room in: walls of every material, their doorways, low walls, rock and
// the cave's walls.
bool Encloses(const TMapCell& c) {
  int material = 0, shape = 0;
  return walls::Piece_Of(c.Obj, material, shape) || walls::Material_Of_Plain(c.Obj) >= 0 ||
         walls::Joins_Walls(c.Obj) || low_walls::Low_Of(c.Obj_Decal, material, shape) ||
         low_walls::Low_Object_Of(c.Obj, material, shape) ||
         solid_rock::Is_Rock(c.Obj_Decal) || c.Obj == 176 || c.Obj == 177;
}

// A walkable cell of an outdoor map lies in a room when walls close it in up and down
// the screen and to both sides within a few cells.
bool In_Room(const TMapData& data, int cell) {
  constexpr int kReach = 8;
  const int c0 = Col(cell), r0 = Row(cell);
  const int steps[4][2] = {{0, -2}, {0, 2}, {-1, 0}, {1, 0}};  // columns, rows
  for (const auto& s : steps) {
    bool closed = false;
    for (int k = 1; k <= kReach && !closed; ++k) {
      const int c = c0 + s[0] * k, r = r0 + s[1] * k;
      if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS) break;
      closed = Encloses(data.Cells[std::size_t(c + r * MAP_COLUMNS)]);
    }
    if (!closed) return false;
  }
  return true;
}

// The IDs of the creature table that wander (Move 1); the rest stand where placed.
std::set<int> Wanderers(const std::string& table) {
  std::set<int> out;
  std::size_t at = table.find('\n');
  while (at != std::string::npos && at + 1 < table.size()) {
    const std::size_t lf = table.find('\n', at + 1);
    std::string line =
        table.substr(at + 1, lf == std::string::npos ? std::string::npos : lf - at - 1);
    at = lf;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = Split_Creature_Line(line);
    if (f.size() == CREATURE_FIELDS && std::atoi(f[10].c_str()) == 1)
      out.insert(std::atoi(f[1].c_str()));
  }
  return out;
}

// The cells of the world's maps where the hero may still stand half hidden: each straight
// behind a door standing full height in its frame (a door is not lowered, and the cell
// behind it is the way through it). On 35 the gatehouse door of Grimmhold and the crypt's
// two doors in Eversleep Cemetery (one of those cells is the crypt's trigger); on 43 the
// barrow's standing slab, its door, and the stones framing it; on bs the Spire's sealed
// upper door, in front of the landing's stair; on shadowmirk_l1 the vestibule's two
// doors; on to the web-choked arch of the inner corridor. Every other map holds none.
int Hero_Hidden_Allowed(const std::string& key) {
  static const std::pair<const char*, int> kLeft[] = {
      {"35", 3}, {"43", 2}, {"bs", 1}, {"shadowmirk_l1", 2}, {"to", 1},
  };
  for (const auto& [k, n] : kLeft)
    if (key == k) return n;
  return 0;
}

// How much of the hero an outdoor map hides, cell by walkable cell.
struct TSightTally {
  std::string key;
  int walkable = 0;
  int half = 0;     // half of him or more hidden
  int nothing = 0;  // nothing of him shows: 90 % or more hidden
  int most = 0;     // a head or a shoulder at most shows: 80 % or more hidden
  int streets = 0;
  int streets_half = 0;
  int streets_nothing = 0;  // street cells where nothing of him shows
  int covers[COVER_KINDS] = {};  // of the half hidden cells, what hides most of him
  // Cells a player reaches where a building hides him wholly: behind a house's back.
  int behind_building = 0;
  // And where the land's own faces do (a cliff, rock), and anything else standing but
  // leaves: a pillar, a post, a stone.
  int behind_land = 0, behind_standing = 0;
  std::vector<int> nothing_cells, street_cells, most_cells, street_nothing_cells,
      behind_building_cells, behind_standing_cells;
  struct THalf {
    int cell, percent, worst;  // the cell hiding most of him
  };
  std::vector<THalf> half_cells;
  // Doorways and the cells behind doors that hide a figure: the map file, the fault.
  std::vector<std::pair<std::string, std::string>> door_faults;
};

constexpr double kNothingShows = 0.9;
constexpr double kMostHidden = 0.8;
// The jambs framing a doorway: wall decals, four to a material.
constexpr int kFirstJamb = 45, kLastJamb = 60;

// `reached`: the cells a player reaches on the map, or empty when not known.
void Check_Sight(const TMapFile& m, const TTileArt& art, const std::set<int>& wanderers,
                 const std::vector<char>& reached, TReport& report,
                 TSightTally* tally) {  // never null
  const TMapData& data = m.data;
  const auto fail = [&](int cell, const std::string& rule) {
    report.Fail(m.path, 0, "map \"" + m.key + "\" " + Cell_Name(cell) + ": " + rule);
  };
  const TSight sight(m, art);
  constexpr double kShown = 0.5;
  const TMask body = Body_Mask(), hero = Hero_Mask(art);

  // Whoever stands on the map, and where one that wanders goes: two steps round its
  // place.
  for (const TEntityRecord& e : data.Creatures) {
    const int home = e.X + e.Y * MAP_COLUMNS;
    int worst = -1;
    if (sight.Hidden(home, body, &worst) >= kShown) {
      fail(home, "creature " + std::to_string(e.ID) +
                     " stands behind the pictures drawn in front of it (most of them on " +
                     Cell_Name(worst) + "): the player cannot see it");
      continue;
    }
    if (!wanderers.count(e.ID)) continue;
    std::vector<int> ring = {home}, area = {home};
    for (int s = 0; s < 2; ++s) {
      std::vector<int> next;
      for (int t : ring)
        for (int d = 1; d <= 8; ++d) {
          const int n = Step(t, d);
          if (n < 0 || data.Cells[std::size_t(n)].Barrier != 0 ||
              std::find(area.begin(), area.end(), n) != area.end())
            continue;
          area.push_back(n);
          next.push_back(n);
        }
      ring = next;
    }
    for (int t : area)
      if (t != home && sight.Hidden(t, body, &worst) >= kShown) {
        fail(t, "creature " + std::to_string(e.ID) + " from " + Cell_Name(home) +
                    " wanders here, behind the pictures drawn in front of it (most of them on " +
                    Cell_Name(worst) + "): the player cannot see it");
        break;
      }
  }

  // Whoever stands in a doorway, or just behind a door, stays in sight: a foe waiting
  // there is one the player walks into. A shut door may hide whoever waits behind it;
  // the foe is met once it stands open, so the doors are measured open. A doorway is a door's cell or the opening that
  // jambs frame (a jamb decal faces its doorway, up-right, down-right, down-left or
  // up-left of its wall piece); behind it lie the open cells next to it up the screen.
  std::set<int> doorway;
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = data.Cells[std::size_t(i)];
    if (c.Tile_Code == TC_DOOR) doorway.insert(i);
    if (c.Obj_Decal >= kFirstJamb && c.Obj_Decal <= kLastJamb) {
      static constexpr int kFacing[4] = {2, 4, 6, 8};
      const int d = Step(i, kFacing[(c.Obj_Decal - kFirstJamb) % 4]);
      if (d >= 0 && data.Cells[std::size_t(d)].Barrier == 0) doorway.insert(d);
    }
  }
  std::set<int> door_sight;
  for (int d : doorway) {
    door_sight.insert(d);
    for (int dir : {8, 1, 2}) {
      const int n = Step(d, dir);
      if (n >= 0 && data.Cells[std::size_t(n)].Barrier == 0 && !doorway.count(n))
        door_sight.insert(n);
    }
  }
  for (int i : door_sight) {
    int worst = -1;
    if (sight.Hidden(i, body, &worst, true) >= kShown)
      tally->door_faults.push_back(
          {m.path, "map \"" + m.key + "\" " + Cell_Name(i) +
          (doorway.count(i) ? ": whoever stands in this doorway"
                            : ": whoever stands just behind this door") +
          " is half hidden or more by the pictures drawn in front of it (most of them on " +
          Cell_Name(worst) + "): the player walks into a foe unseen"});
  }

  // The roads a player follows stay in sight, and nothing stands across them.
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = data.Cells[std::size_t(i)];
    if (Road(c) && c.Barrier != BARRIER_NONE && c.Barrier != BARRIER_PLAYER_ONLY)
      fail(i, "something stands across the road here (Barrier " + std::to_string(c.Barrier) +
                  "): the walker following it stops");
    int worst = -1;
    if (Road(c) && c.Barrier == 0 && sight.Hidden(i, body, &worst) >= kShown)
      fail(i, "this road cell lies behind the pictures drawn in front of it (most of them on " +
                  Cell_Name(worst) + "): the walker on it cannot be seen");
  }

  // A closed cell with nothing standing on it, whose ground shows, beside ground one
  // walks on: the pointer offers a step there and the step never comes, with nothing on
  // screen to say why. Something must stand there, or the cell must open. Water, the
  // depth of a chasm, rock tops and the black beyond the map read as closed by
  // themselves, and the dark bands at the edges show nothing.
  if (data.Header.Outdoors != 0) {
    const TMask ground = Ground_Mask();
    for (int i = 0; i < MAP_CELLS; ++i) {
      const TMapCell& c = data.Cells[std::size_t(i)];
      if (c.Barrier == 0 || c.Barrier == 6 || c.Obj != 0 || c.Obj_Decal != 0) continue;
      if (c.Tile_Code == TC_PORTAL || !Reads_As_Ground(c.Base)) continue;
      if (Col(i) < kEdgeColumns || Col(i) >= MAP_COLUMNS - kEdgeColumns ||
          Row(i) < kEdgeRows || Row(i) >= MAP_ROWS - kEdgeRows)
        continue;
      bool beside_open = false;
      for (int d = 1; d <= 8 && !beside_open; ++d) {
        const int n = Step(i, d);
        beside_open = n >= 0 && data.Cells[std::size_t(n)].Barrier == 0;
      }
      if (!beside_open) continue;
      const double shows = 1.0 - sight.Hidden(i, ground);
      if (shows >= kShown)
        fail(i, "nothing stands on this closed cell and " +
                    std::to_string(int(shows * 100 + 0.5)) +
                    " % of its ground shows: a step there stops at a wall nobody sees");
    }
  }

  // Wherever the player walks in a room, a hall or a cave, and on every road, at least
  // half of the hero stays in sight: a wall drawn over more of him than that leaves
  // a head above the wall's top, or nothing. Indoor maps are all halls and caves.
  // Outdoors the tally covers every walkable cell, which the world holds to a budget
  // over all its outdoor maps together.
  std::vector<std::pair<int, int>> hidden;  // cell, the cell hiding most of him
  tally->key = m.key;
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = data.Cells[std::size_t(i)];
    if (c.Barrier != 0 || c.Base == 0) continue;
    const bool counted = data.Header.Outdoors != 0;
    const bool ruled = Road(c) || data.Header.Outdoors == 0 || In_Room(data, i);
    if (!counted && !ruled) continue;
    int worst = -1;
    const double share = sight.Hidden(i, hero, &worst);
    if (ruled && share >= kShown) hidden.push_back({i, worst});
    if (!counted) continue;
    const bool street = Way(c);
    ++tally->walkable;
    tally->streets += street;
    if (share < kShown) continue;
    ++tally->half;
    ++tally->covers[Cover_Of(data.Cells[std::size_t(worst)])];
    tally->half_cells.push_back({i, int(share * 100), worst});
    if (street) {
      ++tally->streets_half;
      tally->street_cells.push_back(i);
    }
    if (share >= kMostHidden) {
      ++tally->most;
      tally->most_cells.push_back(i);
    }
    if (share >= kNothingShows) {
      ++tally->nothing;
      tally->nothing_cells.push_back(i);
      const TMapCell& front = data.Cells[std::size_t(worst)];
      const bool walked = !reached.empty() && reached[std::size_t(i)];
      if (walked && Building(front)) {
        ++tally->behind_building;
        tally->behind_building_cells.push_back(i);
      } else if (walked && Land(front)) {
        ++tally->behind_land;
      } else if (walked && !Foliage(front)) {
        ++tally->behind_standing;
        tally->behind_standing_cells.push_back(i);
      }
      if (street) {
        ++tally->streets_nothing;
        tally->street_nothing_cells.push_back(i);
      }
    }
  }
  if (int(hidden.size()) > Hero_Hidden_Allowed(m.key))
    for (const auto& [i, worst] : hidden)
      fail(i, "the hero standing here is half hidden or more by the pictures drawn in front of "
              "him (most of them on " +
                  Cell_Name(worst) + ")");

  // Where a road parts, a signpost within reach names the ways: a readable object
  // (code 9 or 10) with a description and its words.
  std::vector<int> signs;
  for (const TTInfoPtr& r : data.Records)
    if (r && Signpost(m, *r)) signs.push_back(r->Tile);
  const TForks forks(m, Way);
  std::vector<char> fork(MAP_CELLS, 0);
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = data.Cells[std::size_t(i)];
    if (Road(c) && c.Barrier == 0 && forks.Ways(i) >= 3) fork[std::size_t(i)] = 1;
  }
  // One report for each place where roads part: the fork cells joined to each other.
  std::vector<char> done(MAP_CELLS, 0);
  for (int i = 0; i < MAP_CELLS; ++i) {
    if (!fork[std::size_t(i)] || done[std::size_t(i)]) continue;
    std::vector<int> place = {i}, queue = {i};
    done[std::size_t(i)] = 1;
    while (!queue.empty()) {
      const int t = queue.back();
      queue.pop_back();
      for (int d = 1; d <= 8; ++d) {
        const int n = Step(t, d);
        if (n < 0 || !fork[std::size_t(n)] || done[std::size_t(n)]) continue;
        done[std::size_t(n)] = 1;
        place.push_back(n);
        queue.push_back(n);
      }
    }
    bool signed_ = false;
    for (int t : place)
      for (int s : signs)
        signed_ |= std::hypot((Tile_World_X(s) - Tile_World_X(t)) / 52.0,
                              (Tile_World_Y(s) - Tile_World_Y(t)) / 26.0) <= 3.0;
    if (!signed_) {
      std::sort(place.begin(), place.end());
      const int at = place[place.size() / 2];
      // The open ground beside the road nearest the parting, where a signpost would
      // stand in nobody's way.
      int spot = -1;
      double best = 1e9;
      for (int t = 0; t < MAP_CELLS; ++t) {
        const TMapCell& c = data.Cells[std::size_t(t)];
        if (c.Barrier != 0 || c.Obj != 0 || c.Tile_Code != 0 || Way(c)) continue;
        bool beside = false;
        for (int d = 1; d <= 8; ++d) {
          const int n = Step(t, d);
          beside |= n >= 0 && Road(data.Cells[std::size_t(n)]);
        }
        const double dist = std::hypot((Tile_World_X(t) - Tile_World_X(at)) / 52.0,
                                       (Tile_World_Y(t) - Tile_World_Y(at)) / 26.0);
        if (beside && dist < best) {
          best = dist;
          spot = t;
        }
      }
      fail(at,
           "the road parts here, but no signpost (a readable object with its words) stands "
           "within three cells to say where each way goes" +
               (spot >= 0 ? " (open ground for one: " + Cell_Name(spot) + ")" : ""));
    }
  }
}

}  // namespace

void Check_World_Sight(const std::string& workDir, const std::vector<TMapFile>& maps,
                       const std::string& creatureText, const TEntries* entries, TReport& report,
                       std::vector<std::string>* table, std::vector<std::string>* cells) {
  namespace fs = std::filesystem;
  const std::string pak = workDir + "/gfx.pak";
  if (!fs::exists(pak)) return;  // no pictures to see by: the sheets' rules report it
  TTileArt art;
  std::string error;
  if (!Load_Tile_Art(pak, art, error)) {
    report.Fail(pak, 0, "the map pictures do not load: " + error);
    return;
  }
  std::error_code ec;
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  const std::set<int> wanderers = Wanderers(creatureText);
  std::vector<TSightTally> tallies;
  std::vector<std::pair<std::string, std::string>> door_faults;
  for (const TMapFile& m : maps) {
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) != world) continue;
    TSightTally t;
    std::vector<char> reached;
    if (entries && m.data.Header.Outdoors != 0) {
      const auto in = entries->find(m.key);
      reached = Player_Reach(m.data, in == entries->end() ? std::vector<int>{} : in->second);
    }
    Check_Sight(m, art, wanderers, reached, report, &t);
    door_faults.insert(door_faults.end(), t.door_faults.begin(), t.door_faults.end());
    if (m.data.Header.Outdoors != 0) tallies.push_back(std::move(t));
  }
  for (const auto& [path, fault] : door_faults) report.Fail(path, 0, fault);
  std::sort(tallies.begin(), tallies.end(),
            [](const TSightTally& a, const TSightTally& b) { return a.key < b.key; });

  TSightTally all;
  for (const TSightTally& t : tallies) {
    all.walkable += t.walkable, all.half += t.half, all.nothing += t.nothing, all.most += t.most;
    all.streets += t.streets, all.streets_half += t.streets_half;
    all.streets_nothing += t.streets_nothing, all.behind_building += t.behind_building;
    all.behind_land += t.behind_land, all.behind_standing += t.behind_standing;
    for (int k = 0; k < COVER_KINDS; ++k) all.covers[k] += t.covers[k];
  }
  if (table) {
    const auto line = [&](const TSightTally& t, const std::string& name) {
      std::string covers;
      std::vector<std::pair<int, int>> order;
      for (int k = 0; k < COVER_KINDS; ++k)
        if (t.covers[k] > 0) order.push_back({-t.covers[k], k});
      std::sort(order.begin(), order.end());
      for (const auto& [n, k] : order)
        covers += (covers.empty() ? "" : ", ") + std::string(kCoverNames[k]) + " " +
                  std::to_string(-n);
      table->push_back(name + " | walkable " + std::to_string(t.walkable) + " | half hidden " +
                       std::to_string(t.half) + " | four fifths hidden " + std::to_string(t.most) +
                       " | nothing shows " + std::to_string(t.nothing) +
                       " | street cells half hidden " + std::to_string(t.streets_half) + " of " +
                       std::to_string(t.streets) + ", nothing shows " +
                       std::to_string(t.streets_nothing) + " | nothing shows behind a building " +
                       std::to_string(t.behind_building) + ", a cliff or rock " +
                       std::to_string(t.behind_land) + ", anything else but leaves " +
                       std::to_string(t.behind_standing) +
                       " | what covers him: " + (covers.empty() ? "nothing" : covers));
    };
    for (const TSightTally& t : tallies) line(t, "map " + t.key);
    line(all, "all outdoor maps");
    table->push_back("doorways and cells behind doors half hidden or more: " +
                     std::to_string(door_faults.size()));
    for (const auto& [path, fault] : door_faults) table->push_back(fault);
  }
  if (cells)
    for (const TSightTally& t : tallies)
      for (const auto& [i, percent, worst] : t.half_cells)
        cells->push_back(t.key + " " + std::to_string(i) + " " + std::to_string(percent) + " " +
                         std::to_string(worst));

  // The hero stays in sight on the outdoor maps: the cells hiding him wholly and the
  // street cells hiding half of him are held to the world's budgets.
  const auto over = [&](int count, int budget, const std::string& what,
                        std::vector<int> TSightTally::*cells) {
    if (count <= budget) return;
    std::string where;
    for (const TSightTally& t : tallies) {
      const std::vector<int>& list = t.*cells;
      if (list.empty()) continue;
      where += "; " + std::to_string(list.size()) + " on " + t.key + ":";
      for (std::size_t k = 0; k < list.size() && k < 12; ++k)
        where += " " + std::to_string(list[k]);
      if (list.size() > 12) where += " ...";
    }
    report.Fail(workDir + "/data", 0,
                "the hero " + what + " on " + std::to_string(count) +
                    " cells of the outdoor maps, more than the " + std::to_string(budget) +
                    " allowed" + where);
  };
  over(all.nothing, kNothingHiddenBudget, "is wholly hidden (nothing of him shows)",
       &TSightTally::nothing_cells);
  over(all.most, kMostHiddenBudget, "is four fifths hidden or more (his head at most shows)",
       &TSightTally::most_cells);
  over(all.streets_half, kStreetHalfHiddenBudget, "is half hidden or more on a street",
       &TSightTally::street_cells);
  over(all.streets_nothing, kStreetNothingHiddenBudget,
       "is wholly hidden (nothing of him shows) on a street", &TSightTally::street_nothing_cells);
  over(all.behind_building, kBehindBuildingBudget,
       "is wholly hidden (nothing of him shows) behind a building, where a player walks,",
       &TSightTally::behind_building_cells);
  over(all.behind_standing, kBehindStandingBudget,
       "is wholly hidden (nothing of him shows) behind a pillar, a post or a stone, where a "
       "player walks,",
       &TSightTally::behind_standing_cells);
}

}  // namespace cc
