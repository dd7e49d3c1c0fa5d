#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "core/volumes.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "fuzz/fuzz_targets.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "items/merchant.h"
#include "items/mixer.h"
#include "items/trade.h"
#include "platform/audio.h"
#include "platform/audio_decode.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/pakfile.h"
#include "resources/quendral_launcher.h"
#include "script/script.h"
#include "script/story_text.h"
#include "script/tree.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/animation.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/mapfile.h"
#include "world/save.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

// A private folder for loaders that read only from files, removed at exit. A crash or a
// kill ends the program without its exit handlers: QUENDRAL_FUZZ_SCRATCH names a folder
// to make it in that the runner removes however the program ended (fuzz.sh does).
const std::string& Scratch() {
  // Never destroyed: the exit handler that removes the folder still needs its name.
  static const std::string* dir = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    if (const char* given = std::getenv("QUENDRAL_FUZZ_SCRATCH"); given && *given) base = given;
    std::string templ = base + "/quendral-fuzz-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return new std::string(std::string(buf.data()) + "/");
  }();
  return *dir;
}

void PutFile(const std::string& path, const uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();  // the scratch folder vanished: nothing below would mean anything
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

plat::StreamPtr BytesStream(const uint8_t* data, std::size_t size) {
  return plat::CreateBankStream(
      std::make_shared<plat::TBank>(std::vector<uint8_t>(data, data + size)));
}

bool EndsWith(const std::string& s, const char* end) {
  const std::size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// ---- targets ----

// A resource archive of either version: the table and every entry, then each entry
// opened as the game would open an item of its kind.
int Pak(const uint8_t* data, std::size_t size) {
  plat::StreamPtr s = BytesStream(data, size);
  TPakFile pak;
  try {
    pak.ReadFromStream(*s);
  } catch (const TPakFileException&) {
    return 0;
  } catch (const plat::TStreamReadException&) {
    return 0;
  }
  for (const TPakItemPtr& item : pak.Items) {
    std::string key = PakKey(item->Name);
    (void)ExtensionVarType(item->Name);
    if (EndsWith(key, ".png")) {
      item->GetPixmap();
    } else if (EndsWith(key, ".wav") || EndsWith(key, ".ogg")) {
      item->GetSound(0);
    } else {
      (void)item->GetText();
      (void)item->GetString();
    }
  }
  return 0;
}

int Map(const uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  auto le32 = [&](std::size_t at) {
    return std::size_t(data[at]) | std::size_t(data[at + 1]) << 8 |
           std::size_t(data[at + 2]) << 16 | std::size_t(data[at + 3]) << 24;
  };
  const TMapVariant variant = (data[0] & 1) ? TMapVariant::Tmp : TMapVariant::Data;
  std::size_t left = size - 9;
  const std::size_t mapLen = std::min(le32(1), left);
  left -= mapLen;
  const std::size_t entLen = std::min(le32(5), left);
  left -= entLen;
  const uint8_t* p = data + 9;
  const std::string base = Scratch() + "fuzz";
  PutFile(base + ".map", p, mapLen);
  PutFile(base + ".ent", p + mapLen, entLen);
  PutFile(base + ".opq", p + mapLen + entLen, left);
  TMapData map;
  std::string error;
  if (Load_Map_Data(Scratch(), "fuzz", variant, map, error)) {
    Apply_Map_Data(std::move(map));
    TMapData again = Capture_Map_Data();
    (void)Encode_Map_File(again);
    (void)Encode_Ent_File(again);
  }
  Reset_Map_Files();
  return 0;
}

int Character(const uint8_t* data, std::size_t size) {
  const std::string path = Scratch() + "character";
  PutFile(path, data, size);
  Sys = TSystem{};
  Player = TEntity::New();
  Init_Player_Inventory();
  std::string error;
  Player->Load(path, &error);
  Player.reset();
  Reset_Messages();
  Reset_Sound_Effects();
  return 0;
}

int Items(const uint8_t* data, std::size_t size) {
  plat::StreamPtr s = BytesStream(data, size);
  std::string error;
  Read_Item_Sheet(*s, &error);
  for (int i = -1; i <= MASTER_ITEM_SIZE; ++i) (void)TItem::Copy_Master(i);
  Reset_Item_Sheet();
  return 0;
}

int Config(const uint8_t* data, std::size_t size) {
  const std::string path = Scratch() + "quendral.cfg";
  PutFile(path, data, size);
  TVideoConfig cfg;
  Read_Config(path, cfg);
  Sys = TSystem{};
  Sys.Apply_Config(cfg);
  return 0;
}

// The input script, loaded and then played through its first frames.
int Script(const uint8_t* data, std::size_t size) {
  plat::Harness_Reset();
  plat::ResetInput();
  std::string error;
  if (plat::Harness_LoadScript(std::string(reinterpret_cast<const char*>(data), size), &error)) {
    for (int f = 0; f < 8; ++f) plat::Harness_OnFlip(plat::Harness_FrameCount());
    (void)plat::MouseZ();
    while (plat::GetChar() != 0) {
    }
  }
  plat::Harness_Reset();
  plat::ResetInput();
  return 0;
}

int Png(const uint8_t* data, std::size_t size) {
  plat::PixmapPtr p = plat::LoadPixmapPNG(data, size);
  if (p) (void)p->ReadPixel(p->Width - 1, p->Height - 1);
  return 0;
}

int Wav(const uint8_t* data, std::size_t size) {
  plat::TPcm pcm;
  plat::audio_detail::DecodeWav(data, size, pcm);
  return 0;
}

// Decoded whole, and streamed piece by piece as a playing channel does.
int Ogg(const uint8_t* data, std::size_t size) {
  plat::TPcm pcm;
  plat::audio_detail::DecodeOgg(data, size, pcm);
  plat::audio_detail::TOggStream st;
  if (st.Open(std::make_shared<const std::vector<uint8_t>>(data, data + size))) {
    (void)st.TotalFrames();
    std::vector<int16_t> out;
    for (int i = 0; i < 4096 && st.Read(out, 4096) > 0; ++i) {
      if (out.size() > (std::size_t(1) << 22)) out.clear();
    }
  }
  return 0;
}

// A slot's "savename" header; one that reads is written again and must read back.
int SaveName(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TSaveHeader h;
  std::string error;
  if (!Decode_Save_Header(bytes, h, error)) return 0;
  TSaveHeader again;
  if (!Decode_Save_Header(Encode_Save_Header(h), again, error)) std::abort();
  return 0;
}

// A merchant's stock file; one that reads is written again and must read back the
// same, byte for byte.
int Stock(const uint8_t* data, std::size_t size) {
  TStockFile f;
  if (!Decode_Stock(data, size, f)) return 0;
  if (f.Items.size() > std::size_t(MERCHANT_LAST) || f.Gold < 0) std::abort();
  TMerchant m;
  for (std::size_t k = 0; k < f.Items.size(); ++k) m.item[k + 1] = f.Items[k];
  m.Gold = f.Gold;
  const std::vector<uint8_t> bytes = Encode_Stock(f.Day, m);
  TStockFile again;
  if (!Decode_Stock(bytes.data(), bytes.size(), again)) std::abort();
  if (again.Items.size() != f.Items.size() || again.Gold != f.Gold || again.Day != f.Day)
    std::abort();
  TMerchant m2;
  for (std::size_t k = 0; k < again.Items.size(); ++k) m2.item[k + 1] = again.Items[k];
  m2.Gold = again.Gold;
  if (Encode_Stock(again.Day, m2) != bytes) std::abort();
  return 0;
}

// One script line run against a small game: the player beside a locked, trapped door,
// a chest and a creature, with an inventory and the item and spell tables. Windows and
// scenes the line opens run their frames headless until a frame limit unwinds them
// through the quit request, as a closing window would; a line that loads a map finds
// no map files in the scratch folder and must refuse it.
// The offscreen surface, null audio and the tables compiled into the program, made
// once for the targets that run game code past a loader.
bool Game_Ready() {
  static const bool ready = [] {
    if (chdir(Scratch().c_str()) != 0) std::abort();
    plat::UseOffscreen(true);
    if (!plat::Graphics(800, 600, 0, 0) || !plat::AudioInit("null")) std::abort();
    Register_Embedded_Files();
    Wire_Core_Hooks();
    Init_Text_Tables();
    Load_Spell_Table();
    return Load_Item_Sheet();
  }();
  return ready;
}

// The creature table as the game takes it in: checked and read whole, then every row
// made into a creature on a cell of an empty map, which reads each field the way play
// does. The sheets are stood in by a blank picture so that no archive is needed.
int Creatures(const uint8_t* data, std::size_t size) {
  if (size == 0 || !Game_Ready()) return 0;  // an empty text means "the built-in table"
  const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 1 << 20));
  Set_Creature_Table(text);
  std::string error;
  const bool checked = Check_Creature_Table(text, error);
  if (Load_Creature_Table(&error) != checked) std::abort();  // the two must agree
  if (checked) {
    Reset_Map_State();
    Reset_Messages();
    const plat::ImagePtr blank = plat::CreateImage(1, 1);
    for (auto& sheet : Entity_Sprite) sheet = blank;
    for (int id = 1; id <= 255; ++id) {
      if (EntityPtr e = Generate_Entity(id, 5050)) Map_Tile[5050].Flag = 0;
    }
    for (auto& sheet : Entity_Sprite) sheet.reset();
    Reset_Map_State();
    Reset_Messages();
  }
  Set_Creature_Table("");
  return 0;
}

