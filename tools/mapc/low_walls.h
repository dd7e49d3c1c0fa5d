// Low front walls. The view looks down on a room from the south, so the wall along the
// room's near side, and any counter or partition running across the room, stands
// between the camera and the people inside: at full height it hides them. A map source
// names such walls (`low_wall C0 R0 C1 R1`), and once the walls are joined mapc takes
// their pieces that run along a row (the row's own cells and the cells filled below
// them) down to their footing: the cell keeps its barrier and loses its picture, and a
// wall decal draws the same piece knee-high. The side walls and the wall's ends stay
// whole, so the room still reads as walled. contentgen draws the decals.
//
// The object strips have no free frames for them; the wall-decal strip has, as for
// the door jambs (tools/mapc/wall_pieces.h). Map sources should not use decals
// 1-14 for anything else.
#pragma once
#include "tools/mapc/wall_pieces.h"

namespace low_walls {

// The pieces that have a low form, decals FIRST, FIRST + 1, ... in this order: for
// wood, stone and the citadel the row's own cell ("^", down-left and down-right), the
// cell filled below it ("v") and the corner where the row meets the side walls (three
// or four ways); then stone running down a column (">" and "<"), for a gate's piers,
// and the citadel's (">", "<" and "/"), for the passages of its halls.
struct TLowPiece {
  int Material, Shape;
};
constexpr TLowPiece kPieces[] = {
    {walls::MAT_WOOD, walls::SHAPE_CAP},      {walls::MAT_WOOD, walls::SHAPE_VEE},
    {walls::MAT_WOOD, walls::SHAPE_CROSS},    {walls::MAT_STONE, walls::SHAPE_CAP},
    {walls::MAT_STONE, walls::SHAPE_VEE},     {walls::MAT_STONE, walls::SHAPE_CROSS},
    {walls::MAT_CITADEL, walls::SHAPE_CAP},   {walls::MAT_CITADEL, walls::SHAPE_VEE},
    {walls::MAT_CITADEL, walls::SHAPE_CROSS}, {walls::MAT_STONE, walls::SHAPE_RIGHT},
    {walls::MAT_STONE, walls::SHAPE_LEFT},    {walls::MAT_CITADEL, walls::SHAPE_RIGHT},
    {walls::MAT_CITADEL, walls::SHAPE_LEFT},  {walls::MAT_CITADEL, walls::SHAPE_SLASH},
};
constexpr int FIRST = 1;
constexpr int COUNT = int(sizeof(kPieces) / sizeof(kPieces[0]));

// How high a low wall stands, in pixels.
constexpr float HEIGHT = 12.0f;

// The decal of a low piece, or 0 where a piece stays whole.
inline int Decal_For(int material, int shape) {
  for (int k = 0; k < COUNT; ++k)
    if (kPieces[k].Material == material && kPieces[k].Shape == shape) return FIRST + k;
  return 0;
}

// The material and shape a decal draws as a low wall, or false.
inline bool Low_Of(int decal, int& material, int& shape) {
  const int k = decal - FIRST;
  if (k < 0 || k >= COUNT) return false;
  material = kPieces[k].Material;
  shape = kPieces[k].Shape;
  return true;
}

}  // namespace low_walls
