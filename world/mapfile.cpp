#include "world/mapfile.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/sound.h"
#include "core/system.h"
#include "core/volumes.h"
#include "items/item.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "view/automap.h"
#include "view/render.h"

std::string Map_Filename;
std::string Map_Name;
std::string Border_Map_North;
std::string Border_Map_East;
std::string Border_Map_South;
std::string Border_Map_West;
std::string Parallax_Map_Name;
float PALX_OFFX = 0;
float PALX_OFFY = 0;
TMapHooks Map_Hooks;

namespace {

constexpr std::size_t CELL_BYTES = 7;

// The stored position of the current map's header, kept for saving it again when no
// player is around to say where it stands.
struct TStoredPosition {
  int Column = 0, Row = 0, Cell = MAP_NO_PLAYER_CELL;
} Current_Position;

// The current map's two music names as its header gives them, stored with it again.
// They are not the playing slots' names: MUSIC_INIT compares those with the new names
// to decide what to load.
std::array<std::string, 2> Current_Music;

// A damaged or truncated file.
class TMapFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole file held in memory; every read is checked against its end.
// Guard: a file cut short inside the header, the cells or a record would otherwise fail
// with a stream read error that nothing catches, ending the game; here it becomes a
// load error that names the place, and the map in play is left as it was.
class TByteReader {
 public:
  TByteReader(const std::vector<uint8_t>& bytes, std::string what)
      : data_(bytes.data()), size_(bytes.size()), what_(std::move(what)) {}

  bool AtEnd() const { return pos_ >= size_; }
  std::size_t Pos() const { return pos_; }

  const uint8_t* Take(std::size_t n, const char* field) {
    if (size_ - pos_ < n) Fail(field);
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  int Byte(const char* field) { return *Take(1, field); }
  int Int32(const char* field) {
    const uint8_t* p = Take(4, field);
    const uint32_t v =
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
  }
  double Float64(const char* field) {
    const uint8_t* p = Take(8, field);
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // Bytes up to the next LF, CR bytes dropped. A line without its LF is cut short.
  std::string Line(const char* field) {
    if (pos_ >= size_) Fail(field);
    const void* lf = std::memchr(data_ + pos_, '\n', size_ - pos_);
    if (!lf) Fail(field);
    const std::size_t end = static_cast<const uint8_t*>(lf) - data_;
    std::string text;
    text.reserve(end - pos_);
    for (std::size_t i = pos_; i < end; ++i) {
      if (data_[i] != '\r') text.push_back(char(data_[i]));
    }
    pos_ = end + 1;
    return text;
  }
  // One item save record, read by the item's own reader.
  void Item(TItem& item, const char* field) {
    auto s = plat::CreateStaticStream(data_ + pos_, size_ - pos_);
    try {
      item.Load_Item(*s);
    } catch (const plat::TStreamReadException&) {
      Fail(field);
    }
    if (!item.Stored_Values_Sound())
      throw TMapFormatError(what_ + " holds " + field + " with a negative value or count");
    pos_ += std::size_t(s->Pos());
  }

  [[noreturn]] void Fail(const char* field) const {
    throw TMapFormatError(what_ + " ends inside " + field + " (at byte " + std::to_string(pos_) +
                          ")");
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::string what_;
};

class TByteWriter {
 public:
  std::vector<uint8_t> Bytes;
  void Byte(int v) { Bytes.push_back(uint8_t(v & 0xFF)); }
  void UInt16(int v) {
    Byte(v);
    Byte(v >> 8);
  }
  void Int32(int v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) Bytes.push_back(uint8_t(u >> (8 * i)));
  }
  void Float64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) Bytes.push_back(uint8_t(bits >> (8 * i)));
  }
  void Line(const std::string& text) {
    Bytes.insert(Bytes.end(), text.begin(), text.end());
    Bytes.push_back('\r');
    Bytes.push_back('\n');
  }
  void Append(const std::vector<uint8_t>& more) {
    Bytes.insert(Bytes.end(), more.begin(), more.end());
  }
};

std::string Field_Name(const char* what, std::size_t index) {
  return std::string(what) + " " + std::to_string(index);
}

bool Read_File_Bytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  plat::StreamPtr s = plat::ReadFile(path);
  if (!s) {
    // Guard: a pipe or a device in a map's place is refused where it opens; it is named
    // as unreadable rather than taken for a missing file (a missing ".ent" is a map
    // without creatures).
    if (plat::FileType(path) != plat::FILETYPE_NONE)
      error = "'" + path + "' is not a file that can be read";
    return false;
  }
  const bool within = plat::ReadAll(*s, std::size_t(MAP_FILE_MAX_BYTES), out);
  plat::CloseFile(s);
  if (!within) {
    error = "'" + path + "' is too large to be a map file";
    return false;
  }
  return true;
}

