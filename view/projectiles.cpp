// Stand-in until projectiles fly: every projectile lands at once, so no action that
// waits for one waits for ever.
#include "view/projectiles.h"

#include "creatures/combat.h"
#include "creatures/entity.h"

bool Projectiles_Land_At_Once = true;

void TLinePlot::Create(const std::shared_ptr<TEntity>& origin, int target,
                       const std::string& name) {
  Log_Stand_In({"TLinePlot", origin.get(), nullptr, target, name});
  if (origin && Projectiles_Land_At_Once) origin->Proj_Impact = 1;
}
