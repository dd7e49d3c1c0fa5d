/*
 * Runs a modal box in its own frame loop until a button or Esc answers it. MSGBox saves the
 * drawing state and works out the buttons and hot keys, then in each frame redraws background and
 * text, reads keys and mouse, and draws the buttons. MSGBox_Layout turns the markup into placed,
 * coloured words; it measures in the current font, so GameFont has to be selected first. The same
 * words, joined, go into Boxes for Box_Log.
 */
#include "ui/msgbox.h"

#include <array>
#include <cctype>

#include "core/sound.h"
#include "core/system.h"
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

constexpr int kBoxX = 240, kBoxY = 190;
constexpr int kTextX = 265, kTextY = 212, kLineStep = 15, kLineWidth = 265;
constexpr int kButtonY = 355, kButtonW = 118, kButtonH = 30;
constexpr int kLabelY = 363;

struct TButton {
  int Left;     // image and hit rectangle's left edge
  // Left plus half the button width, for example 341 + 59 = 400.
  int CentreX;  // label centre while up
};

// The screen around the box while the character editor is under it.
struct TStrip {
  int X, Y, W, H;
};
// Together they cover 800 by 600 pixels except the middle block, x 240 to 560 and y 191 to 408.
constexpr std::array<TStrip, 4> kStrips = {
    {{0, 0, 240, 600}, {240, 0, 320, 191}, {240, 408, 320, 192}, {560, 0, 240, 600}}};

std::vector<std::string> Boxes;  // Box_Log

// The cast matters because tolower is undefined for a negative char. An empty label has no hot
// key.
std::string HotKey(const std::string& label) {
  if (label.empty()) return "";
  return std::string(1, char(std::tolower(static_cast<unsigned char>(label[0]))));
}

struct TColour {
  int R, G, B;
};

TColour MarkColour(char mark) {
  switch (mark) {
    case '^':
      return {255, 200, 10};
    case '&':
      return {60, 255, 100};
    case '*':
      return {200, 200, 255};
    default:
      return {255, 255, 255};
  }
}

}  // namespace

// With 200 pixels already on the line, a 60-pixel word lands at x 465, while a 70-pixel word
// passes 265 and opens the next line at x 265.
std::vector<TBoxWord> MSGBox_Layout(const std::string& text) {
  std::vector<TBoxWord> out;
  int n = 0;
  std::string drawn, word;
  TColour colour = MarkColour(0);
  auto put = [&](int x) {
    // Reads word, n and colour by reference, so it must run before the word is cleared or the
    // colour reset.
    out.push_back({word, x, kTextY + kLineStep * n, colour.R, colour.G, colour.B});
  };
  auto place = [&] {
    if (plat::TextWidth(drawn + word) > kLineWidth) {
      ++n;
      put(kTextX);
      drawn = word;
    } else {
      put(kTextX + plat::TextWidth(drawn));
      drawn += word;
    }
  };
  for (char c : text) {
    // The mark is dropped from the text, and it colours the whole word because the colour is read
    // when the word is placed.
    if (c == '^' || c == '&' || c == '*') {
      colour = MarkColour(c);
    } else if (c == '|') {
      // A word not yet closed by a blank moves to the new line too; the tips put a blank before
      // their bars.
      ++n;
      put(kTextX);
      drawn = word;
      word.clear();
    } else {
      word += c;
      if (c == ' ') {
        place();
        word.clear();
        colour = MarkColour(0);
      }
    }
  }
  // The last word usually has no blank after it to trigger its placing.
  place();
  return out;
}

const std::vector<std::string>& Box_Log() {
  return Boxes;
}

void Reset_Box_Log() {
  Boxes.clear();
}

