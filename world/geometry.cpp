/*
 * Converts between cell indices, world pixels and view pixels on the staggered grid, and answers
 * questions of neighbourhood, distance and sight with them. An index splits into column and row,
 * and the row's parity decides the sideways shift in nearly every formula. The view functions
 * depend on the shared scroll position, and the pixel lookup also on MouseMap. LineOfSight joins
 * both directions: cells become pixels, and points on the line become cells again.
 */
#include "world/geometry.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "world/tile.h"

int Global_Map_HandleX = 0;
int Global_Map_HandleY = 0;
float MapSlideX = 0;
float MapSlideY = 0;
plat::PixmapPtr MouseMap;

// Odd rows sit half a cell to the right, so a diagonal step changes column from one parity only.
// Direction 2 leads from 305 (row 3) to 206, but from 205 (row 2) to 105. The numbers assume 100
// cells to a row.
const std::array<int, 9> Dir_Offset_Odd = {0, -200, -99, 1, 101, 200, 100, -1, -100};
const std::array<int, 9> Dir_Offset_Even = {0, -200, -100, 1, 100, 200, 99, -1, -101};

const std::array<TGridStep, 9> Free_Square_Offsets_Odd = {
    {{0, 0}, {0, -2}, {1, -1}, {1, 0}, {1, 1}, {0, 2}, {0, 1}, {-1, 0}, {0, -1}}};
const std::array<TGridStep, 9> Free_Square_Offsets_Even = {
    {{0, 0}, {0, -2}, {0, -1}, {1, 0}, {0, 1}, {0, 2}, {-1, 1}, {-1, 0}, {-1, -1}}};

namespace {

int Column_Of(int tile) {
  return tile % MAP_COLUMNS;
}
int Row_Of(int tile) {
  return tile / MAP_COLUMNS;
}
bool Is_Odd(int n) {
  return (n & 1) != 0;
}

// View x 0 falls on column Global_Map_HandleX + 3, so the player at view column 8 stands at x (8 -
// 3) * 52 = 260.
int View_Origin_X() {
  return (Global_Map_HandleX + 3) * TILE_W + (Is_Odd(Global_Map_HandleY) ? ODD_ROW_SHIFT : 0);
}
int View_Origin_Y() {
  return Global_Map_HandleY * ROW_STEP;
}

// Without a pixmap, or outside it, the answer is 0, which GetTileFromPixel takes as the
// rectangle's own diamond.
int MouseMap_Red(int x, int y) {
  if (!MouseMap || x < 0 || y < 0 || x >= MouseMap->Width || y >= MouseMap->Height) return 0;
  const std::size_t at = std::size_t(y) * std::size_t(MouseMap->Width) + std::size_t(x);
  if (at >= MouseMap->Pixels.size()) return 0;
  return int((MouseMap->Pixels[at] >> 16) & 0xFF);
}

}  // namespace

int Neighbour_Tile(int tile, int dir) {
  if (dir < 1 || dir > 8) return tile;
  return tile + (Is_Odd(Row_Of(tile)) ? Dir_Offset_Odd[dir] : Dir_Offset_Even[dir]);
}

// Steps column and row separately so that an edge shows: from 199 in direction 3 this gives -1,
// where Neighbour_Tile gives 200.
int Neighbour_On_Grid(int tile, int dir) {
  if (tile < 0 || tile >= MAP_COLUMNS * MAP_ROWS || dir < 1 || dir > 8) return -1;
  const int c = Column_Of(tile), r = Row_Of(tile), odd = r & 1;
  static const int dc_even[9] = {0, 0, 0, 1, 0, 0, -1, -1, -1};
  static const int dc_odd[9] = {0, 0, 1, 1, 1, 0, 0, -1, 0};
  static const int dr[9] = {0, -2, -1, 0, 1, 2, 1, 0, -1};
  const int nc = c + (odd ? dc_odd[dir] : dc_even[dir]), nr = r + dr[dir];
  if (nc < 0 || nc >= MAP_COLUMNS || nr < 0 || nr >= MAP_ROWS) return -1;
  return nc + nr * MAP_COLUMNS;
}

