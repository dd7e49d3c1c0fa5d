/*
 * Moves quests through their states in Sys.Quest and shows the active ones in a modal journal.
 * TriggerQuest and FinishQuest change the state and announce it. Quest_Journal takes its text from
 * Journal_Lines, which wraps what Journal_Entries collects, and pages through it in a frame loop
 * of its own. The lines are built once, before the first frame, so they stay the same while the
 * journal is open.
 */
#include "script/quests.h"

#include <algorithm>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "resources/archives.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/render.h"
#include "view/screen_fx.h"

int GUI_Journal = 0;

namespace {
// Quests count from 1; 0 and anything above QUEST_TOTAL are turned away before Sys.Quest is
// indexed.
bool ValidQuest(int q) {
  return q >= 1 && q <= QUEST_TOTAL;
}

// The journal button glows and the quest notice bursts.
void Quest_Notice() {
  LowAlphaFlare[5] = 1.0f;
  TScreenFX::Create(7, 0, 0, 0);
}
}  // namespace

int TriggerQuest(int q) {
  if (!ValidQuest(q) || Sys.Quest[q] != QUEST_NOT_GIVEN) return 0;
  Sys.Quest[q] = QUEST_ACTIVE;
  Quest_Notice();
  SFX("Quest");
  Add_Message("A quest has been added to your journal!", MSG_WHITE);
  return 0;
}

int FinishQuest(int q) {
  if (!ValidQuest(q) || Sys.Quest[q] == QUEST_DONE) return 0;
  // A quest finished before it was given still ends as QUEST_DONE, so TriggerQuest will not hand
  // it out afterwards.
  if (Sys.Quest[q] == QUEST_NOT_GIVEN) {
    if (Player) Player->Gain_Experience(Quest_XP[q] / 2);
    Add_Message("Your actions have gained you experience!", MSG_WHITE);
  } else {
    Add_Message("[Quest Complete] : '" + Quest_TX[q] + "'", MSG_WHITE);
    if (Player) Player->Gain_Experience(Quest_XP[q]);
    Quest_Notice();
    SFX("Quest_fin");
  }
  Sys.Quest[q] = QUEST_DONE;
  return 0;
}

std::vector<std::string> Journal_Entries() {
  std::vector<std::string> out;
  for (int q = 1; q <= QUEST_TOTAL; ++q)
    if (Sys.Quest[q] == QUEST_ACTIVE && !Quest_TX[q].empty()) out.push_back(Quest_TX[q]);
  return out;
}

std::vector<std::string> Journal_Lines() {
  // Guard: the line table used to hold 100 lines and overflow with long entries; it
  // grows with the text.
  std::vector<std::string> lines(1);
  std::size_t at = 0;
  // Grows the table on demand. The reference it returns holds only until a later call makes the
  // table larger.
  auto line = [&](std::size_t i) -> std::string& {
    if (lines.size() <= i) lines.resize(i + 1);
    return lines[i];
  };
  for (const std::string& entry : Journal_Entries()) {
    std::string word;
    for (const char c : entry) {
      word += c;
      if (c != ' ') continue;
      // A word is measured with its trailing blank and must stay below 325; the last word of an
      // entry has none and may reach 330.
      if (plat::TextWidth(line(at) + word) < 325) {
        line(at) += word;
      } else {
        line(++at) = word;
      }
      word.clear();
    }
    if (plat::TextWidth(line(at) + word) > 330) {
      line(++at) = word;
    } else {
      line(at) += word;
    }
    at += 2;
  }
  // Drops the gap after the last entry: in that example at ends on 5, so last is 3. Without
  // entries one empty line remains, so the caller can subtract 1 from the size.
  const std::size_t last = at >= 2 ? at - 2 : 0;
  lines.resize(last + 1);
  return lines;
}

int Quest_Journal() {
  const TModalState restore;
  const plat::ImagePtr sheet = plat::LoadImage(GFXpath + "Note_Sheet.png");
  const plat::ImagePtr header = plat::LoadImage(GFXpath + "JournalHeader.png");
  const plat::ImagePtr marker = plat::LoadImage(GFXpath + "response_marker.png");
  SFX("SFX_Stats_Open");
  if (Pointer) Pointer->ClearMouse();
  // Input left over from opening the journal would otherwise turn or close its first page.
  plat::FlushKeys();
  GUI_Journal = 1;
  if (GameFont) plat::SetImageFont(GameFont);
  const std::vector<std::string> lines = Journal_Lines();
  const std::size_t last = lines.size() - 1;
  std::size_t top = 0;
  // Clears the flag however the function is left, even when an exception passes through the loop.
  struct TClose {
    ~TClose() { GUI_Journal = 0; }
  } close_on_unwind;
  while (true) {
    if (Pointer) Pointer->UpdatePointer();
    Draw_Game_Screen();
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    if (GameFont) plat::SetImageFont(GameFont);
    if (sheet) plat::DrawImage(sheet, float(400 - plat::ImageWidth(sheet) / 2), 50);
    if (header) plat::DrawImage(header, 290, 66);
    std::size_t shown = 0;
    bool marked_page = false;
    for (int r = 0; r < JOURNAL_ROWS && top + r <= last; ++r, ++shown) {
      const std::string& text = lines[top + r];
      if (text.empty()) continue;
      const int y = 111 + 15 * r;
      // The marker goes on the first line of each entry, and also on the first text of a page when
      // an entry runs over from the page before.
      const bool after_gap = top + r > 0 && lines[top + r - 1].empty();
      if ((!marked_page || after_gap) && marker) {
        plat::SetColor(255, 255, 255);
        plat::DrawImage(marker, 230, float(y));
      }
      marked_page = true;
      plat::SetColor(5, 5, 5);
      plat::DrawText(text, 243, float(y));
    }
    // With 30 lines last is 29: the first page shows 22 and 22 is not past 29, the second shows 8
    // and 30 is.
    const bool last_page = top + shown > last;
    const std::string prompt =
        last_page ? "Press any key to close your Quest Journal" : "Press any key for next page...";
    plat::SetColor(5, 5, 5);
    plat::DrawText(prompt, float(400 - plat::TextWidth(prompt) / 2), 445);
    plat::SetColor(255, 255, 255);
    if (Pointer) Pointer->Draw_Arrow(Pointer->X, Pointer->Y);
    Sys.Xflip();
    const bool clicked = Pointer && Pointer->M1 == MOUSE_HIT;
    if (plat::GetChar() != 0 || clicked) {
      if (last_page) break;
      top += shown;
    }
  }
  if (Pointer) Pointer->ClearMouse();
  // Guard: the key that turned the last page is still down; a Space went on to pass the
  // player's round. It counts again once pressed anew.
  plat::FlushKeys();
  SFX("SFX_Stats_Close");
  return 0;
}
