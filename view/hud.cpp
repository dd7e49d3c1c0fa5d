// The HUD drawn over the world view every frame: panels, dial, quick slots, menu
// buttons and their flares, bars and numbers, the status list, the message log, the
// quick-travel menu, and the open windows in their fixed order.
#include "view/hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "items/trade.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "script/quests.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/automap.h"
#include "view/render.h"
#include "world/camp.h"
#include "world/quick_travel.h"

float MenuRot1 = 0;
float MenuRot2 = 0;
plat::ImagePtr Warning_Plaque;

void Reset_HUD_State() {
  MenuRot1 = MenuRot2 = 0;
  Warning_Plaque = nullptr;
  LowAlphaFlare.fill(0);
}

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

void Flare(int index, float x, float y) {
  float& a = LowAlphaFlare[std::size_t(index)];
  if (a <= 0) return;
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(a);
  plat::SetRotation(MenuRot2);
  plat::DrawImage(FX_Bitmap[8], x, y, 0);
  plat::SetRotation(MenuRot1);
  plat::DrawImage(FX_Bitmap[14], x, y, 0);
  a -= 0.004f;
  MenuRot1 -= 1;
  MenuRot2 += 1;
}

// Text centred on a column, shadowed one pixel down and right.
void Bar_Number(const std::string& text, int cx, int y) {
  const int x = cx - plat::TextWidth(text) / 2;
  plat::SetColor(5, 5, 5);
  plat::DrawText(text, float(x), float(y));
  const int wx = (cx - 1) - plat::TextWidth(text) / 2;
  plat::SetColor(255, 255, 255);
  plat::DrawText(text, float(wx), float(y - 1));
}

void Bar(int cell, float ratio, float x, float y) {
  plat::SetScale(ratio, 1);
  plat::DrawImage(Color_Bar, x, y, cell);
}

// A ratio of two amounts for a bar: 0 for a maximum of 0, never below 0.
float Ratio(double value, double max) {
  // Guard: a maximum of 0 would give 0 / 0 to the bar's scale.
  if (max == 0) return 0;
  return float(std::max(0.0, value / max));
}

void Bars(TEntity& p) {
  // Guard: points above the maximum (a blessing, a potion, a stored game) would draw the
  // bars past their 88 pixels over the panel beside them.
  const float h = std::min(1.0f, Ratio(p.Current_HP, p.MAX_HP));
  const float m = std::min(1.0f, Ratio(p.Current_MP, p.MAX_MP));
  const float w = std::min(1.0f, Ratio(p.Current_Weight, p.Maximum_Weight));
  const int level = p.Level();
  const int lo = p.Experience_Levels(level);
  int hi = p.Experience_Levels(level + 1);
  // Guard: the top level has no next one; its span would be 0 - its floor, drawing the
  // bar leftwards and showing "/0". The bar is full and shows the level's upper bound.
  float x = 1;
  if (hi <= lo) {
    hi = 200000;
  } else {
    x = std::min(1.0f, Ratio(p.Current_XP - lo, hi - lo));
  }
  const float pulse = float(std::fabs(std::sin((plat::MilliSecs() % 360) * DEG)));
  const bool blink = p.MAX_HP >= 30 ? p.Current_HP < 16 : p.Current_HP <= p.MAX_HP / 2;
  // Guard: faded by the bare pulse the bar went out at each dim beat, no brighter than
  // its empty trough, hiding how few hit points are left just when that matters. The
  // beat keeps its rhythm but dims only to half.
  constexpr float kDimmest = 0.5f;
  if (blink) plat::SetAlpha(kDimmest + (1 - kDimmest) * pulse);
  Bar(p.Effect[EFFECT_POISONED] != 0 ? 6 : 0, h, 588, 387);
  plat::SetAlpha(1);
  Bar(5, m, 695, 387);
  Bar(w < 0.89f ? 3 : (w <= 0.99f ? 1 : 0), w, 588, 440);
  Bar(8, x, 695, 440);
  plat::SetScale(1, 1);

  plat::SetImageFont(StatFont);
  Bar_Number(std::to_string(p.Current_HP) + "/" + std::to_string(p.MAX_HP), 635, 406);
  Bar_Number(std::to_string(p.Current_MP) + "/" + std::to_string(p.MAX_MP), 740, 406);
  Bar_Number(Round(p.Current_Weight) + "/" + std::to_string(p.Maximum_Weight) + " lbs", 635, 460);
  Bar_Number(std::to_string(p.Current_XP) + "/" + std::to_string(hi), 740, 460);
}

}  // namespace

float Day_Dial_Angle() {
  return Sys.GameOption[4] != 0 && Sys.Map_Outdoors != 0 ? Sys.DayPhase : -1;
}

bool Level_Icon_Flashing() {
  return Sys.Level_Notify != 0;
}

