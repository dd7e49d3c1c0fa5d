// The creature table and the making of creatures from it.
#include "creatures/creation.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "ui/messages.h"
#include "world/tile.h"

namespace {

// Turns the text of the creature table into rows keyed by ID and builds creatures from those rows.
// Text is split into lines and fields and checked as a whole before a row is stored, so later code
// reads numbers from a stored row without testing for failure. The table loads on first need and
// then stays in Table, which creature making and sheet decoding share. Sprite sheets take two
// steps: making a creature marks its sheet in Sheet_Wanted, and Entity_Sheet decodes a marked
// sheet when asked for it. Replacing the table text drops both the rows and the cached sheets,
// since the cell sizes come from the rows.
constexpr const char* TABLE_URL = "incbin::incbin/entities.csv";

// The header words of the 34 columns, in order.
const std::array<const char*, CREATURE_FIELDS> HEADER = {
    "Name",     "ID",         "Spec",         "Dirs",     "Frame",    "Xoff",
    "Yoff",     "Port",       "Gfx",          "Align",    "Move",     "HP",
    "AR",       "2H",         "Dam",          "XP",       "Spd",      "Rate",
    "Abil",     "Res E",      "Res T",        "Res M",    "Res D",    "Attack Action",
    "Rng",      "Door",       "Fly",          "Snd Idle", "Snd Move", "Attack Yelp",
    "Snd Hurt", "Snd Weapon", "Snd Hit/Miss", "Snd Death"};

// Columns (1-based) that hold whole numbers.
bool Whole_Number_Column(int c) {
  // Left out are the name (1), the speed (17, a decimal), the attack keyword (24) and the sound
  // names (28 to 32 and 34). A column read through Number must be listed here, or a bad value in
  // it would pass the check and read as 0.
  return (c >= 2 && c <= 16) || (c >= 18 && c <= 23) || (c >= 25 && c <= 27) || c == 33;
}

// How a sprite sheet is cut: the row asking the most cells decides, so that every row
// drawing from the sheet finds its cells (one sheet serves a walking and a standing figure).
struct TSheetCut {
  // W and H are the size of one cell in pixels, Count the number of cells to cut; a Count of 0
  // means no row has claimed the sheet yet.
  int W = 0, H = 0, Count = 0;
};

struct TTable {
  bool Loaded = false;
  std::map<int, std::vector<std::string>> Rows;  // by ID
  std::array<TSheetCut, 100> Cuts{};
};

TTable Table;
std::string Table_Override;  // tests: used instead of the compiled-in table when set
// Sheets a made creature draws with; decoded by Entity_Sheet on first need.
std::array<bool, 100> Sheet_Wanted{};

// The number is not padded: sheet 7 is "MO7.png" under GFXpath.
std::string Sheet_Path(int gfx) {
  return GFXpath + "MO" + std::to_string(gfx) + ".png";
}

// Ends the program, so callers go on without a path for the missing sheet.
[[noreturn]] void Sheet_Failed(int gfx) {
  plat::Notify("Tried to load " + std::to_string(gfx) + " but failed.", true);
  plat::End(1);
}

// An empty field counts as 0. The text must be used up to its end, so "12x" fails, and values
// beyond a million either way are refused; on failure `out` keeps its old value.
bool Parse_Whole(const std::string& text, int& out) {
  if (text.empty()) {
    out = 0;
    return true;
  }
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error would otherwise reject a
  // good number.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = int(v);
  return true;
}

bool Parse_Decimal(const std::string& text, float& out) {
  if (text.empty()) {
    out = 0;
    return true;
  }
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Written as a negated range so that "nan", which strtod accepts and which fails every
  // comparison, is refused too.
  if (*end != '\0' || !(v >= -1000.0 && v <= 1000.0)) return false;
  out = float(v);
  return true;
}

// `column` counts from 1, as in HEADER, while the vector counts from 0. A field that does not
// parse gives 0, so the row must have been checked first.
int Number(const std::vector<std::string>& f, int column) {
  int v = 0;
  Parse_Whole(f[column - 1], v);
  return v;
}

// Gives 0 for an empty word and for an unknown one alike; Check_Creature_Table tells them apart by
// testing for the empty field itself.
int Attack_Keyword(const std::string& word) {
  if (word == "ACTION_MELEE") return ACTION_MELEE;
  if (word == "ACTION_RANGED") return ACTION_RANGED;
  if (word == "ACTION_BOW") return ACTION_BOW;
  if (word == "ACTION_CAST") return ACTION_CAST;
  return 0;
}

// The check runs before `out` is touched, so a bad text leaves the old table as it was.
bool Build_Table(const std::string& text, TTable& out, std::string& error) {
  if (!Check_Creature_Table(text, error)) return false;
  out = TTable{};
  const std::vector<std::string> lines = Creature_Table_Lines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> f = Split_Creature_Line(lines[i]);
    const int gfx = Number(f, 9);
    const int count = Number(f, 4) * Number(f, 5);
    TSheetCut& cut = out.Cuts[gfx];
    // With 8 directions of 15 frames (120 cells) and 8 of 1 (8 cells) on one sheet, the 120-cell
    // row sets the cut whichever comes first; on a tie the earlier row keeps it. A cell is the
    // offset plus 52, so an Xoff of 12 gives a width of 64.
    if (gfx > 0 && count > cut.Count) cut = {Number(f, 6) + 52, Number(f, 7) + 52, count};
    out.Rows[Number(f, 2)] = std::move(f);
  }
  out.Loaded = true;
  return true;
}

