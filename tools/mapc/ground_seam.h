// The seam decals where two grounds meet, shared by the map compiler (which cell takes
// which decal) and the art generator (what each decal looks like).
//
// A region painted as a box or a polygon ends in the diamonds' own outline: a row of
// cells ends in a zigzag of half-cell teeth, a column of cells in a zigzag of
// half-cell notches. A seam decal lies on a cell of one ground whose edge neighbours
// are of another and draws that other ground over the part of the cell facing it, up
// to a ragged line. The line is placed so that it meets the next seam cell's line at
// the diamonds' points: along a row it runs through the cells' side points, which are
// also the tips of the neighbouring ground's cells; down a column it runs through the
// top and bottom points, which are also the side points of the cells above and below.
// So the seam reads as one irregular line, and only the cells on one side of it carry
// a decal.
//
// The pattern of each decal is drawn in the ground's own texture, which repeats once
// per cell along the diamonds' axes, so the patch runs on into the neighbouring cells
// of that ground without a join.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ground_seam {

// Screen directions of the neighbouring ground, as the map sources number them less
// one: 0 up, 1 up-right, 2 right, 3 down-right, 4 down, 5 down-left, 6 left, 7 up-left.
constexpr int DIRECTIONS = 8;
// A seam along a row or down a column repeats one decal cell after cell, so those four
// directions have a second decal with a line of another shape; the cell picks one.
constexpr int FRAMES = 12;  // the eight directions, then the second up, right, down, left

// The decals of one ground, in that order.
struct TBlock {
  int Decals[FRAMES];
  int Ground;  // the first base tile of the ground they draw
  const char* Name;
  // The rim of a drop: the ground beyond the line is the floor at the top, and the
  // cell's own ground falls away below it (a rock face where the floor lies up the
  // screen, a lip where it lies down it).
  bool Rim = false;
};
constexpr TBlock BLOCKS[] = {
    {{172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183}, 79, "grass"},  // base 79..82
    {{141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152}, 9, "meadow"},  // base 9..12
    {{184, 185, 186, 187, 188, 189, 190, 191, 192, 153, 154, 155}, 1, "soil"},    // base 1..8
    {{4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18}, 124, "shore"},                    // base 124
    {{46, 47, 48, 49, 50, 51, 58, 59, 46, 48, 50, 58}, 37, "paving"},             // base 37..44
    {{64, 65, 66, 67, 68, 69, 70, 71, 72, 66, 74, 70}, 85, "chasm rim", true},     // base 85..94
    // The roads' trodden earth, over the grounds that have no seam of their own (moss,
    // gravel, cobbles, mud, water and the floor at a cliff's foot).
    {{160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171}, 21, "road"},     // base 21..28
};

// The frame `decal` is of a block: its direction and which of the two shapes; nullptr
// for a decal that is not a seam.
inline const TBlock* Block_Of(int decal, int* dir = nullptr, int* shape = nullptr) {
  for (const TBlock& b : BLOCKS)
    for (int i = 0; i < FRAMES; ++i)
      if (b.Decals[i] == decal) {
        if (dir) *dir = i < DIRECTIONS ? i : 2 * (i - DIRECTIONS);
        if (shape) *shape = i < DIRECTIONS ? 0 : 1;
        return &b;
      }
  return nullptr;
}

// A cell with the other ground on two opposite sides, on three or on all four (a
// puddle of one cell) needs a line along each of them: one picture per ground and set
// of sides. The strip's 192 frames are all spoken for, so these take the upper part of
// the small ground details (90..140), which the map sources now scatter from 90..98
// alone. Sides are bits: 1 up-right, 2 down-right, 4 down-left, 8 up-left.
constexpr int MULTI_FIRST = 106;
constexpr int MULTI_MASKS[] = {0x5, 0xA, 0x7, 0xB, 0xD, 0xE, 0xF};
constexpr int MULTI_KINDS = int(sizeof MULTI_MASKS / sizeof MULTI_MASKS[0]);
constexpr int MULTI_BLOCKS = 5;  // the first blocks, which draw a ground (the rim has none)
constexpr int MULTI_COUNT = MULTI_BLOCKS * MULTI_KINDS;
constexpr int MULTI_LAST = MULTI_FIRST + MULTI_COUNT - 1;
static_assert(MULTI_LAST <= 140, "the seams of several sides must stay within the details the sources leave");
// The roads' earth takes the last details below those (99..105): a road through moss
// or across a ford leaves many a cell of moss or water with the road on two or three
// sides.
constexpr int ROAD_BLOCK = 6;
constexpr int ROAD_MULTI_FIRST = 99;
static_assert(BLOCKS[ROAD_BLOCK].Ground == 21, "the road's block");
static_assert(ROAD_MULTI_FIRST + MULTI_KINDS == MULTI_FIRST, "the road's seams of several sides end where the others begin");