// Whole-number field stored as a double: read back truncated toward zero.
int Double_To_Int(double v, const std::string& what) {
  // Guard: a damaged file may hold NaN, infinity or a value beyond an int, whose
  // conversion is undefined; such a record is refused instead.
  if (!std::isfinite(v) || v <= double(INT_MIN) - 1.0 || v >= double(INT_MAX) + 1.0) {
    throw TMapFormatError(what + " holds an impossible condition value");
  }
  return static_cast<int>(v);
}

void Parse_Map_File(const std::vector<uint8_t>& bytes, const std::string& name, TMapVariant variant,
                    TMapData& out) {
  TByteReader r(bytes, name);
  TMapHeader& h = out.Header;
  h.Key = r.Line("the header (map file key)");
  h.Name = r.Line("the header (map name)");
  h.Music1 = r.Line("the header (music track 1)");
  h.Music2 = r.Line("the header (music track 2)");
  h.North = r.Line("the header (north neighbour)");
  h.East = r.Line("the header (east neighbour)");
  h.South = r.Line("the header (south neighbour)");
  h.West = r.Line("the header (west neighbour)");
  h.Parallax = r.Line("the header (parallax backdrop)");
  h.Ambience = r.Line("the header (ambience)");
  h.Start_Column = r.Byte("the header (start column)");
  h.Start_Row = r.Byte("the header (start row)");
  h.Outdoors = r.Int32("the header (outdoors)");
  h.Map_Color = r.Int32("the header (map colour)");
  h.Parallax_X = r.Int32("the header (parallax offset X)");
  h.Parallax_Y = r.Int32("the header (parallax offset Y)");
  h.Fog = r.Int32("the header (fog)");
  h.Player_Cell = r.Int32("the header (player cell)");
  h.Reserved1 = r.Int32("the header (reserved)");
  h.Reserved2 = r.Int32("the header (reserved)");

  // Guard: the key names the files this map is saved to; a key that climbs out of the
  // working folder would let a map file write anywhere.
  if (!Valid_Map_Key(h.Key)) {
    throw TMapFormatError(name + " names the map '" + Shown_Map_Key(h.Key) +
                          "', which is not a valid map key");
  }
  // Guard: the stored position becomes the player's cell; one off the grid would be
  // used to index the cells.
  if (h.Start_Column >= MAP_COLUMNS || h.Start_Row >= MAP_ROWS) {
    throw TMapFormatError(name + " has its start cell (" + std::to_string(h.Start_Column) + "," +
                          std::to_string(h.Start_Row) + ") outside the map");
  }
  if (h.Player_Cell != MAP_NO_PLAYER_CELL && !Tile_In_Map(h.Player_Cell)) {
    throw TMapFormatError(name + " has its player cell " + std::to_string(h.Player_Cell) +
                          " outside the map");
  }

  const uint8_t* cells = r.Take(std::size_t(MAP_CELLS) * CELL_BYTES, "the cells");
  out.Cells.resize(MAP_CELLS);
  for (int i = 0; i < MAP_CELLS; ++i) {
    const uint8_t* c = cells + std::size_t(i) * CELL_BYTES;
    out.Cells[i] = TMapCell{c[0], c[1], c[2], c[3] | c[4] << 8, c[5], c[6]};
  }

  out.Records.clear();
  while (!r.AtEnd()) {
    const std::string field = Field_Name("object record", out.Records.size() + 1);
    const char* f = field.c_str();
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = r.Int32(f);
    // Guard: a record's cell is marked on the grid and looked up by index; a cell off
    // the map would write outside it.
    if (!Tile_In_Map(rec->Tile)) {
      throw TMapFormatError(name + ": " + field + " lies on cell " + std::to_string(rec->Tile) +
                            ", outside the map");
    }
    rec->Description = r.Line(f);
    rec->Description2 = r.Line(f);
    rec->Condition = Double_To_Int(r.Float64(f), name + ": " + field);
    rec->Resistance = r.Float64(f);
    rec->Lock = r.Byte(f);
    rec->Trap = r.Byte(f);
    rec->Value = r.Byte(f);
    rec->State = r.Byte(f);
    rec->Discovered = r.Byte(f);
    rec->Remove_if_Empty = r.Byte(f);
    rec->Script = r.Line(f);
    for (auto& slot : rec->Item) {
      slot = std::make_shared<TItem>();
      if (variant == TMapVariant::Data) {
        slot->Description = r.Line(f);
      } else {
        r.Item(*slot, f);
      }
    }
    out.Records.push_back(std::move(rec));
  }
}

