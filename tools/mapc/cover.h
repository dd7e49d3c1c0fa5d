// Which cells stand in front of a cell on screen. The view draws the map row by row
// from the top, and a picture rises from its cell's diamond: a tree 104 pixels above
// it, a wall or a roof 52. So what stands a few rows further down the screen, and at
// most half a cell to either side, is drawn over whoever stands on the cell.
#pragma once
#include <vector>

namespace cover {

constexpr int COLUMNS = 100, ROWS = 200;

// The cells drawn after `cell` whose pictures, `rows` rows high at most, reach over
// it: down to `rows` rows below, straight down the screen or half a cell aside.
inline std::vector<int> In_Front(int cell, int rows) {
  std::vector<int> out;
  const int c = cell % COLUMNS, r = cell / COLUMNS;
  for (int k = 1; k <= rows && r + k < ROWS; ++k) {
    const int row = r + k;
    // Odd rows sit half a cell to the right: an odd number of rows down, the cell
    // straight below is one of the two half a cell aside.
    int from = c, to = c;
    if (k % 2 == 1) {
      if (r % 2 == 0)
        from = c - 1;
      else
        to = c + 1;
    }
    for (int col = from; col <= to; ++col)
      if (col >= 0 && col < COLUMNS) out.push_back(col + row * COLUMNS);
  }
  return out;
}

}  // namespace cover
