#include "view/effects.h"

std::list<std::shared_ptr<TFX>> FX_List;
std::list<std::shared_ptr<TProjectile>> Projectile_List;
