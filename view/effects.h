// Map particle effects and projectiles in flight.
#pragma once
#include <list>
#include <memory>

class TFX {
 public:
  virtual ~TFX() = default;
};
class TProjectile {
 public:
  virtual ~TProjectile() = default;
};

// Live map particle effects of the current map.
extern std::list<std::shared_ptr<TFX>> FX_List;
// Projectiles in flight.
extern std::list<std::shared_ptr<TProjectile>> Projectile_List;
