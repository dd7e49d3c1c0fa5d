// Walking rules: a world map walked with the player's own step rule. A shut door must
// part the cells round it, and every object must stand where a player can get to it.
#include <algorithm>
#include <deque>
#include <set>

#include "script/script.h"
#include "tools/contentcheck/report.h"
#include "world/geometry.h"
#include "world/tile.h"
#include "world/walk.h"

namespace cc {

namespace {

std::string Cell_Name(int cell) {
  return "cell " + std::to_string(cell) + " (" + std::to_string(cell % MAP_COLUMNS) + "," +
         std::to_string(cell / MAP_COLUMNS) + ")";
}

// The neighbour a walker standing on `cell` has in direction d, as the game keeps it.
int Around_Tile(int cell, int d) {
  return std::clamp(Neighbour_Tile(cell, d), 0, MAP_CELLS - 1);
}

class TWalker {
 public:
  // `open`: cells walked as open floor whatever they hold.
  TWalker(const TMapData& data, const std::vector<char>& open) : data_(data), open_(open) {}

  // Every cell reached by steps from `from`; stops early once all of `wanted` are.
  std::vector<char> Reach(const std::vector<int>& from, const std::vector<int>& wanted = {}) const {
    std::vector<char> seen(MAP_CELLS, 0);
    std::deque<int> queue;
    std::size_t found = 0;
    const auto visit = [&](int c) {
      if (seen[std::size_t(c)]) return;
      seen[std::size_t(c)] = 1;
      queue.push_back(c);
      found += std::count(wanted.begin(), wanted.end(), c) > 0;
    };
    for (int c : from)
      if (Tile_In_Map(c) && Walkable(c)) visit(c);
    while (!queue.empty() && (wanted.empty() || found < wanted.size())) {
      const int c = queue.front();
      queue.pop_front();
      std::array<TStepCell, 9> around{};
      for (int d = 1; d <= 8; ++d) {
        const int n = Around_Tile(c, d);
        around[std::size_t(d)] = {
            Barrier(n), false,
            !open_[std::size_t(n)] && Corner_Object(data_.Cells[std::size_t(n)].Obj)};
      }
      for (int d = 1; d <= 8; ++d)
        if (const int s = Step_Direction(around, d)) visit(Around_Tile(c, s));
    }
    return seen;
  }
  bool Walkable(int c) const { return Barrier(c) == 0 || Barrier(c) == 6; }

 private:
  int Barrier(int c) const {
    return open_[std::size_t(c)] ? 0 : data_.Cells[std::size_t(c)].Barrier;
  }
  const TMapData& data_;
  const std::vector<char>& open_;
};

bool Shut_Door(const TMapData& data, const TTInfo& r) {
  const TMapCell& c = data.Cells[std::size_t(r.Tile)];
  return c.Tile_Code == TC_DOOR && c.Barrier != BARRIER_NONE && c.Barrier != BARRIER_PLAYER_ONLY;
}

}  // namespace

std::vector<char> Player_Reach(const TMapData& data, const std::vector<int>& entries) {
  // Doors and the barriers scripts take away are walked as open.
  std::vector<char> open(MAP_CELLS, 0);
  std::vector<int> from = entries;
  for (const TTInfoPtr& rp : data.Records) {
    if (!rp) continue;
    if (Tile_In_Map(rp->Tile) && data.Cells[std::size_t(rp->Tile)].Tile_Code == TC_DOOR)
      open[std::size_t(rp->Tile)] = 1;
    const std::vector<std::string> t = Tokenize_Script(rp->Script);
    bool elsewhere = false;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) elsewhere |= t[i] == "map_port";
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      const int n = Script_Number(t[i + 1]);
      if (!Tile_In_Map(n)) continue;
      if (t[i] == "destroy_obj" || t[i] == "toggle_port") open[std::size_t(n)] = 1;
      if (t[i] == "move_player" && !elsewhere) from.push_back(n);
    }
  }
  return TWalker(data, open).Reach(from);
}

void Check_Walking(const TMapFile& m, const std::vector<int>& entries, TReport& report) {
  const TMapData& data = m.data;
  const auto fail = [&](int cell, const std::string& rule) {
    report.Fail(m.path, 0, "map \"" + m.key + "\" " + Cell_Name(cell) + ": " + rule);
  };

  // With every shut door shut, no door may stand where steps go round it.
  const std::vector<char> none(MAP_CELLS, 0);
  const TWalker shut(data, none);
  for (const TTInfoPtr& rp : data.Records) {
    if (!rp || !Tile_In_Map(rp->Tile) || !Shut_Door(data, *rp)) continue;
    if (rp->Resistance == RECORD_DECORATIVE_DOOR) continue;
    std::vector<int> sides;
    for (int d = 1; d <= 8; ++d) {
      const int n = Around_Tile(rp->Tile, d);
      if (n != rp->Tile && shut.Walkable(n) &&
          std::find(sides.begin(), sides.end(), n) == sides.end())
        sides.push_back(n);
    }
    if (sides.size() < 2) continue;
    bool joined = true;
    for (std::size_t i = 0; i < sides.size() && joined; ++i) {
      const std::vector<char> seen = shut.Reach({sides[i]}, sides);
      for (int t : sides) joined = joined && seen[std::size_t(t)];
    }
    if (joined)
      fail(rp->Tile,
           "the shut door parts nothing: steps join the cells round it (a door that closes "
           "nothing on purpose is marked decorative)");
  }

  // Every object stands on or beside a cell a player reaches from where the map is
  // entered.
  const std::vector<char> reached = Player_Reach(data, entries);
  for (const TTInfoPtr& rp : data.Records) {
    if (!rp || !Tile_In_Map(rp->Tile)) continue;
    bool near = reached[std::size_t(rp->Tile)] != 0;
    for (int d = 1; d <= 8 && !near; ++d)
      near = reached[std::size_t(Around_Tile(rp->Tile, d))] != 0;
    if (!near)
      fail(rp->Tile,
           "no cell on or beside this object is reached by steps from where the map is entered");
  }
}

}  // namespace cc
