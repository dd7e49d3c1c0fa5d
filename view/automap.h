// The automap: a picture of the current map, filled in as the player explores it.
#pragma once
#include "platform/graphics.h"

// The automap picture of the current map (2 pixels per cell); none until a map is
// entered, and none for a shipped map until its blank picture is loaded.
extern plat::PixmapPtr AutoMap_Pixmap;

// Paints the cells in the player's sight into the automap picture. Always 0.
int AutoMapUpdate();
