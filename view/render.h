// The frame renderer: one whole game screen per call (the lit world in painter's
// order, fog, edge fades, then the HUD and the open windows), plus what lies under
// the pointer, which the next frame's input acts on.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

class TEntity;
using EntityPtr = std::shared_ptr<TEntity>;

// Picks of the last drawn frame, read by the next frame's input.
extern int HL_Tile;   // cell whose ground decal, object or wall decal is under the pointer; 0 none
extern int HL_X;      // screen x of that cell
extern int HL_Y;      // screen y of that cell
extern int HL_Layer;  // 2 ground decal, 3 object, 4 wall decal
extern EntityPtr HL_Entity;  // creature under the pointer, or none
// The creatures the last drawn frame showed, in drawing order, each with the place it
// was drawn at (Pixel_X, Pixel_Y); what the Tab key draws again see-through.
extern std::vector<EntityPtr> Drawn_Creatures;
// Forgets the picks, so nothing acts on a cell or creature of a map just left
// (map loading, the end of a game).
void Reset_Highlights();
// The cell's trap is known: the frame draws its object tinted red, or the mark on its
// floor.
bool Trap_Marked(int cell);

extern plat::ImagePtr Parallax_Image;  // the map's backdrop, none when it has none
extern plat::ImagePtr Fog_Map;         // the map's fog tile, 300 x 300
extern float PALX_X;                   // where the backdrop is drawn (scaled 2 x 2)
extern float PALX_Y;
extern float GFX_Offset_X;  // fog drift, 0 .. 300
extern float GFX_Offset_Y;

// Animation phases, advanced every sixth frame while the world is drawn.
extern int Flame_Cycle;   // 0..4: flames, the target reticle, the spell flame
extern int Water_Phase;   // 0..19: water on odd cells
extern int Water_Phase2;  // 0..19: water on even cells
extern int Fire_Phase;    // 0..9: burning cells

// Draws the whole frame without flipping. Always 0.
int Draw_Game_Screen();

// Steps drawn by the HUD, particle and projectile code (each a plain function so the
// frame order stays in one place).
void Draw_Tile_Particles(int tile, int x, int y);  // the cell's map particles
void Draw_Tile_Projectiles(int tile);              // projectiles over the cell
void Draw_HUD_Frame();       // screen fade, compass, panels (full viewport again), bars
void Draw_Status_List();     // the player's timed effects
// The entries of the status list, in the order it draws them: timed effects, penalties,
// the load, stealth, ailments ("Diseased: …"). The list draws the first five.
std::vector<std::string> Status_Entries(const TEntity& p);
void Draw_Message_View();    // the message log on the lower panel
void Draw_HUD_Automap();     // the small automap, or the quick-travel menu
void Draw_Inventory_Pass();  // the inventory window, when open
void Draw_Trade_Pass();      // the trade screen, while trading
void Draw_Window_Passes();   // equipment, statistics, container, spell book, mixer; highlight rules

// Puts phases, picks, backdrop and fog back to their start (tests, a fresh start).
void Reset_Render_State();
