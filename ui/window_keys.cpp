/*
 * Turns typed keys into opening and closing the floating windows. Each function tests for its own
 * key and returns false when the key isn't its own, or when paralysis blocks it, so the caller can
 * go on to the next. The window globals serve as the open or closed state, and Sys holds the key
 * and the options request.
 */
#include "ui/window_keys.h"

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/input.h"
#include "ui/messages.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/render.h"

namespace {

// Without a player this is false, so the window keys still respond.
bool Paralysed() {
  return Player && Player->Effect[EFFECT_PARALYZED] != 0;
}

}  // namespace

bool Key_Character_Windows() {
  if (Sys.KeyPress != 'x' || Paralysed()) return false;
  if (!GUI_Inventory && !GUI_Stats && !GUI_Paperdoll) {
    if (!GUI_Inventory) TInventory::Create();
    // Drawing and flipping after each creation puts that window on screen before the next one is
    // made.
    Draw_Game_Screen();
    Sys.Xflip();
    if (!GUI_Stats) TStats::Create();
    Draw_Game_Screen();
    Sys.Xflip();
    if (!GUI_Paperdoll) TPaperdoll::Create(15, 20);
    Draw_Game_Screen();
    Sys.Xflip();
    return true;
  }
  // The local copy keeps the window alive while Close empties the global.
  if (auto w = GUI_Inventory) w->Close();
  if (auto w = GUI_Stats) w->Close();
  if (auto w = GUI_Paperdoll) w->Close();
  return true;
}

bool Key_Inventory() {
  if (Sys.KeyPress != 'i' || Paralysed()) return false;
  if (auto w = GUI_Inventory)
    w->Close();
  else
    TInventory::Create();
  return true;
}

bool Key_Equipment() {
  if (Sys.KeyPress != 'e' || Paralysed()) return false;
  if (auto w = GUI_Paperdoll)
    w->Close();
  else
    TPaperdoll::Create(15, 20);
  return true;
}

bool Key_Stats() {
  if (Sys.KeyPress != 's' || Paralysed()) return false;
  if (GUI_Stats)
    GUI_Stats->Close();
  else
    TStats::Create();
  return true;
}

bool Key_Escape() {
  if (Sys.KeyPress != 27) return false;
  bool closed = false;
  // Walking counts as something to stop, so the Esc that ends it doesn't also ask for the options
  // window.
  if (Sys.ConstWalk == 1) {
    Sys.ConstWalk = 0;
    closed = true;
  }
  if (auto w = GUI_Inventory) {
    w->Close();
    closed = true;
  }
  if (auto w = GUI_Paperdoll) {
    w->Close();
    closed = true;
  }
  if (auto w = GUI_Stats) {
    w->Close();
    closed = true;
  }
  if (GUI_Spell) {
    TSpell_Selector::Close();
    closed = true;
  }
  if (GUI_Mixer) {
    TMixer::Close();
    closed = true;
  }
  if (GUI_Container) {
    TContainer::Close();
    closed = true;
  }
  if (Sys.WINDOW_OPTIONS != 0) {
    Sys.WINDOW_OPTIONS = 0;
    closed = true;
  }
  // Reached with closed still false only when nothing above applied. A second Esc finds the
  // request pending and withdraws it instead.
  if (!closed) Sys.WINDOW_OPTIONS = 1;
  plat::FlushKeys();
  return true;
}

bool Key_Tip() {
  if (Sys.CntlKey != plat::VK_F1) return false;
  Display_Tip();
  return true;
}
