// Overview pictures of maps, drawn from the game's own tile strips in gfx.pak: a small
// picture of one map, and an atlas of every map of a folder with its key under each.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "world/mapfile.h"

// The frames of the tile strips the map view draws.
// The hero's own strip (player.png) comes along, so that what hides him can be measured.
struct TTileArt {
  std::vector<plat::PixmapPtr> Base, Base_Decal, Obj_A, Obj_B, Obj_C, Obj_Decal, Trees, Water, Player;
};

// Reads the strips out of the archive at `pakPath`; false with a reason.
bool Load_Tile_Art(const std::string& pakPath, TTileArt& art, std::string& error);

// An object's picture (Obj 1-255) and how many pixels above its cell's diamond the map
// view draws it; none for 0 and numbers past the strips.
std::pair<plat::PixmapPtr, int> Object_Picture(const TTileArt& art, int obj);

// The whole map drawn as the game draws its cells (grounds, ground decals, wall decals,
// objects and trees, water over water), then shrunk `shrink` times. Creatures are dots:
// red for hostile IDs (1-50, 79, 88), blue for the rest. With `crop` only the part of
// the map that has ground or objects is kept (dungeons use a corner of their map).
plat::PixmapPtr Render_Map(const TMapData& map, const TTileArt& art, int shrink, bool crop = false);

// The pictures side by side, `columns` to a row, each with its caption lettered below.
plat::PixmapPtr Make_Atlas(const std::vector<std::pair<std::string, plat::PixmapPtr>>& pictures,
                           int columns);
