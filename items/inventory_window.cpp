/*
 * Shows the backpack grid and the player's gold while GUI_Inventory holds the window. Create fills
 * that shared pointer and starts the pop-up, which Draw_Window plays out before it paints the
 * contents. Items are read from Player_Inventory at each draw, so the window keeps no copy to
 * refresh.
 */
#include "items/inventory_window.h"

#include <string>

#include "core/sound.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/windows.h"
#include "view/assets.h"

int TInventory::Create() {
  auto w = std::make_shared<TInventory>();
  GUI_Inventory = w;
  w->GFX = plat::LoadImage(GFXpath + "Inventory_Window.png");
  if (w->GFX) plat::SetImageHandle(w->GFX, 0, 0);
  w->WIDE = plat::ImageWidth(w->GFX) - 1;
  w->HIGH = plat::ImageHeight(w->GFX) - 1;
  w->x = 15;
  w->y = 30;
  PopUp_Start_Whole(*w, w->x, w->y, w->WIDE, w->HIGH);
  SFX("SFX_OpenWin");
  return 0;
}

int TInventory::Draw_Window() {
  if (PopUp_Frame(*this)) return 0;
  plat::SetColor(255, 255, 255);
  if (GFX) plat::DrawImage(GFX, float(x - 10), float(y - 10), 0);
  GUI_SHADE(x - 10, y - 10, WIDE, HIGH);

  plat::SetImageFont(GameFont);
  const std::string gold = std::to_string(Player ? Player->Gold : 0);
  plat::SetColor(255, 255, 255);
  plat::DrawText(gold, float(x + 274 - plat::TextWidth(gold) / 2), float(y + 405));

  plat::SetColor(5, 5, 5);
  plat::SetAlpha(0.5f);
  for (int k = 1; k <= 6; ++k)
    plat::DrawLine(float(x + 42 * k), float(y + 1), float(x + 42 * k), float(y + 419));
  for (int k = 1; k <= 9; ++k)
    plat::DrawLine(float(x), float(y + 42 * k), float(x + 294), float(y + 42 * k));

  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 7; ++c) {
      // Slots count from 1 along the rows: row 2, column 3 is slot 18. The 21 added below is half
      // a cell.
      const ItemPtr& it = Player_Inventory[7 * r + c + 1];
      if (!Slot_Empty(it)) it->DrawIcon(x + 42 * c + 21, y + 42 * r + 21);
    }
  return 0;
}

int TInventory::Close() {
  SFX("SFX_CloseWin");
  // This can release the last owner of the window, so no member may be used after it.
  GUI_Inventory.reset();
  return 0;
}
