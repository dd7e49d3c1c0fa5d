// Map files. A map is three files sharing its key: ".map" (header, the 20,000 cells and
// the object records), ".ent" (the creatures) and ".opq" (the automap picture). The
// shipped maps live in "data/"; a visited map's live state in SavePath + "tmp/". The two
// variants differ only in the creature records and the object records' items.
//
// Reading is done in two steps so that a damaged file changes nothing: Load_Map_Data
// reads and checks everything into a TMapData, and Apply_Map_Data puts it in place.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "world/tile.h"

constexpr int MAP_NO_PLAYER_CELL = 666;  // header value: no stored player cell
// No ".map" or ".ent" file comes near this; a bigger one is not a map's.
constexpr int64_t MAP_FILE_MAX_BYTES = 64ll * 1024 * 1024;
// A shut door's Resistance when its map's author says it closes nothing on purpose. The
// game reads no rule from a record's Resistance; the content tools read this mark.
constexpr double RECORD_DECORATIVE_DOOR = -1.0;

// The current map's header.
extern std::string Map_Filename;      // the current map's key, saved under it
extern std::string Map_Name;          // display name
extern std::string Border_Map_North;  // key of the map beyond the north edge, "" none
extern std::string Border_Map_East;
extern std::string Border_Map_South;
extern std::string Border_Map_West;
extern std::string Parallax_Map_Name;  // backdrop image name, "" or "EMPTY" for none
extern float PALX_OFFX;                // parallax offset X
extern float PALX_OFFY;                // parallax offset Y

enum class TMapVariant {
  Data,  // shipped: items are bare names, creatures carry no live state
  Tmp,   // visited: full item records, creatures with their live state
};

// The twenty header fields of a ".map" file, in file order.
struct TMapHeader {
  std::string Key;                       // 1  map file key
  std::string Name;                      // 2  map name
  std::string Music1;                    // 3  music track 1
  std::string Music2;                    // 4  music track 2
  std::string North;                     // 5  north neighbour
  std::string East;                      // 6  east neighbour
  std::string South;                     // 7  south neighbour
  std::string West;                      // 8  west neighbour
  std::string Parallax;                  // 9  parallax backdrop
  std::string Ambience;                  // 10 ambience
  int Start_Column = 0;                  // 11 start column (byte)
  int Start_Row = 0;                     // 12 start row (byte)
  int Outdoors = 0;                      // 13
  int Map_Color = 0;                     // 14 packed 0xRRGGBB
  int Parallax_X = 0;                    // 15
  int Parallax_Y = 0;                    // 16
  int Fog = 0;                           // 17
  int Player_Cell = MAP_NO_PLAYER_CELL;  // 18
  int Reserved1 = MAP_NO_PLAYER_CELL;    // 19, read and ignored
  int Reserved2 = MAP_NO_PLAYER_CELL;    // 20, read and ignored
};

// The six stored fields of a cell.
struct TMapCell {
  int Barrier = 0, Base = 0, Base_Decal = 0, Obj = 0, Obj_Decal = 0, Tile_Code = 0;
};

// One creature as stored in a ".ent" file.
struct TEntityRecord {
  int ID = 0;
  int X = 0;
  int Y = 0;
  int Facing = 0;
  std::string Script;
  // Live state, stored by the "tmp/" variant only.
  int Alignment = 0;
  int Mobility = 0;
  int Current_HP = 0;
  int Frame = 0;
  int HomeTile = 0;
};

// Everything the three files of one map hold.
struct TMapData {
  TMapVariant Variant = TMapVariant::Data;
  TMapHeader Header;
  std::vector<TMapCell> Cells;           // MAP_CELLS entries
  std::vector<TTInfoPtr> Records;        // object records, file order, all 8 items set
  std::vector<TEntityRecord> Creatures;  // ".ent" records placed on the map
  int Creatures_Dropped = 0;             // ".ent" records outside the map's frame
  plat::PixmapPtr Automap;               // "tmp/" picture; none: start blank

  // Where the player stands when the map is entered with its stored position.
  int Stored_Position() const;
};

// Hands-off points to the creature subsystem, which owns Entity_List and the player.
struct TMapHooks {
  // Makes and lists one creature read from a ".ent" file (only creatures inside the
  // map's frame are passed).
  std::function<void(const TEntityRecord&, TMapVariant)> Place_Entity;
  // The creatures of Entity_List, in list order, as records to store.
  std::function<std::vector<TEntityRecord>()> Collect_Entities;
  // The player's column, row and cell, stored in the header of a saved map.
  std::function<void(int& x, int& y, int& tile)> Player_Position;
};
// The creature subsystem's hooks; unset hooks store and place no creatures.
extern TMapHooks Map_Hooks;

// A map key becomes part of a file path: it must not climb out of its folder.
bool Valid_Map_Key(const std::string& key);
// A key as a message shows it: each unprintable byte as "?", since a NUL would cut the
// message and other control bytes would garble it.
std::string Shown_Map_Key(const std::string& key);

// Whether a visited map's picture (".opq") is decoded with it: a check that only wants
// to know the map reads leaves it, since an unreadable picture starts blank anyway.
enum class TMapPicture { Decode, Skip };
// Reads `folder` + key + ".map", ".ent" and ".opq" (folder ends in "/"). Returns false
// with a reason in `error` when the ".map" is missing, damaged or truncated.
bool Load_Map_Data(const std::string& folder, const std::string& key, TMapVariant variant,
                   TMapData& out, std::string& error,
                   TMapPicture picture = TMapPicture::Decode);
// Reads the map `key` from SavePath + "tmp/" when it is there, else from "data/".
bool Load_Map_Data(const std::string& key, TMapData& out, std::string& error);

// Makes loaded data the current map: header globals, cells (with the derived warm
// light, trap marks and the local sounds of cell codes 30..38 not yet loaded), object
// records, then each creature through the hook. The caller empties the creature lists
// and the local sounds first.
void Apply_Map_Data(TMapData&& data);

// The current map as the files would hold it.
TMapData Capture_Map_Data();

// Writes the three files of `data` into `folder` (each to a staging file renamed into
// place). Returns false with a reason when a file could not be written.
bool Write_Map_Data(const std::string& folder, const TMapData& data, std::string& error);

// Writes the current map into SavePath + "tmp/" under Map_Filename. True when every
// file was written.
bool Save_World();

// The bytes of each file, as written (tests, tools).
std::vector<uint8_t> Encode_Map_File(const TMapData& data);
std::vector<uint8_t> Encode_Ent_File(const TMapData& data);

// Resets the header globals and hooks (tests).
void Reset_Map_Files();
