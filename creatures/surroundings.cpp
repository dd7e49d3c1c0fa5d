// Facing, surroundings, hiding and carried light.
#include "creatures/surroundings.h"

#include <algorithm>

#include "creatures/movement.h"
#include "world/tile.h"

TCarriedLight Light_Source(int bit) {
  switch (bit) {
    case LIGHT_TORCH:
      return {160, 150, 125, 0.8f};
    case LIGHT_FLAME:
      return {240, 120, 60, 0.92f};
    case LIGHT_CATS_EYES:
      return {15, 95, 90, 0.62f};
    case LIGHT_LANTERN:
      return {230, 220, 210, 0.76f};
    default:
      return NO_CARRIED_LIGHT;
  }
}

int TEntity::Face(int tile) {
  Facing = Towards_Direction(Tile_Angle(Tile, tile));
  return 0;
}

int TEntity::UpdateZones() {
  AreaTile[0] = Tile;
  for (int d = 1; d <= 8; ++d) AreaTile[d] = std::clamp(Neighbour_Tile(Tile, d), 0, MAP_CELLS - 1);
  return 0;
}

int TEntity::Adjust_Light() {
  TCarriedLight light = NO_CARRIED_LIGHT;
  for (int bit : {LIGHT_TORCH, LIGHT_FLAME, LIGHT_CATS_EYES, LIGHT_LANTERN}) {
    if (!(Light & (1 << bit))) continue;
    const TCarriedLight s = Light_Source(bit);
    light.R = std::max(light.R, s.R);
    light.G = std::max(light.G, s.G);
    light.B = std::max(light.B, s.B);
    light.Falloff = s.Falloff;
  }
  LightR = light.R;
  LightG = light.G;
  LightB = light.B;
  Light_Falloff = light.Falloff;
  return 0;
}

// Stand-ins until the rest of the surroundings land.
int TEntity::AreaCheck() {
  return 0;
}
int TEntity::Check_HideInShadow() {
  return 0;
}
int TEntity::TorchOn() {
  return 0;
}
int TEntity::TorchOff() {
  return 0;
}
