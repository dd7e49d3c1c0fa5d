// Low front walls. The view looks down on a room from the south, so the wall along the
// room's near side, and any counter or partition running across the room, stands
// between the camera and the people inside: at full height it hides them. A map source
// names such walls (`low_wall C0 R0 C1 R1`), and once the walls are joined mapc takes
// their pieces that run along a row (the row's own cells and the cells filled below
// them) down to their footing: the cell keeps its barrier and loses its picture, and a
// wall decal draws the same piece knee-high. The side walls and the wall's ends stay
// whole, so the room still reads as walled. contentgen draws the decals.
//
// The object strips have no free frames for them, and the wall-decal strip (60 frames)
// holds the roof pieces (1-14), the sconces (15-18), writing (20), the rock (21-37),
// the slate roofs (38, 39, 57-60) and the door jambs (45-56): its six free frames, 19
// and 40-44, went to the pieces the houses, shops and halls of wood and stone are
// built of. The citadel's and the Spire's low pieces are objects of strip C instead,
// on numbers no map uses: the cell keeps its barrier and its piece becomes the low
// one. Walls running down a column stay whole but for the citadel's top ends
// (Low_Only_At_Its_End).
//
// Indoor maps lower their front walls without being told: every piece of a hall's
// wall that stands in front of a cell one can stand on, within two cells down the
// screen, goes down to its footing, so nobody in a hall walks behind a wall's full
// height. The walls behind the halls, and pieces carrying a sconce or writing, stay
// whole; a door's jambs in such a wall go down with it.
#pragma once
#include "tools/mapc/wall_pieces.h"

namespace low_walls {

// The pieces that have a low form, and their decals: for wood and stone the row's
// own cell ("^", down-left and down-right), the cell filled below it ("v") and the
// corner where the row meets the side walls (three or four ways).
struct TLowPiece {
  int Material, Shape, Decal;
};
constexpr TLowPiece kPieces[] = {
    {walls::MAT_WOOD, walls::SHAPE_CAP, 19},   {walls::MAT_WOOD, walls::SHAPE_VEE, 40},
    {walls::MAT_WOOD, walls::SHAPE_CROSS, 41}, {walls::MAT_STONE, walls::SHAPE_CAP, 42},
    {walls::MAT_STONE, walls::SHAPE_VEE, 43},  {walls::MAT_STONE, walls::SHAPE_CROSS, 44},
};
constexpr int COUNT = int(sizeof(kPieces) / sizeof(kPieces[0]));

// The low pieces drawn as objects: the row's own cell, the filled cell, the corner, the
// walls running across the screen ("/" and "\") and, for the citadel, the top ends of
// its walls running down a column.
struct TLowObject {
  int Material, Shape, Obj;
};
constexpr TLowObject kObjects[] = {
    {walls::MAT_CITADEL, walls::SHAPE_CAP, 195},   {walls::MAT_CITADEL, walls::SHAPE_VEE, 205},
    {walls::MAT_CITADEL, walls::SHAPE_CROSS, 208}, {walls::MAT_CITADEL, walls::SHAPE_SLASH, 213},
    {walls::MAT_CITADEL, walls::SHAPE_BACK, 214},  {walls::MAT_SPIRE, walls::SHAPE_CAP, 219},
    {walls::MAT_SPIRE, walls::SHAPE_VEE, 220},
    // The strips are full, so the rest take frames no built map shows otherwise: 204 and
    // 192 are plain numbers (a Spire wall, a roof) that mapc always swaps for a piece
    // before anything is lowered; 110, 51 and 72 are furniture no map uses.
    {walls::MAT_SPIRE, walls::SHAPE_CROSS, 204},   {walls::MAT_SPIRE, walls::SHAPE_SLASH, 72},
    {walls::MAT_SPIRE, walls::SHAPE_BACK, 51},     {walls::MAT_CITADEL, walls::SHAPE_RIGHT, 192},
    {walls::MAT_CITADEL, walls::SHAPE_LEFT, 110},
};

// A wall running down a column (">" and "<") stands low only at its top end, where it
// meets a floor or a door straight up the screen: there it would hide whoever stands on
// that floor or in that doorway, while the rest of it is the room's side wall, seen end
// on, which hides nobody.
inline bool Low_Only_At_Its_End(int shape) {
  return shape == walls::SHAPE_RIGHT || shape == walls::SHAPE_LEFT;
}

// The low object of a piece, or 0 where it has none.
inline int Object_For(int material, int shape) {
  for (const TLowObject& p : kObjects)
    if (p.Material == material && p.Shape == shape) return p.Obj;
  return 0;
}

// The material and shape an object draws as a low wall, or false.
inline bool Low_Object_Of(int obj, int& material, int& shape) {
  for (const TLowObject& p : kObjects)
    if (p.Obj == obj) {
      material = p.Material;
      shape = p.Shape;
      return true;
    }
  return false;
}

// How high a low wall stands, in pixels.
constexpr float HEIGHT = 12.0f;

// The decal of a low piece, or 0 where a piece stays whole.
inline int Decal_For(int material, int shape) {
  for (int k = 0; k < COUNT; ++k)
    if (kPieces[k].Material == material && kPieces[k].Shape == shape) return kPieces[k].Decal;
  return 0;
}

// The material and shape a decal draws as a low wall, or false.
inline bool Low_Of(int decal, int& material, int& shape) {
  for (const TLowPiece& p : kPieces)
    if (p.Decal == decal) {
      material = p.Material;
      shape = p.Shape;
      return true;
    }
  return false;
}

}  // namespace low_walls
