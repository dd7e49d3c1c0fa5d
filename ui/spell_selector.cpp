// The spell book window.
#include "ui/spell_selector.h"

#include <algorithm>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "world/turn.h"

namespace {

constexpr int kRows = 9;
constexpr int kScrollGapMs = 50;

void Shadowed(const std::string& text, int x, int y) {
  plat::SetColor(5, 5, 5);
  plat::DrawText(text, float(x + 1), float(y + 1));
  plat::SetColor(255, 255, 255);
  plat::DrawText(text, float(x), float(y));
}

std::string Skill_Text(const TSpell& s, int req, int level) {
  return std::string(s.Realm == REALM_DIVINATION ? "Divination" : "Elemental") + " skill of [" +
         std::to_string(req) + "] is required to cast " + s.Name + " at level " +
         std::to_string(level) + ".";
}

}  // namespace

// Walks the master spell numbers upward from 1, so the book lists spells in number order; 0 is
// left free to mean no spell.
std::vector<int> Spell_Book_List(const TEntity& p) {
  std::vector<int> known;
  for (int n = 1; n < MASTER_SPELL_SIZE; ++n)
    if (p.Spell[n] == 1) known.push_back(n);
  return known;
}

int TSpell_Selector::Create() {
  auto w = std::make_shared<TSpell_Selector>();
  GUI_Spell = w;
  w->Spell_Tablet = plat::LoadImage(GFXpath + "Spell_Tablet.png");
  w->Spell_Levels = plat::LoadAnimImage(GFXpath + "Spell_Levels.png", 46, 46, 0, 6);
  if (w->Spell_Tablet) plat::SetImageHandle(w->Spell_Tablet, 0, 0);
  if (w->Spell_Levels) plat::SetImageHandle(w->Spell_Levels, 0, 0);
  // A missing tablet image leaves a size of 0, and Pointer_Focus then never reports the book, so
  // clicks on it select, confirm and close nothing.
  w->WIDE = w->Spell_Tablet ? plat::ImageWidth(w->Spell_Tablet) - 1 : 0;
  w->HIGH = w->Spell_Tablet ? plat::ImageHeight(w->Spell_Tablet) - 1 : 0;
  w->x = 400 - w->WIDE / 2;
  w->y = 300 - w->HIGH / 2;
  PopUp_Start_Whole(*w, w->x, w->y, w->WIDE, w->HIGH);
  Add_Message(
      "Left-click to select a spell and casting level. Right-click on a Spell for a "
      "description.",
      MSG_GREEN);
  Add_Message(
      "Hold down a number key (0-9) when clicking 'OK' to Quick Set your readied spell for "
      "faster retrieval.",
      MSG_GREEN);
  SFX("SFX_Magic");
  return 0;
}

// Drops the global reference to the window, so a caller still using the object must hold its own,
// as Do_Functions does. ClearMouse consumes the closing click, so later updates do not see it
// again.
int TSpell_Selector::Close() {
  SFX("MouseClick");
  GUI_Spell.reset();
  if (Pointer) Pointer->ClearMouse();
  return 0;
}

