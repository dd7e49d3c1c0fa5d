// Timed effects.
#include "creatures/entity.h"

// Stand-in until the timed effects land: only the flame that a worn amulet keeps
// alight is started (its timer and light); other effects are not started here.
int TEntity::Apply_Effect(int id, int duration) {
  if (id == EFFECT_GRAVEDIGGERS_FLAME) {
    Light |= 1 << LIGHT_FLAME;
    Adjust_Light();
    Effect[EFFECT_GRAVEDIGGERS_FLAME] = 70 * duration;
  }
  return 0;
}

// Stand-in until the timed effects land: an effect that ends changes nothing else yet.
int TEntity::Remove_Effect(int /*id*/) { return 0; }