// A dialogue tree: read whole as the conversation reads it; a tree the game takes must
// also survive the story tool's dump and compile unchanged.
int Tree(const uint8_t* data, std::size_t size) {
  if (size > TREE_FILE_MAX_BYTES) return 0;  // refused before reading, as the game does
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<TBranch> tree;
  std::string why;
  if (!Load_Tree(bytes, tree, why)) return 0;
  std::string source, again;
  std::vector<TBranch> compiled;
  if (Dump_Tree(bytes, source, why)) {
    if (!Compile_Dialogue_Source(source, "dump", compiled, why) || compiled != tree) std::abort();
    if (!Tree_Bytes(compiled, again, why) || again != bytes) std::abort();
  }
  return 0;
}

// Narrative and book texts: read whole, then every entry split for a player whose
// name is markup itself, word-wrapped and paged as the reading window does; a file
// the story tool can dump must compile back to the same bytes.
int Story(const uint8_t* data, std::size_t size) {
  if (size > STORY_FILE_MAX_BYTES) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<TStoryEntry> entries;
  std::string why;
  if (!Load_Story_Texts(bytes, entries, why)) return 0;
  const auto width = [](const std::string& s) { return 7 * int(s.size()); };
  for (const TStoryEntry& e : entries) {
    const TStoryParts parts = Split_Story_Text(Story_Entry_Text(entries, e.Number), "x|$ ;)");
    (void)Story_Pages(int(Wrap_Story_Text(parts.Shown, width).size()));
  }
  std::string source, again;
  if (Dump_Story_Texts(bytes, source, why)) {
    if (!Compile_Story_Source(source, "dump", again, why) || again != bytes) std::abort();
  }
  return 0;
}

