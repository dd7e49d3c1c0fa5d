// The frame renderer (stand-in until it lands): the world and HUD of one frame, and
// the map cell picked by the drawing.
#pragma once

#include <memory>

class TEntity;

// Map cell of the highlighted object, 0 for none; set by each frame's drawing.
extern int HL_Tile;
// The creature under the pointer, or none; set by each frame's drawing.
extern std::shared_ptr<TEntity> HL_Entity;

// Draws the world, the HUD and the open windows for the current frame.
void Draw_Game_Screen();
