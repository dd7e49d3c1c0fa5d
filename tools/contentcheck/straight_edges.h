// Where two grounds of an outdoor map meet, the line between them should wander as the
// land's own lines do: a field, a yard or a road laid as a box meets the heath along a
// ruler's edge, which a seam softens cell by cell but still shows running on straight
// across the screen. Walls, fences, buildings and rock stand along straight lines of
// their own, and the ground may end along them. The checker and the map tests find the
// straight runs with this one reading.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/contentcheck/ground_edges.h"
#include "tools/mapc/edge_fade.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/rails.h"
#include "tools/mapc/roof_pieces.h"
#include "tools/mapc/wall_pieces.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace straight_edges {

using ground_edges::TGround;

// The four screen directions a run of edges can keep to: across the screen (between two
// rows), down it (between two columns, the diamonds' notches), and along either side
// of the diamonds.
enum TLine { ACROSS, DOWN, RISING, FALLING };
inline const char* const kLineName[] = {"across the screen", "down the screen", "down to the left",
                                        "down to the right"};
// How long one step of each run is on screen, in pixels: a cell is 52 wide and 26 high,
// a row 13 below the last, a diamond's side 29 long.
constexpr int kStepPixels[] = {52, 13, 29, 29};

// A run longer than this many pixels is a ruled line: six cells across the screen, 24
// rows down it, eleven diamond sides. The Vale's and Bordertown's wandering edges keep
// under it; the boxes of ground laid on open land ran past it, up to 66 cells.
constexpr int kLongestPixels = 312;

// Things built or standing along a line of their own: walls and their pieces, doors,
// arches and house fronts, fences, palisades, roofs, ruins, hedges, cliffs and rock,
// and the closed cells a wall or a fence fills in with nothing drawn on them. Trees,
// bushes, crops and stones stand where they grew or fell and draw no line.
inline bool Built(const TMapCell& c) {
  if (c.Barrier != 1) return false;
  const int o = c.Obj;
  if (o == 0) return true;
  int material = 0, shape = 0;
  if (walls::Material_Of_Plain(o) >= 0 || walls::Piece_Of(o, material, shape) ||
      walls::Joins_Walls(o))
    return true;
  if (rails::Is_Rail(o) || roofs::In_Roof(o)) return true;
  // Palisades, ruins, the hedge, cliffs and rock masses, the city's and the citadel's
  // low wall pieces.
  switch (o) {
    case 139:
    case 140:
    case 201:  // palisade
    case 168:
    case 119:
    case 73:
    case 74:   // ruin
    case 141:  // hedge
    case 161:
    case 162:
    case 176:
    case 177:
    case 178:
    case 147:
    case 148:  // cliff, cave wall
    case 195:
    case 205:
    case 208:
    case 213:
    case 214:
    case 219:
    case 220:  // low walls
      return true;
    default:
      return false;
  }
}

// The grounds the land lies in by itself: tilled soil, meadow, heath, moss, mud and
// sand. Cobbles, paving and gravel keep the course they were laid along, and the water's
// edge is where a walk ends: neither is measured. A road is, against the open ground
// beside it, when `roads` asks for it.
inline bool Lies_Open(TGround g) {
  using namespace ground_edges;
  return g == SOIL || g == MEADOW || g == GRASS || g == MOSS || g == MUD || g == SAND;
}

struct TRun {
  TLine Line = ACROSS;
  TGround A = ground_edges::OTHER, B = ground_edges::OTHER;  // the two grounds, A first
  int First = 0, Last = 0;  // the cells of ground A at its two ends (column + 100 * row)
  int Steps = 0;
  int Pixels() const { return Steps * kStepPixels[Line]; }
};