std::string Read_Table_Text(bool& found) {
  if (!Table_Override.empty()) {
    found = true;
    return Table_Override;
  }
  plat::StreamPtr s = plat::ReadStream(TABLE_URL);
  // Tells a missing stream from one that is there but empty; the second goes on to the check and
  // gets its error from there.
  found = s != nullptr;
  if (!s) return {};
  const std::vector<uint8_t> bytes = plat::ReadAll(*s);
  plat::CloseStream(s);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::string> Creature_Table_Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : text) {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line.push_back(ch);
    }
  }
  // A last line without a newline still counts, while a newline at the very end adds no empty
  // line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Quotes do not protect a comma: "a,b" in quotes still makes two fields. A line with 33 commas
// gives the 34 fields wanted, empty ones included.
std::vector<std::string> Split_Creature_Line(const std::string& line) {
  std::vector<std::string> fields;
  std::string current;
  for (char ch : line) {
    if (ch == '"') continue;
    if (ch == ',') {
      fields.push_back(current);
      current.clear();
    } else if (ch != '\r') {
      current.push_back(ch);
    }
  }
  fields.push_back(current);
  return fields;
}

bool Check_Creature_Table(const std::string& text, std::string& error) {
  const std::vector<std::string> lines = Creature_Table_Lines(text);
  if (lines.empty()) {
    error = "line 1: the table is empty";
    return false;
  }
  const std::vector<std::string> header = Split_Creature_Line(lines[0]);
  if (header.size() != CREATURE_FIELDS) {
    error = "line 1: the header has " + std::to_string(header.size()) + " fields, not 34";
    return false;
  }
  for (int c = 0; c < CREATURE_FIELDS; ++c) {
    if (header[c] != HEADER[c]) {
      error = "line 1: column " + std::to_string(c + 1) + " is '" + header[c] + "', not '" +
              HEADER[c] + "'";
      return false;
    }
  }
  int last_id = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (lines[i].empty()) {
      // An empty line is let through only as the last one.
      if (i + 1 == lines.size()) break;
      error = where + "empty line";
      return false;
    }
    const std::vector<std::string> f = Split_Creature_Line(lines[i]);
    if (f.size() != CREATURE_FIELDS) {
      error = where + std::to_string(f.size()) + " fields, not 34";
      return false;
    }
    for (int c = 1; c <= CREATURE_FIELDS; ++c) {
      int v = 0;
      if (Whole_Number_Column(c) && !Parse_Whole(f[c - 1], v)) {
        error = where + "'" + HEADER[c - 1] + "' is not a whole number: '" + f[c - 1] + "'";
        return false;
      }
    }
    float speed = 0;
    if (!Parse_Decimal(f[16], speed)) {
      error = where + "'Spd' is not a number: '" + f[16] + "'";
      return false;
    }
    const int id = Number(f, 2);
    // Starting from 0 and demanding a rise at each row keeps IDs within 1..255 and unique: after
    // 5, both 5 and 4 are refused.
    if (id <= last_id || id > 255) {
      error = where + "ID " + f[1] + " is not above the ID before it (" + std::to_string(last_id) +
              ") or is above 255";
      return false;
    }
    last_id = id;
    if (f[23] != "" && Attack_Keyword(f[23]) == 0) {
      error = where + "unknown attack action '" + f[23] + "'";
      return false;
    }
    const int gfx = Number(f, 9);
    // The bounds match the 100 slots of Cuts and Sheet_Wanted, which are indexed with this number
    // unchecked later on. Sheet 0 stands for no sheet.
    if (gfx < 0 || gfx > 99) {
      error = where + "sheet " + std::to_string(gfx) + " is outside 0..99";
      return false;
    }
    if (Number(f, 18) < 1) {
      error = where + "'Rate' must be 1 or more";
      return false;
    }
    const int dirs = Number(f, 4), frames = Number(f, 5);
    if (dirs < 1 || frames < 1 || dirs * frames > 1000 || Number(f, 6) < 0 || Number(f, 7) < 0 ||
        Number(f, 6) > 500 || Number(f, 7) > 500) {
      error = where + "impossible sheet cut";
      return false;
    }
    if (frames >= 15 && !(speed > 0)) {
      error = where + "a walking figure needs 'Spd' above 0";
      return false;
    }
  }
  // Accepted IDs start at 1, so 0 here means that no row was read.
  if (last_id == 0) {
    error = "line 2: the table has no rows";
    return false;
  }
  return true;
}

