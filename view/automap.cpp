/*
 * Keeps a small picture of the map and draws it on the side panel. AutoMapUpdate goes over the
 * cells around the view, picks a ground and an object colour for those in sight and paints them
 * into the pixmap, then remakes the image that Draw_Automap_Panel shows. The player's Cartography
 * skill decides how much detail is painted, and whether the panel and the creature marks appear at
 * all.
 */
#include "view/automap.h"

#include <algorithm>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "view/assets.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

plat::PixmapPtr AutoMap_Pixmap;
plat::ImagePtr AutoMap_Image;

namespace {

// A red of -1 means no colour was chosen, and the caller then leaves the pixels as they were.
struct TColour {
  int R = -1, G = 0, B = 0;
  bool Set() const { return R >= 0; }
};

bool In(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// Later tests overwrite earlier ones, so their order is the priority. With skill 5, a cell of Base
// 20 turns from green to grey, and a Barrier of 5 would then make it brown. Solid barriers and
// items come last and need no skill.
TColour Ground_Colour(const TTile& t, int carto) {
  TColour c;
  if (carto > 2) c = {65, 169, 60};
  if (carto > 4 && In(t.Base, 13, 78)) c = {160, 160, 160};
  if (carto > 4 && t.Barrier == 5) c = {126, 91, 40};
  if (carto > 4 && In(t.Base, 126, 147)) c = {65, 122, 194};
  if (carto > 6 && In(t.Base, 79, 82)) c = {112, 223, 107};
  if (carto > 6 && In(t.Base, 1, 8)) c = {161, 121, 63};
  if (carto > 6 && In(t.Base, 124, 125)) c = {161, 121, 63};
  if (t.Barrier == BARRIER_SOLID) c = {126, 91, 40};
  if (t.Tile_Code == TC_ITEM) c = {200, 0, 255};
  return c;
}

TColour Object_Colour(const TTile& t, int carto) {
  TColour c;
  if (carto > 1 && In(t.Obj, 251, 255)) c = {35, 125, 20};
  if (carto > 3 && In(t.Obj, 161, 220)) c = {91, 64, 26};
  if (carto > 8 && In(t.Obj, 101, 110)) c = {0, 255, 0};
  if (carto > 8 && In(t.Obj, 19, 22)) c = {0, 0, 255};
  if (carto > 11 && (t.Tile_Code == TC_CONTAINER || t.Tile_Code == TC_LOOT)) c = {255, 230, 0};
  if (carto > 13 && t.Tile_Code == TC_REMAINS) c = {255, 0, 0};
  return c;
}

// Writes two pixels, so x may be at most AUTOMAP_WIDTH - 2. The top byte makes them opaque.
void Paint(int x, int y, const TColour& c) {
  const uint32_t argb = 0xFF000000u | uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | uint32_t(c.B);
  plat::WritePixel(AutoMap_Pixmap, x, y, argb);
  plat::WritePixel(AutoMap_Pixmap, x + 1, y, argb);
}

int Cartography() {
  return Player ? Player->NET_SKILL[SKILL_CARTOGRAPHY] : 0;
}

}  // namespace

int AutoMapUpdate() {
  if (!Player) return 0;
  const int carto = Cartography();
  if (AutoMap_Pixmap) {
    for (int r = 7; r <= 31; ++r) {
      for (int c = 1; c <= 14; ++c) {
        const int row_raw = Global_Map_HandleY + r;
        const int X = std::clamp(Global_Map_HandleX + c + 3, 1, MAP_COLUMNS - 1);
        const int Y = std::clamp(row_raw, 1, AUTOMAP_HEIGHT - 1);
        // Odd rows shift by one pixel, half a cell. Comparing with 0 also works for negative rows,
        // whose remainder is -1.
        const int s = (row_raw % 2 != 0) ? 1 : 0;
        const int cell = X + MAP_COLUMNS * Y;
        // Cells out of sight are skipped and not cleared, so what was painted earlier stays on the
        // map.
        if (LineOfSight(Player->Tile, cell, 0) != 0) continue;
        const TTile& t = Map_Tile[std::size_t(cell)];
        // Column 10 on an odd row gives 21, so Paint fills pixels 21 and 22.
        const int x = std::clamp(2 * X + s, 0, AUTOMAP_WIDTH - 2);
        const TColour g = Ground_Colour(t, carto);
        if (g.Set()) Paint(x, Y, g);
        // Painted after the ground, so an object's colour replaces it.
        const TColour o = Object_Colour(t, carto);
        if (o.Set()) Paint(x, Y, o);
      }
    }
    AutoMap_Image = plat::LoadImage(AutoMap_Pixmap);
  }
  // An odd top row moves the backdrop 13 across, half of 26. The vertical part divides as whole
  // numbers: row 3 gives 78 / 4 = 19.
  PALX_X = PALX_OFFX - 26.0f * float(Global_Map_HandleX) - (Global_Map_HandleY % 2 != 0 ? 13 : 0);
  PALX_Y = PALX_OFFY - float((26 * Global_Map_HandleY) / 4);
  return 0;
}

void Draw_Automap_Panel() {
  plat::SetColor(255, 255, 255);
  if (Sys.QTMenu != 0 || !Player || Cartography() <= 0) return;
  if (AutoMap_Image) plat::DrawImage(AutoMap_Image, 586, 76, 0);
  const int ps = Player->Y % 2 != 0 ? 1 : 0;
  plat::DrawImage(Player_Marker, float(586 + 2 * Player->X + ps), float(75 + Player->Y), 0);
  // Creature marks need a skill of 16 or more.
  if (Cartography() <= 15) return;
  plat::SetColor(255, 0, 0);
  for (int row = Global_Map_HandleY + Sys.RendYmin; row <= Global_Map_HandleY + Sys.RendYmax - 2;
       ++row) {
    for (int col = Global_Map_HandleX + Sys.RendXmin; col <= Global_Map_HandleX + Sys.RendXmax;
         ++col) {
      // Guard: a column or row off the map would wrap into another row's cell and mark
      // a creature where none stands.
      if (col < 0 || col >= MAP_COLUMNS || row < 0 || row >= MAP_ROWS) continue;
      if (!(Map_Tile[std::size_t(col + MAP_COLUMNS * row)].Flag & (1 << TFLAG_ENTITY))) continue;
      const int s = row % 2 != 0 ? 1 : 0;
      plat::DrawImage(Player_Marker, float(586 + 2 * col + s), float(75 + row), 0);
    }
  }
  plat::SetColor(255, 255, 255);
}
