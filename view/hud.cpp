#include "view/hud.h"

std::array<float, 13> LowAlphaFlare{};
