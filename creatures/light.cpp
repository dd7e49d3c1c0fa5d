// Carried light.
#include "creatures/entity.h"

// Stand-in until carried light lands: the light's colour and reach are not derived yet.
int TEntity::Adjust_Light() {
  return 0;
}
