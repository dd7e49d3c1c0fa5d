// Where two grounds meet on a world map, the edge between them wanders: one ground
// runs out over the other along a soft line (a seam decal). An edge that carries none
// shows the diamonds' own outline, a row of regular teeth. The checker and the map
// tests find such edges with this one reading.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/mapc/edge_fade.h"
#include "tools/mapc/ground_seam.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace ground_edges {

enum TGround {
  SOIL,
  MEADOW,
  COBBLE,
  ROAD,
  GRAVEL,
  MOSS,
  GRASS,
  MUD,
  SAND,
  SHORE,
  PAVING,
  WATER,
  CAVE,
  OTHER
};
inline const char* const kGroundName[] = {"soil",   "meadow", "cobble",     "road", "gravel",
                                          "moss",   "grass",  "mud",        "sand", "shore",
                                          "paving", "water",  "cave floor", "other"};

inline TGround Ground_Of(int base) {
  if (base >= 1 && base <= 8) return SOIL;
  if (base >= 9 && base <= 12) return MEADOW;
  if (base >= 13 && base <= 20) return COBBLE;
  if (base >= 21 && base <= 28) return ROAD;
  if (base >= 67 && base <= 72) return GRAVEL;
  if (base >= 73 && base <= 78) return MOSS;
  if (base >= 79 && base <= 82) return GRASS;
  if (base >= 83 && base <= 84) return MUD;
  if (base >= 103 && base <= 112) return SAND;
  if (base == 124) return SHORE;
  if (base >= 37 && base <= 44) return PAVING;
  if (base >= 125 && base <= 148) return WATER;
  return OTHER;
}

// A cell's ground as it shows: the cave floor (85-94) under a cliff or a rock is the
// cliff's foot, whose diamond shows round the picture standing on it; open, it is a
// built floor, as the marble of Rerizuva's squares, which ends on its own edge.
inline TGround Ground_Of(const TMapCell& c) {
  if (c.Base >= 85 && c.Base <= 94 && c.Obj != 0) return CAVE;
  return Ground_Of(c.Base);
}

// Every two of the named grounds: wherever two of them meet, their edge shows. Built
// floors (planks, a crypt's flags) end on their own edge, and the dark rock of chasms
// and the rock cut down lie beneath the pictures drawn on them, so the others are left
// out.
inline bool Must_Soften(TGround a, TGround b) {
  return a != b && a != OTHER && b != OTHER;
}
// The same for two cells. The floor at a cliff's foot counts where it meets open
// ground (a cell with no object): the rock's foot leaves the floor's diamond showing
// there in grey teeth. Between two cells that both carry a picture, the floor lies
// beneath them.
inline bool Must_Soften(const TMapCell& a, const TMapCell& b) {
  const TGround ga = Ground_Of(a), gb = Ground_Of(b);
  if (!Must_Soften(ga, gb)) return false;
  return !((ga == CAVE && b.Obj != 0) || (gb == CAVE && a.Obj != 0));
}

// Whether a cell's decal softens its edge on side `side` (1 up-right, 3 down-right,
// 5 down-left, 7 up-left) against a neighbour of ground `beyond`: a seam facing that
// edge (a point between two edges covers both, and a seam of several sides each of
// them) that draws that very ground, so the neighbour runs on over the line. A seam
// of another ground, or ragged patches that leave the edge itself bare, still show
// the diamonds' outline there.
inline bool Softens(int decal, int side, TGround beyond) {
  const ground_seam::TBlock* block = ground_seam::Block_Of(decal);
  if (!block) block = ground_seam::Multi_Of(decal);
  if (!block || Ground_Of(block->Ground) != beyond) return false;
  return ground_seam::Faces(decal, side);
}

// Whether the decals of two cells that share an edge (`side` of the first, 1 up-right,
// 3 down-right, 5 down-left, 7 up-left; the opposite side of the second) both face it
// drawing one and the same ground: then that ground runs on over the line from either
// side, and the two grounds of the cells meet nowhere on it. Where three grounds meet
// at a cell, which one decal cannot soften alone, the third cell's seam and its
// neighbour's meet so.
inline bool Meet_Over(int decal, int side, int other) {
  const ground_seam::TBlock* a = ground_seam::Block_Of(decal);
  if (!a) a = ground_seam::Multi_Of(decal);
  const ground_seam::TBlock* b = ground_seam::Block_Of(other);
  if (!b) b = ground_seam::Multi_Of(other);
  if (!a || !b || a->Rim || b->Rim || Ground_Of(a->Ground) != Ground_Of(b->Ground)) return false;
  return ground_seam::Faces(decal, side) && ground_seam::Faces(other, (side + 4) % 8);
}

// Whether the edge on `side` of cell `a` (numbered as above) against `b` is soft: a
// seam on either side draws the ground across it, or both draw one ground over it.
inline bool Soft(const TMapCell& a, int side, const TMapCell& b) {
  return Softens(a.Base_Decal, side, Ground_Of(b)) ||
         Softens(b.Base_Decal, (side + 4) % 8, Ground_Of(a)) ||
         Meet_Over(a.Base_Decal, side, b.Base_Decal);
}

// Cells the game reads a decal or a record from, and the dark along the edges, keep
// what they carry.
inline bool Exempt(const TMapCell& c) {
  const int d = c.Base_Decal;
  return c.Tile_Code != 0 || edge_fade::Is_Edge_Fade(d) || d == 3 || (d >= 13 && d <= 30) ||
         (d >= 52 && d <= 54) || d == 62 || d == 63 || d == 78;
}

// The bare edges of a map's cells, by the pair of grounds that meet there ("grass/mud"):
// how many, and the first of them, "(column,row)-(column,row)".
inline std::map<std::string, std::pair<int, std::string>> Bare_Edges(
    const std::vector<TMapCell>& cells) {
  std::map<std::string, std::pair<int, std::string>> bare;
  if (cells.size() < std::size_t(MAP_ROWS) * MAP_COLUMNS) return bare;
  for (int r = 0; r + 1 < MAP_ROWS; ++r)
    for (int c = 0; c < MAP_COLUMNS; ++c) {
      const TMapCell& a = cells[std::size_t(c + MAP_COLUMNS * r)];
      // The two lower edge neighbours; the upper ones are counted from their side. Each
      // edge needs a seam of its own: a seam on one side of the cell leaves the
      // others bare.
      for (const auto [nc, down] :
           {std::array<int, 2>{c - 1 + (r & 1), 5}, std::array<int, 2>{c + (r & 1), 3}}) {
        if (nc < 0 || nc >= MAP_COLUMNS) continue;
        const TMapCell& b = cells[std::size_t(nc + MAP_COLUMNS * (r + 1))];
        const TGround ga = Ground_Of(a), gb = Ground_Of(b);
        if (!Must_Soften(a, b) || Exempt(a) || Exempt(b)) continue;
        if (Soft(a, down, b)) continue;
        const std::string pair =
            std::string(kGroundName[std::min(ga, gb)]) + "/" + kGroundName[std::max(ga, gb)];
        auto& [n, first] = bare[pair];
        if (n++ == 0)
          first = "(" + std::to_string(c) + "," + std::to_string(r) + ")-(" + std::to_string(nc) +
                  "," + std::to_string(r + 1) + ")";
      }
    }
  return bare;
}

// How many bare edges all the pairs of a map's list make.
inline int Count(const std::map<std::string, std::pair<int, std::string>>& bare) {
  int n = 0;
  for (const auto& [pair, what] : bare) n += what.first;
  return n;
}

}  // namespace ground_edges
