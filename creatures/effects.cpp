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

// Stand-in until the timed effects land: only the flame is put out (its light), so a
// flame lit by the stand-in above does not stay lit; other effects change nothing yet.
int TEntity::Remove_Effect(int id) {
  if (id == EFFECT_GRAVEDIGGERS_FLAME) {
    Light &= ~(1 << LIGHT_FLAME);
    Adjust_Light();
  }
  return 0;
}
