// The frame's HUD, particle, projectile and window steps. The HUD panels are drawn
// plainly here until the HUD code takes these steps over.
#include "platform/graphics.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/render.h"

void Draw_Tile_Particles(int, int, int) {}
void Draw_Tile_Projectiles(int) {}

void Draw_HUD_Frame() {
  plat::SetViewport(0, 0, plat::GraphicsWidth(), plat::GraphicsHeight());
  plat::SetAlpha(1.0f);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 255, 255);
  if (SOL1) plat::DrawImage(SOL1, 570, 0);
  if (SOL2) plat::DrawImage(SOL2, 0, 448);
}

void Draw_Status_List() {}
void Draw_Message_View() {}
void Draw_HUD_Automap() {}
void Draw_Inventory_Pass() {}
void Draw_Trade_Pass() {}
void Draw_Window_Passes() {
  Draw_Open_Windows();
}
