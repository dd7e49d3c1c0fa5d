// mapc: compiles a readable map source into a shipped map's three files, and shows
// what a map file holds. Both go through the game's own map writer and reader.
//   mapc build SOURCE OUTDIR      writes OUTDIR/KEY.map, .ent and .opq
//   mapc dump FILE.map [--tmp|--data]
//                                 the header, then the object and creature counts; a
//                                 file in a folder named "tmp" is read as a visited map
//   mapc render MAPDIR KEY GFX.pak OUT.png [SHRINK]
//                                 a small overview picture of one map, drawn from the
//                                 game's tiles (SHRINK: 1 in N pixels, 8 by default)
//   mapc atlas MAPDIR GFX.pak OUT.png [PICTURE_DIR]
//                                 every map of MAPDIR side by side with its key and name;
//                                 with PICTURE_DIR also each overview as KEY.png there
//   mapc pair BEFORE.png AFTER.png X Y W H OUT.png
//                                 the same W x H part of two screenshots side by side
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/filesys.h"
#include "platform/stream.h"
#include "tools/mapc/map_source.h"
#include "tools/mapc/render.h"
#include "world/mapfile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mapc build SOURCE OUTDIR\n"
               "       mapc dump FILE.map [--tmp|--data]\n"
               "       mapc render MAPDIR KEY GFX.pak OUT.png [SHRINK]\n"
               "       mapc atlas MAPDIR GFX.pak OUT.png [PICTURE_DIR]\n"
               "       mapc pair BEFORE.png AFTER.png X Y W H OUT.png\n");
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "mapc: %s\n", text.c_str());
  return 1;
}

std::string With_Slash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

int Build(const std::string& source, const std::string& outdir) {
  plat::StreamPtr s = plat::ReadFile(source);
  if (!s) return Fail("cannot read " + source);
  const std::vector<uint8_t> bytes = plat::ReadAll(*s);
  plat::CloseFile(s);
  TMapData data;
  std::string error;
  if (!Parse_Map_Source(std::string(bytes.begin(), bytes.end()), source, data, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string folder = With_Slash(outdir);
  if (plat::FileType(folder) != plat::FILETYPE_DIR && !plat::CreateDir(folder, true)) {
    return Fail("cannot create " + folder);
  }
  if (!Write_Map_Data(folder, data, error)) return Fail(error);
  // Read back through the game's reader: what was written must be what the game sees.
  TMapData back;
  if (!Load_Map_Data(folder, data.Header.Key, TMapVariant::Data, back, error)) {
    return Fail("the written map does not read back: " + error);
  }
  if (Encode_Map_File(back) != Encode_Map_File(data) ||
      Encode_Ent_File(back) != Encode_Ent_File(data)) {
    return Fail("the written map reads back differently");
  }
  std::printf("%s%s.map: %zu objects, %zu creatures\n", folder.c_str(), data.Header.Key.c_str(),
              data.Records.size(), data.Creatures.size());
  return 0;
}

int Dump(const std::string& file, const std::string& mode) {
  const std::string ext = ".map";
  if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) {
    return Fail("not a .map file: " + file);
  }
  const std::string dir = plat::ExtractDir(file);
  const std::string key = plat::StripDir(file).substr(0, plat::StripDir(file).size() - ext.size());
  TMapVariant variant = plat::StripDir(dir) == "tmp" ? TMapVariant::Tmp : TMapVariant::Data;
  if (mode == "--tmp") {
    variant = TMapVariant::Tmp;
  } else if (mode == "--data") {
    variant = TMapVariant::Data;
  } else if (!mode.empty()) {
    return Usage();
  }
  TMapData data;
  std::string error;
  if (!Load_Map_Data(With_Slash(dir), key, variant, data, error)) return Fail(error);
  const TMapHeader& h = data.Header;
  const std::pair<const char*, std::string> fields[] = {
      {"map file key", h.Key},
      {"map name", h.Name},
      {"music track 1", h.Music1},
      {"music track 2", h.Music2},
      {"north neighbour", h.North},
      {"east neighbour", h.East},
      {"south neighbour", h.South},
      {"west neighbour", h.West},
      {"parallax backdrop", h.Parallax},
      {"ambience", h.Ambience},
      {"start column", std::to_string(h.Start_Column)},
      {"start row", std::to_string(h.Start_Row)},
      {"outdoors", std::to_string(h.Outdoors)},
      {"map colour", std::to_string(h.Map_Color)},
      {"parallax offset X", std::to_string(h.Parallax_X)},
      {"parallax offset Y", std::to_string(h.Parallax_Y)},
      {"fog", std::to_string(h.Fog)},
      {"player cell", std::to_string(h.Player_Cell)},
      {"reserved", std::to_string(h.Reserved1)},
      {"reserved", std::to_string(h.Reserved2)},
  };
  for (const auto& [name, value] : fields) std::printf("%s: %s\n", name, value.c_str());
  std::printf("objects: %zu\n", data.Records.size());
  std::printf("creatures: %zu\n", data.Creatures.size() + std::size_t(data.Creatures_Dropped));
  return 0;
}

int Render(const std::string& dir, const std::string& key, const std::string& pak,
           const std::string& out, int shrink) {
  TTileArt art;
  std::string error;
  if (!Load_Tile_Art(pak, art, error)) return Fail(error);
  TMapData data;
  if (!Load_Map_Data(With_Slash(dir), key, TMapVariant::Data, data, error)) return Fail(error);
  plat::PixmapPtr pic = Render_Map(data, art, shrink);
  if (!pic || !plat::SavePixmapPNG(pic, out)) return Fail("cannot write " + out);
  return 0;
}

// The world's maps in the order of its layout, north to south, then its dungeons.
int Atlas_Rank(const std::string& key) {
  static const char* const kOrder[] = {"51",
                                       "52",
                                       "43",
                                       "14",
                                       "32",
                                       "34",
                                       "35",
                                       "22",
                                       "44",
                                       "14_basement",
                                       "to",
                                       "goblin_cit_l1",
                                       "goblin_cit_l2",
                                       "bs",
                                       "shadowmirk_l1"};
  for (int i = 0; i < int(std::size(kOrder)); ++i)
    if (key == kOrder[i]) return i;
  return int(std::size(kOrder));
}

int Atlas(const std::string& dir, const std::string& pak, const std::string& out,
          const std::string& pictureDir) {
  TTileArt art;
  std::string error;
  if (!Load_Tile_Art(pak, art, error)) return Fail(error);
  std::vector<std::string> keys;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".map") keys.push_back(e.path().stem().string());
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return std::make_pair(Atlas_Rank(a), a) < std::make_pair(Atlas_Rank(b), b);
  });
  if (keys.empty()) return Fail("no maps in " + dir);
  if (!pictureDir.empty()) std::filesystem::create_directories(pictureDir, ec);
  std::vector<std::pair<std::string, plat::PixmapPtr>> pictures;
  for (const std::string& key : keys) {
    TMapData data;
    if (!Load_Map_Data(With_Slash(dir), key, TMapVariant::Data, data, error)) return Fail(error);
    plat::PixmapPtr pic = Render_Map(data, art, 8, true);
    if (!pic) return Fail("cannot draw " + key);
    if (!pictureDir.empty() && !plat::SavePixmapPNG(pic, With_Slash(pictureDir) + key + ".png"))
      return Fail("cannot write " + With_Slash(pictureDir) + key + ".png");
    pictures.emplace_back(key + " - " + data.Header.Name, pic);
  }
  plat::PixmapPtr atlas = Make_Atlas(pictures, 4);
  if (!atlas || !plat::SavePixmapPNG(atlas, out)) return Fail("cannot write " + out);
  std::printf("%s: %zu maps\n", out.c_str(), pictures.size());
  return 0;
}

