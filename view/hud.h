// State of the HUD frame drawn over the world view.
#pragma once
#include "platform/graphics.h"

extern float MenuRot1;  // turn of the white star of the menu buttons' flares, degrees
extern float MenuRot2;  // turn of the blue star, degrees
extern plat::ImagePtr Warning_Plaque;  // the paralysis warning, loaded when first shown

// Puts the flares, their turns and the plaque back to their start (tests, a fresh start).
void Reset_HUD_State();