bool Torch_Burning() {
  return Player && (Player->Light & (1 << LIGHT_TORCH)) != 0;
}

TReadiedLabel Readied_Spell_Label() {
  const int q = Sys.SelectQuickSpell;
  if (!Player || q < 0 || q >= READIED_SLOTS) return {};
  const std::size_t at = std::size_t(q);
  if (Player->Readied_Spell[at].empty()) return {};
  return {Player->Readied_Spell[at], Player->Readied_Spell_Level[at]};
}

void Draw_HUD_Frame() {
  // 1. The fade covers the world view only.
  if (Sys.ScreenFade > 0) {
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(Sys.ScreenFade);
    plat::DrawRect(0, 0, 590, 470);
  }
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  // 2. Compass.
  if (Sys.GameOption[3] != 0) {
    static constexpr int at[8][2] = {{274, -1},  {551, -1}, {551, 220}, {551, 439},
                                     {274, 439}, {-1, 439}, {-1, 220},  {-1, -1}};
    for (int i = 0; i < 8; ++i) plat::DrawImage(Compass, float(at[i][0]), float(at[i][1]), i);
  }
  // 3, 4. The whole surface again, and the panels.
  plat::SetViewport(0, 0, plat::GraphicsWidth(), plat::GraphicsHeight());
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawImage(SOL1, 570, 0);
  plat::DrawImage(SOL2, 0, 448);
  // 5. The day dial.
  if (const float angle = Day_Dial_Angle(); angle >= 0) {
    plat::SetRotation(angle);
    plat::DrawImage(SunMoon, 285, -9);
    plat::SetRotation(0);
    plat::DrawImage(phasedial, 285, -7);
  }
  // 6. Quick slots.
  plat::SetImageFont(SmallFont);
  static constexpr int slot_xy[8][2] = {{608, 503}, {660, 503}, {713, 503}, {765, 503},
                                        {608, 558}, {660, 558}, {713, 558}, {765, 558}};
  for (int s = 85; s <= 92; ++s) {
    const ItemPtr& item = Player_Inventory[std::size_t(s)];
    if (item && item->Item_Category > 0) item->DrawIcon(slot_xy[s - 85][0], slot_xy[s - 85][1]);
  }
  plat::SetColor(255, 255, 255);
  // 7. Menu buttons with their flares and pressed cells.
  for (int i = 1; i <= 5; ++i) {
    Flare(i, float(40 * i + 566), 19);
    Flare(i + 5, float(40 * i + 566), 53);
    plat::SetRotation(0);
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(1);
    plat::DrawImage(Menu_Bar, float(40 * i + 547), 3, i - 1);
    plat::DrawImage(Menu_Bar, float(40 * i + 547), 36, i + 4);
  }
  if (GUI_Inventory) plat::DrawImage(Menu_Bar, 627, 3, 11);
  if (GUI_Paperdoll) plat::DrawImage(Menu_Bar, 667, 3, 12);
  if (GUI_Stats) plat::DrawImage(Menu_Bar, 707, 3, 13);
  if (GUI_Journal != 0) plat::DrawImage(Menu_Bar, 747, 3, 14);
  if (GUI_Spell) plat::DrawImage(Menu_Bar, 587, 36, 15);
  if (GUI_Camping != 0) plat::DrawImage(Menu_Bar, 707, 36, 18);
  if (Sys.WINDOW_OPTIONS != 0) plat::DrawImage(Menu_Bar, 747, 36, 19);
  // 8. The level-up pulse.
  plat::SetAlpha(1);
  if (Level_Icon_Flashing()) {
    plat::SetAlpha(float(std::fabs(std::sin((plat::MilliSecs() / 3) * DEG))));
    plat::DrawImage(LevelUp, 671, 37);
    plat::SetAlpha(1);
  }
  if (!Player) return;
  TEntity& p = *Player;
  // 9. Torch count.
  plat::SetColor(255, 255, 255);
  plat::DrawText(std::to_string(p.Torches), 598, 22);
  // 10. Readied spell.
  if (const TReadiedLabel readied = Readied_Spell_Label(); !readied.Name.empty()) {
    const std::string text =
        "Readied Spell: " + readied.Name + " / Level " + std::to_string(readied.Level);
    const int w = plat::TextWidth(text) + 16;
    plat::SetColor(133, 133, 133);
    plat::DrawRect(30, 4, float(w + 2), 14);
    plat::SetColor(20, 20, 45);
    plat::DrawRect(31, 5, float(w), 12);
    plat::SetColor(255, 255, 255);
    plat::DrawText(text, 37, 5);
  }
  // 11. The lit torch.
  if (Torch_Burning()) {
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetScale(1.75f, 1.5f);
    plat::DrawImage(Torch_Flame, 599, 14, Flame_Cycle);
    plat::SetScale(1, 1);
    plat::SetBlend(plat::ALPHABLEND);
  }
  // 12 to 14. Bars and numbers.
  Bars(p);
  plat::SetColor(255, 255, 255);
  // 15. The paralysis plaque, from the frame after it is first needed.
  if (p.Effect[EFFECT_PARALYZED] != 0) {
    if (!Warning_Plaque)
      Warning_Plaque = plat::LoadImage(GFXpath + "Warning_Paralyzed.png");
    else
      plat::DrawImage(Warning_Plaque, 80, 25);
  }
}