// Runs one frame of input in a fixed order: dragging, rebuilding the list, hover, scrolling, left
// click, right click. The hover fields it leaves behind are what Draw_Window paints.
int TSpell_Selector::Do_Functions() {
  // The book may close itself below; it must outlive this call.
  const std::shared_ptr<TSpell_Selector> self = GUI_Spell;
  if (!Pointer || !Player) return 0;
  TPointer& ptr = *Pointer;
  // While the corner is held the window keeps its own corner 12 pixels up and left of the pointer
  // and takes no other input.
  if (Bite == 1) {
    x = ptr.X - 12;
    y = ptr.Y - 12;
    if (ptr.M1 == MOUSE_UP) Bite = 0;
    return 0;
  }
  if (Held_Item) return 0;

  // The list is rebuilt on each pass, so a newly learned spell shows at once. Entries start at 1
  // and unused ones stay 0, which Draw_Window skips as empty rows.
  Highlighted_Spell = Highlighted_Level = Total_Known_Spells = Selector_HL = 0;
  std::fill(Known_Spell.begin() + 1, Known_Spell.end(), 0);
  for (int n : Spell_Book_List(*Player)) Known_Spell[++Total_Known_Spells] = n;

  const int rx = ptr.X - x, ry = ptr.Y - y;
  const bool focus = ptr.Focus == FOCUS_SPELLBOOK;
  if (focus) {
    if (rx >= 14 && rx < 256 && ry >= 52 && ry < 186) {
      // Rows are 15 pixels high: ry 100 gives (100 - 51) / 15 = 3, the fourth row. With the list
      // scrolled by 2 that is Known_Spell[6], provided at least six spells are known.
      Selector_HL = (ry - 51) / 15;
      if (Selector_HL + Spell_List_Handle < Total_Known_Spells)
        Highlighted_Spell = Known_Spell[Selector_HL + 1 + Spell_List_Handle];
    }
    // Each level is 46 pixels wide: rx 14 gives level 1, and rx 274 gives 274 / 46 + 1 = 6.
    if (rx >= 14 && rx < 275 && ry >= 210 && ry < 273) Highlighted_Level = rx / 46 + 1;
  }

  // Guard: the arrows step only while the button is held, from the second frame of the
  // press; a press let go before then (a tap, a quick click) is never held, so such a
  // click on an arrow did nothing. It steps as one held frame, within the same 50 ms rule.
  if (ptr.Held_Or_Tapped() && ptr.X > x + 260 && ptr.X < x + 270) {
    const int now = plat::MilliSecs();
    const bool up = ptr.Y > y + 54 && ptr.Y < y + 66;
    const bool down = ptr.Y > y + 173 && ptr.Y < y + 186 && Total_Known_Spells > kRows;
    if ((up || down) && now - LastScrollTime > kScrollGapMs) {
      if (up && Spell_List_Handle > 0) --Spell_List_Handle;
      // The handle counts the rows hidden above the view. With 12 spells it stops at 3, so entries
      // 4 to 12 fill the nine rows.
      if (down && Spell_List_Handle < Total_Known_Spells - kRows) ++Spell_List_Handle;
      LastScrollTime = now;
    }
  }

  if (focus) {
    // The wheel has no time limit and moves one row per update. With nine spells or fewer the
    // bound is 0 or less, so the list stays put.
    if (ptr.Wheel == -1 && Spell_List_Handle < Total_Known_Spells - kRows) ++Spell_List_Handle;
    if (ptr.Wheel == 1 && Spell_List_Handle > 0) --Spell_List_Handle;
  }

  // Only the first frame of a press counts, so holding the button does not select or confirm
  // again.
  if (ptr.M1 == MOUSE_HIT && focus) {
    if (Highlighted_Spell > 0) Selected_Spell = Highlighted_Spell;
    if (Highlighted_Level > 0) Selected_Level = Highlighted_Level;
    if (Bite == 0 && ptr.X > x && ptr.X < x + 24 && ptr.Y > y && ptr.Y < y + 24) Bite = 1;
    if (ptr.X > x + 254 && ptr.Y < y + 24) {
      Close();
      return 0;
    }
    if (ptr.Y > y + 271) {
      Confirm();
      // Confirm may have closed the book, which empties GUI_Spell; the right-click part must not
      // run for a closed book.
      if (GUI_Spell.get() != this) return 0;
    }
  }

  // A held button would pass this test every frame; ClearMouse at the end consumes the press, so a
  // description is posted once.
  if (ptr.M2 != MOUSE_UP && Highlighted_Spell > 0) {
    const TSpell& s = *Master_Spell[Highlighted_Spell];
    Add_Message(".: " + s.Name + " :.", MSG_WHITE);
    Add_Message(s.description, MSG_BLUE);
    ptr.ClearMouse();
  }
  return 0;
}

