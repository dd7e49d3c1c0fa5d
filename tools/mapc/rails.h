// Fences that run straight. A map source paints a fence or a rail with either rail
// number; mapc then gives each rail cell the piece that carries the fence on straight,
// and contentgen draws the two pieces. Both read this file.
//
// A fence painted along a row is two rows of cells (`wall` and `frame` fill the cell
// between two cells of a row, below them), and one painted down a column holds cells
// of both rows' parities, half a cell apart. Drawn cell by cell along the diagonals,
// such a fence zigzags. Instead the cells of the painted row carry rails across the
// whole cell (they touch at their side points, so the rails of a row meet in one
// straight line), and of a column only the cells of one parity carry an upright run
// from their top point to their bottom point (cells two rows apart touch at those
// points). The other cells keep their barrier and show nothing: the fence stands
// along their edge.
#pragma once
#include <cstddef>
#include <vector>

#include "world/mapfile.h"
#include "world/tile.h"

namespace rails {

// The rail along a row and the rail down a column.
constexpr int ROW = 137, COLUMN = 138;

inline bool Is_Rail(int obj) {
  return obj == ROW || obj == COLUMN;
}

// Gives every rail cell of `cells` its piece, or none. `step(tile, dir)` is the
// neighbour in screen direction dir (1 up ... 8 up-left), or -1 off the map.
template <class Step>
void Straighten(std::vector<TMapCell>& cells, Step step) {
  const int n = int(cells.size());
  auto at = [&](const std::vector<char>& v, int tile) {
    return tile >= 0 && tile < n && v[std::size_t(tile)] != 0;
  };
  std::vector<char> rail(std::size_t(n), 0);
  for (int t = 0; t < n; ++t) rail[std::size_t(t)] = Is_Rail(cells[std::size_t(t)].Obj);
  // Cells with a rail beside them in their row.
  std::vector<char> in_row(std::size_t(n), 0);
  for (int t = 0; t < n; ++t)
    in_row[std::size_t(t)] = rail[std::size_t(t)] && (at(rail, step(t, 3)) || at(rail, step(t, 7)));
  // The cells filled in below a row: a rail cell under one that has a rail beside it.
  std::vector<char> filler(std::size_t(n), 0);
  for (int t = 0; t < n; ++t)
    filler[std::size_t(t)] =
        rail[std::size_t(t)] && (at(in_row, step(t, 2)) || at(in_row, step(t, 8)));
  std::vector<char> painted(std::size_t(n), 0);
  for (int t = 0; t < n; ++t) painted[std::size_t(t)] = rail[std::size_t(t)] && !filler[std::size_t(t)];
  // The painted rows.
  std::vector<char> row(std::size_t(n), 0);
  for (int t = 0; t < n; ++t)
    row[std::size_t(t)] =
        painted[std::size_t(t)] && (at(painted, step(t, 3)) || at(painted, step(t, 7)));
  // Upright candidates: rail cells outside the rows. A filled cell stands in a column
  // only where the column runs on below it (the corner under a row's end).
  std::vector<char> up(std::size_t(n), 0);
  for (int t = 0; t < n; ++t)
    up[std::size_t(t)] = rail[std::size_t(t)] && !row[std::size_t(t)];
  for (int t = 0; t < n; ++t)
    if (filler[std::size_t(t)] && up[std::size_t(t)]) {
      const int below = step(t, 5);
      if (!(at(up, below) && !at(filler, below))) up[std::size_t(t)] = 0;
    }
  // Runs down a column: upright cells two rows apart. Of two runs of one column that
  // lie side by side (the two parities, half a cell apart), the longer stands, and of
  // two as long the one on the odd rows.
  struct TRun {
    int Column, First, Last, Length;
    bool Odd;
  };
  std::vector<TRun> runs;
  std::vector<int> run_of(std::size_t(n), -1);
  for (int t = 0; t < n; ++t) {
    if (!up[std::size_t(t)] || run_of[std::size_t(t)] >= 0) continue;
    if (at(up, step(t, 1))) continue;  // not the top of its run
    TRun r{t % MAP_COLUMNS, t / MAP_COLUMNS, t / MAP_COLUMNS, 0, (t / MAP_COLUMNS) % 2 == 1};
    for (int c = t; c >= 0 && at(up, c); c = step(c, 5)) {
      run_of[std::size_t(c)] = int(runs.size());
      r.Last = c / MAP_COLUMNS;
      ++r.Length;
    }
    runs.push_back(r);
  }
  std::vector<char> stands(runs.size(), 1);
  for (std::size_t a = 0; a < runs.size(); ++a)
    for (std::size_t b = 0; b < runs.size(); ++b) {
      const TRun &A = runs[a], &B = runs[b];
      if (a == b || A.Column != B.Column || A.Odd == B.Odd) continue;
      if (B.First > A.Last + 1 || A.First > B.Last + 1) continue;
      if (B.Length > A.Length || (B.Length == A.Length && B.Odd)) stands[a] = 0;
    }
  std::vector<char> upright(std::size_t(n), 0);
  for (int t = 0; t < n; ++t)
    upright[std::size_t(t)] = run_of[std::size_t(t)] >= 0 && stands[std::size_t(run_of[std::size_t(t)])];
  // A row's end cell that lies wholly past the upright it meets at its point drops out.
  std::vector<char> across = row;
  for (int t = 0; t < n; ++t) {
    if (!row[std::size_t(t)]) continue;
    const bool left = at(row, step(t, 7)), right = at(row, step(t, 3));
    if (right && !left && (at(upright, step(t, 2)) || at(upright, step(t, 4))))
      across[std::size_t(t)] = 0;
    if (left && !right && (at(upright, step(t, 8)) || at(upright, step(t, 6))))
      across[std::size_t(t)] = 0;
  }
  for (int t = 0; t < n; ++t) {
    if (!rail[std::size_t(t)]) continue;
    cells[std::size_t(t)].Obj = across[std::size_t(t)] ? ROW : upright[std::size_t(t)] ? COLUMN : 0;
  }
}

}  // namespace rails
