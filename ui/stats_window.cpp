// The statistics window: a display of the player's record, read afresh every frame.
#include <algorithm>
#include <string>

#include "core/sound.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "platform/graphics.h"
#include "resources/archives.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"

namespace {

// Load_Portrait replaces this number with 0 when the player's own picture can't be used, so it
// never asks for a "7.png".
constexpr int kCustomPortrait = 7;
// Rows visible at once. The thumb's size in Draw_Window uses 7, one less than this, so the two
// must change together.
constexpr int kListRows = 8;

// Text drawn from x = centre - (width div 2), relative to the window.
void Centred(const std::string& text, float centre, float y, int wx, int wy) {
  plat::DrawText(text, float(wx) + centre - float(plat::TextWidth(text) / 2), float(wy) + y);
}

void Heading(const TEntity& p, int wx, int wy, int lift) {
  const std::string lines[3] = {
      p.Name + " the " + p.Class_Title(), p.Axiom + " " + p.Class,
      "Level: " + std::to_string(p.Current_Level) + " (" + p.Level_Title + ")"};
  const int tops[3] = {10, 25, 39};
  for (int i = 0; i < 3; ++i)
    plat::DrawText(lines[i], float(wx + 27 + (250 - plat::TextWidth(lines[i])) / 2 - lift),
                   float(wy + tops[i] - lift));
}

// The caller passes the colour for a raised value because skills and attributes use slightly
// different blues. A lowered value is red and an unchanged one white.
void Compare_Colour(int net, int base, int r_up, int g_up, int b_up) {
  if (net > base)
    plat::SetColor(r_up, g_up, b_up);
  else if (net < base)
    plat::SetColor(255, 120, 120);
  else
    plat::SetColor(255, 255, 255);
}

}  // namespace

// With both neighbours open the window moves to the far right and down to 40; one neighbour
// changes only x.
void Stats_Target(int& x, int& y) {
  const bool inv = GUI_Inventory != nullptr, doll = GUI_Paperdoll != nullptr;
  x = 15;
  y = 20;
  if (inv && doll) {
    x = 550;
    y = 40;
  } else if (inv) {
    x = 330;
  } else if (doll) {
    x = 260;
  }
}

int Stats_Known_Skills(int (&list)[25]) {
  // The zeros mark the unused end of the list, which Draw_Window skips. Filling comes before the
  // player test, so the caller gets a cleared list even when there is no player.
  std::fill(std::begin(list), std::end(list), 0);
  int count = 0;
  if (!Player) return 0;
  // Skill numbers start at 1, so 0 can mean an empty entry. The list has 25 places, which
  // SKILL_TOTAL must not exceed.
  for (int s = 1; s <= SKILL_TOTAL; ++s)
    if (Player->NET_SKILL[std::size_t(s)] > 0) list[count++] = s;
  return count;
}

plat::ImagePtr Load_Portrait(int portrait, const std::string& folder) {
  if (portrait == kCustomPortrait) {
    // Loaded as a pixmap first so that its size can be checked before an image is made from it.
    const plat::PixmapPtr mine = plat::LoadPixmap(folder + "mypic.png");
    if (mine && mine->Width == 60 && mine->Height == 60) {
      plat::ImagePtr img = plat::LoadImage(mine);
      if (img) plat::SetImageHandle(img, 0, 0);
      return img;
    }
    // A missing or wrongly sized picture falls through to the numbered load below as portrait 0.
    portrait = 0;
  }
  plat::ImagePtr img = plat::LoadImage(GFXpath + std::to_string(portrait) + ".png");
  if (img) plat::SetImageHandle(img, 0, 0);
  return img;
}

int TStats::Create() {
  SFX("SFX_Stats_Open");
  auto w = std::make_shared<TStats>();
  GUI_Stats = w;
  w->Stats_Window = plat::LoadImage(GFXpath + "Stats_Window.png");
  w->Stats_Scroll = plat::LoadImage(GFXpath + "Stats_Scroll_Buttons.png");
  if (w->Stats_Window) plat::SetImageHandle(w->Stats_Window, 0, 0);
  if (w->Stats_Scroll) plat::SetImageHandle(w->Stats_Scroll, 0, 0);
  // One less than the image size, so x + WIDTH falls on the last column and not one past it.
  w->WIDTH = float(plat::ImageWidth(w->Stats_Window) - 1);
  w->HEIGHT = float(plat::ImageHeight(w->Stats_Window) - 1);
  // Starting at the target spares the new window a slide, and the pop-up outline is centred on
  // that same place.
  Stats_Target(w->x, w->y);
  PopUp_Start_Float(*w, float(w->x), float(w->y), w->WIDTH, w->HEIGHT);
  w->Player_Port = Load_Portrait(Player ? Player->Portrait : 0);
  return 0;
}

int TStats::Close() {
  SFX("SFX_Stats_Close");
  // This may destroy the window whose method is running, so nothing after it may touch a member.
  GUI_Stats.reset();
  return 0;
}