void Parse_Ent_File(const std::vector<uint8_t>& bytes, const std::string& name, TMapVariant variant,
                    TMapData& out) {
  TByteReader r(bytes, name);
  out.Creatures.clear();
  out.Creatures_Dropped = 0;
  std::size_t n = 0;
  while (!r.AtEnd()) {
    const std::string field = Field_Name("creature record", ++n);
    const char* f = field.c_str();
    TEntityRecord e;
    e.ID = r.Byte(f);
    e.X = r.Byte(f);
    e.Y = r.Byte(f);
    e.Facing = r.Byte(f);
    e.Script = r.Line(f);
    if (variant == TMapVariant::Tmp) {
      e.Alignment = r.Byte(f);
      e.Mobility = r.Byte(f);
      e.Current_HP = r.Int32(f);
      e.Frame = r.Byte(f);
      e.HomeTile = r.Int32(f);
    }
    // A creature on the map's outer frame is dropped. Guard: it is dropped here, before
    // anything is made of it, so its cell is not left marked as holding a creature.
    if (e.X > 0 && e.X < MAP_COLUMNS - 1 && e.Y > 0 && e.Y < MAP_ROWS - 1) {
      out.Creatures.push_back(std::move(e));
    } else {
      ++out.Creatures_Dropped;
    }
  }
}

plat::PixmapPtr Blank_Automap() {
  return plat::CreatePixmap(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
}

std::vector<uint8_t> Encode_Png(const plat::PixmapPtr& picture) {
  auto bank = std::make_shared<plat::TBank>();
  auto s = plat::CreateBankStream(bank);
  const plat::PixmapPtr p = picture ? picture : Blank_Automap();
  if (!p || !plat::SavePixmapPNG(p, *s)) return {};
  return bank->Data;
}

// Writes bytes to a staging file beside `path` and renames it into place, so that a
// failed write leaves any earlier file whole.
bool Write_Staged(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const std::string staging = path + ".tmpw";
  bool ok = false;
  if (plat::StreamPtr s = plat::WriteFile(staging)) {
    try {
      if (!bytes.empty()) plat::WriteBytes(*s, bytes.data(), bytes.size());
      s->Flush();
      ok = true;
    } catch (const plat::TStreamWriteException&) {
      ok = false;
    }
    plat::CloseFile(s);
    // Guard: a close that fails (a full disk) may have lost the last bytes; such a file
    // must not replace the whole one.
    if (s->Failed()) ok = false;
  }
  if (ok) ok = plat::RenameFile(staging, path);
  if (!ok) {
    plat::DeleteFile(staging);
    error = "could not write '" + path + "'";
  }
  return ok;
}

}  // namespace

