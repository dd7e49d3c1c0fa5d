// Joined roofs. A map source paints a roof with the plain roof numbers (a row of them
// along a house's back wall, or a block of them over a closed cottage); mapc then
// gives every roof cell the piece that joins it to the roof cells it shares an edge
// with, and contentgen draws those pieces, so the cells make one gabled roof with
// its ridge along the screen's rows: the back eave, the ridge, the front slope
// coming down to the front eave and the wall under it, and the gable ends.
//
// The rows of a roof are told apart by the roof cells above and below them. Every
// piece draws the one roof surface, whose height depends only on how far in front
// of the ridge a point lies, over its own cell; so the slopes, the ridge and the
// eave run on from cell to cell without a seam. A roof is two rows deep (a row and
// the cells that fill it out below, as a `wall` along a row paints it: the ridge
// runs between them) or three (back, ridge and front rows); a deeper roof keeps a
// ridge on each middle row.
//
// The pieces are wall decals hung on the roof cells (the object strips have no room
// for them); the cell's object becomes plain roof 191, whose own picture is empty,
// so its cover, its colour on the map and its barrier stay as painted. A chimney
// (194) in the roof keeps its object and takes the piece of its place, drawn over
// its foot.
//
// A roof is thatched unless its source paints it with SLATE: then its pieces are
// slates on stone gables, for the houses of the well-to-do. The strip holds slate
// pieces for roofs two rows deep only (six frames, freed from the spire's door jambs,
// which no map showed and which take the stone's now, and from two of the four tops
// of rock inside a mass, which differed only in a few cracks); mapc refuses a slate
// roof of any other depth.
#pragma once

namespace roofs {

constexpr int PLAIN = 191;  // what every roof cell's object becomes
constexpr int PLAIN_OTHER = 192;
constexpr int CHIMNEY = 194;
// A number only sources use, past the strips: a slate roof cell, which becomes PLAIN
// with a slate piece.
constexpr int SLATE = 221;

inline bool Is_Plain(int obj) { return obj == PLAIN || obj == PLAIN_OTHER || obj == SLATE; }
// Cells that count as roof for their neighbours.
inline bool In_Roof(int obj) { return Is_Plain(obj) || obj == CHIMNEY; }

// Where a cell lies in its roof.
enum TRole {
  ROLE_BACK3,  // the back row of a three-row roof: its slope faces away
  ROLE_LONE,   // a roof cell with no roof above or below it
  ROLE_BACK2,  // the back row of a two-row roof: the ridge runs along its lower half
  ROLE_FRONT2,
  ROLE_RIDGE3,  // the middle row: the ridge along its centre
  ROLE_FRONT3,
  ROLE_COUNT
};
// The end of the roof a cell stands at: none, the left gable, the right gable.
enum TEnd { END_NONE, END_LEFT, END_RIGHT, END_COUNT };

// Wall decals FIRST .. LAST: one lone piece and one back piece of a three-row roof,
// then the other roles with each end.
constexpr int FIRST = 1;
constexpr int LAST = 14;

inline int Decal_For(int role, int end) {
  if (role == ROLE_BACK3) return FIRST;
  if (role == ROLE_LONE) return FIRST + 1;
  return FIRST + 2 + (role - ROLE_BACK2) * END_COUNT + end;
}

// The slate pieces: the back row of a two-row roof with each end, then its front row.
constexpr int kSlate[6] = {57, 58, 59, 60, 38, 39};

inline bool Has_Slate(int role) { return role == ROLE_BACK2 || role == ROLE_FRONT2; }
// The slate piece of a role and end, or 0 where the strip has none.
inline int Slate_Decal_For(int role, int end) {
  if (!Has_Slate(role)) return 0;
  return kSlate[(role == ROLE_BACK2 ? 0 : 3) + end];
}

// The role and end a decal draws, and whether it is slate, or false.
inline bool Piece_Of(int decal, int& role, int& end, bool* slate = nullptr) {
  for (int k = 0; k < 6; ++k)
    if (kSlate[k] == decal) {
      role = k < 3 ? ROLE_BACK2 : ROLE_FRONT2;
      end = k % 3;
      if (slate) *slate = true;
      return true;
    }
  if (slate) *slate = false;
  if (decal < FIRST || decal > LAST) return false;
  const int k = decal - FIRST;
  if (k < 2) {
    role = k == 0 ? ROLE_BACK3 : ROLE_LONE;
    end = END_NONE;
  } else {
    role = ROLE_BACK2 + (k - 2) / END_COUNT;
    end = (k - 2) % END_COUNT;
  }
  return true;
}

// The role of a roof cell from its neighbours: roof up-left or up-right (`above`),
// down-left or down-right (`below`), and whether the roof cell above has roof above
// it too (`above_above`) and the one below roof below it (`below_below`).
inline int Role_For(bool above, bool below, bool above_above, bool below_below) {
  if (above && below) return ROLE_RIDGE3;
  if (below) return below_below ? ROLE_BACK3 : ROLE_BACK2;
  if (above) return above_above ? ROLE_FRONT3 : ROLE_FRONT2;
  return ROLE_LONE;
}

// The roof's shape, in pixels: how high the ridge and the eaves stand over the
// ground, and how far in front of the ridge (down the screen, on the ground) the
// front eave lies.
struct TProfile {
  float Ridge, Eave, Run;
  // The ridge's place on the ground, down the screen from the cell's centre.
  float Ridge_Y;
};
inline TProfile Profile_Of(int role) {
  switch (role) {
    case ROLE_BACK2:
      return {58, 44, 6.5f, 6.5f};
    case ROLE_FRONT2:
      return {58, 44, 6.5f, -6.5f};
    case ROLE_BACK3:
      return {50, 30, 13, 13};
    case ROLE_FRONT3:
      return {50, 30, 13, -13};
    default:  // the middle row and a lone cell: the ridge along the centre
      return {50, 30, 13, 0};
  }
}

}  // namespace roofs
