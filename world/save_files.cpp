#include "world/save_files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "creatures/entity.h"
#include "items/merchant.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "view/automap.h"
#include "world/mapfile.h"

namespace {

// The most the game itself writes into a file of each kind, far above what any game
// has written: a map's cells are 140,000 bytes, and a map with a thousand piles of
// eight items stays under its room.
constexpr int64_t kHeaderRoom = 64 << 10;
constexpr int64_t kCharacterRoom = 1 << 20;
constexpr int64_t kMapRoom = 2 << 20;
constexpr int64_t kCreaturesRoom = 512 << 10;
constexpr int64_t kStockRoom = 512 << 10;
// Entries left out that are named one by one; a folder of thousands is counted.
constexpr std::size_t kLeftOutNamed = 8;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The lines of a "savename" up to its map key (the fourth), or "" when it has none.
std::string Header_Map_Key(const std::vector<uint8_t>& bytes) {
  std::size_t pos = 0;
  for (int line = 1; line <= 4; ++line) {
    const auto lf = std::find(bytes.begin() + std::ptrdiff_t(pos), bytes.end(), uint8_t('\n'));
    if (lf == bytes.end()) return "";
    const std::size_t end = std::size_t(lf - bytes.begin());
    if (line == 4) {
      std::string key(bytes.begin() + std::ptrdiff_t(pos), lf);
      if (!key.empty() && key.back() == '\r') key.pop_back();
      return Valid_Map_Key(key) ? key : "";
    }
    pos = end + 1;
  }
  return "";
}

std::string MiB(int64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20);
}

}  // namespace

