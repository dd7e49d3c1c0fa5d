/*
 * Draws the equipment window and keeps it sliding toward the place that suits the other open
 * windows. Create loads the images and starts the pop-up; Draw_Window plays that first, then moves
 * the window and paints the figure, the cells, the off-hand block and the load bar. It reads the
 * shared player, inventory and held item without changing them.
 */
#include "items/paperdoll.h"

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"

void Paperdoll_Target(float& x, float& y) {
  x = 15;
  y = 20;
  if (GUI_Inventory) {
    x = 325;
    y = 50;
  }
  // Tested last so that trading overrides the backpack position.
  if (Sys.WINDOW_TRADE != 0) {
    x = 35;
    y = 40;
  }
}

// A load of 45 with a maximum of 60 gives 0.75; 80 of 60 is capped at 1.
float Load_Ratio(float current, int maximum) {
  // Guard: a maximum of 0 would divide by zero; no capacity counts as a full load.
  if (maximum <= 0) return 1.0f;
  const float w = current / float(maximum);
  return w > 1.0f ? 1.0f : w;
}

// Both limits belong to the middle case: 0.89 and 0.99 give cell 1, while 0.995 gives cell 0.
int Load_Bar_Cell(float ratio) {
  if (ratio < 0.89f) return 3;
  if (ratio <= 0.99f) return 1;
  return 0;
}

int TPaperdoll::Create(float x, float y) {
  auto w = std::make_shared<TPaperdoll>();
  GUI_Paperdoll = w;
  w->Warn = plat::LoadImage(GFXpath + "Warning_Frame.png");
  w->GFX = plat::LoadImage(GFXpath + "PD_Male.png");
  if (w->Warn) plat::SetImageHandle(w->Warn, 0, 0);
  if (w->GFX) plat::SetImageHandle(w->GFX, 0, 0);
  w->WIDE = float(plat::ImageWidth(w->GFX) - 1);
  w->HIGH = float(plat::ImageHeight(w->GFX) - 1);
  w->x = x;
  w->y = y;
  if (GUI_Inventory) {
    w->x = 325;
    w->y = 50;
  }
  // Comes after the size and position are final, since the pop-up is started with them.
  PopUp_Start_Float(*w, w->x, w->y, w->WIDE, w->HIGH);
  SFX("SFX_OpenWin");
  return 0;
}

int TPaperdoll::Close() {
  SFX("SFX_CloseWin");
  GUI_Paperdoll.reset();
  return 0;
}

int TPaperdoll::Draw_Window() {
  if (PopUp_Frame(*this)) return 0;
  float tx = 0, ty = 0;
  Paperdoll_Target(tx, ty);
  // Covers 40 percent of the remaining way per call, so the slide slows as it nears: from 15
  // toward 325, x goes to 139, then about 213.
  if (x != tx) x = x + (tx - x) * 0.4f;
  if (y != ty) y = y + (ty - y) * 0.4f;
  const int wx = int(x), wy = int(y);

  plat::SetColor(255, 255, 255);
  if (GFX) plat::DrawImage(GFX, float(wx), float(wy), 0);
  GUI_SHADE(wx, wy, int(WIDE), int(HIGH));
  if (!Player) return 0;
  TEntity& p = *Player;

  for (int k = 1; k <= EQUIP_SLOT_TOTAL; ++k) {
    // The loop counts cells from 1, as Accepted_Item does, while Slot_Layout starts at 0.
    const TSlotLayout& cell = Slot_Layout[k - 1];
    const float cx = x + float(cell.x), cy = y + float(cell.y);
    // Green marks a fitting cell when the item needs no skill or the player has it, amber when the
    // skill is lacking. The outline reads SKILL; the warning on worn items reads NET_SKILL.
    if (Held_Item && p.Ability_ID(Held_Item->Rarity) == 1) {
      if (Accepted_Item[k] == Held_Item->Item_Category) {
        const int skill = Held_Item->Skill_Req;
        // Guard: a Skill_Req outside the skill table reads no rating.
        const bool known =
            skill == 0 || (skill > 0 && skill < int(p.SKILL.size()) && p.SKILL[skill] > 0);
        if (known)
          plat::SetColor(0, 255, 0);
        else
          plat::SetColor(255, 200, 0);
        plat::DrawLine(cx, cy, cx + 39, cy);
        plat::DrawLine(cx + 39, cy, cx + 39, cy + 39);
        plat::DrawLine(cx + 39, cy + 39, cx, cy + 39);
        plat::DrawLine(cx, cy + 39, cx, cy);
      }
      plat::SetColor(255, 255, 255);
    }
    const ItemPtr& it = Player_Inventory[cell.slot];
    if (Slot_Empty(it)) continue;
    const int skill = it->Skill_Req;
    if (skill > 0 && skill < int(p.NET_SKILL.size()) && p.NET_SKILL[skill] == 0 && Warn)
      plat::DrawImage(Warn, cx - 7, cy - 7, 0);
    it->DrawIcon(int(cx + 21), int(cy + 21));
  }

  // The off hand is taken by a bow and, separately, by a lit torch.
  const ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  // Counts 0 to 2. With both causes the translucent red is painted twice and looks denser.
  const int blocked = (!Slot_Empty(weapon) && weapon->Skill_Req == SKILL_WEAPON_BOW) +
                      ((p.Light & (1 << LIGHT_TORCH)) != 0);
  for (int i = 0; i < blocked; ++i) {
    plat::SetColor(255, 0, 0);
    plat::SetAlpha(0.4f);
    plat::DrawRect(x + 160, y + 276, 40, 40);
  }
  // Undoes the 0.4 of the red block, which would otherwise carry over to the load bar and text.
  plat::SetAlpha(1.0f);

  plat::SetColor(5, 5, 5);
  plat::DrawRect(float(wx + 16), y + 381, 90, 13);
  plat::SetColor(255, 255, 255);
  const float w = Load_Ratio(p.Current_Weight, p.Maximum_Weight);
  // The ratio squeezes the bar sideways; the scale must return to 1 before the text is drawn.
  plat::SetScale(w, 1);
  if (Color_Bar) plat::DrawImage(Color_Bar, float(wx + 17), y + 382, Load_Bar_Cell(w));
  plat::SetScale(1, 1);

  plat::SetImageFont(GameFont);
  const std::string t = Round(p.Current_Weight) + " / " + std::to_string(p.Maximum_Weight);
  const int tw = plat::TextWidth(t);
  plat::SetColor(5, 5, 5);
  // The dark copy goes first, one pixel to the right, so that the white text lies over its shadow.
  plat::DrawText(t, x + 141 - float(tw / 2), y + 380);
  plat::SetColor(255, 255, 255);
  plat::DrawText(t, x + 140 - float(tw / 2), y + 380);
  return 0;
}