int Tile_World_X(int tile) {
  return Column_Of(tile) * TILE_W + (Is_Odd(Row_Of(tile)) ? ODD_ROW_SHIFT : 0);
}
int Tile_World_Y(int tile) {
  return Row_Of(tile) * ROW_STEP;
}
int Tile_View_X(int tile) {
  return Tile_World_X(tile) - View_Origin_X();
}
int Tile_View_Y(int tile) {
  return Tile_World_Y(tile) - View_Origin_Y();
}

// Height counts double because cells are twice as wide as high. A diagonal neighbour, 26 across
// and 13 down, comes to 36; the other neighbours come to 52.
int Distance(int a, int b) {
  const long long dx = std::llabs(static_cast<long long>(Tile_World_X(b)) - Tile_World_X(a));
  const long long dy = 2 * std::llabs(static_cast<long long>(Tile_World_Y(b)) - Tile_World_Y(a));
  return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// Snaps the pixel to its 52 x 26 rectangle, then moves half a cell if the red value names a
// corner. With the scroll at 0, pixel (286, 247) snaps to (260, 234), which is column 8, row 18.
int GetTileFromPixel(int x, int y) {
  int cx = (x / TILE_W) * TILE_W;
  int cy = (y / TILE_H) * TILE_H;
  switch (MouseMap_Red(std::abs(x % TILE_W), std::abs(y % TILE_H))) {
    case 50:
      cx -= 26;
      cy -= 13;
      break;
    case 100:
      cx += 26;
      cy -= 13;
      break;
    case 150:
      cx += 26;
      cy += 13;
      break;
    case 200:
      cx -= 26;
      cy += 13;
      break;
    default:
      break;
  }
  int column = cx / TILE_W + Global_Map_HandleX + 3;
  const int row = cy / ROW_STEP + Global_Map_HandleY;
  // With an odd scroll row, even rows begin 26 pixels into a rectangle and the division drops that
  // half cell.
  if (Is_Odd(Global_Map_HandleY) && !Is_Odd(row)) column += 1;
  return column + row * MAP_COLUMNS;
}

// Walks pixel by pixel between the cell centres, swapping the axes on steep lines so that x is
// always the longer one.
int LineOfSight(int from, int to, int mode) {
  int x0 = Tile_View_X(from) + 26, y0 = Tile_View_Y(from) + 13;
  int x1 = Tile_View_X(to) + 26, y1 = Tile_View_Y(to) + 13;
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  const int deltax = std::abs(x1 - x0);
  const int deltay = std::abs(y1 - y0);
  const int xstep = x0 < x1 ? 1 : -1;
  const int ystep = y0 < y1 ? 1 : -1;
  int error = 0, x = x0, y = y0, count = 0;
  while (x != x1) {
    ++count;
    x += xstep;
    error += deltay;
    if (2 * error > deltax) {
      y += ystep;
      error -= deltax;
    }
    // Looks up a cell at steps 1, 16, 31 and so on. Step 1 still lies by the start's centre, so
    // the start's barrier counts, while the target's is skipped.
    if (count % 15 != 1) continue;
    const int cell = steep ? GetTileFromPixel(y, x) : GetTileFromPixel(x, y);
    if (cell == to || !Tile_In_Map(cell)) continue;
    const int barrier = Map_Tile[cell].Barrier;
    if (mode == 0 ? barrier == BARRIER_SOLID : barrier != BARRIER_NONE) return 1;
  }
  return 0;
}

// The first fit wins, so the start cell itself is returned if it is free.
int GetFreeSquareNear(int tile) {
  const auto& pattern = Is_Odd(Row_Of(tile)) ? Free_Square_Offsets_Odd : Free_Square_Offsets_Even;
  const int column = Column_Of(tile), row = Row_Of(tile);
  for (const TGridStep& step : pattern) {
    const int candidate = (column + step.DX) + (row + step.DY) * MAP_COLUMNS;
    if (!Tile_In_Map(candidate)) continue;
    const TTile& cell = Map_Tile[candidate];
    if (cell.Obj == 0 && cell.Tile_Code == 0 && cell.Barrier == 0) return candidate;
  }
  return 0;
}

void Reset_Geometry() {
  Global_Map_HandleX = 0;
  Global_Map_HandleY = 0;
  MapSlideX = 0;
  MapSlideY = 0;
  MouseMap.reset();
}