bool Load_Creature_Table(std::string* error) {
  // Only success is remembered; after a failure the next call reads and checks the text again.
  if (Table.Loaded) return true;
  bool found = false;
  const std::string text = Read_Table_Text(found);
  std::string why;
  if (!found) {
    why = "Error: No entity file found!";
  } else if (Build_Table(text, Table, why)) {
    return true;
  } else {
    why = "Error: the creature table is damaged (" + why + ")";
  }
  if (error) *error = why;
  return false;
}

void Set_Creature_Table(const std::string& text) {
  Table_Override = text;
  // Clears Loaded as well, so the next use builds the table from the new text.
  Table = TTable{};
  // The cached sheets were cut as the old table asked.
  Release_Entity_Sprites();
}

plat::ImagePtr Entity_Sheet(int gfx) {
  if (gfx < 1 || gfx >= int(Entity_Sprite.size())) return nullptr;
  // A reference to the cache slot, so the decoded image assigned below stays there for later
  // calls.
  plat::ImagePtr& sheet = Entity_Sprite[std::size_t(gfx)];
  if (sheet || !Sheet_Wanted[std::size_t(gfx)] || !Load_Creature_Table()) return sheet;
  const TSheetCut& cut = Table.Cuts[std::size_t(gfx)];
  sheet = plat::LoadAnimImage(Sheet_Path(gfx), cut.W, cut.H, 0, cut.Count);
  if (!sheet) Sheet_Failed(gfx);
  return sheet;
}

void Release_Entity_Sprites() {
  for (int i = 1; i < int(Entity_Sprite.size()); ++i) {
    Entity_Sprite[i].reset();
  }
  // With the marks gone, Entity_Sheet gives none for these sheets until Generate_Entity asks for
  // them again.
  Sheet_Wanted.fill(false);
}

void Release_Entity_Sprites_Except(const std::vector<int>& ids) {
  // Decoding a sheet is most of entering a map; without the table nothing is known to
  // be shared and every sheet goes.
  std::array<bool, 100> keep{};
  if (Load_Creature_Table()) {
    for (int id : ids) {
      const auto row = Table.Rows.find(id);
      if (row == Table.Rows.end()) continue;
      const int gfx = Number(row->second, 9);
      if (gfx > 0 && gfx < int(keep.size())) keep[std::size_t(gfx)] = true;
    }
  }
  for (int i = 1; i < int(Entity_Sprite.size()); ++i) {
    // A kept sheet also keeps its mark, so one that was wanted but not yet decoded can still be
    // decoded later.
    if (keep[std::size_t(i)]) continue;
    Entity_Sprite[std::size_t(i)].reset();
    Sheet_Wanted[std::size_t(i)] = false;
  }
}