// The block and side bits of a decal of several sides; nullptr for any other decal.
inline const TBlock* Multi_Of(int decal, int* mask = nullptr) {
  if (decal >= ROAD_MULTI_FIRST && decal < ROAD_MULTI_FIRST + MULTI_KINDS) {
    if (mask) *mask = MULTI_MASKS[decal - ROAD_MULTI_FIRST];
    return &BLOCKS[ROAD_BLOCK];
  }
  if (decal < MULTI_FIRST || decal > MULTI_LAST) return nullptr;
  const int i = decal - MULTI_FIRST;
  if (mask) *mask = MULTI_MASKS[i % MULTI_KINDS];
  return &BLOCKS[i / MULTI_KINDS];
}
// The decal of `block` (an index into BLOCKS: one of the first MULTI_BLOCKS, or the
// road's) for side bits `mask`, or 0 where that set of sides has no picture of its own.
inline int Multi_Decal(int block, int mask) {
  const int first = block == ROAD_BLOCK ? ROAD_MULTI_FIRST
                    : block >= 0 && block < MULTI_BLOCKS ? MULTI_FIRST + block * MULTI_KINDS
                                                         : 0;
  if (first == 0) return 0;
  for (int i = 0; i < MULTI_KINDS; ++i)
    if (MULTI_MASKS[i] == mask) return first + i;
  return 0;
}

inline bool Is_Seam(int decal) {
  return Block_Of(decal) != nullptr || Multi_Of(decal) != nullptr;
}

// Whether seam `decal` covers the cell's edge on side `side` (1 up-right, 3 down-right,
// 5 down-left, 7 up-left): a decal facing that edge, or a point at either end of it.
inline bool Faces(int decal, int side) {
  int dir = -1, mask = 0;
  if (Multi_Of(decal, &mask)) return side % 2 == 1 && (mask >> (side / 2) & 1);
  if (!Block_Of(decal, &dir)) return false;
  if (dir % 2) return dir == side;
  return (dir + 1) % DIRECTIONS == side || (dir + DIRECTIONS - 1) % DIRECTIONS == side;
}

// Where in a block's list (or a `seam` statement's) the decal for `dir` and `shape` is.
inline int Index(int dir, int shape) {
  return shape && dir % 2 == 0 ? DIRECTIONS + dir / 2 : dir;
}

// The direction of the other ground from which of the cell's four edge neighbours are
// of it (up-right, down-right, down-left, up-left), or -1 where none is. Two edges
// side by side face a point (up, right, down, left); one edge faces its own
// diagonal. Where the other ground lies on three sides or two opposite ones, the
// decal takes the side that runs along a row first, as rows show the larger teeth.
inline int Direction(bool up_right, bool down_right, bool down_left, bool up_left) {
  if (down_right && down_left) return 4;
  if (up_left && up_right) return 0;
  if (up_right && down_right) return 2;
  if (down_left && up_left) return 6;
  if (up_right) return 1;
  if (down_right) return 3;
  if (down_left) return 5;
  if (up_left) return 7;
  return -1;
}

namespace detail {
inline float Hash(int i, uint32_t seed) {
  uint32_t h = uint32_t(i) * 0x9E3779B1u ^ (seed + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return float(h & 0xFFFFu) / 65535.0f;
}
// Smooth noise in -1..1 along a line.
inline float Noise(float t, uint32_t seed) {
  float sum = 0, weight = 0, amp = 1, freq = 1;
  for (int o = 0; o < 3; ++o) {
    const float at = t * freq;
    const int i = int(std::floor(at));
    float f = at - float(i);
    f = f * f * (3 - 2 * f);
    sum += amp * (Hash(i, seed + uint32_t(o) * 101u) * (1 - f) +
                  Hash(i + 1, seed + uint32_t(o) * 101u) * f);
    weight += amp;
    amp *= 0.5f;
    freq *= 2.3f;
  }
  return 2 * sum / weight - 1;
}
// Smooth noise in -1..1 over the frame.
inline float Noise2(float x, float y, uint32_t seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int a, int b) { return Hash(a * 7919 + b * 104729, seed); };
  const float top = at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx;
  const float bottom = at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx;
  return 2 * (top * (1 - fy) + bottom * fy) - 1;
}
}  // namespace detail

