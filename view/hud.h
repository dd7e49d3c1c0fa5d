// HUD glow strengths. The HUD drawing fades each entry every frame; any subsystem
// makes an element glow by setting its entry to 1.
#pragma once
#include <array>

// Glow of HUD elements 1..12 (1 torch, 2 inventory and gold, 5 journal, 8 level-up).
extern std::array<float, 13> LowAlphaFlare;
