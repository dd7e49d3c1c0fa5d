// The automap: a picture of the current map, filled in as the player explores it.
#pragma once
#include "platform/graphics.h"
#include "world/tile.h"

// The automap picture: two pixels across for each map column and one pixel row for each
// map row. The blank picture, the painting and the reading of a stored picture all keep
// to this size, so that a picture the game saves is one it reads back.
constexpr int AUTOMAP_WIDTH = 2 * MAP_COLUMNS;
constexpr int AUTOMAP_HEIGHT = MAP_ROWS;

// The automap picture of the current map (2 pixels per cell); none until a map is
// entered, and none for a shipped map until its blank picture is loaded.
extern plat::PixmapPtr AutoMap_Pixmap;
// The drawable copy of the picture, remade after every update; none before the first.
extern plat::ImagePtr AutoMap_Image;

// Paints the cells in the player's sight into the automap picture, remakes its image
// and places the backdrop again. Always 0.
int AutoMapUpdate();

// The automap on the right-hand panel with the player's mark and, at high
// Cartography, the creatures' marks.
void Draw_Automap_Panel();
