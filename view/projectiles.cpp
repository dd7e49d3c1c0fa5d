// Stand-in until projectiles fly: every projectile lands at once, so no action that
// waits for one waits for ever.
#include "view/projectiles.h"

#include "creatures/entity.h"

void TLinePlot::Create(const std::shared_ptr<TEntity>& origin, int, const std::string&) {
  if (origin) origin->Proj_Impact = 1;
}
