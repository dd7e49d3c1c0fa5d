/*
 * Runs a blocking loop that redraws the game, lays a question box over it and lets the player drag
 * a knob to pick a number. The knob's pixel offset is the stored choice; each frame turns it into
 * a value, then tests the pointer against the buttons and the knob. OK or the O key returns that
 * value, while Cancel, the C key or Escape returns 0. Buttons arm while pressed and act on
 * release, so sliding off to empty space first calls the click off.
 */
#include "ui/range_selector.h"

#include <algorithm>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/modal.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/render.h"

namespace {

constexpr int kTrack = 230;  // slider length in pixels
constexpr int kNoItemMaximum = 200;
constexpr int kKeyO = 79, kKeyC = 67;

// Text drawn from x = centre - (width div 2).
void Centred(const std::string& text, int centre, int y) {
  plat::DrawText(text, float(centre - plat::TextWidth(text) / 2), float(y));
}

// Trade questions are set flush left inside the box; the others are centred on x = 400, the same
// middle line (240 + 160) the number uses.
void Question(int mode, const TItem* item, int price, int x, int y) {
  const std::array<std::string, 2> lines = Range_Question(mode, item, price);
  if (mode == RANGE_SELL || mode == RANGE_BUY) {
    plat::DrawText(lines[0], float(x + 20), float(y + 23));
    plat::DrawText(lines[1], float(x + 20), float(y + 40));
  } else {
    Centred(lines[0], 400, y + 21);
    Centred(lines[1], 400, y + 37);
  }
}

// A pressed button uses frame 1 of the strip and moves its label and underline one pixel right and
// down.
void Button(const plat::ImagePtr& strip, int left, int centre, const std::string& label,
            bool down) {
  const int shift = down ? 1 : 0;
  plat::SetColor(255, 255, 255);
  if (strip) plat::DrawImage(strip, float(left), 355, shift);
  const int lx = centre + shift - plat::TextWidth(label) / 2;
  const int top = 363 + shift;
  plat::DrawText(label, float(lx), float(top));
  const int under = top + plat::TextHeight(label) - 1;
  plat::DrawLine(float(lx), float(under), float(lx + plat::TextWidth(label.substr(0, 1))),
                 float(under));
}

}  // namespace

// The fraction is cut off, not rounded, so a positive maximum is reached only at the far end: with
// a maximum of 7, offset 115 gives 3.5 and shows 3, offset 229 shows 6 and 230 shows 7.
int Range_Value(int offset, int maximum) {
  return int(double(offset) / double(kTrack) * double(maximum));
}

std::array<std::string, 2> Range_Question(int mode, const TItem* item, int price) {
  const std::string name = item ? item->Description : std::string();
  switch (mode) {
    case RANGE_SELL:
      return {"I'll give you " + std::to_string(price) + " gold for each of them. How many",
              "are you selling?"};
    case RANGE_BUY:
      return {"I'll sell them to you for " + std::to_string(price) + " gold each. How many",
              name + "s do you want?"};
    case RANGE_LOCKPIN:
      return {"Move the slider to the proper locking pin.", "Press OK when finished."};
    case RANGE_PICKUP:
      return {"Select how many " + name + "s to pick up.", "Press OK when finished."};
    default:
      return {"", ""};
  }
}