// Two pictures of the same place, before and after a change to the art, cut to the
// same rectangle and set side by side with a dark bar between them.
int Pair(const std::string& before, const std::string& after, int x, int y, int w, int h,
         const std::string& out) {
  plat::PixmapPtr a = plat::LoadPixmap(before), b = plat::LoadPixmap(after);
  if (!a) return Fail("cannot read " + before);
  if (!b) return Fail("cannot read " + after);
  for (const plat::PixmapPtr& p : {a, b})
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > p->Width || y + h > p->Height)
      return Fail("the rectangle does not lie inside both pictures");
  constexpr int kBar = 6;
  plat::PixmapPtr pair = plat::CreatePixmap(2 * w + kBar, h);
  if (!pair) return Fail("cannot make the picture");
  std::fill(pair->Pixels.begin(), pair->Pixels.end(), 0xFF202428u);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      pair->WritePixel(px, py, a->ReadPixel(x + px, y + py) | 0xFF000000u);
      pair->WritePixel(w + kBar + px, py, b->ReadPixel(x + px, y + py) | 0xFF000000u);
    }
  if (!plat::SavePixmapPNG(pair, out)) return Fail("cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "dump") {
      return Dump(args[1], args.size() == 3 ? args[2] : "");
    }
    if ((args.size() == 5 || args.size() == 6) && args[0] == "render") {
      const int shrink = args.size() == 6 ? std::atoi(args[5].c_str()) : 8;
      if (shrink < 1 || shrink > 64) return Usage();
      return Render(args[1], args[2], args[3], args[4], shrink);
    }
    if (args.size() == 8 && args[0] == "pair") {
      return Pair(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                  std::atoi(args[5].c_str()), std::atoi(args[6].c_str()), args[7]);
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == "atlas") {
      return Atlas(args[1], args[2], args[3], args.size() == 5 ? args[4] : "");
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return Usage();
}
