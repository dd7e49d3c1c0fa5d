// The darkening ground decals laid along a map's edges, shared by
// the map compiler (which cell takes which decal) and the art generator (what each
// decal looks like).
//
// Beyond the last columns and rows the game fades the view to black within 40 pixels.
// Where open ground runs up to that line the picture is cut off short: bright ground,
// then black. These decals darken the ground of the last cells first, so the view
// sinks into the dark over a cell and more before the game's own fade takes over.
//
// The darkness is one ramp in map coordinates (a pixel of cell (c, r) lies at
// x = 52 c + 26 (r odd) + its x in the frame, y = 13 r + its y), cut into the diamonds
// of the cells that cross it; the diamonds tile the plane, so the ramp shows no steps.
#pragma once

#include <algorithm>

namespace edge_fade {

enum TSide { NORTH, SOUTH, WEST, EAST };

constexpr int FIRST = 79;  // decals 79..89 and 156..159
constexpr int LAST = 89;
constexpr int NORTH_FIRST = 156;  // rows 4..7
constexpr int NORTH_LAST = 159;
inline bool Is_Edge_Fade(int decal) {
  return (decal >= FIRST && decal <= LAST) || (decal >= NORTH_FIRST && decal <= NORTH_LAST);
}
constexpr int FLAT = 79;        // beyond the ramp: the darkest, everywhere alike
constexpr int SOUTH_FIRST = 80; // rows 192..195
constexpr int WEST_FIRST = 84;  // cells starting at x 104, 130, 156
constexpr int EAST_FIRST = 87;  // cells starting at x 5044, 5070, 5096

// How dark the ramp ends, before the game's own fade darkens it further.
constexpr float DARKEST = 0.68f;

// Each ramp ends half a cell before the line where the game's own fade starts (the top
// of row 197; the top of row 4, upwards; column 2 on the west, column 99 on the east,
// give or take half a cell with the view's row), so the two read as one long fade.
// North: clear below y = 13 * 8, darkest above 13 * 5. South: clear above
// y = 13 * 193, darkest from 13 * 196. West: clear right of x = 182, darkest left of 130.
// East: clear left of 5070, darkest right of 5122.
constexpr float NORTH_CLEAR = 13 * 8, NORTH_DARK = 13 * 5;
constexpr float SOUTH_CLEAR = 13 * 193, SOUTH_DARK = 13 * 196;
constexpr float WEST_CLEAR = 182, WEST_DARK = 130;
constexpr float EAST_CLEAR = 5070, EAST_DARK = 5122;

inline float Ramp(float at, float clear, float dark) {
  float t = (at - clear) / (dark - clear);
  t = std::clamp(t, 0.0f, 1.0f);
  return DARKEST * t * t * (3 - 2 * t);
}

// The darkness (0 clear to DARKEST) of pixel (x, y) of decal `decal`'s 52 x 26 frame,
// pixel centres; 0 for a decal that is not one of these.
inline float Darkness(int decal, float x, float y) {
  if (decal == FLAT) return DARKEST;
  if (decal >= NORTH_FIRST && decal <= NORTH_LAST)
    return Ramp(13.0f * float(4 + decal - NORTH_FIRST) + y, NORTH_CLEAR, NORTH_DARK);
  if (decal >= SOUTH_FIRST && decal < SOUTH_FIRST + 4)
    return Ramp(13.0f * float(192 + decal - SOUTH_FIRST) + y, SOUTH_CLEAR, SOUTH_DARK);
  if (decal >= WEST_FIRST && decal < WEST_FIRST + 3)
    return Ramp(104.0f + 26.0f * float(decal - WEST_FIRST) + x, WEST_CLEAR, WEST_DARK);
  if (decal >= EAST_FIRST && decal < EAST_FIRST + 3)
    return Ramp(5044.0f + 26.0f * float(decal - EAST_FIRST) + x, EAST_CLEAR, EAST_DARK);
  return 0.0f;
}

// The decal for cell (column, row) on that edge, or 0 where the ground stays clear.
inline int Decal_For(TSide side, int column, int row) {
  if (side == NORTH) {
    if (row <= 3) return FLAT;
    return row <= 7 ? NORTH_FIRST + row - 4 : 0;
  }
  if (side == SOUTH) {
    if (row >= 196) return FLAT;
    return row >= 192 ? SOUTH_FIRST + row - 192 : 0;
  }
  const int left = 52 * column + 26 * (row & 1);  // the frame's left side in map x
  if (side == WEST) {
    if (left >= WEST_CLEAR) return 0;
    if (left + 52 <= WEST_DARK) return FLAT;
    return WEST_FIRST + (left - 104) / 26;
  }
  if (left + 52 <= EAST_CLEAR) return 0;
  if (left >= EAST_DARK) return FLAT;
  return EAST_FIRST + (left - 5044) / 26;
}

}  // namespace edge_fade
