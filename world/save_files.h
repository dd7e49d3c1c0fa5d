// The files of a saved game, in one place: which names a saved game holds, how a slot
// folder or the working folder is listed and measured, how its files are read and how
// they are copied. Loading takes a slot into the working folder and saving takes the
// working folder into a slot through the same survey and copy, and a load checks the
// copy it made, so what is checked is what is copied and what is written back.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// No real "savename" comes near this.
constexpr int64_t SAVE_HEADER_MAX_BYTES = 1 << 20;
// What the files of a saved game may hold together beyond what the game itself writes
// in them (each file kind's room, below): a load leaves at least this much to every
// save after it.
constexpr int64_t SAVE_SLACK_BYTES = 32ll << 20;

// The map keys of this world: one for each "data/KEY.map" the game ships, sorted.
std::vector<std::string> Shipped_Map_Keys();

// What a file of a saved game is, by its exact name: its bound (no such file is larger)
// and its room (the game never writes one larger); both 0 for a name no saved game
// holds. `own_map` is the key of the saved game's map in play, also taken when the
// world does not ship it.
struct TSaveFileKind {
  const char* What = "";
  int64_t Bound = 0;
  int64_t Room = 0;
};
TSaveFileKind Save_File_Kind(const std::string& name, const std::vector<std::string>& map_keys,
                             const std::string& own_map = "");

// The files of a saved game found in a folder ("savename", "char", the ".map", ".ent"
// and ".opq" of each map of the world, each merchant's ".mer"), and why each other
// entry is left out.
struct TSaveFile {
  std::string Name;
  int64_t Bound = 0;
  int64_t Size = 0;
};
struct TSaveFiles {
  std::vector<TSaveFile> Files;
  std::vector<std::string> Left_Out;  // the first few entries left out, with the reason
  int Left_Out_Others = 0;            // how many more
};
// The lines that say what was left out: the first few, then how many more.
std::vector<std::string> Left_Out_Lines(const TSaveFiles& files, const std::string& folder);
// Lists `folder` (no trailing "/"; never through a link) and reads nothing but its
// header's map key: false with the reason when it cannot be listed, when a file of a
// saved game is a link, a hard link, larger than its kind can be or named as one in
// other letters, or when the files together hold more beyond their rooms than
// SAVE_SLACK_BYTES. Other names, folders, pipes and devices are left out.
bool Survey_Save_Files(const std::string& folder, TSaveFiles& out, std::string& error);
// Copies the surveyed files from `from` into the folder `to` (made when missing), each
// read no further than its bound, no link followed. False with the reason on the first
// file that fails; `to` may then hold part of the copy.
bool Copy_Save_Files(const std::string& from, const TSaveFiles& files, const std::string& to,
                     std::string& error);
// True when each of `names` was taken from `folder`; otherwise false with why it was not.
bool Has_Save_Files(const TSaveFiles& files, const std::string& folder,
                    std::initializer_list<std::string> names, std::string& error);
// Survey_Save_Files of `from`, then Copy_Save_Files into `to`.
bool Take_Saved_Game(const std::string& from, const std::string& to, TSaveFiles& files,
                     std::string& error);

// Reads a saved game's file by its exact path, never through a link, within `bound`.
bool Read_Save_File(const std::string& path, int64_t bound, std::vector<uint8_t>& out,
                    std::string& error);

// What a slot folder holds, as the slot lists show it.
enum class TSlotState {
  Blank,       // the folder cannot be listed (or is a link): no row
  Empty,       // no "savename": no saved game
  Saved,       // a saved game, its title read
  Unreadable,  // a "savename" is there and cannot be read
};
// The slot folder's state, and for a saved game its name, date and time (the first
// three lines of its "savename").
TSlotState Read_Slot_Title(const std::string& folder, std::string& name, std::string& date,
                           std::string& time);
