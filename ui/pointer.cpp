#include "ui/pointer.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/system.h"
#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/input.h"
#include "resources/archives.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/geometry.h"

std::shared_ptr<TPointer> Pointer;

namespace {

// The hot spots of images 1..11; 12..14 keep the top-left corner.
constexpr int kHotSpot[12][2] = {{0, 0},   {25, 3}, {37, 5}, {43, 12}, {37, 18}, {25, 22},
                                 {13, 18}, {9, 12}, {12, 6}, {3, 1},   {0, 19},  {10, 12}};

int Advance(int state) {
  return state == MOUSE_UP ? MOUSE_HIT : MOUSE_HELD;
}

bool Inside(int x, int y, int left, int top, int right, int bottom) {
  return left < x && x < right && top < y && y < bottom;
}

}  // namespace

void TPointer::Create() {
  auto p = std::make_shared<TPointer>();
  for (int i = 1; i <= 8; ++i)
    p->GFX[i] = plat::LoadImage(GFXpath + "arrow000" + std::to_string(i - 1) + ".png");
  for (int i = 9; i <= 13; ++i)
    p->GFX[i] = plat::LoadImage(GFXpath + "arrow" + std::to_string(i) + ".png");
  p->GFX[14] = plat::LoadImage(GFXpath + "Pointer_Reticle.png");
  for (int i = 1; i <= 11; ++i)
    if (p->GFX[i]) plat::SetImageHandle(p->GFX[i], float(kHotSpot[i][0]), float(kHotSpot[i][1]));
  for (int i = 12; i <= 14; ++i)
    if (p->GFX[i]) plat::SetImageHandle(p->GFX[i], 0, 0);
  Pointer = p;
}

void TPointer::ClearMouse() {
  // Guard: a button still held when its click was taken would otherwise read as a
  // new press on the next update, so the click that opened a question answered it.
  // It stays consumed until the platform reports it up, whatever FlushMouse does.
  for (int b = 1; b <= 3; ++b) Consumed[b] = plat::MouseDown(b) != 0;
  plat::FlushMouse();
  M1 = M2 = M3 = MOUSE_UP;
  Tapped = Unheld = false;
}

bool TPointer::Held_Or_Tapped() const {
  return M1 == MOUSE_HELD || Tapped;
}

int Pointer_Angle(int x, int y) {
  const int a = int(180.0 + std::atan2(double(y - POINTER_ORIGIN_Y), double(x - POINTER_ORIGIN_X)) *
                                180.0 / M_PI);
  int angle = 7;
  if (a >= 12) angle = 8;
  if (a >= 50) angle = 1;
  if (a >= 129) angle = 2;
  if (a >= 167) angle = 3;
  if (a >= 191) angle = 4;
  if (a >= 230) angle = 5;
  if (a >= 310) angle = 6;
  if (a >= 348) angle = 7;
  return angle;
}

int Pointer_Focus(int x, int y) {
  int focus = FOCUS_NONE;
  if (x < 570 && y < 440) focus = FOCUS_MAP;
  for (std::size_t i = SLOT_LAYOUT_RELATIVE; i < Slot_Layout.size(); ++i) {
    const TSlotLayout& s = Slot_Layout[i];
    if (Inside(x, y, s.x, s.y, s.x + SLOT_CELL, s.y + SLOT_CELL)) focus = s.slot;
  }
  if (x < 16 && 468 < y && y < 489) focus = FOCUS_MSG_UP;
  if (x < 16 && 569 < y && y < 590) focus = FOCUS_MSG_DOWN;
  if (587 < x && x < 786 && y < 70) focus = FOCUS_BTN_TORCH + (x - 587) / 40 + (y > 35 ? 5 : 0);
  if (Inside(x, y, 587, 76, 790, 277)) {
    focus = FOCUS_QT_PANEL;
    if (Sys.QTMenu != 0) {
      constexpr int kRows[8] = {101, 123, 145, 167, 189, 211, 233, 255};
      for (int r = 0; r < 8; ++r)
        if (y > kRows[r]) focus = FOCUS_QT_DEST + r;
    }
  }
  if (const auto& w = GUI_Inventory)
    if (Inside(x, y, w->x, w->y, w->x + w->WIDE - 20, w->y + w->HIGH)) focus = FOCUS_INVENTORY;
  if (const auto& w = GUI_Paperdoll) {
    // The window's fields are floats: the comparisons are made in floating point.
    const float fx = float(x), fy = float(y);
    if (w->x < fx && fx < w->x + w->WIDE && w->y < fy && fy < w->y + w->HIGH)
      focus = FOCUS_PAPERDOLL;
    for (std::size_t i = 0; i < Slot_Layout.size(); ++i) {
      const TSlotLayout& s = Slot_Layout[i];
      const int cx = i < SLOT_LAYOUT_RELATIVE ? int(float(s.x) + w->x) : s.x;
      const int cy = i < SLOT_LAYOUT_RELATIVE ? int(float(s.y) + w->y) : s.y;
      if (Inside(x, y, cx, cy, cx + SLOT_CELL, cy + SLOT_CELL)) focus = s.slot;
    }
  }
  if (const auto& w = GUI_Stats) {
    if (float(w->x) < float(x) && float(x) < float(w->x) + w->WIDTH && float(w->y) < float(y) &&
        float(y) < float(w->y) + w->HEIGHT)
      focus = FOCUS_STATS;
    if (Inside(x, y, w->x + 205, w->y + 295, w->x + 215, w->y + 305)) focus = FOCUS_STATS_UP;
    if (Inside(x, y, w->x + 205, w->y + 404, w->x + 215, w->y + 414)) focus = FOCUS_STATS_DOWN;
  }
  if (const auto& w = GUI_Container)
    if (Inside(x, y, w->x, w->y, w->x + w->WIDE, w->y + w->HIGH)) focus = FOCUS_CONTAINER;
  if (const auto& w = GUI_Spell)
    if (Inside(x, y, w->x, w->y, w->x + w->WIDE, w->y + w->HIGH)) focus = FOCUS_SPELLBOOK;
  if (const auto& w = GUI_Mixer)
    if (Inside(x, y, w->x, w->y, w->x + w->width, w->y + w->height)) focus = FOCUS_MIXER;
  return focus;
}

