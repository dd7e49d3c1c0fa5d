// Geometry of the staggered isometric grid: cells are diamonds 52 x 26 pixels, rows
// lie 13 pixels apart and odd rows are shifted 26 pixels to the right.
#pragma once
#include <array>

#include "platform/graphics.h"

constexpr int TILE_W = 52;    // cell width in pixels
constexpr int TILE_H = 26;    // cell height in pixels
constexpr int ROW_STEP = 13;  // pixels between consecutive rows
constexpr int ODD_ROW_SHIFT = 26;

// The view's scroll position in cells; the player stands at view column 8, row 18.
extern int Global_Map_HandleX;
extern int Global_Map_HandleY;
// The view's slide in pixels during a step of the player.
extern float MapSlideX;
extern float MapSlideY;
// 52 x 26 pixmap whose red channel says which diamond a pixel of a view rectangle
// belongs to (50 above-left, 100 above-right, 150 below-right, 200 below-left).
extern plat::PixmapPtr MouseMap;

constexpr int VIEW_PLAYER_COLUMN = 8;
constexpr int VIEW_PLAYER_ROW = 18;

// Index offsets to the neighbour in directions 1..8 (clockwise from screen-up),
// by row parity; [0] is unused. Nothing wraps at the grid's left and right edges.
extern const std::array<int, 9> Dir_Offset_Odd;
extern const std::array<int, 9> Dir_Offset_Even;
// The neighbour of a cell in direction 1..8 (not clamped).
int Neighbour_Tile(int tile, int dir);
// The neighbour of a cell in direction 1..8, or -1 past any edge of the grid (the
// map tools walk whole maps and must not wrap from one side to the other).
int Neighbour_On_Grid(int tile, int dir);
// The opposite direction.
constexpr int Opposite_Dir(int dir) {
  return ((dir + 3) % 8) + 1;
}

// Search pattern of GetFreeSquareNear: (column change, row change) for the cell
// itself and then directions 1..8, by parity of the start row.
struct TGridStep {
  int DX, DY;
};
extern const std::array<TGridStep, 9> Free_Square_Offsets_Odd;
extern const std::array<TGridStep, 9> Free_Square_Offsets_Even;

// World pixel position of the top-left corner of a cell's bounding rectangle.
int Tile_World_X(int tile);
int Tile_World_Y(int tile);
// View-frame pixel position of that corner (world position minus the view origin).
int Tile_View_X(int tile);
int Tile_View_Y(int tile);

// Distance in pixels between two cells, truncated (52 or less is adjacency).
int Distance(int a, int b);
// Cell index under a pixel of the view frame; not clamped to the map.
int GetTileFromPixel(int x, int y);
// 1 when the straight line between the cells is blocked. Mode 0 tests sight (only
// Barrier 1 blocks); any other mode a straight walk (any non-zero Barrier blocks).
int LineOfSight(int from, int to, int mode);
// A free cell among the cell and its eight neighbours, or 0 when there is none.
int GetFreeSquareNear(int tile);

// Puts the view position back to its start and forgets the mouse map (tests).
void Reset_Geometry();