int ScriptLine(const uint8_t* data, std::size_t size) {
  if (!Game_Ready()) return 0;

  plat::Harness_Reset();
  plat::ResetInput();
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = 12;
  cfg.ClockStep = 16;
  plat::Harness_Apply(cfg);
  plat::FixRndSeed(1);
  TSystem::Reset_For_Tests();
  Reset_Sound_Effects();
  TPointer::Create();
  Reset_Windows();
  Reset_Messages();
  Reset_Map_State();
  Reset_Script_Log();
  Reset_Stand_In_Log();
  Reset_Effect_Log();
  Entity_List.clear();
  Init_Player_Inventory();
  Player = TEntity::New();
  Player->Name = "Fuzz";
  Player->X = Player->Y = 50;
  Player->Tile = 5050;
  Player->MAX_HP = Player->Current_HP = 40;
  Player->MAX_MP = Player->Current_MP = 20;
  Map_Tile[5050].Barrier = BARRIER_PLAYER;
  for (int t : {5051, 5049}) {
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = t;
    for (auto& item : rec->Item) item = std::make_shared<TItem>();
    Ext_Tile_List.push_back(rec);
  }
  Map_Tile[5051].Tile_Code = TC_DOOR;
  Map_Tile[5051].Obj = 217;
  Ext_Tile_List.front()->Lock = 3;
  Ext_Tile_List.front()->Trap = 2;
  Ext_Tile_List.front()->State = STATE_SHUT;
  Map_Tile[5049].Tile_Code = TC_CONTAINER;
  auto creature = TEntity::New();
  creature->ID = 1;
  creature->Name = "Rat";
  creature->X = 50;
  creature->Y = 51;
  creature->Tile = 5150;
  creature->MAX_HP = creature->Current_HP = 12;
  creature->Action = ACTION_READY;
  Entity_List.push_back(creature);
  Map_Tile[5150].Flag |= 1 << TFLAG_ENTITY;

  const std::string line(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096));
  try {
    Parse_Script(line, 5050, 0, 1);
  } catch (const plat::TQuitRequest&) {
  }

  Entity_List.clear();
  Reset_Map_State();
  Reset_Windows();
  Reset_Messages();
  Player.reset();
  Pointer.reset();
  Held_Item.reset();
  plat::Harness_Reset();
  plat::ResetInput();
  plat::ReleaseRndSeed();
  return 0;
}

// ---- a whole saved slot ----
//
// The slot targets play in a game folder of their own under the scratch folder: data/
// with one plain map "field", gfx/ with a blank sheet for every creature the table
// names, and a save folder with "tmp" and the ten slots. Each run enters the folder and
// leaves it as it found the process (working folder, save and picture paths), so that
// the other targets still find no map files.

