#include "world/save.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/merchant.h"
#include "items/mixer.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/automap.h"
#include "view/render.h"
#include "world/mapfile.h"

namespace {

constexpr int kHeaderInts = 419;  // the numbers after the four lines, QuickTravel included

void Put_Int(std::vector<uint8_t>& out, int v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

void Put_Line(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back('\r');
  out.push_back('\n');
}

struct TCursor {
  const std::vector<uint8_t>& Bytes;
  std::size_t Pos = 0;
  std::size_t Left() const { return Bytes.size() - Pos; }
  // A line must end in LF: a file cut inside a line is damaged, not a shorter name.
  bool Line(std::string& out) {
    if (Left() == 0) return false;
    const void* lf = std::memchr(Bytes.data() + Pos, '\n', Left());
    if (!lf) return false;
    const std::size_t end = std::size_t(static_cast<const uint8_t*>(lf) - Bytes.data());
    std::size_t stop = end;
    if (stop > Pos && Bytes[stop - 1] == '\r') --stop;
    out.assign(Bytes.begin() + std::ptrdiff_t(Pos), Bytes.begin() + std::ptrdiff_t(stop));
    Pos = end + 1;
    return true;
  }
  bool Int(int& out) {
    if (Left() < 4) return false;
    const uint8_t* b = Bytes.data() + Pos;
    out =
        int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    Pos += 4;
    return true;
  }
};

std::vector<uint8_t> Read_Whole(const std::string& path, bool& ok) {
  std::vector<uint8_t> bytes;
  std::string ignored;
  ok = Read_Save_File(path, SAVE_HEADER_MAX_BYTES, bytes, ignored);
  return bytes;
}

// Writes `bytes` to a staging file beside `path`, flushed to the disk, and renames it
// into place.
bool Write_File_Staged(const std::string& path, const std::vector<uint8_t>& bytes) {
  return plat::WriteFileStaged(
      path, [&](plat::TStream& s) { plat::WriteBytes(s, bytes.data(), bytes.size()); });
}

std::string Staging_Folder(int k) {
  return SavePath + Slot_Folder(k) + ".new";
}
std::string Aside_Folder(int k) {
  return SavePath + Slot_Folder(k) + ".old";
}

enum class TSaveOutcome { Saved, DelDir, CreDir, Failed };

TSaveOutcome Save_Steps(int k, const std::string& name, std::vector<std::string>& left_out,
                        std::string& why) {
  const std::string tmp = SavePath + "tmp/";
  const std::string slot = SavePath + Slot_Folder(k);
  const std::string staging = Staging_Folder(k), aside = Aside_Folder(k);

  // Guard: the old slot used to be deleted before anything was written, and the writes
  // went unchecked, so a full disk lost the old save and could still report success.
  // Everything is written and copied into a staging folder first; the old slot is only
  // moved aside once its replacement is whole on the disk, and comes back on any failure.
  if (!Write_File_Staged(tmp + "savename", Encode_Save_Header(Capture_Save_Header(name))))
    return TSaveOutcome::Failed;
  if (!Save_Character(tmp + "char")) return TSaveOutcome::Failed;
  if (!Save_World()) return TSaveOutcome::Failed;

  // Guard: the staging and aside folders are the game's own names; a file, pipe or link
  // left in their place stopped every save. Whatever stands there goes (a link, never
  // what it points to).
  if (!plat::ClearPath(staging, why)) return TSaveOutcome::CreDir;
  if (!plat::CreateDir(staging)) return TSaveOutcome::CreDir;
  auto drop_staging = [&] {
    std::string ignored;
    plat::ClearPath(staging, ignored);
  };
  // Guard: a power cut after the swap must not leave an empty or half-written slot, so
  // the copy reaches the disk before the old slot is touched.
  TSaveFiles files;
  if (!Take_Saved_Game(SavePath + "tmp", staging, files, why) || !plat::SyncTree(staging)) {
    drop_staging();
    return TSaveOutcome::Failed;
  }
  left_out = Left_Out_Lines(files, SavePath + "tmp");
  const bool had_old = plat::FileType(slot) == plat::FILETYPE_DIR;
  if (had_old && !plat::ClearPath(aside, why)) {
    drop_staging();
    return TSaveOutcome::DelDir;
  }
  if (had_old && !plat::RenameFile(slot, aside)) {
    drop_staging();
    return TSaveOutcome::DelDir;
  }
  if (!plat::RenameFile(staging, slot)) {
    if (had_old) plat::RenameFile(aside, slot);
    drop_staging();
    return TSaveOutcome::Failed;
  }
  // The renames themselves reach the disk with the save folder's entries.
  if (!plat::SyncTree(SavePath, false) || (had_old && !plat::DeleteDir(aside, true))) {
    plat::RenameFile(slot, staging);
    if (had_old) plat::RenameFile(aside, slot);
    drop_staging();
    return TSaveOutcome::Failed;
  }
  return TSaveOutcome::Saved;
}

}  // namespace

TSaveHeader Capture_Save_Header(const std::string& name) {
  TSaveHeader h;
  h.Name = name;
  h.Date = plat::CurrentDate();
  h.Time = plat::CurrentTime();
  h.Map = Map_Filename;
  h.TotalSecs = Sys.TotalSecs;
  h.TGTurns = Sys.TGTurns;
  h.TGDays = Sys.TGDays;
  h.Map_Coloration = Sys.Map_Coloration;
  h.GameOption = Sys.GameOption;
  h.Narrative_Exp = Sys.Narrative_Exp;
  h.Quest = Sys.Quest;
  h.NPCHistory = Sys.NPCHistory;
  h.Has_QuickTravel = true;
  h.QuickTravel = Sys.QuickTravel;
  return h;
}

std::vector<uint8_t> Encode_Save_Header(const TSaveHeader& h) {
  std::vector<uint8_t> out;
  out.reserve(64 + 4 * kHeaderInts);
  for (const std::string* line : {&h.Name, &h.Date, &h.Time, &h.Map}) Put_Line(out, *line);
  for (int v : {h.TotalSecs, h.TGTurns, h.TGDays, h.Map_Coloration}) Put_Int(out, v);
  for (int i = 1; i <= 9; ++i) Put_Int(out, h.GameOption[i]);
  for (int i = 0; i <= 255; ++i) Put_Int(out, h.Narrative_Exp[i]);
  for (int i = 1; i <= 100; ++i) Put_Int(out, h.Quest[i]);
  for (int i = 1; i <= 49; ++i) Put_Int(out, h.NPCHistory[i]);
  if (h.Has_QuickTravel) Put_Int(out, h.QuickTravel);
  return out;
}

bool Decode_Save_Header(const std::vector<uint8_t>& bytes, TSaveHeader& out, std::string& error) {
  TSaveHeader h;
  TCursor c{bytes};
  bool ok = c.Line(h.Name) && c.Line(h.Date) && c.Line(h.Time) && c.Line(h.Map);
  for (int* f : {&h.TotalSecs, &h.TGTurns, &h.TGDays, &h.Map_Coloration}) ok = ok && c.Int(*f);
  for (int i = 1; i <= 9; ++i) ok = ok && c.Int(h.GameOption[i]);
  for (int i = 0; i <= 255; ++i) ok = ok && c.Int(h.Narrative_Exp[i]);
  for (int i = 1; i <= 100; ++i) ok = ok && c.Int(h.Quest[i]);
  for (int i = 1; i <= 49; ++i) ok = ok && c.Int(h.NPCHistory[i]);
  if (!ok) {
    error = "the saved game's header is damaged or incomplete";
    return false;
  }
  // Older saves end after the dialogue history; a partial number is damage.
  if (c.Left() > 0) {
    if (!c.Int(h.QuickTravel)) {
      error = "the saved game's header is damaged or incomplete";
      return false;
    }
    h.Has_QuickTravel = true;
  }
  // Guard: the clocks are counted on by the first turn after the load and by the next
  // save, and quest states by counting steps; values no play reaches would overflow.
  for (int v : {h.TotalSecs, h.TGTurns, h.TGDays}) {
    if (v < 0 || v > SAVE_CLOCK_LIMIT) {
      error = "the saved game's clock holds " + std::to_string(v) + ", which no game reaches";
      return false;
    }
  }
  for (int q = 1; q <= 100; ++q) {
    if (h.Quest[q] < -1 || h.Quest[q] > QUEST_STATE_LIMIT) {
      error = "the saved game's quest " + std::to_string(q) + " is in state " +
              std::to_string(h.Quest[q]) + ", which no game reaches";
      return false;
    }
  }
  out = std::move(h);
  return true;
}

bool Read_Save_Title(const std::string& path, std::string& name, std::string& date,
                     std::string& time) {
  bool ok = false;
  const std::vector<uint8_t> bytes = Read_Whole(path, ok);
  if (!ok) return false;
  TCursor c{bytes};
  std::string n, d, t;
  // A title cut short still names the slot: whatever lines are there are shown.
  c.Line(n) && c.Line(d) && c.Line(t);
  name = n;
  date = d;
  time = t;
  return true;
}

bool Read_Save_Header(const std::string& path, TSaveHeader& out, std::string& error) {
  bool ok = false;
  const std::vector<uint8_t> bytes = Read_Whole(path, ok);
  if (!ok) {
    error = "the saved game has no readable header";
    return false;
  }
  return Decode_Save_Header(bytes, out, error);
}

std::string Slot_Folder(int k) {
  return "slot" + std::to_string(k);
}

bool Save_Slot(int k, const std::string& name, bool box) {
  if (k < 1 || k > SAVE_SLOTS) return false;
  // Time played counts whole seconds; the leftover milliseconds are dropped.
  const int now = plat::MilliSecs();
  // Guard: the time played stops at the bound a saved game may hold, or the sum would
  // overflow and the save would not load again.
  Sys.TotalSecs = int(std::clamp<int64_t>(
      int64_t(Sys.TotalSecs) + (int64_t(now) - Sys.MilliStart) / 1000, 0, SAVE_CLOCK_LIMIT));
  Sys.MilliStart = now;
  Repair_Save_Slot(k);

  std::vector<std::string> left_out;
  std::string why;
  const TSaveOutcome outcome = Save_Steps(k, name, left_out, why);
  if (!why.empty()) Add_Message("The game could not be saved: " + why + ".", MSG_RED);
  switch (outcome) {
    case TSaveOutcome::Saved:
      for (const std::string& w : left_out) Add_Message(w + ": left out of the save.", MSG_YELLOW);
      Add_Message("Game '" + name +
                      "' successfully saved. Total time played with this character: " +
                      Round(double(Sys.TotalSecs) / 3600.0) + " hours.",
                  MSG_GREEN);
      return true;
    case TSaveOutcome::DelDir:
      Add_Message(
          "ERROR SAVING GAME! The system encountered an error. Try saving again. Error DELDIR.",
          MSG_YELLOW);
      return false;
    case TSaveOutcome::CreDir:
      Add_Message(
          "ERROR SAVING GAME! The system encountered an error. Try saving again. Error CREDIR",
          MSG_YELLOW);
      return false;
    case TSaveOutcome::Failed:
      break;
  }
  if (box) {
    MSGBox(
        "We're sorry. It appears an ERROR has occured when attemptng to save your game. Try "
        "saving it to a different slot.",
        "Damn it!", "XXX");
  }
  Add_Message("ERROR WHEN ATTEMPTING TO SAVE GAME!!", MSG_RED);
  return false;
}

void Repair_Save_Slot(int k) {
  const std::string slot = SavePath + Slot_Folder(k);
  const std::string staging = Staging_Folder(k), aside = Aside_Folder(k);
  if (plat::FileType(aside) == plat::FILETYPE_DIR && !plat::IsSymlink(aside)) {
    // A swap cut short: without the slot the old copy is the save; with it, the new
    // slot was already in place and the old copy is left over.
    if (plat::FileType(slot) == plat::FILETYPE_NONE) {
      plat::RenameFile(aside, slot);
    } else {
      plat::DeleteDir(aside, true);
    }
  }
  std::string ignored;
  plat::ClearPath(staging, ignored);
}

void Repair_Save_Slots() {
  for (int k = 1; k <= SAVE_SLOTS; ++k) Repair_Save_Slot(k);
}

// ---- The slot screens ----

namespace {
constexpr int kPanelX = 150, kPanelY = 179;
constexpr int kRowX = 310, kRowY = 199, kRowStep = 18, kDateRight = 620;
}  // namespace

const char* const SLOT_UNREADABLE = "UNREADABLE";

TSlotRows Scan_Save_Slots(bool save_screen) {
  TSlotRows rows;
  for (int n = 1; n <= SAVE_SLOTS; ++n) {
    TSlotRow& row = rows[n];
    row.State = Read_Slot_Title(SavePath + Slot_Folder(n), row.Name, row.Date, row.Time);
    switch (row.State) {
      case TSlotState::Blank:
        // Guard: the reading used to end here, so one unreadable slot (a plain file or a
        // broken link where its folder belongs) hid every later saved game and left no
        // row to save in. Only its own row stays blank.
        Add_Message("Failed to read save slot #" + std::to_string(n), MSG_RED);
        break;
      case TSlotState::Empty:
        row.Name = save_screen && n == 1 ? "QuickSave" : "EMPTY";
        break;
      case TSlotState::Unreadable:
        // Guard: a "savename" that cannot be read (a pipe, a folder, a file too large, a
        // link) was listed "EMPTY", inviting a save over what may be a game. It is named
        // for what it is; loading it says why it is refused.
        row.Name = SLOT_UNREADABLE;
        break;
      case TSlotState::Saved:
        break;
    }
  }
  return rows;
}

int Slot_Row_At(int x, int y) {
  if (x > 305 && x < 628 && y >= 199 && y < 374) return y / kRowStep - 10;
  return 0;
}

void Draw_Slot_Screen(const TSlotRows& rows, int frame, int hover, int skip, bool world) {
  static plat::ImagePtr panel;
  static std::string panel_path;
  if (!panel || panel_path != GFXpath) {
    panel = plat::LoadAnimImage(GFXpath + "saveload.png", 500, 220, 0, 2);
    if (panel) plat::SetImageHandle(panel, 0, 0);
    panel_path = GFXpath;
  }
  if (world) {
    Draw_Game_Screen();
  } else {
    plat::Cls();
  }
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  if (panel) plat::DrawImage(panel, kPanelX, kPanelY, frame);
  GUI_SHADE(kPanelX, kPanelY, 499, 219);
  if (hover > 0) {
    plat::SetColor(0, 0, 255);
    plat::SetAlpha(0.3f);
    plat::DrawRect(305, float(kRowStep * (hover + 10)), 322, kRowStep);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
  }
  plat::SetImageFont(GameFont);
  for (int n = 1; n <= SAVE_SLOTS; ++n) {
    if (n == skip) continue;
    const TSlotRow& row = rows[n];
    const float y = float(kRowY + kRowStep * (n - 1));
    if (row.State == TSlotState::Blank) continue;
    if (row.State == TSlotState::Empty && row.Name == "EMPTY") {
      plat::SetColor(255, 255, 255);
      plat::DrawText(row.Name, kRowX, y);
      continue;
    }
    plat::SetColor(60, 200, 255);
    plat::DrawText(row.Name, kRowX, y);
    if (!row.Date.empty() || !row.Time.empty()) {
      const std::string when = row.Date + "  " + row.Time;
      plat::DrawText(when, float(kDateRight - plat::TextWidth(when)), y);
    }
  }
  plat::SetColor(255, 255, 255);
}

namespace {

void Draw_Pointer() {
  if (!Pointer) return;
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  Pointer->Draw_Arrow(Pointer->X, Pointer->Y);
}

void End_Save(void) {
  Sys.WINDOW_OPTIONS = 0;
  if (Pointer) Pointer->ClearMouse();
  plat::FlushKeys();
}

// The name entry on row `slot`: the typed name, or "" when left with Escape.
std::string Name_Entry(const TSlotRows& rows, int slot, std::string text) {
  const plat::ImagePtr cursor = plat::LoadImage(GFXpath + "cursor.png");
  if (cursor) plat::SetImageHandle(cursor, 0, 0);
  for (;;) {
    if (plat::AppTerminate()) plat::End(0);
    if (Pointer) Pointer->UpdatePointer();
    Draw_Slot_Screen(rows, 1, 0, slot, true);
    const int ch = plat::GetChar();
    bool enter = false;
    if (ch == 13) {
      enter = true;
    } else if (ch == 27) {
      plat::FlushKeys();
      return "";
    } else if (ch >= 32 && ch <= 122) {
      plat::SetImageFont(GameFont);
      if (plat::TextWidth(text) < 180) {
        text += char(ch);
        SFX(plat::Rand(1, 2) == 1 ? "SFX_Scribble1" : "SFX_Scribble2");
      } else {
        plat::PlaySound(SFX_Notice);
      }
    } else if (ch == 8 && !text.empty()) {
      text.pop_back();
      SFX("SFX_Pickup");
    }
    plat::FlushKeys();
    plat::SetImageFont(GameFont);
    plat::SetColor(255, 140, 100);
    plat::DrawText(text, kRowX, float(kRowY + kRowStep * (slot - 1)));
    plat::SetColor(255, 255, 255);
    if (cursor)
      plat::DrawImage(cursor, float(kRowX + plat::TextWidth(text)),
                      float(161 + kRowStep * (slot - 1)));
    Sys.Xflip();
    if (enter && !text.empty()) return text;
  }
}

// The slot screen: the chosen slot with its name, or 0 when left with Escape.
int Slot_Screen(std::string& name) {
  TSlotRows rows = Scan_Save_Slots(true);
  for (;;) {
    int chosen = 0;
    bool occupied = false;
    while (chosen == 0) {
      if (plat::AppTerminate()) plat::End(0);
      if (Pointer) Pointer->UpdatePointer();
      const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
      const int hover = Slot_Row_At(px, py);
      Draw_Slot_Screen(rows, 1, hover, 0, true);
      if (hover > 0 && Pointer && Pointer->M1 == MOUSE_HIT) {
        const TSlotRow& row = rows[hover];
        if (row.State == TSlotState::Blank) {
          // Guard: a row left blank by an unreadable folder cannot take a save.
          plat::PlaySound(SFX_Notice);
        } else {
          chosen = hover;
          // Guard: a game saved under the name "EMPTY" was taken for an empty slot, its
          // name not offered again; whether a slot holds a game is its state. A game
          // named "QuickSave" outside slot 1 still starts with an empty name.
          occupied = row.State == TSlotState::Saved && row.Name != "QuickSave";
        }
      }
      if (hover > 0 && Pointer && Pointer->M2 == MOUSE_HIT &&
          rows[hover].State != TSlotState::Blank) {
        const TSlotRow& row = rows[hover];
        if (row.Name == "QuickSave") {
          MSGBox("You cannot delete the QuickSave slot. Left-click to save over it.", "OK", "XXX");
        } else if (row.State == TSlotState::Empty) {
          // Nothing to delete.
        } else if (MSGBox("Are you sure you wish to delete the saved game '" + row.Name + "'?",
                          "Yes", "No") == 1) {
          // Guard: a saved game named "EMPTY" or with a blank name could not be deleted;
          // any slot holding a game (or an unreadable one) can.
          const std::string folder = SavePath + Slot_Folder(hover);
          if (plat::DeleteDir(folder, true)) {
            rows[hover] = TSlotRow{"EMPTY", "", "", TSlotState::Empty};
            plat::CreateDir(folder);
          } else {
            MSGBox("Error encountered while deleting saved game.", "Ok", "XXX");
          }
        }
      }
      Draw_Pointer();
      if (plat::KeyDown(27)) {
        plat::FlushKeys();
        return 0;
      }
      Sys.Xflip();
    }
    if (chosen == 1) {
      name = "QuickSave";
      return 1;
    }
    name = Name_Entry(rows, chosen, occupied ? rows[chosen].Name : "");
    if (!name.empty()) return chosen;
  }
}

}  // namespace

int Save_Game(int quick) {
  const TModalState restore;
  if (Held_Item) {
    Add_Message(
        "You are currently holding an item. It will be lost forever if you do not return it to "
        "inventory before saving!",
        MSG_YELLOW);
    plat::PlaySound(SFX_Notice);
    plat::FlushKeys();
    if (Pointer) Pointer->ClearMouse();
    return 0;
  }
  // Guard: F2 is read late in the pass, after a trap may have killed the player; a
  // lost game must not overwrite the quick save.
  if (!Player || Player->Current_HP <= 0) {
    plat::PlaySound(SFX_Notice);
    plat::FlushKeys();
    if (Pointer) Pointer->ClearMouse();
    return 0;
  }
  // Guard: a save taken while items sat in the mixer left them out of the saved game;
  // the mixer gives them back first, and a backpack too full to take them stops the save.
  if (GUI_Mixer) {
    TMixer::Close();
    if (GUI_Mixer) {
      plat::FlushKeys();
      if (Pointer) Pointer->ClearMouse();
      return 0;
    }
  }
  int slot = 1;
  std::string name = "QuickSave";
  if (quick == 0) {
    slot = Slot_Screen(name);
    if (slot == 0) return 0;
  }
  // Guard: a failed save ends as a finished one does, keys flushed, so a held F2 does
  // not retry every frame.
  Save_Slot(slot, name, true);
  End_Save();
  return 0;
}
