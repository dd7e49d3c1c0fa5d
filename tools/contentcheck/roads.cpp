#include "tools/contentcheck/roads.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "world/geometry.h"
#include "world/tile.h"

namespace cc {

bool Road(const TMapCell& c) {
  return c.Base >= 21 && c.Base <= 28;
}
bool Way(const TMapCell& c) {
  return (Road(c) || (c.Base >= 13 && c.Base <= 20)) && c.Barrier == 0;
}
bool Made_Way(const TMapCell& c) {
  // Streets 13-20, roads 21-28, planks 29-36, paving 37-54 and tiles 61-66, gravel 67-72.
  const bool made = (c.Base >= 13 && c.Base <= 54) || (c.Base >= 61 && c.Base <= 72);
  // Water open to walking is a ford, where a road wades a brook: every other water of the
  // world's maps (pools, shallows, sea) blocks the walker.
  const bool ford = c.Base >= 125 && c.Base <= 148 && c.Barrier == 0;
  return (made && (c.Barrier == BARRIER_NONE || c.Barrier == BARRIER_PLAYER_ONLY)) || ford;
}

double Screen_Distance(int a, int b) {
  return std::hypot((Tile_World_X(a) - Tile_World_X(b)) / 52.0,
                    (Tile_World_Y(a) - Tile_World_Y(b)) / 26.0);
}

int TForks::Ways(int centre) const {
  // Cells measured in cell widths across and cell heights down the screen.
  const double cx = Tile_World_X(centre) / 52.0, cy = Tile_World_Y(centre) / 26.0;
  auto distance = [&](int t) {
    return std::hypot(Tile_World_X(t) / 52.0 - cx, Tile_World_Y(t) / 26.0 - cy);
  };
  // The way joined to the centre inside the disc.
  std::vector<int> seen = {centre}, queue = {centre};
  while (!queue.empty()) {
    const int t = queue.back();
    queue.pop_back();
    for (int d = 1; d <= 8; ++d) {
      const int n = Neighbour_On_Grid(t, d);
      if (n < 0 || distance(n) > kRadius + 0.5 || !way_(m_.data.Cells[std::size_t(n)]) ||
          std::find(seen.begin(), seen.end(), n) != seen.end())
        continue;
      seen.push_back(n);
      queue.push_back(n);
    }
  }
  // The rim, in order round the centre.
  std::vector<std::pair<double, int>> rim;
  const int c0 = centre % MAP_COLUMNS, r0 = centre / MAP_COLUMNS;
  for (int r = r0 - 2 * int(kRadius) - 2; r <= r0 + 2 * int(kRadius) + 2; ++r)
    for (int c = c0 - int(kRadius) - 2; c <= c0 + int(kRadius) + 2; ++c) {
      if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS) continue;
      const int t = c + r * MAP_COLUMNS;
      const double d = distance(t);
      if (d <= kRadius - 0.5 || d > kRadius + 0.5) continue;
      const double a = std::atan2(Tile_World_Y(t) / 26.0 - cy, Tile_World_X(t) / 52.0 - cx);
      rim.push_back({a, std::find(seen.begin(), seen.end(), t) != seen.end() ? 1 : 0});
    }
  std::sort(rim.begin(), rim.end());
  // A way is a run of two or more way cells on the rim; a single cell off the way
  // between two runs is a ragged edge, not a parting.
  const int n = int(rim.size());
  int start = -1;
  for (int i = 0; i < n && start < 0; ++i)
    if (!rim[std::size_t(i)].second && !rim[std::size_t((i + 1) % n)].second) start = i;
  if (start < 0) return 0;  // way all round: a square, not a fork
  int ways = 0, run = 0, gap = 2;
  for (int k = 1; k <= n; ++k) {
    const bool on = rim[std::size_t((start + k) % n)].second;
    if (on) {
      ++run;
      gap = 0;
    } else {
      ++gap;
      if (gap == 2 && run > 0) {
        ways += run >= 2;
        run = 0;
      }
    }
  }
  ways += run >= 2;
  return ways;
}

bool Signpost(const TMapFile& m, const TTInfo& r) {
  if (!Tile_In_Map(r.Tile)) return false;
  const int tc = m.data.Cells[std::size_t(r.Tile)].Tile_Code;
  return (tc == 9 || tc == 10) && !r.Description.empty() &&
         (!r.Description2.empty() || !r.Script.empty());
}

namespace {

// The screen direction a compass word names on the map: north is up the screen.
int Direction_Word(const std::string& w) {
  static const char* const kWords[] = {"north", "north-east", "east", "south-east",
                                       "south", "south-west", "west", "north-west"};
  for (int d = 0; d < 8; ++d)
    if (w == kWords[d]) return d + 1;
  return 0;
}

}  // namespace

std::vector<TArm> Signpost_Arms(const std::string& words) {
  std::vector<TArm> arms;
  const std::size_t colon = words.find(':');
  std::string rest = colon == std::string::npos ? words : words.substr(colon + 1);
  // A sentence after the last arm ("... the roost. Beware.") is no arm.
  std::size_t from = 0;
  while (from <= rest.size()) {
    std::size_t semi = rest.find(';', from);
    std::string part =
        rest.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
    from = semi == std::string::npos ? rest.size() + 1 : semi + 1;
    if (const std::size_t stop = part.find(". "); stop != std::string::npos) part.resize(stop);
    part = Trim(part);
    while (!part.empty() && part.back() == '.') part.pop_back();
    const std::size_t comma = part.find(',');
    if (comma == std::string::npos) continue;
    std::string head = part.substr(0, comma);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    TArm arm;
    std::size_t at = 0;
    bool ok = true;
    while (ok && at <= head.size()) {
      std::size_t and_ = head.find(" and ", at);
      const std::string w =
          Trim(head.substr(at, and_ == std::string::npos ? std::string::npos : and_ - at));
      const int d = Direction_Word(w);
      ok = d != 0;
      if (ok) arm.dirs.push_back(d);
      at = and_ == std::string::npos ? head.size() + 1 : and_ + 5;
    }
    if (!ok || arm.dirs.empty()) continue;
    arm.words = Trim(part.substr(comma + 1));
    arms.push_back(std::move(arm));
  }
  return arms;
}

}  // namespace cc
