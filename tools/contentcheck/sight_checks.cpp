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

class TSight {
 public:
  TSight(const TMapFile& m, const TTileArt& art) : m_(m), art_(art) {}

  // The share of a figure's body on `cell` that the pictures drawn after it cover
  // (objects and wall decals); `worst` is the cell whose pictures cover most of it.
  double Hidden(int cell, int* worst = nullptr) const {
    const int x0 = Tile_World_X(cell), y0 = Tile_World_Y(cell);
    const int w = kBodyX1 - kBodyX0, h = kBodyY1 - kBodyY0;
    std::vector<char> covered(std::size_t(w * h), 0);
    int count = 0, most = 0;
    for (int t : cover::In_Front(cell, kTallestRows)) {
      const TMapCell& c = m_.data.Cells[std::size_t(t)];
      const int decal = c.Obj_Decal;
      std::pair<plat::PixmapPtr, int> pics[2] = {
          Object_Picture(art_, c.Obj),
          {decal > 0 && decal <= int(art_.Obj_Decal.size()) ? art_.Obj_Decal[std::size_t(decal - 1)]
                                                            : nullptr,
           52}};
      int mine = 0;
      for (const auto& [pic, lift] : pics) {
        if (!pic) continue;
        const int px = Tile_World_X(t), py = Tile_World_Y(t) - lift;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            char& done = covered[std::size_t(y * w + x)];
            if (done) continue;
            const uint32_t argb = pic->ReadPixel(x0 + kBodyX0 + x - px, y0 + kBodyY0 + y - py);
            if ((argb >> 24) >= 128) {
              done = 1;
              ++mine;
            }
          }
        }
      }
      count += mine;
      if (worst && mine > most) {
        most = mine;
        *worst = t;
      }
    }
    return double(count) / double(w * h);
  }

 private:
  const TMapFile& m_;
  const TTileArt& art_;
};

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

void Check_Sight(const TMapFile& m, const TTileArt& art, const std::set<int>& wanderers,
                 TReport& report) {
  const TMapData& data = m.data;
  const auto fail = [&](int cell, const std::string& rule) {
    report.Fail(m.path, 0, "map \"" + m.key + "\" " + Cell_Name(cell) + ": " + rule);
  };
  const TSight sight(m, art);
  constexpr double kShown = 0.5;

  // Whoever stands on the map, and where one that wanders goes: two steps round its
  // place.
  for (const TEntityRecord& e : data.Creatures) {
    const int home = e.X + e.Y * MAP_COLUMNS;
    int worst = -1;
    if (sight.Hidden(home, &worst) >= kShown) {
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
      if (t != home && sight.Hidden(t, &worst) >= kShown) {
        fail(t, "creature " + std::to_string(e.ID) + " from " + Cell_Name(home) +
                    " wanders here, behind the pictures drawn in front of it (most of them on " +
                    Cell_Name(worst) + "): the player cannot see it");
        break;
      }
  }

  // The roads a player follows stay in sight, and nothing stands across them.
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = data.Cells[std::size_t(i)];
    if (Road(c) && c.Barrier != 0 && c.Barrier != 6)
      fail(i, "something stands across the road here (Barrier " + std::to_string(c.Barrier) +
                  "): the walker following it stops");
    int worst = -1;
    if (Road(c) && c.Barrier == 0 && sight.Hidden(i, &worst) >= kShown)
      fail(i, "this road cell lies behind the pictures drawn in front of it (most of them on " +
                  Cell_Name(worst) + "): the walker on it cannot be seen");
  }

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
                       const std::string& creatureText, TReport& report) {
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
  for (const TMapFile& m : maps)
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) == world)
      Check_Sight(m, art, Wanderers(creatureText), report);
}

}  // namespace cc
