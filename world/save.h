// Saving a game into one of the ten slot folders of the save folder, the "savename"
// header every slot holds (read back by loading), and the slot list both slot screens
// show.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "world/save_files.h"

constexpr int SAVE_SLOTS = 10;  // slot folders "slot1" .. "slot10"
// Guard: the clocks (seconds played, turns, days) are summed on every turn and every
// save; a saved clock beyond this bound (some 1,900 years of game time) is damage, and
// play stops a clock here rather than let it wrap.
constexpr int SAVE_CLOCK_LIMIT = 1000000000;

// The game header of a slot, in file order.
struct TSaveHeader {
  std::string Name;  // the typed save name; "QuickSave" for slot 1
  std::string Date;  // "%d %b %Y"
  std::string Time;  // "%H:%M:%S"
  std::string Map;   // the current map's key
  int TotalSecs = 0;
  int TGTurns = 0;
  int TGDays = 0;
  int Map_Coloration = 0;
  std::array<int, 10> GameOption{};      // 1..9
  std::array<int, 256> Narrative_Exp{};  // 0..255
  std::array<int, 101> Quest{};          // 1..100
  std::array<int, 50> NPCHistory{};      // 1..49
  bool Has_QuickTravel = false;          // older files end after NPCHistory
  int QuickTravel = 0;
};

// The header of the game in play, dated now.
TSaveHeader Capture_Save_Header(const std::string& name);
// The bytes of a "savename" file.
std::vector<uint8_t> Encode_Save_Header(const TSaveHeader& h);
// Reads a whole "savename"; false with a reason when it is cut short before the
// quick-travel field or inside it.
bool Decode_Save_Header(const std::vector<uint8_t>& bytes, TSaveHeader& out, std::string& error);
bool Read_Save_Header(const std::string& path, TSaveHeader& out, std::string& error);
// Reads only the first three lines (name, date, time) for the slot screens; false when
// the file cannot be read.
bool Read_Save_Title(const std::string& path, std::string& name, std::string& date,
                     std::string& time);

// Slot k's folder name ("slot" + k, no leading zero), under SavePath.
std::string Slot_Folder(int k);

// One row of a slot screen. A slot without "savename" is "EMPTY" ("QuickSave" for
// slot 1 on the save screen); one whose "savename" cannot be read is SLOT_UNREADABLE;
// the row of an unreadable folder stays blank. Whether a row holds a saved game is its
// state, never its name: a game may be saved under any name, "EMPTY" and "" included.
struct TSlotRow {
  std::string Name, Date, Time;
  TSlotState State = TSlotState::Blank;
};
extern const char* const SLOT_UNREADABLE;                // the row's label, "UNREADABLE"
using TSlotRows = std::array<TSlotRow, SAVE_SLOTS + 1>;  // 1..10
// Reads the slots' titles; each folder that cannot be read is reported
// ("Failed to read save slot #n") and its row left blank.
TSlotRows Scan_Save_Slots(bool save_screen);
// The row under a screen point, 1..10, or 0.
int Slot_Row_At(int x, int y);
// Draws the world, the panel (`frame` of "saveload.png"), the hover band and every
// row but `skip`.
void Draw_Slot_Screen(const TSlotRows& rows, int frame, int hover, int skip, bool world);

// Saves the game. quick != 0: into slot 1 at once, named "QuickSave"; 0: the slot
// screen. Always 0.
int Save_Game(int quick);

// The saving steps for slot k under `name`, without a screen: true with the success
// line, false with the failure's line (and with `box`, the failure's message box). On
// any failure the old slot stays whole and no staging folder is left.
bool Save_Slot(int k, const std::string& name, bool box = false);

// Completes or undoes a swap of slot k's folder that a stop cut short.
void Repair_Save_Slot(int k);
// The same for every slot; start-up runs it before it makes missing slot folders.
void Repair_Save_Slots();