int MSGBox(const std::string& text, const std::string& button1, const std::string& button2) {
  plat::FlushKeys();
  if (Pointer) Pointer->ClearMouse();
  // Built before font and colour change, so each return, the one for Esc included, restores the
  // caller's state.
  const TModalState restore;
  const plat::ImagePtr window = plat::LoadImage(GFXpath + "msg_window.png");
  const plat::ImagePtr buttons =
      plat::LoadAnimImage(GFXpath + "Buttons.png", kButtonW, kButtonH, 0, 2);
  if (window) plat::SetImageHandle(window, 0, 0);
  if (buttons) plat::SetImageHandle(buttons, 0, 0);

  const bool editor = Sys.WINDOW_CHARED == 1;
  std::array<plat::PixmapPtr, 4> saved;
  // Copied once, before the box is first drawn, then pasted back in each frame in place of drawing
  // the game screen.
  if (editor)
    for (std::size_t i = 0; i < kStrips.size(); ++i)
      saved[i] = plat::GrabPixmap(kStrips[i].X, kStrips[i].Y, kStrips[i].W, kStrips[i].H);
  auto background = [&] {
    if (editor) {
      for (std::size_t i = 0; i < kStrips.size(); ++i)
        if (saved[i]) plat::DrawPixmap(saved[i], kStrips[i].X, kStrips[i].Y);
    } else {
      Draw_Game_Screen();
    }
  };

  const int count = button2 == "XXX" ? 1 : 2;
  const std::array<std::string, 2> labels = {button1, button2};
  const std::array<TButton, 2> places = count == 1
                                            ? std::array<TButton, 2>{{{341, 400}, {0, 0}}}
                                            : std::array<TButton, 2>{{{277, 336}, {405, 464}}};
  std::array<std::string, 2> hot = {HotKey(button1), count == 2 ? HotKey(button2) : ""};
  // Labels sharing a first letter would make the key ambiguous, so neither keeps it: Save and Stay
  // would both lose s.
  if (hot[0] == hot[1]) hot[0] = hot[1] = "";

  int answer = 0, pressed = 0;
  plat::SetColor(255, 255, 255);
  plat::SetImageFont(GameFont);
  std::string words;
  for (const TBoxWord& w : MSGBox_Layout(text)) words += w.Text;
  if (Boxes.size() >= 64) Boxes.erase(Boxes.begin());
  Boxes.push_back(words);
  while (answer == 0) {
    if (plat::AppTerminate()) plat::End(0);
    if (Pointer) Pointer->UpdatePointer();
    // Without a pointer the position is 0, 0, which is outside the buttons, and the keys can still
    // answer.
    const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
    const bool leftDown = Pointer && Pointer->M1 != MOUSE_UP;
    background();
    plat::SetImageFont(GameFont);
    plat::SetColor(255, 255, 255);
    if (window) {
      plat::DrawImage(window, kBoxX, kBoxY);
      GUI_SHADE(kBoxX, kBoxY, window->Width - 1, window->Height - 1);
    }
    for (const TBoxWord& w : MSGBox_Layout(text)) {
      plat::SetColor(w.R, w.G, w.B);
      plat::DrawText(w.Text, float(w.X), float(w.Y));
    }

    int over = 0;
    for (int b = 0; b < count; ++b)
      if (places[b].Left < px && px < places[b].Left + kButtonW && kButtonY < py &&
          py < kButtonY + kButtonH)
        over = b + 1;

    const int ch = plat::GetChar();
    if (ch == 27) return 0;
    // Enter answers only a box with one button, as with two it would not say which is meant.
    if (ch == 13 && count == 1) {
      answer = 1;
      plat::FlushKeys();
    }
    for (int b = 0; b < count; ++b) {
      if (ch != 0 && !hot[b].empty() && ch == static_cast<unsigned char>(hot[b][0])) {
        answer = b + 1;
        SFX("SFX_Key_Punch");
      }
    }

    plat::SetColor(255, 255, 255);
    int down = 0;
    // A click answers on release. Pressing button 1 and letting go off the buttons cancels it,
    // while letting go over button 2 answers 2.
    if (leftDown) {
      if (over != 0) {
        down = over;
        if (pressed == 0) SFX("SFX_Key_Punch");
        pressed = 1;
      }
    } else {
      if (over != 0 && pressed == 1) answer = over;
      pressed = 0;
    }
    for (int b = 0; b < count; ++b) {
      const int shift = down == b + 1 ? 1 : 0;
      if (buttons) plat::DrawImage(buttons, float(places[b].Left), kButtonY, shift);
      const std::string& label = labels[b];
      const int left = places[b].CentreX + shift - plat::TextWidth(label) / 2;
      const int top = kLabelY + shift;
      plat::DrawText(label, float(left), float(top));
      const int under = top + plat::TextHeight(label) - 1;
      const int first = label.empty() ? 0 : plat::TextWidth(label.substr(0, 1));
      plat::DrawLine(float(left), float(under), float(left + first), float(under));
    }

    if (Pointer) Pointer->Draw_Arrow(px, py);
    Sys.Xflip();
  }
  background();
  return answer;
}