const std::string& Slot_Home() {
  static const std::string home = Scratch() + "slotgame/";
  return home;
}

// A plain grass map with a chest and a creature, as the game's data folder holds it.
TMapData Field_Map() {
  TMapData d;
  d.Variant = TMapVariant::Data;
  d.Header.Key = "field";
  d.Header.Name = "The Field";
  d.Header.Parallax = "EMPTY";
  d.Header.Start_Column = 30;
  d.Header.Start_Row = 50;
  d.Header.Outdoors = 1;
  d.Cells.assign(MAP_CELLS, TMapCell{});
  for (TMapCell& c : d.Cells) c.Base = 10;
  TEntityRecord rat;
  rat.ID = 1;
  rat.X = 38;
  rat.Y = 58;
  rat.Facing = 2;
  rat.HomeTile = 5838;
  d.Creatures = {rat};
  auto chest = std::make_shared<TTInfo>();
  chest->Tile = 5034 - 100;
  chest->Description = "Old Chest";
  chest->Script = "add_gold 5";
  for (auto& slot : chest->Item) slot = std::make_shared<TItem>();
  chest->Item[0]->Description = "Torch";
  d.Records = {chest};
  d.Cells[std::size_t(chest->Tile)].Obj = 11;
  d.Cells[std::size_t(chest->Tile)].Tile_Code = TC_CONTAINER;
  return d;
}

// Blank creature sheets of the cut the built-in table asks for: a creature made from a
// map file must find its sheet, or the game ends.
void Write_Creature_Sheets() {
  const plat::BankPtr bank = plat::LoadBank("incbin::incbin/entities.csv");
  if (!bank) return;
  const std::string text(reinterpret_cast<const char*>(bank->Buf()), bank->Size());
  std::map<int, std::array<int, 3>> cuts;  // sheet -> width, height, frames
  std::size_t start = text.find('\n');
  while (start != std::string::npos && start + 1 < text.size()) {
    const std::size_t end = text.find('\n', start + 1);
    std::string line =
        text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    start = end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = Split_Creature_Line(line);
    if (f.size() < 9) continue;
    const int gfx = std::atoi(f[8].c_str());
    const int frames = std::atoi(f[3].c_str()) * std::atoi(f[4].c_str());
    std::array<int, 3>& cut = cuts[gfx];
    if (frames > cut[2]) cut = {std::atoi(f[5].c_str()) + 52, std::atoi(f[6].c_str()) + 52, frames};
  }
  for (const auto& [gfx, cut] : cuts) {
    if (gfx < 1 || cut[2] < 1 || cut[0] < 1 || cut[1] < 1) continue;
    const int rows = (cut[2] + 15) / 16;
    auto sheet = std::make_shared<plat::TPixmap>(cut[0] * 16, cut[1] * rows);
    plat::SavePixmapPNG(sheet, GFXpath + "MO" + std::to_string(gfx) + ".png", 1);
  }
}

// Everything of the game in play that a load may change, to show that a refused slot
// left it alone.
struct TGameDigest {
  std::vector<int> Numbers;
  std::string Map;
  const void* Hero = nullptr;
  std::vector<const void*> Pack;
  std::map<std::string, std::string> Tmp;
  bool operator==(const TGameDigest&) const = default;
};

std::map<std::string, std::string> Folder_Bytes(const std::string& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = std::filesystem::relative(it->path(), dir, ec).string();
    if (it->is_regular_file(ec)) {
      std::ifstream f(it->path(), std::ios::binary);
      out[name] = std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } else {
      out[name + "/"] = "";
    }
  }
  return out;
}

