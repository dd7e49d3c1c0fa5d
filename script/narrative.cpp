/*
 * Looks up one entry in the story or book texts, splits it into the text to show and a script, and
 * shows the text either as a message or in a modal window with pages of 21 rows. Narrative drives
 * the whole path: load and split, show, mark a story passage as seen, then hand the script to
 * Parse_Script. The window runs its own frame loop over the redrawn game screen. It adds to Log
 * only when the page, label or button state differs from the last record.
 */
#include "script/narrative.h"

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "script/script.h"
#include "script/story_text.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/render.h"
#include "view/screen_fx.h"

namespace {

constexpr int kWindowX = 212, kWindowY = 50;
constexpr int kRowX = 235, kRowTop = 65, kRowStep = 15;
constexpr int kButtonX = 341, kButtonY = 420, kButtonW = 118, kButtonH = 30;
constexpr int kLabelCentre = 399, kLabelY = 427;
constexpr int kCounterX = 230, kCounterY = 427;
constexpr int kInk = 5;

std::vector<TReadingFrame> Log;

std::string Entry_Text(int number, int kind) {
  const plat::BankPtr bank = plat::LoadBank(kind == NARR_STORY ? "incbin::incbin/narrative.txt"
                                                               : "incbin::incbin/books.txt");
  if (!bank) return "";
  // The view points into the bank's own memory, so bank has to stay alive until the entry has been
  // read out.
  const std::string_view bytes(reinterpret_cast<const char*>(bank->Buf()), bank->Size());
  return Read_Story_Entry(bytes, kind == NARR_STORY ? "narrative.txt" : "books.txt", number);
}

bool Over_Button(int x, int y) {
  return kButtonX < x && x < kButtonX + kButtonW && 415 < y && y < 445;
}

// The modal reading window over the wrapped rows; returns once "OK" was chosen.
void Reading_Window(const std::vector<std::string>& rows, const std::string& imageName,
                    bool shadow) {
  const plat::ImagePtr window = plat::LoadImage(GFXpath + imageName);
  const plat::ImagePtr button =
      plat::LoadAnimImage(GFXpath + "Buttons.png", kButtonW, kButtonH, 0, 2);
  if (window) plat::SetImageHandle(window, 0, 0);
  if (button) plat::SetImageHandle(button, 0, 0);
  const int total = static_cast<int>(rows.size());
  const int pages = Story_Pages(total);
  int offset = 0;
  float fade = 0.0f;
  bool pressed = false, close = false;
  while (!close) {
    if (plat::AppTerminate()) plat::End(0);
    if (Pointer) Pointer->UpdatePointer();
    const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
    const bool leftDown = Pointer && Pointer->M1 != MOUSE_UP;
    enum { NONE, NEXT, CLOSE } action = NONE;
    // The window takes about twenty frames to reach full strength.
    if (fade < 1.0f) fade += 0.05f;
    Draw_Game_Screen();
    Sys.SoundEngine_Update();

    plat::SetAlpha(fade);
    plat::SetColor(255, 255, 255);
    if (window) {
      plat::DrawImage(window, kWindowX, kWindowY);
      if (shadow) {
        GUI_SHADE(kWindowX, kWindowY, window->Width - 1, window->Height - 1);
        // The fade is set again after the shade so that the text and the button appear at the same
        // pace as the window.
        plat::SetAlpha(fade);
      }
    }
    TReadingFrame seen;
    seen.Image = imageName;
    seen.Shadow = shadow;
    plat::SetImageFont(GameFont);
    plat::SetColor(kInk, kInk, kInk);
    // Row r is rows[offset + r - 1], so at offset 21 the page starts with rows[21]. Places past
    // the end give an empty row, which keeps 21 rows in each record.
    for (int r = 1; r <= 21; ++r) {
      const int i = offset + r - 1;
      const std::string& row = i < total ? rows[i] : std::string();
      seen.Rows.push_back(row);
      if (!row.empty()) plat::DrawText(row, kRowX, float(kRowTop + kRowStep * r));
    }
    // With 50 rows the offsets are 0, 21 and 42: 50 exceeds 21 and 42 but not 63, so the label is
    // MORE twice and then OK.
    const std::string label = total > offset + 21 ? "MORE" : "OK";
    const bool hover = Over_Button(px, py);
    const int ch = plat::GetChar();

    bool down = false;
    // The button acts when the mouse is released over it, not when it is pressed. Sliding off and
    // back while holding does not repeat the sound, and letting go elsewhere clears pressed
    // without any action.
    if (leftDown) {
      if (hover) {
        down = true;
        if (!pressed) SFX("SFX_Key_Punch");
        pressed = true;
      }
    } else {
      if (hover && pressed) action = label == "MORE" ? NEXT : CLOSE;
      pressed = false;
    }
    plat::SetColor(255, 255, 255);
    if (button) plat::DrawImage(button, kButtonX, kButtonY, down ? 1 : 0);
    plat::SetColor(kInk, kInk, kInk);
    const int shift = down ? 1 : 0;
    const int left = kLabelCentre + shift - plat::TextWidth(label) / 2;
    const int top = kLabelY + shift;
    plat::DrawText(label, float(left), float(top));
    const int under = top + plat::TextHeight(label) - 1;
    // Underlines the first letter of the label, the key that also works the button.
    plat::DrawLine(float(left), float(under), float(left + plat::TextWidth(label.substr(0, 1))),
                   float(under));
    if (pages > 1) {
      seen.Counter = std::to_string(offset / 21 + 1) + " of " + std::to_string(pages);
      plat::DrawText(seen.Counter, kCounterX, kCounterY);
    }
    plat::SetColor(255, 255, 255);
    if (Pointer) Pointer->Draw_Arrow(px, py);

    // A key overrides whatever the mouse chose, and either letter works under either label.
    // Flushing drops keys still queued, so one burst of typing does not run through several pages.
    if (ch == 13 || ch == 'm' || ch == 'o') {
      action = label == "MORE" ? NEXT : CLOSE;
      plat::FlushKeys();
    }
    seen.Page = offset / 21 + 1;
    seen.Pages = pages;
    seen.Label = label;
    seen.Pressed = down;
    if (Log.empty() || Log.back().Page != seen.Page || Log.back().Label != seen.Label ||
        Log.back().Pressed != seen.Pressed)
      Log.push_back(seen);
    // The offset moves only after the frame is drawn and recorded, so no record mixes two pages.
    if (action == NEXT) offset += 21;
    if (action == CLOSE) close = true;
    Sys.Xflip();
  }
}

}  // namespace

