// mapc: compiles a readable map source into a shipped map's three files, and shows
// what a map file holds. Both go through the game's own map writer and reader.
//   mapc build SOURCE OUTDIR      writes OUTDIR/KEY.map, .ent and .opq
//   mapc dump FILE.map [--tmp|--data]
//                                 the header, then the object and creature counts; a
//                                 file in a folder named "tmp" is read as a visited map
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/filesys.h"
#include "platform/stream.h"
#include "tools/mapc/map_source.h"
#include "world/mapfile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mapc build SOURCE OUTDIR\n"
               "       mapc dump FILE.map [--tmp|--data]\n");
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "dump") {
      return Dump(args[1], args.size() == 3 ? args[2] : "");
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return Usage();
}