TGameDigest Game_Digest() {
  TGameDigest d;
  d.Numbers = {Sys.TotalSecs,   Sys.TGTurns, Sys.TGDays,    Sys.Map_Coloration,
               Sys.QuickTravel, Sys.STAGE,   Sys.RoundCount};
  d.Numbers.insert(d.Numbers.end(), Sys.GameOption.begin(), Sys.GameOption.end());
  d.Numbers.insert(d.Numbers.end(), Sys.Narrative_Exp.begin(), Sys.Narrative_Exp.end());
  d.Numbers.insert(d.Numbers.end(), Sys.Quest.begin(), Sys.Quest.end());
  d.Numbers.insert(d.Numbers.end(), Sys.NPCHistory.begin(), Sys.NPCHistory.end());
  d.Map = Map_Filename;
  d.Hero = Player.get();
  for (const ItemPtr& it : Player_Inventory) d.Pack.push_back(it.get());
  d.Tmp = Folder_Bytes(SavePath + "tmp");
  return d;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void World_Reset(int frames) {
  plat::Harness_Reset();
  plat::ResetInput();
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = frames;
  cfg.ClockStep = 16;
  plat::Harness_Apply(cfg);
  plat::FixRndSeed(7);
  TSystem::Reset_For_Tests();
  Reset_Sound_Effects();
  Reset_Map_State();
  Reset_Map_Files();
  Reset_Level_State();
  Reset_Geometry();
  Release_Entity_Links();
  Entity_List.clear();
  Reset_Windows();
  Reset_Messages();
  Reset_Script_Log();
  Reset_Stand_In_Log();
  Reset_Effect_Log();
  Held_Item.reset();
  Merchant.reset();
  Init_Player_Inventory();
  Wire_Map_Hooks();
  Wire_Core_Hooks();
  TPointer::Create();
}

void World_End() {
  Release_Entity_Links();
  Entity_List.clear();
  Reset_Map_State();
  Reset_Map_Files();
  Reset_Windows();
  Reset_Messages();
  Player.reset();
  Pointer.reset();
  Held_Item.reset();
  Merchant.reset();
  plat::Harness_Reset();
  plat::ResetInput();
  plat::ReleaseRndSeed();
}

// A game in play on "field", its working folder holding that map and a marker.
void Game_In_Play() {
  World_Reset(400);
  Player = TEntity::New();
  Player->Name = "Keeper";
  Player->Alignment = ALIGN_PEACEFUL;
  Player->Mobility = MOBILITY_WANDER;
  for (int i = 1; i < ATTRIBUTE_SLOTS; ++i) Player->ATTRIBUTE[i] = 12;
  Player->GROSS_HP = Player->Current_HP = 30;
  Player->GROSS_MP = Player->Current_MP = 10;
  Player->Current_Level = 1;
  Player->Gold = 120;
  Player_Inventory[3] = TItem::Copy_Master(9);
  Player->Update_Stats();
  Sys.TotalSecs = 600;
  Sys.TGTurns = 1000;
  Sys.TGDays = 0;
  Sys.Quest[5] = 2;
  Sys.QuickTravel = 6;
  std::error_code ec;
  std::filesystem::remove_all(SavePath + "tmp", ec);
  std::filesystem::remove_all(SavePath + "tmp.load", ec);
  std::filesystem::remove_all(SavePath + "tmp.old", ec);
  std::filesystem::create_directories(SavePath + "tmp");
  if (Load_Dungeon_Level("field", 0) != 1) Check(false, "the game in play cannot enter its map");
  Sys.STAGE = STAGE_PLAYER;
  PutFile(SavePath + "tmp/marker", reinterpret_cast<const uint8_t*>("in play"), 7);
}

// Sections of a slot input: [kind][length, 32-bit little-endian][bytes], at most 16.
struct TSlotPart {
  int Kind = 0;
  std::vector<uint8_t> Bytes;
};

std::vector<TSlotPart> Slot_Parts(const uint8_t* data, std::size_t size) {
  std::vector<TSlotPart> parts;
  std::size_t at = 0;
  while (size - at >= 5 && parts.size() < 16) {
    TSlotPart p;
    p.Kind = data[at] % 16;
    const std::size_t n = std::size_t(data[at + 1]) | std::size_t(data[at + 2]) << 8 |
                          std::size_t(data[at + 3]) << 16 | std::size_t(data[at + 4]) << 24;
    at += 5;
    const std::size_t take = std::min(n, size - at);
    p.Bytes.assign(data + at, data + at + take);
    at += take;
    parts.push_back(std::move(p));
  }
  return parts;
}

std::vector<uint8_t> Pack_Slot_Parts(const std::vector<TSlotPart>& parts) {
  std::vector<uint8_t> out;
  for (const TSlotPart& p : parts) {
    out.push_back(uint8_t(p.Kind));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(p.Bytes.size() >> (8 * i)));
    out.insert(out.end(), p.Bytes.begin(), p.Bytes.end());
  }
  return out;
}

// The visited "field" as a save stores it, for inputs that bring no map of their own.
std::array<std::vector<uint8_t>, 3> Default_Map;
// The seed quick save, for script lines that bring no slot.
std::vector<uint8_t> Quick_Save_Input;

std::vector<uint8_t> File_Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

constexpr const char* kMapExt[3] = {".map", ".ent", ".opq"};