void TSpell_Selector::Confirm() {
  TEntity& p = *Player;
  const TPointer& ptr = *Pointer;
  const int q = std::clamp(Sys.SelectQuickSpell, 0, READIED_SLOTS - 1);
  // With neither a spell nor a level chosen, a click in the right half empties the current quick
  // slot. In the left half, or with the slot already empty, it falls through to the notice below.
  if (Selected_Spell == 0 && Selected_Level == 0 && ptr.X > x + WIDE / 2 &&
      !p.Readied_Spell[q].empty()) {
    Add_Message(p.Readied_Spell[q] + " has been un-readied.", MSG_GREEN);
    p.Readied_Spell[q].clear();
    p.Readied_Spell_Level[q] = 0;
    return;
  }
  if (Selected_Spell == 0 || Selected_Level == 0 || !Master_Spell[Selected_Spell]) {
    Add_Message(
        "Both a Spell and a Casting Level must be selected before the spell can be readied for "
        "use.",
        MSG_YELLOW);
    SFX("SFX_Notice");
    return;
  }
  const TSpell& row = *Master_Spell[Selected_Spell];
  const int level = Selected_Level;
  const int req = row.Skill_Req(level);
  // A Virtuous caster may ready Bless at level 1 without the divination skill; higher levels are
  // checked as usual.
  const bool virtuous_bless = p.Axiom == "Virtuous" && row.Name == "Bless" && level == 1;
  if ((row.Realm == REALM_DIVINATION && !virtuous_bless &&
       p.NET_SKILL[SKILL_ARCANE_DIVINATION] < req) ||
      (row.Realm == REALM_ELEMENTAL && p.NET_SKILL[SKILL_ARCANE_ELEMENTAL] < req)) {
    Add_Message(Skill_Text(row, req, level), MSG_YELLOW);
    SFX("SFX_Notice");
    return;
  }

  if (row.Name == "Portal") {
    // Guard: a Portal cast from the book started without the turn, idleness,
    // paralysis or mana checks of a right-click cast (out of turn it advanced the
    // creatures' stage; the mana went below 0). It is refused as such a cast is.
    if (Sys.STAGE != STAGE_PLAYER || p.Action != ACTION_READY || p.Effect[EFFECT_PARALYZED] != 0)
      return;
    // The cast carries difficulty 3, cheaper than the book's Portal row shows; the
    // mana asked for here is what the cast will take.
    auto cast = std::make_shared<TSpell>();
    cast->Level = level;
    cast->Difficulty = 3;
    // Checked before Close, so a refusal for lack of mana leaves the book open with the selection
    // intact.
    if (cast->Mana_Cost(level) > p.Current_MP) {
      SFX("SFX_Notice");
      Add_Message("Unable to cast! The power of the spell exceeds your available Mana Points.",
                  MSG_YELLOW);
      return;
    }
    // The book is gone before the question is asked, so cancelling there leaves it closed with
    // nothing cast.
    Close();
    std::string name = "Portal Set";
    if (!p.Portal_MapFile[level].empty()) {
      const int answer = MSGBox(
          "You are casting ^Portal. The slot you have selected has already been anchored in '" +
              p.Portal_MapName[level] +
              "'. Do you wish to open a portal to that location or set a new anchor point? "
              "||You may cancel this spell by pressing *ESC.",
          "Set Anchor", "Open Portal");
      if (answer == 0) return;
      name = answer == 1 ? "Portal Set" : "Portal Recall";
    }
    cast->Name = name;
    Casting_Spell = cast;
    if (Player) {
      Player->Event_Point = Sys.TGTicks;
      Player->Action = ACTION_CAST;
    }
    return;
  }

  // Keys 1 to 9 give slots 0 to 8 and the highest held key wins; 0 overrides them with slot 9,
  // reported as [10]. With no digit held the spell goes to slot 0.
  int slot = 0;
  for (int k = 1; k <= 9; ++k)
    if (plat::KeyDown('0' + k)) slot = k - 1;
  if (plat::KeyDown('0')) slot = 9;
  const std::string name = row.Name;
  Close();
  p.Readied_Spell[slot] = name;
  p.Readied_Spell_Level[slot] = level;
  Add_Message(name + ", Level " + std::to_string(level) + " has been readied in Quick Slot [" +
                  std::to_string(slot + 1) + "]. Right-click to cast.",
              MSG_WHITE);
}

