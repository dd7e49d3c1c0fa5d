/*
 * Holds the six window globals and the code that treats the windows as a group: the pop-up
 * outline, the slide, the drawing pass and the reset. A window is drawn while its global holds it,
 * and later calls in the drawing pass paint over earlier ones.
 */
#include "ui/windows.h"

#include "core/sound.h"
#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "ui/spell_selector.h"

std::shared_ptr<TInventory> GUI_Inventory;
std::shared_ptr<TPaperdoll> GUI_Paperdoll;
std::shared_ptr<TStats> GUI_Stats;
std::shared_ptr<TContainer> GUI_Container;
std::shared_ptr<TSpell_Selector> GUI_Spell;
std::shared_ptr<TMixer> GUI_Mixer;

void PopUp_Outline(float x1, float y1, float x2, float y2) {
  plat::SetColor(255, 255, 255);
  plat::DrawLine(x1, y1, x2, y1);
  plat::DrawLine(x2, y1, x2, y2);
  plat::DrawLine(x2, y2, x1, y2);
  plat::DrawLine(x1, y2, x1, y1);
}

// Truncation makes the two directions end differently. From 98 towards 100 the sum 98.8 becomes 98
// and the window stays put, while from 101 the result 100.6 becomes 100 and it arrives.
int Slide_Toward(int pos, int target) {
  constexpr float kShare = 0.4f;
  if (pos > target) return int(float(pos) - float(pos - target) * kShare);
  if (pos < target) return int(float(pos) + float(target - pos) * kShare);
  return pos;
}

void Draw_Open_Windows() {
  // Each call holds its own reference: a window may close itself while drawing.
  if (auto w = GUI_Inventory) w->Draw_Window();
  if (auto w = GUI_Paperdoll) w->Draw_Window();
  if (auto w = GUI_Stats) w->Draw_Window();
  if (auto w = GUI_Container) w->Draw_Container();
  if (auto w = GUI_Spell) w->Draw_Window();
  if (auto w = GUI_Mixer) w->Draw_Window();
}

// Drops the references directly and calls no window's Close.
void Reset_Windows() {
  GUI_Inventory.reset();
  GUI_Paperdoll.reset();
  GUI_Stats.reset();
  GUI_Container.reset();
  GUI_Spell.reset();
  GUI_Mixer.reset();
}