std::vector<std::string> Status_Entries(const TEntity& p) {
  std::vector<std::string> out;
  for (int n = 1; n <= EFFECT_TOTAL; ++n)
    if (p.Effect[std::size_t(n)] != 0) out.push_back(EFFECT_DESCRIPTION[std::size_t(n)]);
  if (p.FLAG_WEAPON_PEN != 0) out.push_back("Unskilled Weapon Penalty");
  if (p.FLAG_ARMOR_PEN != 0) out.push_back("Unskilled Armor Penalty");
  if (p.FLAG_ENCUMB != 0) out.push_back("Encumbered");
  if (p.FLAG_OVERBURD != 0) out.push_back("Overburdened");
  if (p.FLAG_HIDDEN != 0) out.push_back("Hidden in shadow");
  if (p.FLAG_SILENT != 0) out.push_back("Silent");
  for (int d = 1; d <= 6; ++d)
    if (p.FLAG_AILMENT & (1 << d)) out.push_back("Diseased: " + Disease_Name[std::size_t(d)]);
  if (p.FLAG_AILMENT & (1 << 7)) out.push_back(Disease_Name[7]);
  return out;
}

void Draw_Status_List() {
  if (!Player) return;
  plat::SetImageFont(StatFont);
  plat::SetColor(255, 100, 120);
  int count = 0;
  for (const std::string& text : Status_Entries(*Player)) {
    ++count;
    if (count < 6)
      plat::DrawText(text, float(685 - plat::TextWidth(text) / 2), float(281 + 14 * count));
  }
}

void Draw_Message_View() {
  plat::SetImageFont(GameFont);
  const int step = Message_Scroller - MSG_WINDOW_HANDLE > 42 ? 4 : 2;
  if (Message_Scroller > MSG_WINDOW_HANDLE) Message_Scroller -= step;
  if (Message_Scroller < MSG_WINDOW_HANDLE) Message_Scroller += step;
  const int S = Message_Scroller;
  static constexpr int colours[6][3] = {{255, 255, 255}, {250, 230, 150}, {250, 150, 150},
                                        {150, 150, 250}, {150, 250, 150}, {250, 250, 250}};
  int n = 0;
  for (const TextLinePtr& line : Message_List) {
    if (line && line->style >= 1 && line->style <= 5) {
      const auto& c = colours[line->style];
      plat::SetColor(c[0], c[1], c[2]);
    }
    if (line && n < S / 14 + 8) {
      if (n > S / 14)
        plat::DrawText(line->TextLine, 25, float(569 - 14 * n + S));
      else if (S == 0 && n == 0)
        plat::DrawText(line->TextLine, 25, 569);
    }
    ++n;
  }
  plat::SetColor(255, 255, 255);
}

void Draw_HUD_Automap() {
  plat::SetColor(255, 255, 255);
  if (Sys.QTMenu == 0) {
    Draw_Automap_Panel();
    return;
  }
  plat::DrawImage(QT_Menu, 586, 76, 0);
  for (int k = 1; k <= 8; ++k)
    if (Stone_Found(k)) plat::DrawImage(QT_Menu_Active, 586, float(100 + 22 * (k - 1)), k - 1);
  const int focus = Pointer ? Pointer->Focus : 0;
  for (int k = 1; k <= 8; ++k)
    if (focus == 24 + k && Stone_Found(k))
      plat::DrawImage(QT_Menu_HL, 586, float(100 + 22 * (k - 1)), k - 1);
}

void Draw_Inventory_Pass() {
  if (auto w = GUI_Inventory) w->Draw_Window();
}

void Draw_Trade_Pass() {
  Draw_Trade_Screen();
}

void Draw_Window_Passes() {
  // Each call holds its own reference: a window may close itself while drawing.
  if (auto w = GUI_Paperdoll) w->Draw_Window();
  if (auto w = GUI_Stats) w->Draw_Window();
  if (auto w = GUI_Container) {
    w->Draw_Container();
    HL_Tile = 0;
    HL_Entity = nullptr;
  }
  if (auto w = GUI_Spell) w->Draw_Window();
  if (auto w = GUI_Mixer) w->Draw_Window();
  if (!Pointer || Pointer->Focus != FOCUS_MAP) {
    HL_Tile = 0;
    HL_Entity = nullptr;
  }
  if (HL_Entity) HL_Tile = 0;
}
