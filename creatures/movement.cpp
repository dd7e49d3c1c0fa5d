// Creatures' steps on the grid: the shared direction rules and the movement methods.
#include "creatures/movement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "platform/system.h"
#include "view/effects.h"
#include "world/objects.h"
#include "world/tile.h"

namespace {

// Pixel centre of a cell as the direction and distance rules see it.
void Cell_Centre(int tile, double& x, double& y) {
  const int column = tile % MAP_COLUMNS, row = tile / MAP_COLUMNS;
  x = column * 52.0 + ((row & 1) ? 26.0 : 0.0);
  y = row * 13.0;
}

}  // namespace

int Tile_Angle(int from, int to) {
  double fx, fy, tx, ty;
  Cell_Centre(from, fx, fy);
  Cell_Centre(to, tx, ty);
  const double deg = std::atan2(fy - ty, fx - tx + Sys.RendXOffset) * 180.0 / M_PI;
  return static_cast<int>(deg + 180.0);
}

int Towards_Direction(int a) {
  if (a <= 11) return 3;
  if (a <= 49) return 4;
  if (a <= 128) return 5;
  if (a <= 166) return 6;
  if (a <= 190) return 7;
  if (a <= 229) return 8;
  if (a <= 309) return 1;
  if (a <= 347) return 2;
  return 3;
}

int Away_Direction(int a) {
  return Opposite_Dir(Towards_Direction(a));
}

namespace {

bool Has(int flag, int bit) {
  return (flag & (1 << bit)) != 0;
}

// Opens a door beside a creature that opens doors, unlocking it first. A door cell
// without a record cannot be opened and keeps blocking. True when the door's record
// was there.
bool Open_Door(int tile) {
  const TTInfoPtr rec = TTile::GetExtTile(tile);
  // Guard: a door cell that lost its record would be dereferenced; it stays shut.
  if (!rec) return false;
  if (rec->Lock != 0) Alter_Map(AM_UNLOCK, tile, rec);
  Alter_Map(AM_DOOR_OPEN, tile, rec);
  return true;
}

// Rejection test shared by random wandering and fleeing fire: creatures and steps in
// progress, walls and the player; water and chasms (Barrier 5) only for walkers.
bool Refused_Wandering(const TEntity& e, int tile, bool avoid_fire) {
  const TTile& c = Map_Tile[tile];
  if (avoid_fire && Has(c.Flag, TFLAG_BURNING)) return true;
  if (Has(c.Flag, TFLAG_ENTITY) || Has(c.Flag, TFLAG_RESERVED)) return true;
  if (c.Barrier == BARRIER_SOLID || c.Barrier == BARRIER_PLAYER) return true;
  return !e.IsFlying && c.Barrier == 5;
}

}  // namespace

// Shared first checks of every movement method. Guard: a creature already stepping (a
// burning, scared creature is asked twice in one turn) starts no second step, which
// would leave the first destination reserved with nobody walking to it.
static bool May_Move(TEntity& e, bool held_by_entangling) {
  if (e.Action == ACTION_DEAD || e.Action == ACTION_WALK) return false;
  if (held_by_entangling && e.Effect[EFFECT_ENTANGLED] != 0) {
    e.Action = ACTION_HELD;
    return false;
  }
  return e.FrameCount >= 15;
}

int TEntity::Clear_To_Walk(int direction) {
  if (direction < 1 || direction > 8) return 0;
  const int to = AreaTile[direction];
  if (!Tile_In_Map(to)) return 0;
  Travel_Dir = direction;
  Facing = direction;
  RevDir = Opposite_Dir(direction);
  ToX = to % MAP_COLUMNS;
  ToY = to / MAP_COLUMNS;
  Map_Tile[to].Flag |= 1 << TFLAG_RESERVED;
  Action = ACTION_WALK;
  if (Tile_In_Map(Tile) && Map_Tile[Tile].Base > 124 && !IsFlying) {
    Add_Effect("Footsplash", Tile, -1);
  } else {
    ADVANCED_SFX(SND_WALK, Tile);
  }
  return 0;
}

