// Creatures' steps on the grid: the shared direction rules and the movement methods.
#include "creatures/movement.h"

#include <cmath>

#include "core/system.h"
#include "creatures/entity.h"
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

// Stand-ins until creature movement lands: nobody moves yet.
int TEntity::Clear_To_Walk(int) {
  return 0;
}
int TEntity::FindPath(int) {
  return 0;
}
int TEntity::MoveTowards(int) {
  return 0;
}
int TEntity::MoveAway(int) {
  return 0;
}
int TEntity::MoveRandom() {
  return 0;
}
int TEntity::Move_From_Fire() {
  return 0;
}