// Slot n's folder made from the parts: the map files are named after the header's key
// when it is one, and the default map stands in when the input brings none.
void Write_Slot(int n, const std::vector<TSlotPart>& parts) {
  const std::string folder = SavePath + Slot_Folder(n) + "/";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::string key = "field";
  for (const TSlotPart& p : parts) {
    TSaveHeader h;
    std::string why;
    if (p.Kind == 0 && Decode_Save_Header(p.Bytes, h, why) && Valid_Map_Key(h.Map)) key = h.Map;
  }
  bool has_map = false;
  for (const TSlotPart& p : parts) {
    std::string name;
    if (p.Kind == 0)
      name = "savename";
    else if (p.Kind == 1)
      name = "char";
    else if (p.Kind <= 4)
      name = key + kMapExt[p.Kind - 2], has_map = true;
    else if (p.Kind <= 14)
      name = std::string(Merchant_Table[std::size_t(p.Kind - 5)].Key) + ".mer";
    else
      continue;
    PutFile(folder + name, p.Bytes.data(), p.Bytes.size());
  }
  if (!has_map) {
    for (int i = 0; i < 3; ++i)
      PutFile(folder + key + kMapExt[i], Default_Map[std::size_t(i)].data(),
              Default_Map[std::size_t(i)].size());
  }
}

// The parts of a slot folder as the game wrote it.
std::vector<TSlotPart> Read_Slot_Parts(int n) {
  const std::string folder = SavePath + Slot_Folder(n) + "/";
  std::vector<TSlotPart> parts;
  TSaveHeader h;
  std::string why;
  Read_Save_Header(folder + "savename", h, why);
  parts.push_back({0, File_Bytes(folder + "savename")});
  parts.push_back({1, File_Bytes(folder + "char")});
  for (int i = 0; i < 3; ++i) parts.push_back({2 + i, File_Bytes(folder + h.Map + kMapExt[i])});
  for (std::size_t m = 0; m < Merchant_Table.size(); ++m) {
    const std::string mer = folder + Merchant_Table[m].Key + ".mer";
    if (std::filesystem::exists(mer)) parts.push_back({int(5 + m), File_Bytes(mer)});
  }
  return parts;
}

// Enters the slot game's folder for one run and leaves it as it was.
class TSlotGame {
 public:
  TSlotGame() : SavePath_(SavePath), GFXpath_(GFXpath) {
    if (chdir(Slot_Home().c_str()) != 0) std::abort();
    SavePath = Slot_Home() + "save/";
    GFXpath = Slot_Home() + "gfx/";
  }
  ~TSlotGame() {
    World_End();
    SavePath = SavePath_;
    GFXpath = GFXpath_;
    if (chdir(Scratch().c_str()) != 0) std::abort();
  }
  TSlotGame(const TSlotGame&) = delete;
  TSlotGame& operator=(const TSlotGame&) = delete;

 private:
  std::string SavePath_, GFXpath_;
};

bool Slot_Game_Ready() {
  static const bool ready = [] {
    if (!Game_Ready()) return false;
    namespace fs = std::filesystem;
    fs::create_directories(Slot_Home() + "data");
    fs::create_directories(Slot_Home() + "gfx");
    fs::create_directories(Slot_Home() + "save/tmp");
    for (int k = 1; k <= SAVE_SLOTS; ++k)
      fs::create_directories(Slot_Home() + "save/" + Slot_Folder(k));
    TSlotGame in;
    Write_Creature_Sheets();
    std::string error;
    if (!Write_Map_Data(Slot_Home() + "data/", Field_Map(), error)) return false;
    // The default map: "field" once visited.
    Game_In_Play();
    if (!Save_World()) return false;
    for (int i = 0; i < 3; ++i)
      Default_Map[std::size_t(i)] = File_Bytes(SavePath + "tmp/field" + kMapExt[i]);
    // The quick save of a game played a little: effects, a lit torch, a full backpack
    // and a merchant's stock in the working folder.
    Player->Effect[EFFECT_POISONED] = 9;
    Player->Effect[5] = 30;
    Player->Effect_Level[5] = 2;
    for (int k = 1; k <= 20; ++k) Player_Inventory[std::size_t(k)] = TItem::Copy_Master(k * 7);
    Player->Torches = 2;
    Player->Torch_Time = 40;
    Player->TorchOn();
    Player->Update_Stats();
    Merchant = std::make_shared<TMerchant>();
    Build_Stock(*Merchant, Merchant_Table[2]);
    Merchant->Gold = 1500;
    Save_Stock(Merchant_Table[2].Key, 0);
    Merchant.reset();
    if (!Save_Slot(1, "QuickSave")) return false;
    Quick_Save_Input = Pack_Slot_Parts(Read_Slot_Parts(1));
    return true;
  }();
  return ready;
}

