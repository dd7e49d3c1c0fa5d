// The player figure: one body sheet with equipment layers chosen from what is worn.
#pragma once
#include "platform/graphics.h"

extern plat::ImagePtr OL_Helm;    // helm layer sheet
extern plat::ImagePtr OL_Torso;   // torso layer sheet
extern plat::ImagePtr OL_Legs;    // legs layer sheet
extern plat::ImagePtr OL_Boots;   // boots layer sheet
extern plat::ImagePtr OL_Weapon;  // weapon layer sheet
extern plat::ImagePtr OL_Shield;  // off-hand layer sheet: torch, lantern or shield
extern int COL_Helm;              // helm variant loaded, 0 none
extern int COL_Torso;             // torso variant, 0 none
extern int COL_Legs;              // legs variant, 0 none
extern int COL_Boots;             // boots variant, 0 none
extern int COL_Weapon;            // weapon variant, 0 none
extern int COL_Shield;            // off-hand variant, 0 none

// Re-derives the six layers from the equipment and the carried light and loads only
// the sheets whose variant changed. Call after changing slots 72, 75, 76, 79, 82, 83
// or the torch. Always 0.
int Overlay_Update();

// Draws the figure with its layers (the frame renderer, at the player's cell).
void Draw_Player_Figure();

namespace figure {
// The cell of a weapon or off-hand sheet for a body frame and facing; a bow keeps
// 18 cells a facing and reuses earlier ones for its last two frames.
int Hand_Cell(int frame, int facing, bool bow);
}  // namespace figure

// Overlay sheets loaded by Overlay_Update since start (tests count loads).
int Overlay_Load_Count();
// Empties the layers and variants (tests).
void Reset_Overlays();