int TStats::Draw_Window() {
  // For the first ten frames only the outline is drawn; the slide, the page and the arrow clicks
  // all wait.
  if (PopUp_Frame(*this)) return 0;
  int tx = 0, ty = 0;
  // The target is worked out afresh each frame, so opening or closing a neighbour sets this window
  // sliding. From 15 towards 330 the first step reaches 15 + 126 = 141.
  Stats_Target(tx, ty);
  x = Slide_Toward(x, tx);
  y = Slide_Toward(y, ty);
  if (!Player) return 0;
  const TEntity& p = *Player;

  plat::SetColor(255, 255, 255);
  if (Stats_Window) plat::DrawImage(Stats_Window, float(x), float(y), 0);
  plat::SetColor(24, 20, 15);
  plat::DrawRect(float(x + 11), float(y + 9), 45, 45);
  plat::SetColor(255, 255, 255);
  float sx = 1, sy = 1;
  plat::GetScale(sx, sy);
  // A portrait of 60 pixels shrinks to about 43, which leaves a one-pixel border inside the
  // 45-pixel dark square.
  plat::SetScale(0.717f, 0.717f);
  if (Player_Port) plat::DrawImage(Player_Port, float(x + 12), float(y + 10));
  plat::SetScale(1, 1);

  plat::SetImageFont(GameFont);
  int list[25];
  // Counted before the scroll bar and the arrow clicks below, which both rely on this frame's
  // total.
  Total_Known_Skills = Stats_Known_Skills(list);

  if (Total_Known_Skills > kListRows) {
    if (Stats_Scroll) plat::DrawImage(Stats_Scroll, float(x + 204), float(y + 294));
    // The track is 99 high and is shared among Total - 7 scroll positions. With 12 skills there
    // are 5 positions of 19.8 each; at the last one, scroll 4, the thumb runs from 384.2 to 404,
    // the end of the track.
    const float thumb = 99.0f / float(std::max(Total_Known_Skills - 7, 1));
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(0.5f);
    plat::DrawRect(float(x + 206), float(y + 305) + thumb * float(Skills_Scroll), 8, thumb);
    plat::SetAlpha(1);
  }

  int row = 282;
  for (int i = 0; i < kListRows; ++i) {
    const int at = Skills_Scroll + i;
    // Scrolled entries can lie outside the array or in its zeroed tail. Skipping them before row
    // advances leaves no gap on the page.
    if (at < 0 || at >= 25 || list[at] <= 0) continue;
    const int skill = list[at];
    row += 15;
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(0.6f);
    plat::DrawRect(float(x + 183), float(y + row - 1), 21, 14);
    plat::DrawRect(float(x + 40), float(y + row - 1), 142, 14);
    plat::SetAlpha(1);
    const std::string net = std::to_string(p.NET_SKILL[std::size_t(skill)]);
    plat::SetImageFont(nullptr);
    plat::SetColor(10, 10, 10);
    // A dark copy one pixel to the right goes first, as the shadow of the coloured number.
    Centred(net, 194, float(row), x, y);
    Compare_Colour(p.NET_SKILL[std::size_t(skill)], p.SKILL[std::size_t(skill)], 140, 160, 255);
    Centred(net, 193, float(row), x, y);
    plat::SetImageFont(GameFont);
    plat::SetColor(0, 0, 0);
    plat::DrawText(Skill_Name[std::size_t(skill)], float(x + 47), float(y + row - 2));
    plat::SetColor(255, 255, 255);
    plat::DrawText(Skill_Name[std::size_t(skill)], float(x + 46), float(y + row - 2));
  }

  plat::SetColor(10, 10, 10);
  Heading(p, x, y, 0);

  plat::SetImageFont(nullptr);
  // Attributes 1 to 4 fill the left column and 5 to 8 the right, sharing these heights: attribute
  // 6 gives (6 - 1) % 4 = 1, so it sits at 87 on the right.
  const int heights[4] = {66, 87, 108, 129};
  plat::SetColor(10, 10, 10);
  for (int a = 1; a <= 8; ++a)
    Centred(std::to_string(p.NET_ATT[std::size_t(a)]), a <= 4 ? 100.0f : 224.0f,
            float(heights[(a - 1) % 4]), x, y);
  for (int a = 1; a <= 8; ++a) {
    Compare_Colour(p.NET_ATT[std::size_t(a)], p.ATTRIBUTE[std::size_t(a)], 120, 160, 255);
    Centred(std::to_string(p.NET_ATT[std::size_t(a)]), a <= 4 ? 99.0f : 223.0f,
            float(heights[(a - 1) % 4] - 1), x, y);
  }

  const struct {
    int Value, Mark, Y;
  } resist[4] = {{p.NET_ELM_RESIST, p.FLAG_BONUS_R1, 190},
                 {p.NET_TOX_RESIST, p.FLAG_BONUS_R2, 209},
                 {p.NET_MAG_RESIST, p.FLAG_BONUS_R3, 227},
                 {p.NET_DIS_RESIST, p.FLAG_BONUS_R4, 246}};
  for (const auto& r : resist) {
    // The colour comes from the bonus flag and not from comparing values, so a lowered resistance
    // isn't shown in red.
    if (r.Mark == 1)
      plat::SetColor(120, 160, 255);
    else
      plat::SetColor(255, 255, 255);
    Centred(std::to_string(r.Value), 212, float(r.Y), x, y);
  }

  plat::SetColor(255, 255, 255);
  Centred(std::to_string(p.NET_ToHit), 110, 190, x, y);
  Centred(std::to_string(p.Base_Damage), 110, 209, x, y);
  Centred(std::to_string(p.Bonus_Damage), 138, 209, x, y);
  Centred(std::to_string(p.NET_AR), 110, 227, x, y);
  Centred(std::to_string(p.DamageRed), 110, 246, x, y);

  plat::SetImageFont(GameFont);
  plat::SetColor(255, 255, 255);
  Heading(p, x, y, 1);

  // Clicks are handled after the page is drawn, so a step shows on the next frame. The down arrow
  // stops at Total - 8: with 12 skills the last scroll is 4, which shows entries 4 to 11.
  if (Pointer && Pointer->M1 == MOUSE_HIT) {
    if (Pointer->Focus == FOCUS_STATS_UP && Skills_Scroll > 0) --Skills_Scroll;
    if (Pointer->Focus == FOCUS_STATS_DOWN && Skills_Scroll < Total_Known_Skills - kListRows)
      ++Skills_Scroll;
  }
  return 0;
}