// Loads slot 2 made from `parts` over a game in play; a refused slot must say why and
// leave the game in play, its working folder included, as it was.
bool Load_Parts(const std::vector<TSlotPart>& parts) {
  Game_In_Play();
  Write_Slot(2, parts);
  const TGameDigest before = Game_Digest();
  std::string error;
  if (Load_Slot(2, &error)) return true;
  Check(!error.empty(), "a slot was refused without a reason");
  Check(Game_Digest() == before, "a refused slot changed the game in play");
  for (const char* left : {"tmp.load", "tmp.old"})
    Check(!std::filesystem::exists(SavePath + left), "a refused slot left a staging folder");
  return false;
}

// The header without what one turn and the wall clock move.
TSaveHeader Steady_Header(int slot) {
  TSaveHeader h;
  std::string why;
  Check(Read_Save_Header(SavePath + Slot_Folder(slot) + "/savename", h, why),
        "a header the game wrote does not read");
  h.Date.clear();
  h.Time.clear();
  h.TGTurns = h.TGDays = 0;
  h.Map_Coloration = 0;  // the tint of the time of day
  return h;
}

// Every weapon of the backpack imbued for damage and to-hit and every piece of armour
// for protection, as at the alchemist's table: each adds to the value the slot stored.
// The piece stays in its slot; the table is cleared without handing anything back.
void Imbue_Backpack() {
  const auto imbue = [](const ItemPtr& piece, const char* reactant) {
    TMixer::Create();
    if (!GUI_Mixer) return;
    Player->NET_SKILL[SKILL_ALCHEMY] = 20;
    GUI_Mixer->Mixer_Slot[MIXER_VESSEL] = piece;
    GUI_Mixer->Mixer_Slot[MIXER_REAGENT] = TItem::Forge_Item("Ectoplasm", 0);
    GUI_Mixer->Mixer_Slot[MIXER_REACTANT] = TItem::Forge_Item(reactant, 0);
    GUI_Mixer->Mix();
    GUI_Mixer.reset();
  };
  for (int k = 1; k <= BACKPACK_LAST; ++k) {
    const ItemPtr it = Player_Inventory[std::size_t(k)];
    if (!it || it->Description.empty()) continue;
    if (it->Item_Category == IC_WEAPON) {
      imbue(it, "Serpent Venom");
      imbue(it, "Mercury");
    } else if (it->Item_Category >= IC_HELM && it->Item_Category <= IC_BOOTS) {
      imbue(it, "Spider Silk");
    }
  }
  Player->Update_Stats();
}

// A loaded game played on: 30 frames, a turn, a quick save and a load of it, and a
// second save that must hold what the first one did.
void Play_On() {
  // 30 frames of the game's own turn machinery and drawing, the player standing still
  // every third frame so that the creatures take their turns (the main loop itself
  // belongs to the program on top and stays out of the targets).
  for (int f = 0; f < 30; ++f) {
    if (Player->Current_HP <= 0) break;  // the death screen is the main loop's
    if (f % 3 == 0 && Sys.STAGE == STAGE_PLAYER) {
      Player->ActionLastTurn = ACTION_READY;
      Advance_Stage();
    }
    Animation_Controller();
    if (Sys.STAGE == STAGE_CREATURES) Entity_Turn();
    Draw_Game_Screen();
    Sys.Xflip();
  }
  EndOfTurn(1);
  if (Player) Imbue_Backpack();
  // Every merchant whose stock the slot brought is visited: the wares priced, the
  // stock stored again, and what the game stored must read back.
  for (const TMerchantInfo& info : Merchant_Table) {
    if (!std::filesystem::exists(Stock_Path(info.Key))) continue;
    Merchant = std::make_shared<TMerchant>();
    const int day = Open_Stock(info);
    for (const ItemPtr& it : Merchant->item) {
      if (!it) continue;
      Check(Player_Pays(*it) >= 0 && Merchant_Pays(*it, true) >= 0, "a ware has a negative price");
      (void)Identify_Price(*it);
    }
    Check(Save_Stock(info.Key, day), "a stock cannot be stored");
    const std::vector<uint8_t> stored = File_Bytes(Stock_Path(info.Key));
    TStockFile f;
    Check(Decode_Stock(stored.data(), stored.size(), f),
          "a stock file the game wrote does not read");
    Merchant.reset();
  }
  Check(Save_Slot(1, "QuickSave"), "a loaded game cannot be saved");
  const std::vector<TSlotPart> first = Read_Slot_Parts(1);
  std::string error;
  Check(Load_Slot(1, &error), "the game's own quick save does not load");
  const bool fires = !Fire_List.empty();
  Check(Save_Slot(2, "QuickSave"), "a game loaded from its quick save cannot be saved");
  const std::vector<TSlotPart> second = Read_Slot_Parts(2);
  Check(first.size() == second.size(), "a second save holds other files");
  for (std::size_t i = 0; i < first.size(); ++i) {
    const int kind = first[i].Kind;
    Check(kind == second[i].Kind, "a second save holds other files");
    // The header and the character carry the turn the load ran; burning fires change
    // the map.
    if (kind >= 5 || (kind >= 2 && !fires))
      Check(first[i].Bytes == second[i].Bytes, "save, load and save again give other bytes");
  }
  const TSaveHeader a = Steady_Header(1), b = Steady_Header(2);
  Check(Encode_Save_Header(a) == Encode_Save_Header(b), "a second save holds another header");
  // The character written again from what it read is the same.
  TEntity again;
  const std::array<ItemPtr, INVENTORY_SLOTS> kept = Player_Inventory;
  Check(again.Load(SavePath + Slot_Folder(2) + "/char", &error) == 0,
        "a character the game wrote does not load");
  auto bank = std::make_shared<plat::TBank>();
  auto out = plat::CreateBankStream(bank);
  again.Write_Character(*out);
  Player_Inventory = kept;
  Check(bank->Data == second[1].Bytes, "a character read and written again changes");
}