int TMapData::Stored_Position() const {
  if (Variant == TMapVariant::Tmp && Header.Player_Cell != MAP_NO_PLAYER_CELL) {
    return Header.Player_Cell;
  }
  return Header.Start_Column + MAP_COLUMNS * Header.Start_Row;
}

bool Valid_Map_Key(const std::string& key) {
  // Guard: an empty key names no map; a game whose start map failed to load would save
  // one and the quick save would no longer load. A NUL cuts the path the key becomes,
  // and control characters are no file name; the next save then wrote files the saved
  // game could not find again, or failed every time. Keys are printable.
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (c < 32 || c > 126) return false;
  return key.find('/') == std::string::npos && key.find('\\') == std::string::npos &&
         key.find("..") == std::string::npos;
}

std::string Shown_Map_Key(const std::string& key) {
  std::string shown = key;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return shown;
}

bool Load_Map_Data(const std::string& folder, const std::string& key, TMapVariant variant,
                   TMapData& out, std::string& error, TMapPicture picture) {
  // Guard: the key becomes part of a path (portals and headers carry it).
  if (!Valid_Map_Key(key)) {
    error = "'" + Shown_Map_Key(key) + "' is not a valid map key";
    return false;
  }
  const std::string base = folder + key;
  std::vector<uint8_t> map_bytes;
  error.clear();
  if (!Read_File_Bytes(base + ".map", map_bytes, error)) {
    if (error.empty()) error = "Critical error... '" + key + ".map' was not found!";
    return false;
  }
  TMapData data;
  data.Variant = variant;
  try {
    Parse_Map_File(map_bytes, key + ".map", variant, data);
    std::vector<uint8_t> ent_bytes;
    std::string ent_error;
    if (Read_File_Bytes(base + ".ent", ent_bytes, ent_error)) {
      Parse_Ent_File(ent_bytes, key + ".ent", variant, data);
    } else if (!ent_error.empty()) {
      throw TMapFormatError(ent_error);
    }
  } catch (const TMapFormatError& e) {
    error = e.what();
    return false;
  }
  // Only a visited map's picture is kept; a shipped map starts with a blank one. An
  // unreadable picture also starts blank.
  // Guard: only the size the game writes is accepted; any other is refused before its
  // pixels are decoded.
  if (variant == TMapVariant::Tmp && picture == TMapPicture::Decode)
    data.Automap = plat::LoadPixmapSized(base + ".opq", AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
  out = std::move(data);
  return true;
}

bool Load_Map_Data(const std::string& key, TMapData& out, std::string& error) {
  if (!Valid_Map_Key(key)) {
    error = "'" + Shown_Map_Key(key) + "' is not a valid map key";
    return false;
  }
  const std::string tmp = SavePath + "tmp/";
  if (plat::FileType(tmp + key + ".map") == plat::FILETYPE_FILE) {
    return Load_Map_Data(tmp, key, TMapVariant::Tmp, out, error);
  }
  return Load_Map_Data("data/", key, TMapVariant::Data, out, error);
}

void Apply_Map_Data(TMapData&& data) {
  const TMapHeader& h = data.Header;
  // Guard: the main loop reads last frame's picks before the next draw; right after a
  // load they would name a creature or cell of the map just left.
  Reset_Highlights();
  Map_Filename = h.Key;
  Map_Name = h.Name;
  // Guard: writing the names into the music slots here made the later MUSIC_INIT see
  // them as loaded already, so the previous map's tracks played on under the new names.
  Current_Music = {h.Music1, h.Music2};
  Border_Map_North = h.North;
  Border_Map_East = h.East;
  Border_Map_South = h.South;
  Border_Map_West = h.West;
  Parallax_Map_Name = h.Parallax;
  Sys.AtmosSound = h.Ambience;
  Sys.Map_Outdoors = h.Outdoors;
  Sys.Map_Color = h.Map_Color;
  PALX_OFFX = float(h.Parallax_X);
  PALX_OFFY = float(h.Parallax_Y);
  Sys.Map_Fog = h.Fog;
  Current_Position = {h.Start_Column, h.Start_Row, h.Player_Cell};

  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell c = i < int(data.Cells.size()) ? data.Cells[i] : TMapCell{};
    TTile& t = Map_Tile[i];
    t = TTile{};
    t.Barrier = c.Barrier;
    t.Base = c.Base;
    t.Base_Decal = c.Base_Decal;
    t.Obj = c.Obj;
    t.Obj_Decal = c.Obj_Decal;
    t.Tile_Code = c.Tile_Code;
    t.Shader = Sys.Map_Coloration;
    Load_Local_Sound(t.Tile_Code);
    if (t.Tile_Code == TC_LIGHT || t.Obj_Decal == 17 || t.Obj_Decal == 18 || t.Obj == 121 ||
        t.Obj == 122 || t.Base_Decal == 52) {
      t.Light |= 1 << TLIGHT_WARM;
    }
  }

  Selected_Ext_Tile.reset();
  Fire_List.clear();
  Ext_Tile_List.clear();
  for (TTInfoPtr& rec : data.Records) {
    if (rec->Discovered == 1) Map_Tile[rec->Tile].Flag |= 1 << TFLAG_TRAP_SEEN;
    Ext_Tile_List.push_back(std::move(rec));
  }

  AutoMap_Pixmap = data.Automap;
  // The panel shows this map's picture from the first frame, not the last map's until
  // the first step.
  AutoMap_Image = AutoMap_Pixmap ? plat::LoadImage(AutoMap_Pixmap) : nullptr;

  if (Map_Hooks.Place_Entity) {
    for (const TEntityRecord& e : data.Creatures) Map_Hooks.Place_Entity(e, data.Variant);
  }
}