// How much of the other ground covers pixel (x, y) of a seam frame facing `dir`
// (pixel centres, 0 none to 1 all). Along the line the cover ramps over a few pixels,
// and small tufts and bays break it up; at the two points the line runs through it is
// exactly half, as it is in the next seam cell there.
inline float Cover(int dir, int shape, float x, float y) {
  const float dx = (x - 26) / 26, dy = (y - 13) / 13;  // -1..1 across the diamond
  const uint32_t seed = uint32_t(dir) * 977u + uint32_t(shape) * 5003u + 31u;
  const bool row = dir == 0 || dir == 4, column = dir == 2 || dir == 6;
  // 0..1 along the line, from one end point to the other, and how far the cell reaches
  // on either side of the line's middle course there, relative to the most it does.
  float along;
  if (row || column) {
    along = row ? x / 52 : y / 26;
  } else {
    const float sx = (dir == 1 || dir == 3) ? 1.0f : -1.0f;
    const float sy = (dir == 3 || dir == 5) ? 1.0f : -1.0f;
    along = 0.5f + 0.5f * (sx * dx - sy * dy);
  }
  along = std::clamp(along, 0.0f, 1.0f);
  const float t = 1 - std::fabs(2 * along - 1);
  // Near its end points the line keeps to its middle course: there the cell narrows to
  // a point between the other cells that meet at it, and any step aside would show as a
  // tooth against their straight edges. A column's line is half as long as a row's: it
  // wanders as far, not further.
  const float f = std::clamp((t - 0.15f) / 0.55f, 0.0f, 1.0f);
  const float size = std::min(t * (row      ? 13.0f
                                   : column ? 26.0f
                                            : 11.6f),
                              row ? 13.0f : 9.0f) *
                     f * f * (3 - 2 * f);
  // The second shape bites deeper into the cell, so a run of them has bays of different
  // sizes.
  const float n =
      std::clamp(2.6f * detail::Noise(along * (column ? 1.7f : 2.6f), seed) - (shape ? 0.7f : 0.0f),
                 -1.0f, 1.0f);
  const float tufts = size * (0.12f * detail::Noise2(x / 3.0f, y / 2.0f, seed + 7u) +
                              0.08f * detail::Noise2(x / 1.5f, y / 1.2f, seed + 8u));
  float beyond;  // pixels past the line towards the other ground
  if (row || column) {
    // Along a row (up, down) the line runs from side point to side point through the
    // middle; down a column (left, right) from the top point to the bottom one. It
    // wanders no nearer either edge than leaves the edge facing the other ground all
    // covered and the others clear.
    const float toward = (dir == 0 || dir == 6) ? -1.0f : 1.0f;
    const float across = toward * (row ? (y - 13) : (x - 26));
    if (row) {
      // Along a row the line swings to one side in one half of the cell and to the other
      // in the other half (the second shape the other way round), so the cells of a long
      // seam join in waves of uneven length, not in a tooth at every point.
      const float swing = size / 13.0f;
      const float wave = (shape ? -1.0f : 1.0f) * 5.0f * std::sin(6.2831853f * along) +
                         2.0f * detail::Noise(along * 3.1f, seed);
      beyond = across - swing * wave + tufts;
    } else {
      beyond = across - size * (n > 0 ? 0.5f : 0.6f) * n + tufts;
    }
  } else {
    // One edge: the line leaves it at one end and comes back to it at the other,
    // bulging into the cell between.
    const float sx = (dir == 1 || dir == 3) ? 1.0f : -1.0f;
    const float sy = (dir == 3 || dir == 5) ? 1.0f : -1.0f;
    const float e = sx * dx + sy * dy;  // 1 on that edge, -1 on the opposite one
    beyond = (e - 1) * 11.6f + size * (0.75f + 0.4f * n) + tufts;  // 11.6 px middle to edge
  }
  return std::clamp(0.5f + beyond / 4.0f, 0.0f, 1.0f);
}

// The cover of a decal of several sides (side bits as Multi_Of gives them): the line
// along each of those edges, and where two of them meet at a point of the diamond the
// other ground fills that point too, so no wedge of the cell's own ground reaches it.
inline float Multi_Cover(int mask, float x, float y) {
  constexpr int side_dir[4] = {1, 3, 5, 7};
  float cover = 0;
  for (int i = 0; i < 4; ++i)
    if (mask >> i & 1) cover = std::max(cover, Cover(side_dir[i], 0, x, y));
  // The points between two sides: right (up-right, down-right), bottom, left, top.
  constexpr float px[4] = {52, 26, 0, 26}, py[4] = {13, 26, 13, 0};
  for (int i = 0; i < 4; ++i) {
    if (!(mask >> i & 1) || !(mask >> ((i + 1) % 4) & 1)) continue;
    const float d = std::fabs(x - px[i]) / 2 + std::fabs(y - py[i]);  // 13 from point to middle
    const float wobble = 1.5f * detail::Noise2(x / 4.0f, y / 2.0f, uint32_t(mask * 131 + i));
    cover = std::max(cover, std::clamp(0.5f + (6.5f + wobble - d) / 2.0f, 0.0f, 1.0f));
  }
  return cover;
}

}  // namespace ground_seam
