// Grounds laid as boxes meet along ruled lines. `wander C0 R0 C1 R1` finds, in the box,
// every line where two open grounds meet straight for longer than the content checker
// allows (tools/contentcheck/straight_edges.h) and breaks it into short stretches, each
// stepped a row or two (across the screen) or a column (down it) to one side or the
// other, so the line wanders as a field's or a wood's edge does. Only the ground moves:
// a cell keeps its barrier, its object, its decals and its record, and a cell with a
// record, an object other than a tree, or standing in the dark along the map's edges
// keeps its ground too, so crops stay on their field.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/contentcheck/straight_edges.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace ground_wander {

inline uint32_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((x ^ (x >> 31)) >> 16);
}

// Whether a cell's ground may change under what stands on it.
// Trees, bushes, dead wood, mushrooms and stones stand on any ground; crops, graves and
// what people set down stay on the ground they were put on.
inline bool May_Move(const TMapCell& c) {
  if (c.Tile_Code != 0 || edge_fade::Is_Edge_Fade(c.Base_Decal)) return false;
  switch (c.Obj) {
    case 0:
    case 251:
    case 252:
    case 253:
    case 254:
    case 255:  // trees
    case 91:
    case 94:  // bushes
    case 126:
    case 187:
    case 188:  // dead wood
    case 68:   // mushrooms
    case 1:
    case 2:
    case 60:
    case 163:
    case 164:  // stones and boulders
      return true;
    default:
      return false;
  }
}

inline void Wander(std::vector<TMapCell>& cells, int c0, int r0, int c1, int r1) {
  using straight_edges::TRun;
  auto inside_box = [&](int c, int r) { return c >= c0 && c <= c1 && r >= r0 && r <= r1; };
  auto at = [&](int c, int r) -> TMapCell& { return cells[std::size_t(c + MAP_COLUMNS * r)]; };
  // Gives cell (c,r), if it is still of ground `from`, the ground of cell (fc,fr).
  auto take = [&](int c, int r, ground_edges::TGround from, int fc, int fr) {
    if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS || !inside_box(c, r)) return 0;
    TMapCell& x = at(c, r);
    if (ground_edges::Ground_Of(x) != from || !May_Move(x)) return 0;
    // Only between the two grounds themselves: a cell that touches a third keeps its
    // ground, so no new pair of grounds meets (some, as gravel and moss, have no seam
    // to meet by).
    const ground_edges::TGround to = ground_edges::Ground_Of(at(fc, fr).Base);
    for (const int dr : {-1, 1})
      for (const int nc : {c - 1 + (r & 1), c + (r & 1)}) {
        if (nc < 0 || nc >= MAP_COLUMNS || r + dr < 0 || r + dr >= MAP_ROWS) continue;
        const ground_edges::TGround g = ground_edges::Ground_Of(at(nc, r + dr));
        if (g != from && g != to) return 0;
      }
    x.Base = at(fc, fr).Base;
    return 1;
  };
  // A few passes: a stepped stretch may leave a line elsewhere straight in its turn.
  for (int pass = 0; pass < 3; ++pass) {
    const std::vector<TRun> runs = straight_edges::Straight_Runs(cells);
    bool moved = false;
    for (const TRun& run : runs) {
      const int fc = run.First % MAP_COLUMNS, fr = run.First / MAP_COLUMNS;
      const int lc = run.Last % MAP_COLUMNS, lr = run.Last / MAP_COLUMNS;
      if (!inside_box(fc, fr) || !inside_box(lc, lr)) continue;
      if (run.Line != straight_edges::ACROSS && run.Line != straight_edges::DOWN) continue;
      const bool across = run.Line == straight_edges::ACROSS;
      // The line swings to either side in long, uneven bays (up to three rows across
      // the screen, two columns down it) with a little unevenness cell by cell; where
      // it would keep to one row or column for longer than a short stretch, it steps.
      const int reach = across ? 3 : 2;
      const int longest = across ? 4 : 8;
      const uint32_t seed = Mix(uint64_t(run.First) * 977 + uint64_t(pass));
      const double period = across ? 9 + seed % 6 : 20 + seed % 12;
      const double phase = (seed >> 8) % 628 / 100.0;
      std::vector<int> offset(std::size_t(run.Steps));
      for (int j = 0; j < run.Steps; ++j) {
        const uint32_t h = Mix(uint64_t(run.First) * 131 + uint64_t(j) * 7919 + pass);
        const double swing = (reach - 0.5) * std::sin(6.2831853 * j / period + phase);
        int o = int(std::lround(swing + (int(h % 3) - 1) * 0.6));
        o = o > reach ? reach : o < -reach ? -reach : o;
        offset[std::size_t(j)] = o;
      }
      for (int j = 1, same = 1; j < run.Steps; ++j) {
        same = offset[std::size_t(j)] == offset[std::size_t(j - 1)] ? same + 1 : 1;
        if (same > longest) {
          const int o = offset[std::size_t(j)];
          offset[std::size_t(j)] = o + (o < reach ? 1 : -1);
          same = 1;
        }
      }
      // Moves stretch [i, e) of the line by `by` rows or columns, ground side by side.
      auto step = [&](int i, int e, int by) {
        int n = 0;
        for (int j = i; j < e; ++j) {
          if (across) {
            // The line runs between row fr (ground A) and row fr + 1 (ground B).
            const int c = fc + j;
            for (int d = 1; d <= by; ++d) n += take(c, fr + d, run.B, c, fr);
            for (int d = 0; d < -by; ++d) n += take(c, fr - d, run.A, c, fr + 1);
          } else {
            // The line runs between column fc (ground A) and fc + 1 (ground B).
            const int r = fr + j;
            for (int d = 1; d <= by; ++d) n += take(fc + d, r, run.B, fc, r);
            for (int d = 0; d < -by; ++d) n += take(fc - d, r, run.A, fc + 1, r);
          }
        }
        return n;
      };
      for (int i = 0; i < run.Steps;) {
        int e = i + 1;
        while (e < run.Steps && offset[std::size_t(e)] == offset[std::size_t(i)]) ++e;
        const int by = offset[std::size_t(i)];
        // Where crops or a record hold one side, the stretch swings to the other.
        if (by != 0 && step(i, e, by) == 0) step(i, e, -by);
        moved = true;
        i = e;
      }
    }
    if (!moved) break;
  }
}

}  // namespace ground_wander
