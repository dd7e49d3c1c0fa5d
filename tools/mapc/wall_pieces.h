// Joined walls. A map source paints a wall with one of a material's plain wall
// numbers; mapc then swaps every such cell for the piece that joins it to its wall
// neighbours, and contentgen draws those pieces. Both read this table.
//
// A wall runs through the centres of its cells. Two cells of a staggered grid share
// an edge only with their four diagonal neighbours (up-right, down-right, down-left,
// up-left), so a piece is the set of half-panels from the centre to the middle of
// each shared edge whose neighbour is also a wall: a wall along a row zigzags through
// the row and the cells filled below it, a wall down a column through the column.
// Only frames that the object strips already have are used, so the shapes are
// merged: a wall end keeps its straight panel to the cell's far edge, and a cell
// that joins three or four ways (a corner of a frame, a T, a cross) draws the cross.
#pragma once
#include <array>

// The fronts of the closed houses (contentgen's HouseFront): each stands under a roof's
// front eave on the row below the roof, and walls run into it as into a wall.
namespace houses {
constexpr int TIMBERED_FRONT = 193;
// Frames of strip C that held a second rock heap and a goblins' totem like the totem
// of strip A.
constexpr int STONE_FRONT = 172;
constexpr int PLASTER_FRONT = 209;
inline bool Is_Front(int obj) {
  return obj == TIMBERED_FRONT || obj == STONE_FRONT || obj == PLASTER_FRONT;
}
}  // namespace houses

namespace walls {

// Arms of a piece, one bit per diagonal direction.
constexpr int ARM_UR = 1, ARM_DR = 2, ARM_DL = 4, ARM_UL = 8;

enum TShape {
  SHAPE_POST,   // no neighbour: a free-standing pier
  SHAPE_SLASH,  // up-right and down-left: "/"
  SHAPE_BACK,   // up-left and down-right: "\"
  SHAPE_RIGHT,  // up-right and down-right: ">" (a wall down a column)
  SHAPE_LEFT,   // up-left and down-left: "<"
  SHAPE_VEE,    // up-left and up-right: "V" (a wall along a row, the filled cell)
  SHAPE_CAP,    // down-left and down-right: the row's own cell
  SHAPE_CROSS,  // three or four ways: corners, T and crossings
  SHAPE_COUNT
};

// Arms drawn for each shape.
constexpr std::array<int, SHAPE_COUNT> kShapeArms = {
    0,
    ARM_UR | ARM_DL,
    ARM_UL | ARM_DR,
    ARM_UR | ARM_DR,
    ARM_UL | ARM_DL,
    ARM_UL | ARM_UR,
    ARM_DL | ARM_DR,
    ARM_UR | ARM_DR | ARM_DL | ARM_UL,
};

inline TShape Shape_For(int arms) {
  int n = 0;
  for (int b = 1; b <= 8; b <<= 1) n += (arms & b) ? 1 : 0;
  if (n == 0) return SHAPE_POST;
  if (n >= 3) return SHAPE_CROSS;
  if (n == 1) return (arms & (ARM_UR | ARM_DL)) ? SHAPE_SLASH : SHAPE_BACK;
  for (int s = SHAPE_SLASH; s < SHAPE_CROSS; ++s)
    if (kShapeArms[std::size_t(s)] == arms) return TShape(s);
  return SHAPE_CROSS;
}

enum TMaterial { MAT_WOOD, MAT_STONE, MAT_CITADEL, MAT_SPIRE, MAT_COUNT };

struct TMaterialSet {
  const char* Name;
  // The plain numbers a map source paints this wall with (old single-cell walls).
  std::array<int, 8> Plain;
  // The object number of each shape's piece.
  std::array<int, SHAPE_COUNT> Piece;
};

// Piece numbers are frames of object strips B and C that the world uses for nothing
// else (the old single-cell walls among them); none is a door, lever, portcullis or
// squeeze corner.
constexpr std::array<TMaterialSet, MAT_COUNT> kMaterials = {{
    {"wood", {116, 117, 118, 169, 0, 0, 0, 0}, {123, 116, 117, 118, 169, 130, 135, 144}},
    {"stone", {111, 112, 113, 114, 115, 165, 166, 167}, {149, 111, 112, 113, 114, 115, 155, 156}},
    {"citadel", {179, 180, 181, 183, 0, 0, 0, 0}, {171, 179, 180, 181, 183, 173, 174, 196}},
    {"spire", {204, 0, 0, 0, 0, 0, 0, 0}, {197, 165, 166, 167, 199, 200, 202, 203}},
}};

// The material a plain wall number belongs to, or -1.
inline int Material_Of_Plain(int obj) {
  if (obj <= 0) return -1;
  for (std::size_t m = 0; m < kMaterials.size(); ++m)
    for (int p : kMaterials[m].Plain)
      if (p == obj) return int(m);
  return -1;
}

// The material and shape a piece number draws, or false.
inline bool Piece_Of(int obj, int& material, int& shape) {
  for (std::size_t m = 0; m < kMaterials.size(); ++m)
    for (std::size_t s = 0; s < SHAPE_COUNT; ++s)
      if (kMaterials[m].Piece[s] == obj) {
        material = int(m);
        shape = int(s);
        return true;
      }
  return false;
}

// Objects a wall runs into as into a wall: doors (shut and open), portcullises, the
// house fronts, arches and gates.
inline bool Joins_Walls(int obj) {
  return (obj >= 7 && obj <= 8) || (obj >= 101 && obj <= 108) || (obj >= 215 && obj <= 218) ||
         obj == 182 || houses::Is_Front(obj) || obj == 198;
}

// Door frames. A wall cell that shares an edge with a door or a portcullis carries,
// on that side, its material's jamb: a post standing proud of the wall and the end
// of a lintel reaching over the opening, so a doorway reads as built into the wall.
// Object strips B and C have a fixed number of frames and only a few of them are
// free (fewer than the four sides of four materials need), so a jamb is drawn from
// the wall-decal strip over the cell's wall piece, as a sconce or a banner hangs on
// it. mapc sets it only on a wall piece with no decal and no tile code: a decal is
// picked only on writing and sconce cells, so the cell's barrier, picking and light
// stay as they were.
// The spire's pale walls take the stone's jambs: no doorway of the spire's had one,
// and its four frames carry slate roofs (tools/mapc/roof_pieces.h).
constexpr int kJambFirst = 45;  // decals 45-56: four sides of wood, stone, citadel in turn
constexpr int kJambMaterials = MAT_SPIRE;
constexpr std::array<int, 4> kSideArms = {ARM_UR, ARM_DR, ARM_DL, ARM_UL};

// The decal of `material`'s jamb facing a doorway on the side `arm` (one arm bit).
inline int Jamb_Decal(int material, int arm) {
  if (material >= kJambMaterials) material = MAT_STONE;
  for (std::size_t s = 0; s < kSideArms.size(); ++s)
    if (kSideArms[s] == arm) return kJambFirst + material * 4 + int(s);
  return 0;
}

// The material and side a decal number draws as a jamb, or false.
inline bool Jamb_Of(int decal, int& material, int& arm) {
  const int k = decal - kJambFirst;
  if (k < 0 || k >= kJambMaterials * 4) return false;
  material = k / 4;
  arm = kSideArms[std::size_t(k % 4)];
  return true;
}

// Objects that stand in a doorway: doors shut and open, and portcullises.
inline bool Is_Doorway(int obj) {
  return (obj >= 7 && obj <= 8) || (obj >= 101 && obj <= 108) || (obj >= 215 && obj <= 218);
}

}  // namespace walls