int Range_Selector(const std::shared_ptr<TItem>& item, int price, int mode) {
  // Guard: the click that opened the slider (a Shift+click on a slot, a click on a
  // slider lock) was still held and, released over OK, confirmed 0 at once.
  if (Pointer) Pointer->ClearMouse();
  const TModalState restore;
  const plat::ImagePtr box = plat::LoadImage(GFXpath + "msg_window.png");
  const plat::ImagePtr buttons = plat::LoadAnimImage(GFXpath + "Buttons.png", 118, 30, 0, 2);
  const plat::ImagePtr knob = plat::LoadImage(GFXpath + "slider_knob.png");
  const plat::FontPtr numbers = plat::LoadImageFont("incbin::incbin/f1.ttf", 18, false);
  const plat::SoundPtr click = plat::LoadSound(Sound_File("Sound/click2.wav"), 0);
  if (box) plat::SetImageHandle(box, 0, 0);
  if (buttons) plat::SetImageHandle(buttons, 0, 0);
  if (knob) plat::MidHandleImage(knob);

  const int x = 240, y = 190;
  const int maximum = item ? item->Quantity : kNoItemMaximum;
  // The knob starts at 0, so confirming without moving it returns 0, the same result as
  // cancelling.
  int offset = 0, last = 0;
  bool okDown = false, cancelDown = false, dragging = false, punched = false;
  for (;;) {
    if (plat::AppTerminate()) plat::End(0);
    // Value and knob position come from the offset the previous frame left; a drag in this frame
    // shows up in the next, and OK returns this value.
    const int value = Range_Value(offset, maximum);
    const int knobX = x + 45 + offset;
    if (Pointer) Pointer->UpdatePointer();
    const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
    const int m1 = Pointer ? Pointer->M1 : MOUSE_UP;
    if (value != last) {
      plat::PlaySound(click);
      last = value;
    }

    Draw_Game_Screen();
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    if (box) {
      plat::DrawImage(box, float(x), float(y));
      GUI_SHADE(x, y, box->Width - 1, box->Height - 1);
    }
    plat::SetImageFont(GameFont);
    Question(mode, item.get(), price, x, y);

    plat::SetColor(5, 5, 5);
    plat::DrawRect(float(x + 45), float(y + 105), float(kTrack), 10);
    plat::SetColor(255, 255, 255);
    if (knob) plat::DrawImage(knob, float(knobX), float(y + 108));

    enum { NOTHING, OK, CANCEL, KNOB } over = NOTHING;
    if (277 < px && px < 395 && 355 < py && py < 385) over = OK;
    if (405 < px && px < 523 && 355 < py && py < 385) over = CANCEL;
    // A 30 x 30 box around the knob's centre. It matters only for starting a drag; once dragging
    // is set, the pointer may leave the box until release.
    if (knobX - 15 < px && px < knobX + 15 && y + 93 < py && py < y + 123) over = KNOB;
    if (m1 != MOUSE_UP) {
      switch (over) {
        case NOTHING:
          okDown = cancelDown = false;
          break;
        case OK:
        case CANCEL:
          okDown = over == OK;
          cancelDown = over == CANCEL;
          // punched keeps the sound to once per press, even when the pointer slides from one
          // button to the other.
          if (!punched) SFX("SFX_Key_Punch");
          punched = true;
          break;
        case KNOB:
          dragging = true;
          break;
      }
    }
    // Centres the knob on the pointer: px 400 gives 400 - 285 = 115, the middle of the track. The
    // clamp below then holds it at an end when the pointer runs past.
    if (dragging) offset = px - (x + 45);
    offset = std::clamp(offset, 0, kTrack);

    Button(buttons, 277, 336, "OK", okDown);
    Button(buttons, 405, 464, "Cancel", cancelDown);

    if (plat::KeyDown(kKeyO)) {
      SFX("SFX_Key_Punch");
      plat::FlushKeys();
      return value;
    }
    if (plat::KeyDown(kKeyC)) {
      SFX("SFX_Key_Punch");
      plat::FlushKeys();
      return 0;
    }
    // The flags still hold what the last pressed frame armed, so they must be read before they are
    // cleared.
    if (m1 == MOUSE_UP) {
      if (okDown) return value;
      if (cancelDown) return 0;
      okDown = cancelDown = punched = dragging = false;
    }

    if (mode == RANGE_SELL || mode == RANGE_BUY) {
      // Widened before multiplying, so a large stack at a high price does not overflow int.
      const std::string total =
          "Total Cost: " + std::to_string(static_cast<long long>(value) * price) + " gold";
      plat::SetColor(5, 5, 5);
      Centred(total, x + 161, y + 135);
      plat::SetColor(255, 200, 80);
      Centred(total, x + 160, y + 134);
    }
    plat::SetImageFont(numbers);
    plat::SetColor(5, 5, 5);
    Centred(std::to_string(value), x + 160, y + 64);
    plat::SetColor(255, 255, 255);
    Centred(std::to_string(value), x + 159, y + 63);
    plat::SetImageFont(GameFont);

    if (Pointer) Pointer->Draw_Arrow(px, py);
    Sys.Xflip();
    if (plat::KeyDown(plat::VK_ESCAPE)) return 0;
  }
}