const std::vector<TReadingFrame>& Reading_Log() {
  return Log;
}
void Reset_Reading_Log() {
  Log.clear();
}

int Narrative(int number, int kind, int window) {
  // Guard: the shown marks have room for passages 1 to 255 only; any other number
  // would read or write past them, so it shows nothing.
  if (kind == NARR_STORY && (number < 1 || number > 255)) return 0;
  // A passage already seen ends here, so its script does not run a second time either.
  if (kind == NARR_STORY && Sys.Narrative_Exp[number] != 0) return 0;
  const std::string name = Player ? Player->Name : std::string();
  const TStoryParts parts = Split_Story_Text(Entry_Text(number, kind), name);

  std::string image;
  if (window == NWIN_NOTE) image = "Note_Sheet.png";
  // A text of exactly 600 characters still goes to the log; 601 opens the window.
  if (window == NWIN_BIG ||
      (window == NWIN_AUTO && static_cast<int>(parts.Shown.size()) > NARRATIVE_LOG_MAX))
    image = "Big_Text_Window.png";

  if (kind == NARR_STORY) SFX("SFX_Narration");
  if (window == NWIN_AUTO && static_cast<int>(parts.Shown.size()) <= NARRATIVE_LOG_MAX) {
    TScreenFX::Create(4, 0, 0, 0);
    Add_Message(parts.Shown, MSG_WHITE);
  } else {
    const TModalState restore;
    // The font must be set before wrapping, because TextWidth measures the rows in the current
    // font.
    plat::SetImageFont(GameFont);
    const std::vector<std::string> rows =
        Wrap_Story_Text(parts.Shown, [](const std::string& s) { return plat::TextWidth(s); });
    Reading_Window(rows, image, window == NWIN_BIG);
  }
  // Marked before the script runs, so a script that asks for the same passage again gets nothing
  // instead of starting over.
  if (kind == NARR_STORY) Sys.Narrative_Exp[number] = 1;
  // An empty script is held back because Parse_Script, given neither tile nor slot, would answer
  // it with an error message.
  if (!parts.Script.empty()) Parse_Script(parts.Script, 0, 0, 1);
  Draw_Game_Screen();
  return 0;
}
