// The archive manager: one index over every archive and loose file of a folder,
// and the stream protocol that serves it.
#include <cstdio>

#include "platform/filesys.h"
#include "platform/stream.h"
#include "resources/pakfile.h"

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Guard: every name ends with an empty ending, so taken literally it would try
// every file as an archive (the first that is not one ends start-up) and index no
// loose file at all; an empty ending marks no file as an archive instead.
bool IsArchiveName(const std::string& name, const std::string& ext) {
  return !ext.empty() && EndsWith(name, ext);
}

// An empty path is the current folder.
std::string AbsoluteFolder(const std::string& path) {
  std::string folder = plat::RealPath(path);
  // Guard: when the current folder can't be found the answer is empty, and an
  // empty root plus "/" would index the whole file system.
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  return folder;
}

// A loose file is read on first use, but whether it can be read at all is known now:
// opened and closed again without reading it.
bool Openable(const std::string& path) {
  plat::StreamPtr s = plat::ReadRegularFile(path);
  plat::CloseFile(s);
  return s != nullptr;
}

}  // namespace

std::shared_ptr<TPakFileManager> TPakFileManager::Create(const std::string& path,
                                                         const std::string& ext) {
  auto man = std::make_shared<TPakFileManager>();
  man->Path = AbsoluteFolder(path);
  man->Ext = ext;
  man->Reload();
  return man;
}

void TPakFileManager::Insert(const TPakItemPtr& item) {
  Map[PakKey(item->Name)] = item;
}

void TPakFileManager::LoadPaks(const std::string& path, const std::string& ext) {
  const std::string folder = AbsoluteFolder(path);
  if (plat::FileType(folder) != plat::FILETYPE_DIR) return;
  // Guard: archives are taken in file-name order, so which archive wins a name
  // both hold does not depend on the order the file system lists them in.
  std::vector<std::unique_ptr<TPakFile>> paks;
  for (const std::string& name : plat::LoadDir(folder)) {
    if (name == "." || name == ".." || !IsArchiveName(name, ext)) continue;
    // Guard: a folder named like an archive opens but fails to read, which would
    // end start-up; only a regular file is read as an archive.
    if (plat::FileType(folder + name) != plat::FILETYPE_FILE) continue;
    if (auto pak = TPakFile::Create(folder + name)) paks.push_back(std::move(pak));
  }
  for (const auto& pak : paks)
    for (const TPakItemPtr& item : pak->Items) Insert(item);
}

void TPakFileManager::ListFilesRecursive(std::vector<std::string>& list,
                                         const std::string& folder) {
  const std::string dir = (!folder.empty() && folder.back() == '/') ? folder : folder + "/";
  for (const std::string& name : plat::LoadDir(dir)) {
    if (name == "." || name == ".." || IsArchiveName(name, Ext)) continue;
    const std::string full = dir + name;
    const int type = plat::FileType(full);
    if (type == plat::FILETYPE_DIR) {
      // Guard: a linked folder can point back up the tree and make the walk endless.
      if (plat::IsSymlink(full)) continue;
      ListFilesRecursive(list, full);
    } else if (type == plat::FILETYPE_FILE && Openable(full)) {
      list.push_back(full);
    } else {
      // Guard: one unreadable entry (a link to nothing, a file the game may not read, a
      // pipe) must not end start-up; it is left out and named, and an archive's item of
      // the same name stays in the index.
      std::fprintf(stderr, "Skipping unreadable file %s\n", full.c_str());
    }
  }
}

void TPakFileManager::LoadFiles(const std::string& path) {
  const std::string root = AbsoluteFolder(path);
  std::vector<std::string> files;
  ListFilesRecursive(files, root);
  for (const std::string& full : files) {
    // Read on first use: the sounds, music and maps of the working folder are tens of
    // megabytes that start-up itself never needs.
    auto item = std::make_shared<TPakItem>();
    item->SetLooseFile(full);
    item->Name = full.substr(root.size());
    item->VarType = ExtensionVarType(item->Name);
    Insert(item);
  }
}

void TPakFileManager::LoadPakFile(const std::string& path) {
  if (auto pak = TPakFile::Create(path))
    for (const TPakItemPtr& item : pak->Items) Insert(item);
}

void TPakFileManager::Reload() {
  std::map<std::string, TPakItemPtr> previous;
  previous.swap(Map);
  try {
    LoadPaks(Path, Ext);
    LoadFiles(Path);
  } catch (...) {
    Map.swap(previous);
    throw;
  }
}

TPakItemPtr TPakFileManager::GetItem(const std::string& name) const {
  const auto it = Map.find(PakKey(name));
  return it == Map.end() ? nullptr : it->second;
}

const std::vector<uint8_t>& TPakFileManager::GetBinary(const std::string& name) const {
  static const std::vector<uint8_t> empty;
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetBinary() : empty;
}

std::string TPakFileManager::GetString(const std::string& name) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetString() : std::string();
}

plat::BankPtr TPakFileManager::GetBank(const std::string& name) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetBank() : nullptr;
}

plat::StreamPtr TPakFileManager::GetStream(const std::string& name) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetStream() : nullptr;
}

std::string TPakFileManager::GetText(const std::string& name) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetText() : std::string();
}

plat::PixmapPtr TPakFileManager::GetPixmap(const std::string& name) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetPixmap() : nullptr;
}

plat::ImagePtr TPakFileManager::GetImage(const std::string& name, int flags) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetImage(flags) : nullptr;
}

plat::ImagePtr TPakFileManager::GetAnimImage(const std::string& name, int cellW, int cellH,
                                             int first, int count, int flags) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetAnimImage(cellW, cellH, first, count, flags) : nullptr;
}

plat::FontPtr TPakFileManager::GetImageFont(const std::string& name, int size, int style) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetImageFont(size, style) : nullptr;
}

plat::SoundPtr TPakFileManager::GetSound(const std::string& name, int flags) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetSound(flags) : nullptr;
}

plat::SoundPtr TPakFileManager::GetAudioSample(const std::string& name) const {
  const TPakItemPtr item = GetItem(name);
  return item ? item->GetAudioSample() : nullptr;
}

plat::StreamPtr TPakFileStreamFactory::CreateStream(const std::string& proto,
                                                    const std::string& path, bool /*readable*/,
                                                    bool writeable) {
  if (proto != Protocoll || writeable || !PakMan) return nullptr;
  const TPakItemPtr item = PakMan->GetItem(path);
  return item ? item->GetStream() : nullptr;
}

std::shared_ptr<TPakFileStreamFactory> RegisterPakFileStream(const TPakFileManagerPtr& manager,
                                                             const std::string& protocol) {
  if (!manager) return nullptr;
  auto factory = std::make_shared<TPakFileStreamFactory>();
  factory->PakMan = manager;
  factory->Protocoll = protocol;
  plat::RegisterStreamFactory(factory);
  return factory;
}