TMapData Capture_Map_Data() {
  TMapData d;
  d.Variant = TMapVariant::Tmp;
  TMapHeader& h = d.Header;
  h.Key = Map_Filename;
  h.Name = Map_Name;
  h.Music1 = Current_Music[0];
  h.Music2 = Current_Music[1];
  h.North = Border_Map_North;
  h.East = Border_Map_East;
  h.South = Border_Map_South;
  h.West = Border_Map_West;
  h.Parallax = Parallax_Map_Name;
  h.Ambience = Sys.AtmosSound;
  int x = Current_Position.Column, y = Current_Position.Row, tile = Current_Position.Cell;
  if (Map_Hooks.Player_Position) Map_Hooks.Player_Position(x, y, tile);
  h.Start_Column = x;
  h.Start_Row = y;
  h.Outdoors = Sys.Map_Outdoors;
  h.Map_Color = Sys.Map_Color;
  h.Parallax_X = std::isfinite(PALX_OFFX) ? static_cast<int>(std::trunc(PALX_OFFX)) : 0;
  h.Parallax_Y = std::isfinite(PALX_OFFY) ? static_cast<int>(std::trunc(PALX_OFFY)) : 0;
  h.Fog = Sys.Map_Fog;
  h.Player_Cell = tile;
  h.Reserved1 = h.Reserved2 = MAP_NO_PLAYER_CELL;

  d.Cells.resize(MAP_CELLS);
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TTile& t = Map_Tile[i];
    d.Cells[i] = TMapCell{t.Barrier, t.Base, t.Base_Decal, t.Obj, t.Obj_Decal, t.Tile_Code};
  }
  d.Records.assign(Ext_Tile_List.begin(), Ext_Tile_List.end());
  if (Map_Hooks.Collect_Entities) d.Creatures = Map_Hooks.Collect_Entities();
  d.Automap = AutoMap_Pixmap;
  return d;
}

