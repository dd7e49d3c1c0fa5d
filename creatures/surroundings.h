// Facing, surroundings, hiding and carried light. The operations are TEntity's (Face,
// UpdateZones, AreaCheck, Check_HideInShadow, Adjust_Light, TorchOn, TorchOff); this
// header keeps the light table they share with the renderer.
#pragma once

#include "creatures/entity.h"

// The carried light without any source, and the colour and fall-off each light bit
// brings (colour raised component-wise, fall-off replaced: the last bit's stands).
struct TCarriedLight {
  int R, G, B;
  float Falloff;
};
constexpr TCarriedLight NO_CARRIED_LIGHT = {8, 10, 20, 0.75f};
// The source of light bit `bit` (LIGHT_TORCH .. LIGHT_LANTERN).
TCarriedLight Light_Source(int bit);