// A whole saved slot loaded over a game in play, then played on, saved and loaded again.
int Slot(const uint8_t* data, std::size_t size) {
  if (!Slot_Game_Ready()) return 0;
  TSlotGame in;
  const std::vector<TSlotPart> parts = Slot_Parts(data, size);
  try {
    if (Load_Parts(parts)) Play_On();
  } catch (const plat::TQuitRequest&) {
    // a window waited for an answer until the frame limit
  }
  return 0;
}

// One script line (the input's first line) run against a loaded game: the slot that
// follows it, or the seed quick save when there is none or it is refused.
int ScriptLine_After_Load(const uint8_t* data, std::size_t size) {
  if (!Slot_Game_Ready()) return 0;
  const uint8_t* nl = size ? static_cast<const uint8_t*>(std::memchr(data, '\n', size)) : nullptr;
  const std::size_t line_len = nl ? std::size_t(nl - data) : size;
  const std::string line(reinterpret_cast<const char*>(data),
                         std::min<std::size_t>(line_len, 4096));
  TSlotGame in;
  try {
    bool loaded = false;
    if (nl && std::size_t(nl - data) + 1 < size)
      loaded = Load_Parts(Slot_Parts(nl + 1, size - line_len - 1));
    if (!loaded) {
      Check(Load_Parts(Slot_Parts(Quick_Save_Input.data(), Quick_Save_Input.size())),
            "the seed quick save does not load");
    }
    if (Player) Parse_Script(line, Player->Tile, 0, 1);
    if (Player) {
      EndOfTurn(1);
      Save_Slot(3, "After");
    }
  } catch (const plat::TQuitRequest&) {
  }
  return 0;
}

}  // namespace

std::vector<uint8_t> Slot_Seed_Input(bool with_map) {
  if (!Slot_Game_Ready()) return {};
  if (with_map) return Quick_Save_Input;
  std::vector<TSlotPart> parts = Slot_Parts(Quick_Save_Input.data(), Quick_Save_Input.size());
  std::erase_if(parts, [](const TSlotPart& p) { return p.Kind >= 2 && p.Kind <= 4; });
  return Pack_Slot_Parts(parts);
}

namespace {}  // namespace

const std::vector<TFuzzTarget>& Fuzz_Targets() {
  static const std::vector<TFuzzTarget> targets = {
      {"pak", Pak},
      {"map", Map},
      {"character", Character},
      {"items", Items},
      {"config", Config},
      {"script", Script},
      {"png", Png},
      {"wav", Wav},
      {"ogg", Ogg},
      {"scriptline", ScriptLine, Game_Ready},
      {"savename", SaveName},
      {"creatures", Creatures, Game_Ready},
      {"tree", Tree},
      {"story", Story},
      {"stock", Stock},
      {"slot", Slot, Slot_Game_Ready},
      {"scriptline_after_load", ScriptLine_After_Load, Slot_Game_Ready},
  };
  return targets;
}

const TFuzzTarget* Find_Fuzz_Target(const std::string& name) {
  for (const TFuzzTarget& t : Fuzz_Targets())
    if (name == t.Name) return &t;
  return nullptr;
}

std::vector<uint8_t> Pack_Map_Input(bool visited, const std::vector<uint8_t>& map,
                                    const std::vector<uint8_t>& ent,
                                    const std::vector<uint8_t>& opq) {
  std::vector<uint8_t> out = {uint8_t(visited ? 1 : 0)};
  for (std::size_t n : {map.size(), ent.size()})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  out.insert(out.end(), map.begin(), map.end());
  out.insert(out.end(), ent.begin(), ent.end());
  out.insert(out.end(), opq.begin(), opq.end());
  return out;
}