int TEntity::FindPath(int tile) {
  if (!May_Move(*this, false)) return 0;
  std::array<int, 9> around{};
  around[0] = Tile;
  for (int i = 1; i <= 8; ++i) around[i] = std::clamp(Neighbour_Tile(Tile, i), 1, MAP_CELLS - 2);
  const int back = around[(RevDir >= 1 && RevDir <= 8) ? RevDir : 0];
  int best = 1000, winner = 0;
  for (int i = 1; i <= 8; ++i) {
    const int c = around[i];
    const TTile& cell = Map_Tile[c];
    // Every door beside a creature that opens doors is opened during the scan, whichever
    // way it then goes and even with someone in the doorway.
    const bool opened = !IsFlying && cell.Barrier != 0 && cell.Tile_Code == TC_DOOR &&
                        OpenDoors == 1 && Open_Door(c);
    if (cell.Flag >= 8) continue;
    if (IsFlying) {
      if (cell.Barrier == BARRIER_SOLID || cell.Barrier == BARRIER_PLAYER) continue;
    } else if (cell.Barrier != 0 && !opened) {
      continue;
    }
    const int score =
        Distance(c, tile) - static_cast<int>(Distance(c, back) * static_cast<double>(1.44f));
    if (score < best) {
      best = score;
      winner = i;
    }
  }
  if (winner > 0) Clear_To_Walk(winner);
  return 0;
}

int TEntity::MoveTowards(int tile) {
  if (!May_Move(*this, true)) return 0;
  const int d = Towards_Direction(Tile_Angle(Tile, tile));
  const TTile& straight = Map_Tile[AreaTile[d]];
  if (straight.Barrier == 0 && straight.Flag < 8) return Clear_To_Walk(d);
  int best = 600, winner = 0;
  for (int i = 1; i <= 8; ++i) {
    const TTile& cell = Map_Tile[AreaTile[i]];
    if (cell.Flag >= 8 || i == RevDir) continue;
    const bool enter = IsFlying ? (cell.Barrier != BARRIER_SOLID && cell.Barrier != BARRIER_PLAYER)
                                : cell.Barrier == 0;
    if (!enter) continue;
    const int score = Distance(tile, AreaTile[i]);
    if (score < best) {
      best = score;
      winner = i;
    }
  }
  if (winner > 0) Clear_To_Walk(winner);
  return 0;
}

int TEntity::MoveAway(int tile) {
  if (!May_Move(*this, true)) return 0;
  const int d = Away_Direction(Tile_Angle(Tile, tile));
  const int target = AreaTile[d];
  const TTile& straight = Map_Tile[target];
  if (straight.Barrier == 0 && straight.Flag < 16) {
    // Fleeing into the border band would corner the creature at the map's edge.
    const int column = target % MAP_COLUMNS, row = target / MAP_COLUMNS;
    if (column >= 5 && column <= 95 && row >= 5 && row <= 195) Clear_To_Walk(d);
    return 0;
  }
  if (straight.Tile_Code == TC_DOOR && OpenDoors == 1) Open_Door(target);
  int best = 0, winner = 0;
  for (int i = 1; i <= 8; ++i) {
    const TTile& cell = Map_Tile[AreaTile[i]];
    if (cell.Flag >= 16) continue;
    const bool enter = IsFlying ? cell.Barrier != BARRIER_SOLID : cell.Barrier == 0;
    if (!enter) continue;
    const int score = Distance(tile, AreaTile[i]);
    if (score > best) {
      best = score;
      winner = i;
    }
  }
  if (winner > 0) Clear_To_Walk(winner);
  return 0;
}

int TEntity::MoveRandom() {
  if (!May_Move(*this, true)) return 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int d = plat::Rand(1, 8);
    AreaTile[d] = std::clamp(AreaTile[d], 0, MAP_CELLS - 1);
    if (!Refused_Wandering(*this, AreaTile[d], true)) return Clear_To_Walk(d);
  }
  return 0;
}

int TEntity::Move_From_Fire() {
  if (!May_Move(*this, true)) return 0;
  // Guard: a facing outside 1..8 would read past the neighbour table; such a creature
  // only tries the random directions.
  if (Facing >= 1 && Facing <= 8 && !Refused_Wandering(*this, AreaTile[Facing], false))
    return Clear_To_Walk(Facing);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int d = plat::Rand(1, 8);
    if (!Refused_Wandering(*this, AreaTile[d], false)) return Clear_To_Walk(d);
  }
  return 0;
}
