// Makes the seed corpora of the fuzz targets from the generated content and the test
// maps: fuzz_seeds OUT GAME_DIR GFX_DIR MAPS_DIR ITEM_SHEET
// Each target gets OUT/<target>/ with a few small, valid inputs of its format.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/system.h"
#include "creatures/entity.h"
#include "fuzz/fuzz_targets.h"
#include "items/inventory.h"
#include "items/merchant.h"
#include "platform/graphics.h"
#include "resources/pakconsts.h"
#include "resources/quendral_launcher.h"
#include "script/script.h"
#include "tools/paktool/pakwriter.h"
#include "view/automap.h"
#include "world/mapfile.h"
#include "world/save.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Writes small valid inputs into one folder per target, in three ways: copying the smallest
// generated files, encoding sounds, archives and texts here, and letting the game's own writers
// store maps, characters, slot headers and stock. main puts the output folder in Out before any
// helper runs, since Seed, PngOf, Maps and Characters all build their paths from it. What can only
// be written to a file goes through a temporary one directly under Out, is read back with
// ReadBytes and removed, so that only target folders remain. A step that fails mostly prints a
// line or leaves an input out, and the run goes on.
std::string Out;

// A file that is missing or cannot be opened gives an empty vector, not an error, so a wrong path
// shows up as an empty seed.
Bytes ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// `target` must be spelled as in Fuzz_Targets, because that name is also the corpus folder;
// nothing here checks it. A name used twice within a target overwrites the earlier seed.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(fs::path(Out) / target);
  std::ofstream f(fs::path(Out) / target / name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// No terminating zero is added, and the binary stream in Seed keeps "\r\n" and "\n" exactly as
// given, which the line-end seeds rely on.
void SeedText(const std::string& target, const std::string& name, const std::string& text) {
  Seed(target, name, Bytes(text.begin(), text.end()));
}

// The `count` smallest files under `dir` whose names end in `ext`, each under `limit` bytes.
std::vector<fs::path> Smallest(const fs::path& dir, const std::string& ext, std::size_t count,
                               std::uintmax_t limit) {
  std::vector<std::pair<std::uintmax_t, fs::path>> found;
  std::error_code ec;
  // A missing folder gives an empty list, so a partly generated tree still yields the other seeds.
  if (!fs::is_directory(dir, ec)) return {};
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ext) continue;
    if (e.file_size() < limit) found.emplace_back(e.file_size(), e.path());
  }
  // The pairs sort by size, then by path, so files of equal size are picked in the same order
  // whatever order the folder lists them in.
  std::sort(found.begin(), found.end());
  std::vector<fs::path> out;
  for (std::size_t i = 0; i < found.size() && i < count; ++i) out.push_back(found[i].second);
  return out;
}