int TSpell_Selector::Draw_Window() {
  if (PopUp_Frame(*this)) return 0;
  if (!Player) return 0;
  const TEntity& p = *Player;
  plat::SetImageFont(GameFont);
  plat::SetColor(255, 255, 255);
  if (Spell_Tablet) plat::DrawImage(Spell_Tablet, float(x), float(y), 0);
  GUI_SHADE(x, y, WIDE, HIGH);

  // The track is split by the number of scroll positions: 12 spells give 104 / 4 = 26 pixels, so
  // at handle 3 the thumb covers 78 to 104. Nine or fewer spells fill the track, and the max
  // avoids dividing by 0.
  const float thumb = 104.0f / float(std::max(Total_Known_Spells - 8, 1));
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(0.5f);
  plat::DrawRect(float(x + 262), float(y + 67), 8, 104);
  plat::SetColor(255, 255, 255);
  plat::DrawRect(float(x + 262), float(y + 67) + thumb * float(Spell_List_Handle), 8, thumb);
  plat::SetAlpha(1);

  if (Highlighted_Spell > 0) {
    plat::SetColor(0, 60, 220);
    plat::DrawRect(float(x + 14), float(y + 52 + 15 * Selector_HL), 243, 15);
  }
  for (int r = 1; r <= kRows; ++r) {
    const int t = 52 + 15 * (r - 1);
    const int idx = r + Spell_List_Handle;
    const int s = idx < int(Known_Spell.size()) ? Known_Spell[idx] : 0;
    // Testing for more than 0 keeps empty rows, whose number is 0, from matching when nothing is
    // selected.
    if (Selected_Spell > 0 && s == Selected_Spell) {
      plat::SetColor(150, 20, 0);
      plat::DrawRect(float(x + 14), float(y + t), 243, 15);
    }
    if (s <= 0 || s >= MASTER_SPELL_SIZE || !Master_Spell[s]) continue;
    const TSpell& row = *Master_Spell[s];
    if (row.Realm == REALM_DIVINATION) Shadowed("DI", x + 23, y + t - 1);
    if (row.Realm == REALM_ELEMENTAL) Shadowed("EL", x + 22, y + t - 1);
    // Unselected rows show the level 1 cost; the selected row previews the hovered level first,
    // then the chosen one.
    int cost_level = 1;
    if (s == Selected_Spell) {
      if (Highlighted_Level > 0)
        cost_level = Highlighted_Level;
      else if (Selected_Level > 0)
        cost_level = Selected_Level;
    }
    const std::string cost = std::to_string(row.Mana_Cost(cost_level));
    Shadowed(cost, x + 240 - plat::TextWidth(cost) / 2, y + t - 1);
    std::string name = row.Name;
    // The hovered level wins here too, so the player can look through Portal anchors before
    // choosing one.
    const int anchor = Highlighted_Level > 0 ? Highlighted_Level : Selected_Level;
    if (row.Name == "Portal" && s == Selected_Spell && anchor > 0)
      name += p.Portal_MapFile[anchor].empty() ? " (Anchor not set)"
                                               : " (" + p.Portal_MapName[anchor] + ")";
    Shadowed(name, x + 54, y + t - 1);
  }

  for (int n = 1; n <= 6; ++n) {
    // The chosen level keeps its colour even while hovered.
    if (n == Selected_Level)
      plat::SetColor(170, 40, 0);
    else if (n == Highlighted_Level)
      plat::SetColor(255, 255, 255);
    else
      plat::SetColor(10, 10, 10);
    if (Spell_Levels) plat::DrawImage(Spell_Levels, float(x + 46 * (n - 1)), float(y + 218), n - 1);
  }
  plat::SetColor(255, 255, 255);
  return 0;
}