std::vector<uint8_t> Encode_Map_File(const TMapData& data) {
  const TMapHeader& h = data.Header;
  TByteWriter w;
  w.Bytes.reserve(512 + std::size_t(MAP_CELLS) * CELL_BYTES + data.Records.size() * 200);
  for (const std::string* line : {&h.Key, &h.Name, &h.Music1, &h.Music2, &h.North, &h.East,
                                  &h.South, &h.West, &h.Parallax, &h.Ambience}) {
    w.Line(*line);
  }
  w.Byte(h.Start_Column);
  w.Byte(h.Start_Row);
  for (int v : {h.Outdoors, h.Map_Color, h.Parallax_X, h.Parallax_Y, h.Fog, h.Player_Cell,
                h.Reserved1, h.Reserved2}) {
    w.Int32(v);
  }

  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell c = i < int(data.Cells.size()) ? data.Cells[i] : TMapCell{};
    // Guard: the player's own mark is not map data, so it is stored as a free cell.
    // Barriers 2 and 3 are map data (they block walking) and are kept; clearing them,
    // and clearing the live grid, would make those cells walkable for good.
    w.Byte(c.Barrier == BARRIER_PLAYER ? BARRIER_NONE : c.Barrier);
    w.Byte(c.Base);
    w.Byte(c.Base_Decal);
    w.UInt16(c.Obj);
    w.Byte(c.Obj_Decal);
    w.Byte(c.Tile_Code);
  }

  auto bank = std::make_shared<plat::TBank>();
  auto item_stream = plat::CreateBankStream(bank);
  const TItem empty;
  for (const TTInfoPtr& rec : data.Records) {
    if (!rec) continue;
    w.Int32(rec->Tile);
    w.Line(rec->Description);
    w.Line(rec->Description2);
    w.Float64(double(rec->Condition));
    w.Float64(rec->Resistance);
    w.Byte(rec->Lock);
    w.Byte(rec->Trap);
    w.Byte(rec->Value);
    w.Byte(rec->State);
    w.Byte(rec->Discovered);
    w.Byte(rec->Remove_if_Empty);
    w.Line(rec->Script);
    for (const auto& slot : rec->Item) {
      const TItem& item = slot ? *slot : empty;
      if (data.Variant == TMapVariant::Data) {
        w.Line(item.Description);
      } else {
        bank->Data.clear();
        item_stream->Seek(0);
        item.Save_Item(*item_stream);
        w.Append(bank->Data);
      }
    }
  }
  return std::move(w.Bytes);
}

std::vector<uint8_t> Encode_Ent_File(const TMapData& data) {
  TByteWriter w;
  for (const TEntityRecord& e : data.Creatures) {
    w.Byte(e.ID);
    w.Byte(e.X);
    w.Byte(e.Y);
    w.Byte(e.Facing);
    w.Line(e.Script);
    if (data.Variant == TMapVariant::Tmp) {
      w.Byte(e.Alignment);
      w.Byte(e.Mobility);
      w.Int32(e.Current_HP);
      w.Byte(e.Frame);
      w.Int32(e.HomeTile);
    }
  }
  return std::move(w.Bytes);
}

bool Write_Map_Data(const std::string& folder, const TMapData& data, std::string& error) {
  if (!Valid_Map_Key(data.Header.Key)) {
    error = "'" + Shown_Map_Key(data.Header.Key) + "' is not a valid map key";
    return false;
  }
  const std::string base = folder + data.Header.Key;
  const std::vector<uint8_t> png = Encode_Png(data.Automap);
  if (png.empty()) {
    error = "could not encode the automap picture of '" + data.Header.Key + "'";
    return false;
  }
  return Write_Staged(base + ".opq", png, error) &&
         Write_Staged(base + ".ent", Encode_Ent_File(data), error) &&
         Write_Staged(base + ".map", Encode_Map_File(data), error);
}

bool Save_World() {
  std::string error;
  return Write_Map_Data(SavePath + "tmp/", Capture_Map_Data(), error);
}

void Reset_Map_Files() {
  Map_Filename.clear();
  Map_Name.clear();
  Border_Map_North.clear();
  Border_Map_East.clear();
  Border_Map_South.clear();
  Border_Map_West.clear();
  Parallax_Map_Name.clear();
  PALX_OFFX = PALX_OFFY = 0;
  Current_Position = TStoredPosition{};
  Current_Music = {};
  Map_Hooks = TMapHooks{};
}
