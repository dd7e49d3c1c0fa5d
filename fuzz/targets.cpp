#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "fuzz/fuzz_targets.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "items/merchant.h"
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
#include "world/mapfile.h"
#include "world/save.h"
#include "world/tile.h"

namespace {

// A private folder for loaders that read only from files, removed at exit.
const std::string& Scratch() {
  // Never destroyed: the exit handler that removes the folder still needs its name.
  static const std::string* dir = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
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

}  // namespace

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
      {"scriptline", ScriptLine},
      {"savename", SaveName},
      {"creatures", Creatures},
      {"tree", Tree},
      {"story", Story},
      {"stock", Stock},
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