void TPointer::UpdatePointer() {
  // Control keys: the last held one in this order wins.
  Sys.CntlKey = 0;
  Sys.ForceAttack = 0;
  if (plat::KeyDown(plat::VK_TAB)) Sys.CntlKey = plat::VK_TAB;
  if (plat::KeyDown(plat::VK_LCONTROL)) Sys.CntlKey = plat::VK_LCONTROL;
  if (plat::KeyDown(plat::VK_LSHIFT)) Sys.ForceAttack = 1;
  if (plat::KeyDown(plat::VK_F1)) Sys.CntlKey = plat::VK_F1;
  if (plat::KeyDown(plat::VK_F2)) Sys.CntlKey = plat::VK_F2;
  if (plat::KeyDown(plat::VK_F3)) Sys.CntlKey = plat::VK_F3;
  const bool ctrl = Sys.CntlKey == plat::VK_LCONTROL;

  X = plat::MouseX();
  Y = plat::MouseY();
  Z = plat::MouseZ();
  Wheel = 0;
  if (Z < LastWheel) Wheel = -1;
  if (Z > LastWheel) Wheel = 1;
  LastWheel = plat::MouseZ();

  // Guard: the button's state alone, polled once a frame as the buttons' states are
  // kept, loses a press let go again before this update (a touchpad tap, a fast click):
  // the click would do nothing at all. So the presses are read too: a press of this
  // frame not yet taken by an update is this update's hit, and the button reads up again
  // in the next. Each press is taken once by its count, so a second update in the same
  // frame (a nested screen) does not take it again, while another reader of the platform
  // still sees it. A press of an earlier frame that no update saw (a screen that was not
  // listening) is not taken late. A button whose press was consumed stays up until the
  // platform sees it released.
  bool down[4] = {false}, pressed[4] = {false}, tapped[4] = {false};
  for (int b = 1; b <= 3; ++b) {
    const bool held = plat::MouseDown(b) != 0;
    const unsigned count = plat::MousePressCount(b);
    const bool hit = plat::MousePressedThisFrame(b) && count != Taken[b];
    if (hit) Taken[b] = count;
    if (!held) Consumed[b] = false;
    if (Consumed[b]) continue;
    down[b] = held || hit;
    pressed[b] = hit;
    tapped[b] = hit && !held;
  }
  const auto next = [](int state, bool press) { return press ? MOUSE_HIT : Advance(state); };
  // Guard: what acts while the left button is held (the scroll arrows) never saw a
  // press that ended before its second update: a tap, or a click let go in the next
  // frame (17 to 33 ms), did nothing at all. Such a press counts as one held frame in
  // the update that sees it end, once; a press that was held, or whose click was
  // consumed, does not.
  Tapped = false;
  if (down[1]) {
    if (ctrl) {
      M2 = next(M2, pressed[1]);
      Unheld = false;
    } else {
      M1 = next(M1, pressed[1]);
      Tapped = tapped[1];
      Unheld = M1 == MOUSE_HIT && !tapped[1];
    }
  } else {
    Tapped = Unheld;
    Unheld = false;
    M1 = MOUSE_UP;
    if (ctrl) M2 = MOUSE_UP;
  }
  if (down[2])
    M2 = next(M2, pressed[2]);
  else if (!ctrl)
    M2 = MOUSE_UP;
  M3 = down[3] ? next(M3, pressed[3]) : MOUSE_UP;

  Focus = Pointer_Focus(X, Y);
  // While these windows are open no map object counts as highlighted until the
  // frame's drawing picks one again.
  if (GUI_Container) HL_Tile = 0;
  if (GUI_Mixer) HL_Tile = 0;

  Angle = Pointer_Angle(X, Y);

  int px = (X / TILE_W) * TILE_W;
  int py = (Y / TILE_H) * TILE_H;
  const int red =
      MouseMap
          ? int(plat::ReadPixel(MouseMap, std::abs(X % TILE_W), std::abs(Y % TILE_H)) >> 16 & 255)
          : 0;
  switch (red) {
    case 50:
      px -= 26;
      py -= 13;
      break;
    case 100:
      px += 26;
      py -= 13;
      break;
    case 150:
      px += 26;
      py += 13;
      break;
    case 200:
      px -= 26;
      py += 13;
      break;
    default:
      break;
  }
  PixX = px;
  PixY = py;
  int column = px / TILE_W + Global_Map_HandleX + 3;
  const int row = py / ROW_STEP + Global_Map_HandleY;
  if (std::abs(Global_Map_HandleY) % 2 == 1 && row % 2 == 0) column += 1;
  Tile = column + row * 100;
}

void TPointer::Draw_Arrow(int x, int y) {
  Arrow_Drawn = true;
  if (GFX[9]) plat::DrawImage(GFX[9], float(x), float(y));
}