// The runs of a map's cells longer than `longest` pixels (all of them with 0): between
// two open grounds, or with `roads` between a road and the open ground beside it, whose
// edge a road laid along a ruler keeps as straight as a box's.
inline std::vector<TRun> Straight_Runs(const std::vector<TMapCell>& cells,
                                       int longest = kLongestPixels, bool roads = false) {
  std::vector<TRun> out;
  if (cells.size() < std::size_t(MAP_ROWS) * MAP_COLUMNS) return out;
  auto inside = [](int c, int r) { return c >= 0 && c < MAP_COLUMNS && r >= 0 && r < MAP_ROWS; };
  auto at = [&](int c, int r) -> const TMapCell& {
    return cells[std::size_t(c + MAP_COLUMNS * r)];
  };
  // Cells built on or beside a built one: a ground that ends along a wall or a fence, or
  // one cell off it, follows the wall's line.
  std::vector<char> near_built(cells.size(), 0);
  for (int r = 0; r < MAP_ROWS; ++r)
    for (int c = 0; c < MAP_COLUMNS; ++c) {
      if (!Built(at(c, r))) continue;
      near_built[std::size_t(c + MAP_COLUMNS * r)] = 1;
      for (const int dr : {-1, 1})
        for (const int nc : {c - 1 + (r & 1), c + (r & 1)})
          if (inside(nc, r + dr)) near_built[std::size_t(nc + MAP_COLUMNS * (r + dr))] = 1;
    }
  // The ground of a cell the line may run on, or OTHER: the dark along the map's edges
  // hides the line there.
  auto ground = [&](int c, int r) {
    if (!inside(c, r)) return ground_edges::OTHER;
    const TMapCell& x = at(c, r);
    if (edge_fade::Is_Edge_Fade(x.Base_Decal)) return ground_edges::OTHER;
    return ground_edges::Ground_Of(x);
  };
  auto free_of_building = [&](int c, int r) {
    return !near_built[std::size_t(c + MAP_COLUMNS * r)];
  };
  // Whether cell (c,r) of ground a and the cell (nc,nr) beside it meet on an edge that
  // counts: two named grounds whose line shows, neither of them at a wall.
  auto meets = [&](int c, int r, int nc, int nr, TGround& a, TGround& b) {
    if (!inside(nc, nr)) return false;
    a = ground(c, r);
    b = ground(nc, nr);
    if (a == b) return false;
    if (roads ? !((a == ground_edges::ROAD && Lies_Open(b)) ||
                  (b == ground_edges::ROAD && Lies_Open(a)))
              : (!Lies_Open(a) || !Lies_Open(b)))
      return false;
    return free_of_building(c, r) && free_of_building(nc, nr);
  };

  // Walks one kind of step: `unit(c, r, a, b)` says whether the line runs on at cell
  // (c,r) between grounds a and b, `next(c, r)` the cell the line goes on at.
  auto walk = [&](TLine line, auto unit, auto next) {
    std::vector<char> seen(cells.size(), 0);
    for (int r = 0; r < MAP_ROWS; ++r)
      for (int c = 0; c < MAP_COLUMNS; ++c) {
        if (seen[std::size_t(c + MAP_COLUMNS * r)]) continue;
        TGround a{}, b{};
        if (!unit(c, r, a, b)) continue;
        TRun run{line, a, b, c + MAP_COLUMNS * r, c + MAP_COLUMNS * r, 1};
        int cc = c, rr = r;
        for (;;) {
          auto [nc, nr] = next(cc, rr);
          TGround na{}, nb{};
          if (!inside(nc, nr) || !unit(nc, nr, na, nb) || na != a || nb != b) break;
          seen[std::size_t(nc + MAP_COLUMNS * nr)] = 1;
          cc = nc;
          rr = nr;
          run.Last = cc + MAP_COLUMNS * rr;
          ++run.Steps;
        }
        if (run.Pixels() > longest) out.push_back(run);
      }
  };
  // The neighbours of (c,r): odd rows sit half a cell to the right.
  auto down_left = [](int c, int r) { return std::array<int, 2>{c - 1 + (r & 1), r + 1}; };
  auto down_right = [](int c, int r) { return std::array<int, 2>{c + (r & 1), r + 1}; };

  // Across: the cell's two neighbours below are both of the other ground.
  walk(
      ACROSS,
      [&](int c, int r, TGround& a, TGround& b) {
        const auto [lc, lr] = down_left(c, r);
        const auto [rc, rr] = down_right(c, r);
        TGround a2{}, b2{};
        return meets(c, r, lc, lr, a, b) && meets(c, r, rc, rr, a2, b2) && b2 == b;
      },
      [](int c, int r) {
        return std::array<int, 2>{c + 1, r};
      });
  // Down: the cell and the one beside it in its row, all the way down a column; rows
  // in a run put the grounds on either side of each notch between them.
  walk(
      DOWN, [&](int c, int r, TGround& a, TGround& b) { return meets(c, r, c + 1, r, a, b); },
      [](int c, int r) {
        return std::array<int, 2>{c, r + 1};
      });
  // Along the diamonds' sides: the cell and its neighbour down to the right, the line
  // going on down to the left; and its neighbour down to the left, going on down to the
  // right. Each is walked from its top end, the first the rows come to.
  walk(
      RISING,
      [&](int c, int r, TGround& a, TGround& b) {
        const auto [nc, nr] = down_right(c, r);
        return meets(c, r, nc, nr, a, b);
      },
      [&](int c, int r) { return down_left(c, r); });
  walk(
      FALLING,
      [&](int c, int r, TGround& a, TGround& b) {
        const auto [nc, nr] = down_left(c, r);
        return meets(c, r, nc, nr, a, b);
      },
      [&](int c, int r) { return down_right(c, r); });
  return out;
}

inline std::string Cell_Text(int cell) {
  return std::to_string(cell) + " (" + std::to_string(cell % MAP_COLUMNS) + "," +
         std::to_string(cell / MAP_COLUMNS) + ")";
}

}  // namespace straight_edges
