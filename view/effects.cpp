#include "view/effects.h"

#include "core/sound.h"

std::list<std::shared_ptr<TFX>> FX_List;
std::list<std::shared_ptr<TProjectile>> Projectile_List;

namespace {
std::vector<TEffectCall> Effect_Calls;
}

// Stand-in until map particles land: the request is recorded and a splash plays its
// sound; nothing is drawn yet.
int Add_Effect(const std::string& kind, int tile, int param) {
  if (Effect_Calls.size() >= 256) Effect_Calls.erase(Effect_Calls.begin());
  Effect_Calls.push_back({kind, tile, param});
  if (kind == "Footsplash") ADVANCED_SFX("Step_Water1", tile);
  return 0;
}

const std::vector<TEffectCall>& Effect_Log() {
  return Effect_Calls;
}

void Reset_Effect_Log() {
  Effect_Calls.clear();
}
