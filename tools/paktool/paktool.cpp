// paktool: makes, lists and unpacks the game's resource archives.
//   paktool pack OUT.pak [--v10] [NAME=]FILE...   version 1.1 unless --v10
//   paktool list ARCHIVE                          name, kind, stored size, real size
//   paktool extract ARCHIVE DIR
// Reading goes through the game's own archive reader.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/filesys.h"
#include "platform/stream.h"
#include "resources/pakfile.h"
#include "tools/paktool/pakwriter.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: paktool pack OUT.pak [--v10] [NAME=]FILE...\n"
               "       paktool list ARCHIVE\n"
               "       paktool extract ARCHIVE DIR\n");
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "paktool: %s\n", text.c_str());
  return 1;
}

int Pack(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string out = args[0];
  int32_t version = PAK_VERSION_1_1;
  std::vector<TPakSource> items;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--v10") {
      version = PAK_VERSION_1_0;
      continue;
    }
    // NAME=FILE names the item; a bare FILE is named by its file name.
    TPakSource item;
    std::string file = args[i];
    const std::size_t eq = file.find('=');
    if (eq != std::string::npos) {
      item.Name = file.substr(0, eq);
      file = file.substr(eq + 1);
    } else {
      item.Name = plat::StripDir(file);
    }
    if (plat::FileType(file) != plat::FILETYPE_FILE) return Fail("not a file: " + file);
    plat::StreamPtr s = plat::ReadFile(file);
    if (!s) return Fail("cannot read " + file);
    item.Bytes = plat::ReadAll(*s);
    if (int64_t(item.Bytes.size()) != plat::FileSize(file)) return Fail("cannot read " + file);
    items.push_back(std::move(item));
  }
  const std::string error = WritePak(out, items, version);
  return error.empty() ? 0 : Fail(error);
}

std::unique_ptr<TPakFile> Open(const std::string& path) {
  auto pak = TPakFile::Create(path);
  if (!pak) throw std::runtime_error("cannot open " + path);
  // Items inflate when first read; the tool takes an archive whole or not at all.
  for (const TPakItemPtr& item : pak->Items)
    if (item->Damaged()) throw TPakFileException(PAK_INVALID_TEXT);
  return pak;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  auto pak = Open(args[0]);
  for (const TPakItemPtr& item : pak->Items)
    std::printf("%s\t%d\t%d\t%zu\n", item->Name.c_str(), item->VarType, item->StoredSize,
                item->Data()->Size());
  return 0;
}

// A name from an archive is hostile: it must stay inside the target folder.
bool SafeRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

int Extract(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  auto pak = Open(args[0]);
  const std::string dir = args[1];
  if (!plat::CreateDir(dir, true)) return Fail("cannot create " + dir);
  int status = 0;
  for (const TPakItemPtr& item : pak->Items) {
    if (!SafeRelativeName(item->Name)) {
      status = Fail("unsafe item name skipped: " + item->Name);
      continue;
    }
    const std::string path = dir + "/" + item->Name;
    const std::string parent = plat::ExtractDir(path);
    if (!parent.empty() && !plat::CreateDir(parent, true)) {
      status = Fail("cannot create " + parent);
      continue;
    }
    plat::StreamPtr s = plat::WriteFile(path);
    if (!s) {
      status = Fail("cannot write " + path);
      continue;
    }
    plat::WriteBytes(*s, item->Data()->Buf(), item->Data()->Size());
    plat::CloseFile(s);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "pack") return Pack(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return Usage();
}
