// Solid rock. Indoor maps are cut out of rock: everything that is not a room, a
// passage or its walls is a closed cell with no ground and nothing on it. Drawn as
// it is, that rock is the black of the void, and between two passages it shows as
// pits. mapc hangs a block of rock on every such cell instead, as a wall decal (the
// cell's object, and so its picking, cover and the automap, stay as painted), and
// contentgen draws it: a block one cell wide and as high as a wall, whose tops meet
// those of the blocks beside it in one flat, rough surface. A block's top also
// reaches halfway into a neighbour that is a wall, rock or off the map, up to the
// wall line through that cell's centre, so the rock runs on to the top of the walls
// that face the rooms and no slot opens between them.
//
// Both the map compiler (which cell takes which block) and the art generator (what
// each block looks like) read this header.
#pragma once

namespace solid_rock {

// One side of a cell, as an arm of tools/mapc/wall_pieces.h.
constexpr int SIDE_UR = 1, SIDE_DR = 2, SIDE_DL = 4, SIDE_UL = 8;

// Wall decals FIRST .. FIRST + 15: the block whose top reaches into the neighbours
// of the sides set in (decal - FIRST). Rock inside a mass, reaching every way, takes
// one of two tops, that one block's breaks and hollows differ from the next
// block's: FIRST + 15 or the one after LAST. (There were four; the two frames after
// these carry slate roofs now, tools/mapc/roof_pieces.h.)
constexpr int FIRST = 21;
constexpr int LAST = FIRST + 15;
constexpr int VARIANTS = 2;
constexpr int ALL_SIDES = 15;

// The height of a block in pixels: the top of a 52 x 78 wall-decal frame, so the
// walls of the rooms (54 high) stand a little proud of the rock behind them.
constexpr float HEIGHT = 52.0f;

// Rock cut down to the floor's level in front of a hall: ground tiles 55-60, the
// rock's top laid flat.
constexpr int CUT = 55, CUT_COUNT = 6;

inline bool Is_Rock(int decal) { return decal >= FIRST && decal <= LAST + VARIANTS - 1; }
// `pick` (any number) chooses among the tops of a block that reaches every way.
inline int Decal_For(int sides, unsigned pick) {
  sides &= ALL_SIDES;
  if (sides != ALL_SIDES || pick % VARIANTS == 0) return FIRST + sides;
  return LAST + int(pick % VARIANTS);
}
inline int Sides_Of(int decal) { return decal > LAST ? ALL_SIDES : decal - FIRST; }
inline int Variant_Of(int decal) { return decal > LAST ? decal - LAST : 0; }

// Where a pixel of a block's frame lies, for a frame whose cell diamond has its centre
// at (26, 65): on the top (1), on the lit face down-left (2), on the shaded face
// down-right (3), or outside the block (0). `sides` as above.
//
// In the top's own coordinates a = (x - 26) / 26 and b = (y - 13) / 13, the cell's
// top is |a + b| <= 1 and |a - b| <= 1, and the neighbour's half up to its wall line
// on each side widens one of those bands to 2: a rectangle in (a + b, a - b).
inline int Part_At(float x, float y, int sides) {
  const float a = (x - 26.0f) / 26.0f, b = (y - (65.0f - HEIGHT)) / 13.0f;
  const float p = a + b, q = a - b;
  const float p_lo = (sides & SIDE_UL) ? -2.0f : -1.0f, p_hi = (sides & SIDE_DR) ? 2.0f : 1.0f;
  const float q_lo = (sides & SIDE_DL) ? -2.0f : -1.0f, q_hi = (sides & SIDE_UR) ? 2.0f : 1.0f;
  if (p >= p_lo && p <= p_hi && q >= q_lo && q <= q_hi) return 1;
  // The faces hang from the top's two lower edges down to the ground.
  const float drop = HEIGHT / 13.0f;
  if (a >= -1.0f && a < 0.0f && b >= 1.0f + a && b <= 1.0f + a + drop) return 2;
  if (a >= 0.0f && a <= 1.0f && b >= 1.0f - a && b <= 1.0f - a + drop) return 3;
  return 0;
}

}  // namespace solid_rock