// Encodes a sine tone as a complete Ogg Vorbis file in memory; 600 frames at 8000 Hz last 0.075 s.
// Empty when the encoder refuses the channel count or rate.
Bytes EncodeOgg(int channels, int rate, int frames) {
  Bytes out;
  // The page only points into the stream's own buffers, which later calls reuse, so its header and
  // body are copied at once.
  auto append = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  // The three header packets are flushed out before any sound is added: Vorbis wants the audio to
  // begin on a fresh page.
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) append(og);
  float** buf = vorbis_analysis_buffer(&vd, frames);
  // Channel c runs at c + 1 times the base frequency, so the two sides of a stereo file differ.
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i) buf[c][i] = 0.4f * float(std::sin(0.05 * i * (c + 1)));
  vorbis_analysis_wrote(&vd, frames);
  // Zero frames mark the end of the sound. Without this call the encoder keeps waiting for more,
  // and no packet carries the end-of-stream flag that the loop below looks for.
  vorbis_analysis_wrote(&vd, 0);
  bool eos = false;
  while (!eos && vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    ogg_packet op;
    while (vorbis_bitrate_flushpacket(&vd, &op)) {
      ogg_stream_packetin(&os, &op);
      // pageout hands over a page only when enough has gathered or the stream has ended; the flush
      // after the loop takes whatever is left.
      while (ogg_stream_pageout(&os, &og)) {
        append(og);
        if (ogg_page_eos(&og)) eos = true;
      }
    }
  }
  while (ogg_stream_flush(&os, &og)) append(og);
  ogg_stream_clear(&os);
  // The block refers to the analysis state and that to vi, so they are cleared in this order, the
  // info last.
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A canonical 44-byte header and then the samples. `tag` is the format code: 1 for integer PCM, 3
// for float. Each call here gives an even data size, so no pad byte is needed.
Bytes Wav(int tag, int channels, int rate, int bits, int frames) {
  Bytes b;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  // Bytes per frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, so 16 frames make 64
  // bytes of data.
  const int block = channels * bits / 8;
  const uint32_t data = uint32_t(block * frames);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field: "WAVE" (4), the format chunk (8 + 16), the data
  // chunk's header (8) and the data. With 64 bytes of data that is 100, in a file of 108.
  put(4 + 24 + 8 + data, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(uint32_t(tag), 2);
  put(uint32_t(channels), 2);
  put(uint32_t(rate), 4);
  put(uint32_t(rate * block), 4);
  put(uint32_t(block), 2);
  put(uint32_t(bits), 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(data, 4);
  for (uint32_t i = 0; i < data; ++i) b.push_back(uint8_t(i * 37));
  return b;
}

Bytes PngOf(int w, int h) {
  plat::PixmapPtr p = plat::CreatePixmap(w, h);
  // In the 7 by 5 picture each product fits its byte (x = 6 gives 240). In larger ones they spill
  // into the higher bytes, while the top byte stays 0xFF.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->WritePixel(x, y, uint32_t(0xFF000000u | (x * 40) << 8 | y * 30));
  const std::string path = Out + "/tmp.png";
  plat::SavePixmapPNG(p, path);
  Bytes b = ReadBytes(path);
  fs::remove(path);
  return b;
}

void Maps(const fs::path& mapsDir) {
  std::error_code ec;
  if (!fs::is_directory(mapsDir, ec)) return;
  const std::string scratch = Out + "/map-scratch/";
  fs::create_directories(scratch);
  for (const auto& e : fs::directory_iterator(mapsDir)) {
    if (e.path().extension() != ".map") continue;
    const std::string key = e.path().stem().string();
    const fs::path base = mapsDir / key;
    // Made before the map is loaded, so a map the loader refuses below still leaves this seed. A
    // shipped map brings no ".opq" part.
    Seed("map", key + "-shipped",
         Pack_Map_Input(false, ReadBytes(base.string() + ".map"), ReadBytes(base.string() + ".ent"),
                        {}));
    TMapData data;
    std::string error;
    if (!Load_Map_Data(mapsDir.string() + "/", key, TMapVariant::Data, data, error)) {
      std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
      continue;
    }
    // Turns the loaded map into a visited one: the variant and a fresh automap are set before
    // writing, and the seed is packed with `true` so that the target reads it back as the same
    // variant.
    data.Variant = TMapVariant::Tmp;
    data.Automap = plat::CreatePixmap(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
    if (!Write_Map_Data(scratch, data, error)) {
      std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
      continue;
    }
    // The written files are looked up by the key in the map's header, whereas the seed is named
    // after the source file.
    const std::string saved = scratch + data.Header.Key;
    Seed("map", key + "-visited",
         Pack_Map_Input(true, ReadBytes(saved + ".map"), ReadBytes(saved + ".ent"),
                        ReadBytes(saved + ".opq")));
  }
  fs::remove_all(scratch);
}

void Characters() {
  Player = TEntity::New();
  Init_Player_Inventory();
  TEntity& e = *Player;
  e.Name = "Seed";
  e.Class = "Fighter";
  // Attributes and skills count from 1: the attributes become 11 to 18, and the skills cycle
  // through 0 to 4, so zeros occur too.
  for (int i = 1; i <= 8; ++i) e.ATTRIBUTE[i] = 10 + i;
  for (int i = 1; i <= 24; ++i) e.SKILL[i] = i % 5;
  e.GROSS_HP = e.Current_HP = 30;
  e.GROSS_MP = e.Current_MP = 12;
  e.Effect[3] = 20;
  e.Effect_Level[3] = 2;
  e.Portal_MapFile[1] = "35";
  e.Readied_Spell[0] = "Fire Dart";
  e.FLAG_AILMENT = 1 << 2;
  const struct {
    int Slot;
    const char* Name;
    int Skill;
  } kit[] = {{SLOT_WEAPON, "Iron Long Sword", 23},
             {SLOT_TORSO, "Leather Armour", 19},
             {SLOT_QUIVER, "Arrow", 0},
             {SLOT_SHIELD, "Lantern", 0},
             {10, "Healing Potion", 0}};
  // Every piece gets the same category, quantity and charges whatever it is: the fields are
  // filled, not true to the item sheet.
  for (const auto& k : kit) {
    ItemPtr it = TItem::New();
    it->Description = k.Name;
    it->Skill_Req = k.Skill;
    it->Item_Category = 1;
    it->Quantity = 3;
    it->Charges = 5;
    it->Attribute_Effected = 1;
    it->Attribute_Mod = 2;
    Player_Inventory[k.Slot] = it;
  }
  const std::string path = Out + "/character.tmp";
  Save_Character(path);
  Bytes full = ReadBytes(path);
  fs::remove(path);
  Seed("character", "full", full);
  // The old format is imitated by cutting the last 16 bytes. The size check keeps the end iterator
  // from falling before the beginning when the save came out short or empty.
  if (full.size() > 16) Seed("character", "old-format", Bytes(full.begin(), full.end() - 16));
  Player.reset();
}

}  // namespace

int main(int argc, char** argv) {
  // Six arguments besides the program name, checked before anything is deleted.
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: fuzz_seeds OUT GAME_DIR GFX_DIR MAPS_DIR ITEM_SHEET CREATURE_TABLE\n");
    return 2;
  }
  // Give OUT as an absolute path: Slot_Seed_Input, near the end, moves the process into a scratch
  // folder, and a relative path would then point there.
  Out = argv[1];
  // GAME_DIR and MAPS_DIR must not end in a slash. Their parent_path leads to the "incbin" folders
  // below: "build/game" gives "build", but "build/game/" gives "build/game".
  const fs::path game = argv[2], gfx = argv[3], maps = argv[4], sheet = argv[5],
                 creatures = argv[6];
  // Everything OUT held before is lost, inputs added by hand included.
  fs::remove_all(Out);
  fs::create_directories(Out);

  // Pictures: the smallest generated ones and a few made here.
  int n = 0;
  std::vector<TPakSource> pakItems;
  for (const fs::path& p : Smallest(gfx, ".png", 6, 4096)) {
    Seed("png", "gfx" + std::to_string(n++), ReadBytes(p));
    // Only the first, smallest picture goes into the archives; without any, they hold just the
    // sound and the text.
    if (pakItems.empty()) pakItems.push_back({p.filename().string(), ReadBytes(p)});
  }
  Seed("png", "small", PngOf(7, 5));
  Seed("png", "automap", PngOf(AUTOMAP_WIDTH, AUTOMAP_HEIGHT));

  // Sounds: the smallest generated effects, every sample format, tiny Ogg Vorbis files.
  n = 0;
  for (const fs::path& p : Smallest(game / "sound", ".wav", 4, 16384))
    Seed("wav", "sound" + std::to_string(n++), ReadBytes(p));
  Seed("wav", "pcm8", Wav(1, 1, 8000, 8, 16));
  Seed("wav", "pcm16-stereo", Wav(1, 2, 22050, 16, 16));
  Seed("wav", "pcm24", Wav(1, 1, 44100, 24, 16));
  Seed("wav", "pcm32", Wav(1, 2, 44100, 32, 8));
  Seed("wav", "float", Wav(3, 1, 48000, 32, 8));
  Seed("ogg", "mono", EncodeOgg(1, 8000, 600));
  Seed("ogg", "stereo", EncodeOgg(2, 11025, 900));
  // Two complete files end to end: the channel count changes from one to two in the middle.
  Bytes chained = EncodeOgg(1, 8000, 300);
  Bytes second = EncodeOgg(2, 8000, 300);
  chained.insert(chained.end(), second.begin(), second.end());
  Seed("ogg", "chained", chained);

  // Archives of both versions: a picture, a sound and a text.
  pakItems.push_back({"sound/click.wav", Wav(1, 1, 8000, 16, 32)});
  pakItems.push_back({"readme.txt", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}});
  for (auto [version, name] :
       {std::pair{PAK_VERSION_1_0, "v10"}, std::pair{PAK_VERSION_1_1, "v11"}}) {
    const std::string path = Out + "/tmp.pak";
    const std::string why = WritePak(path, pakItems, version);
    if (!why.empty()) std::fprintf(stderr, "fuzz_seeds: %s\n", why.c_str());
    Seed("pak", name, ReadBytes(path));
    // The same path is written over with an archive of no items, so the full one must have been
    // read before this.
    WritePak(path, {}, version);
    Seed("pak", std::string(name) + "-empty", ReadBytes(path));
    fs::remove(path);
  }

  Maps(maps);
  Characters();
  Seed("items", "master_item_sheet.csv", ReadBytes(sheet));
  Seed("creatures", "entities.csv", ReadBytes(creatures));

  // The story files the build compiled: the game's own and the test fixtures.
  for (const fs::path& dir : {game.parent_path() / "incbin", maps.parent_path() / "incbin"}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& f : fs::directory_iterator(dir)) {
      const std::string name = f.path().filename().string();
      // The name of the folder above "incbin" goes in front, so that files of the same name from
      // the game and the tests do not overwrite each other.
      const std::string tag = dir.parent_path().filename().string() + "-" + name;
      if (f.path().extension() == ".tre") Seed("tree", tag, ReadBytes(f.path()));
      if (name == "narrative.txt" || name == "books.txt") Seed("story", tag, ReadBytes(f.path()));
    }
  }
  SeedText("story", "markup", "1\r\nOnce, $ said | add_gold 5 ; (x) * and then *\r\n2 \r\n\r\n");

  TVideoConfig cfg{2, 32, 2, 60};
  Write_Config(Out + "/quendral.cfg", cfg);
  Seed("config", "windowed", ReadBytes(Out + "/quendral.cfg"));
  fs::remove(Out + "/quendral.cfg");
  SeedText("config", "short", "2\n16\n");

  SeedText("script", "every-verb",
           "# every verb\n0 move 120 340\n0 down 1\n1 up 1\n1 wheel -3\n2 key 0x70\n"
           "3 keyup 0x70\n3 char a\n3 char 13\n4 shot first\n5 quit\n");
  SeedText("script", "crlf", "0 char i\r\n2 move 540 330 # comment\r\n2 down 2\r\n3 up 2\r\n");

  // Script lines: every keyword bare and with typical arguments, and a few lines as
  // the maps and items carry them.
  for (const std::string& k : Script_Keywords()) {
    // The keyword itself becomes the file name, so it must be valid as one.
    SeedText("scriptline", k, k);
    SeedText("scriptline", k + "-args", k + " (Rusty Key) 5051 3 $1F %101");
  }
  SeedText("scriptline", "chain",
           "if_quest 1 0 ; trigger_quest 1 ; give_item (Gold) 25 ; message (A chest!) 1");
  SeedText("scriptline", "map", "map (35) 17630");
  SeedText("scriptline", "nested", "(unclosed ; ) ) ((( $ % -");

  // Slot headers: an old one without the quick-travel field and a full one.
  TSaveHeader h;
  h.Name = "Before the crypt";
  h.Date = "12 Dec 2026";
  h.Time = "17:02:33";
  h.Map = "35";
  h.TotalSecs = 5400;
  h.Quest[9] = 1;
  // Encoded while Has_QuickTravel is still unset; the same header is then completed for the full
  // seed, so the order matters.
  Seed("savename", "old", Encode_Save_Header(h));
  h.Has_QuickTravel = true;
  h.QuickTravel = 5;
  Seed("savename", "full", Encode_Save_Header(h));

  // Stock files: an empty stock and one of a few wares, a stack among them.
  TMerchant m;
  m.Gold = 1300;
  Seed("stock", "empty", Encode_Stock(3, m));
  // Wares start at slot 1, as the stock target also fills them.
  int slot = 1;
  for (const char* name : {"Iron Dagger", "Arrow", "Scroll of Lore"}) {
    auto it = TItem::New();
    it->Description = name;
    it->Item_Category = IC_WEAPON;
    it->Value = 12;
    it->Rarity = 1;
    // Only slot 2, the arrows, is a stack: 320 pieces and combinable. The others keep a quantity
    // of 0.
    it->Quantity = slot == 2 ? 320 : 0;
    it->Combinable = slot == 2 ? 1 : 0;
    m.item[slot++] = it;
  }
  Seed("stock", "wares", Encode_Stock(0, m));

  // Whole slots: the quick save of a game played a little, and the same without its
  // map (the target supplies a visited plain one), which mutates faster.
  const Bytes quick = Slot_Seed_Input(true), small = Slot_Seed_Input(false);
  // Slot_Seed_Input gives an empty vector when its game cannot be set up; the slot seeds are then
  // empty files.
  Seed("slot", "quicksave", quick);
  Seed("slot", "quicksave-no-map", small);
  // Script lines against a loaded game: the line, a line end, then a slot (or none).
  const std::string lines[] = {"time",
                               "quest_step 5",
                               "delay 3 ; poison 4",
                               "cleric_heal",
                               "add_gold 50 ; remove_gold 20",
                               "init_trade " + std::string(Merchant_Table[2].Key),
                               "map (field) 5030"};
  int k = 0;
  for (const std::string& line : lines) {
    const std::string tag = "line" + std::to_string(k++);
    // With no line end in the input, the target takes all of it as the line and loads its own
    // quick save.
    SeedText("scriptline_after_load", tag, line);
    Bytes in(line.begin(), line.end());
    // The target splits at the first line end, so a line in the table must not contain one.
    // Everything after it is read as slot sections.
    in.push_back('\n');
    in.insert(in.end(), small.begin(), small.end());
    Seed("scriptline_after_load", tag + "-slot", in);
  }
  return 0;
}
