// Map particle effects and projectiles in flight.
#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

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

// Spawns the named map particle effect at a cell with its parameter (for "Footsplash"
// -1: the splash of a step, with its own sound). Always 0.
int Add_Effect(const std::string& kind, int tile, int param);

// The effects asked for so far, oldest first (tests of callers while the particles are
// a stand-in); cleared by Reset_Effect_Log.
struct TEffectCall {
  std::string Kind;
  int Tile = 0, Param = 0;
};
const std::vector<TEffectCall>& Effect_Log();
void Reset_Effect_Log();
