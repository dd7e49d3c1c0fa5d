// The day and night tint of outdoor maps, with the dusk and dawn ambience changes and
// the sconces lit at dusk (by the map, which owns them).
#include "core/system.h"

namespace {

constexpr int NIGHT_R = 0, NIGHT_G = 25, NIGHT_B = 50;

int Pack(int r, int g, int b) {
  return r * 65536 + g * 256 + b;
}

// Whole-number fades, so a channel never lands one short of its exact value.
int Dusk_Channel(int day, int night, int t) {
  return (100 * day - (day - night) * t) / 100;
}
int Dawn_Channel(int day, int night, int t) {
  return (100 * night + (day - night) * t) / 100;
}

}  // namespace

int TSystem::Update_Map_Color() {
  if (Map_Outdoors == 0) {
    Map_Coloration = Map_Color;
    return 0;
  }
  // Guard: the tint comes from a map header unchecked; a channel outside 0..255 would
  // break the fade and spill into its neighbours, so each channel is taken as its byte.
  const int r = (Map_Color >> 16) & 255;
  const int g = (Map_Color >> 8) & 255;
  const int b = Map_Color & 255;
  // Cycle is read afresh at each step, as the ambience restart recomputes it.
  if (Cycle < 700) Map_Coloration = Pack(r, g, b);
  if (Cycle >= 700 && Cycle <= 799) {
    const int t = Cycle - 700;
    Map_Coloration =
        Pack(Dusk_Channel(r, NIGHT_R, t), Dusk_Channel(g, NIGHT_G, t), Dusk_Channel(b, NIGHT_B, t));
    if (Cycle == 751) Load_Atmosphere();
  }
  if (Cycle == 760 && Light_Sconces_Hook) Light_Sconces_Hook();
  if (Cycle >= 800 && Cycle <= 1339) Map_Coloration = Pack(NIGHT_R, NIGHT_G, NIGHT_B);
  if (Cycle >= 1340 && Cycle <= 1439) {
    const int t = Cycle - 1340;
    Map_Coloration =
        Pack(Dawn_Channel(r, NIGHT_R, t), Dawn_Channel(g, NIGHT_G, t), Dawn_Channel(b, NIGHT_B, t));
    if (Cycle == 1391) Load_Atmosphere();
  }
  return 0;
}