std::vector<std::string> Shipped_Map_Keys() {
  // Guard: any name of the form KEY.map was taken as a map of the saved game, so a slot
  // of 20,000 empty files was copied into the working folder and into every save after
  // it, each copy synced one by one. A saved game holds the maps this world ships.
  std::vector<std::string> keys;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("data", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0) {
      const std::string key = name.substr(0, name.size() - 4);
      if (Valid_Map_Key(key)) keys.push_back(key);
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

TSaveFileKind Save_File_Kind(const std::string& name, const std::vector<std::string>& map_keys,
                             const std::string& own_map) {
  if (name == "savename") return {"a saved game's header", SAVE_HEADER_MAX_BYTES, kHeaderRoom};
  if (name == "char") return {"a character file", CHARACTER_FILE_MAX_BYTES, kCharacterRoom};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string key = name.substr(0, dot), ext = name.substr(dot);
  if (ext == ".mer")
    return Find_Merchant(key) ? TSaveFileKind{"a merchant's stock", STOCK_FILE_MAX_BYTES, kStockRoom}
                              : TSaveFileKind{};
  const bool known = (!own_map.empty() && key == own_map) ||
                     std::binary_search(map_keys.begin(), map_keys.end(), key);
  if (!known || !Valid_Map_Key(key)) return {};
  if (ext == ".map") return {"a map file", MAP_FILE_MAX_BYTES, kMapRoom};
  if (ext == ".ent") return {"a map's creature file", MAP_FILE_MAX_BYTES, kCreaturesRoom};
  if (ext == ".opq") {
    const int64_t bound = plat::SizedPictureBound(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
    return {"an automap picture", bound, bound};
  }
  return {};
}

bool Survey_Save_Files(const std::string& folder, TSaveFiles& out, std::string& error) {
  out = TSaveFiles{};
  std::vector<plat::TFolderEntry> entries;
  if (!plat::ListFolder(folder, entries)) {
    error = plat::IsSymlink(folder) ? "'" + folder + "' is a link, and a saved game is a folder"
                                    : "'" + folder + "' cannot be listed";
    return false;
  }
  const std::vector<std::string> keys = Shipped_Map_Keys();
  // The saved game's own map is taken even when the world no longer ships it, so that
  // a save never leaves out the map it is to be loaded on.
  std::string own;
  for (const plat::TFolderEntry& e : entries) {
    std::vector<uint8_t> bytes;
    std::string ignored;
    if (e.Name == "savename" && e.Kind == plat::TEntryKind::File &&
        Read_Save_File(folder + "/savename", SAVE_HEADER_MAX_BYTES, bytes, ignored))
      own = Header_Map_Key(bytes);
  }
  // Every name a saved game may hold, in small letters: a name that is one of them in
  // other letters is no other file.
  std::set<std::string> lowered = {"savename", "char"};
  for (const TMerchantInfo& m : Merchant_Table) lowered.insert(Lower(std::string(m.Key) + ".mer"));
  for (const std::string& k : keys)
    for (const char* ext : {".map", ".ent", ".opq"}) lowered.insert(Lower(k + ext));
  if (!own.empty())
    for (const char* ext : {".map", ".ent", ".opq"}) lowered.insert(Lower(own + ext));

  // Guard: the folder was copied whole, following links: a file of holes gigabytes
  // long, a link to a file outside or any stray file went into the working folder
  // (and back into the slot on the next save), freezing the game while the disk
  // filled. Only the files a saved game holds are taken, each measured by the file
  // system against what its kind can hold, before a byte is copied.
  // Guard: the files together were held to a fixed bound, holes counted at full size,
  // so a slot just under it loaded and every save failed once the player had entered
  // one more map. Each file may hold only so much more than the game itself writes in
  // it, and the excess of all of them together is held to SAVE_SLACK_BYTES: play writes
  // its files within their rooms, so what a load accepts every later save can write.
  int64_t excess = 0;
  const auto leave_out = [&](std::string why) {
    if (out.Left_Out.size() < kLeftOutNamed)
      out.Left_Out.push_back(std::move(why));
    else
      ++out.Left_Out_Others;
  };
  for (const plat::TFolderEntry& e : entries) {
    const TSaveFileKind kind = Save_File_Kind(e.Name, keys, own);
    const std::string path = folder + "/" + e.Name;
    // Guard: a file named as one of the saved game in other letters ("CHAR", "35.MAP")
    // was read in that file's place by a look-up blind to letter case, and then left
    // out of the copy: the check passed on another game's hero, or a visited map came
    // back unvisited and the next save lost it. Such a name refuses the saved game.
    if (kind.Bound == 0 && lowered.count(Lower(e.Name))) {
      error = "'" + path + "' is named as a file of a saved game in other letters";
      return false;
    }
    if (e.Kind == plat::TEntryKind::Link) {
      // A link named as a file of the saved game would be read in that file's place.
      if (kind.Bound > 0) {
        error = "'" + path + "' is a link, and a saved game holds none";
        return false;
      }
      leave_out("'" + path + "' is a link, and a saved game holds none");
      continue;
    }
    if (kind.Bound == 0) {
      leave_out("'" + path + "' is no part of a saved game");
      continue;
    }
    if (e.Kind != plat::TEntryKind::File) {
      leave_out("'" + path + "'" +
                (e.Kind == plat::TEntryKind::Folder ? " is a folder" : " is not a plain file"));
      continue;
    }
    if (e.Links > 1) {
      error = "'" + path + "' is a hard link to another file, and a saved game holds none";
      return false;
    }
    if (e.Size > kind.Bound) {
      error = "'" + path + "' holds " + std::to_string(e.Size) + " bytes, more than " + kind.What +
              " can";
      return false;
    }
    excess += std::max<int64_t>(e.Size - kind.Room, 0);
    if (excess > SAVE_SLACK_BYTES) {
      error = "the files of '" + folder + "' hold over " + MiB(SAVE_SLACK_BYTES) +
              " MiB more than the game writes in them, more than a saved game can";
      return false;
    }
    out.Files.push_back({e.Name, kind.Bound, e.Size});
  }
  return true;
}

std::vector<std::string> Left_Out_Lines(const TSaveFiles& files, const std::string& folder) {
  std::vector<std::string> lines = files.Left_Out;
  if (files.Left_Out_Others > 0)
    lines.push_back(std::to_string(files.Left_Out_Others) + " more entries of '" + folder + "'");
  return lines;
}

bool Copy_Save_Files(const std::string& from, const TSaveFiles& files, const std::string& to,
                     std::string& error) {
  if (!plat::CreateDir(to)) {
    error = "'" + to + "' could not be made";
    return false;
  }
  // Each file is copied within its own bound, so a file changed since it was measured
  // cannot take more; nor can all of them together take more than they measured and
  // the slack.
  int64_t left = SAVE_SLACK_BYTES;
  for (const TSaveFile& f : files.Files) left += f.Size;
  for (const TSaveFile& f : files.Files) {
    if (!plat::CopyPlainFile(from + "/" + f.Name, to + "/" + f.Name, std::min(f.Bound, left),
                             error))
      return false;
    left -= std::max<int64_t>(plat::FileSize(to + "/" + f.Name), 0);
  }
  return true;
}

bool Has_Save_Files(const TSaveFiles& files, const std::string& folder,
                    std::initializer_list<std::string> names, std::string& error) {
  for (const std::string& name : names) {
    const bool taken = std::any_of(files.Files.begin(), files.Files.end(),
                                   [&](const TSaveFile& f) { return f.Name == name; });
    if (taken) continue;
    const std::string path = folder + "/" + name;
    error = plat::IsSymlink(path) || plat::FileType(path) != plat::FILETYPE_NONE
                ? "'" + path + "' is not a file that can be read"
                : "'" + path + "' is missing";
    return false;
  }
  return true;
}

bool Take_Saved_Game(const std::string& from, const std::string& to, TSaveFiles& files,
                     std::string& error) {
  return Survey_Save_Files(from, files, error) && Copy_Save_Files(from, files, to, error);
}

bool Read_Save_File(const std::string& path, int64_t bound, std::vector<uint8_t>& out,
                    std::string& error) {
  return plat::ReadPlainFile(path, bound, out, error);
}

TSlotState Read_Slot_Title(const std::string& folder, std::string& name, std::string& date,
                           std::string& time) {
  name.clear();
  date.clear();
  time.clear();
  std::vector<plat::TFolderEntry> entries;
  if (!plat::ListFolder(folder, entries)) return TSlotState::Blank;
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [](const plat::TFolderEntry& e) { return e.Name == "savename"; });
  if (it == entries.end()) return TSlotState::Empty;
  // Guard: the title was read through a link, so a "savename" linked to any local file
  // showed that file's first three lines in both slot lists.
  std::vector<uint8_t> bytes;
  std::string ignored;
  if (it->Kind != plat::TEntryKind::File ||
      !Read_Save_File(folder + "/savename", SAVE_HEADER_MAX_BYTES, bytes, ignored))
    return TSlotState::Unreadable;
  // A title cut short still names the slot: whatever lines are there are shown.
  std::size_t pos = 0;
  for (std::string* line : {&name, &date, &time}) {
    const auto lf = std::find(bytes.begin() + std::ptrdiff_t(pos), bytes.end(), uint8_t('\n'));
    if (lf == bytes.end()) break;
    line->assign(bytes.begin() + std::ptrdiff_t(pos), lf);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    pos = std::size_t(lf - bytes.begin()) + 1;
  }
  return TSlotState::Saved;
}