EntityPtr Generate_Entity(int id, int tile) {
  std::string error;
  if (!Load_Creature_Table(&error)) {
    plat::Notify(error, true);
    plat::End(1);
  }
  // Guard: scripts, camping and damaged map data can ask for a cell off the map; the
  // creature would mark and index a cell past the grid.
  if (!Tile_In_Map(tile)) {
    Add_Message("Error: a creature cannot stand on cell " + std::to_string(tile) + ".", MSG_RED);
    return nullptr;
  }
  // Guard: an ID the table does not hold would otherwise be searched for ever.
  const auto row = Table.Rows.find(id);
  if (row == Table.Rows.end()) {
    Add_Message("Error: there is no creature " + std::to_string(id) + " in the creature table.",
                MSG_RED);
    return nullptr;
  }
  const std::vector<std::string>& f = row->second;

  EntityPtr e = TEntity::New();
  e->Name = f[0];
  e->ID = Number(f, 2);
  e->Species = Number(f, 3);
  e->Directions = Number(f, 4);
  e->FrameCount = Number(f, 5);
  e->XoFF = Number(f, 6);
  e->YoFF = Number(f, 7);
  e->Portrait = Number(f, 8);
  e->GFX = Number(f, 9);
  e->Alignment = Number(f, 10);
  e->Mobility = Number(f, 11);
  e->MAX_HP = Number(f, 12);
  e->NET_AR = Number(f, 13);
  e->NET_ToHit = Number(f, 14);
  e->Base_Damage = Number(f, 15);
  e->Award_XP = Number(f, 16);
  Parse_Decimal(f[16], e->MoveSpeed);
  e->AnimRate = Number(f, 18);
  e->Ability = Number(f, 19);
  e->NET_ELM_RESIST = Number(f, 20);
  e->NET_TOX_RESIST = Number(f, 21);
  e->NET_MAG_RESIST = Number(f, 22);
  e->NET_DIS_RESIST = Number(f, 23);
  e->AttackMethod = Attack_Keyword(f[23]);
  e->Range = Number(f, 25);
  e->OpenDoors = Number(f, 26);
  e->IsFlying = Number(f, 27);
  const auto sound = [&](int column, std::string& into) {
    // A "*" leaves the sound as TEntity::New set it.
    if (f[column - 1] != "*") into = f[column - 1];
  };
  sound(28, e->SND_IDLE);
  sound(29, e->SND_WALK);
  sound(30, e->SND_ATTACK);
  sound(31, e->SND_HURT);
  sound(32, e->SND_WEAPON);
  e->SND_HITMISS = Number(f, 33);
  sound(34, e->SND_DIE);

  // A tile is row * 100 + column: 1234 gives X 34 and Y 12.
  e->X = tile % MAP_COLUMNS;
  e->Y = tile / MAP_COLUMNS;
  e->Tile = e->HomeTile = tile;
  e->Current_HP = e->MAX_HP;
  e->Action = ACTION_READY;
  e->Frame = plat::Rand(0, 1);
  e->Facing = 1;
  if (e->FrameCount == 15 && Player) e->Face(Player->Tile);
  e->UpdateZones();
  // Marks the cell as occupied; Death and Crushed clear the mark again.
  Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;

  // Decoding a sheet is most of entering a map, so it waits until the creature is
  // first drawn; a missing sheet still ends the game here, where it is made.
  const std::size_t gfx = std::size_t(e->GFX);
  // A sheet already cached or marked has been dealt with, so its file is opened only for the first
  // creature that needs it.
  if (gfx > 0 && !Entity_Sprite[gfx] && !Sheet_Wanted[gfx]) {
    plat::StreamPtr file = plat::ReadStream(Sheet_Path(int(gfx)));
    if (!file) Sheet_Failed(int(gfx));
    plat::CloseStream(file);
    Sheet_Wanted[gfx] = true;
  }
  return e;
}
