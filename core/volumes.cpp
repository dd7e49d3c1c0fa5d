#include "core/volumes.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/filesys.h"
#include "platform/stream.h"

std::string SavePath;
std::shared_ptr<TVolume> volume_driver = TLinuxVolume::Create();

namespace {

// A user-dirs.dirs names a dozen folders, each a path of at most 4096 bytes, with a few
// lines of comment: nothing a file of its kind holds comes near this.
constexpr std::size_t USER_DIRS_LIMIT = 256 * 1024;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StripSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::vector<TMountEntry> ReadMountTable() {
  std::ifstream m("/proc/self/mounts");
  std::stringstream ss;
  ss << m.rdbuf();
  return ParseMountTable(ss.str());
}

std::string ConfigHome(const std::string& home) {
  std::string c = Env("XDG_CONFIG_HOME");
  return c.empty() ? home + "/.config" : c;
}

// A user folder as user-dirs.dirs names it, else the fallback under home.
std::string UserDirPath(const char* key, const std::string& fallbackName) {
  std::string home = Env("HOME");
  if (home.empty()) return "";
  std::string path;
  // Guard: opened as a stream of the C++ library, a pipe in the file's place made start-up
  // wait for a writer, and a link to an endless device read on until memory ran out.
  const std::string file = ConfigHome(home) + "/user-dirs.dirs";
  if (plat::StreamPtr f = plat::ReadRegularFile(file)) {
    std::vector<uint8_t> bytes;
    if (plat::ReadAll(*f, USER_DIRS_LIMIT, bytes))
      path = XdgUserDir(std::string(bytes.begin(), bytes.end()), key, home);
    else
      std::fprintf(stderr, "Ignoring %s: it holds more than %zu bytes\n", file.c_str(),
                   USER_DIRS_LIMIT);
    plat::CloseFile(f);
  } else if (plat::FileType(file) != plat::FILETYPE_NONE) {
    std::fprintf(stderr, "Ignoring %s: it is not a regular file\n", file.c_str());
  }
  if (path.empty() && !fallbackName.empty()) path = home + "/" + fallbackName;
  return StripSlash(path);
}

// The same, but "" unless the folder exists: these are the user's own folders.
std::string UserDir(const char* key, const std::string& fallbackName) {
  std::string path = UserDirPath(key, fallbackName);
  return IsDir(path) ? path : "";
}

bool FillFromStatvfs(TVolume& v, const std::string& path) {
  struct statvfs st {};
  if (path.empty() || statvfs(path.c_str(), &st) != 0) return false;
  v.volumeSize = int64_t(st.f_blocks) * int64_t(st.f_frsize);
  v.volumeFree = int64_t(st.f_bavail) * int64_t(st.f_frsize);
  v.available = 1;
  return true;
}

// Mount table entry holding `path`: the longest mount point that prefixes it.
void FillFromMounts(TVolume& v, const std::string& path) {
  std::size_t best = 0;
  for (const TMountEntry& e : ReadMountTable()) {
    const std::string& dir = e.Dir;
    bool prefix = path.compare(0, dir.size(), dir) == 0 &&
                  (dir == "/" || path.size() == dir.size() || path[dir.size()] == '/');
    if (prefix && dir.size() >= best) {
      best = dir.size();
      v.volumeName = dir;
      v.volumeDevice = e.Device;
      v.volumeType = e.Type;
    }
  }
}

}  // namespace

std::string XdgUserDir(const std::string& text, const std::string& key, const std::string& home) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size(), key) != 0) continue;
    std::size_t eq = start + key.size();
    if (eq >= line.size() || line[eq] != '=') continue;
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    // Only absolute paths or $HOME-relative ones are valid in this file.
    if (value.empty() || value[0] != '/') return "";
    return value;
  }
  return "";
}

std::vector<TMountEntry> ParseMountTable(const std::string& text) {
  // Guard: the table writes a blank, tab, newline or backslash inside a field as a
  // three-digit octal escape ("\040"); taken literally, a volume mounted on a path
  // with a space could never be sized or found for a path on it.
  auto unescape = [](const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
      auto octal = [&](std::size_t k, char top) { return field[k] >= '0' && field[k] <= top; };
      if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1, '3') && octal(i + 2, '7') &&
          octal(i + 3, '7')) {
        out.push_back(
            char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
        i += 3;
      } else {
        out.push_back(field[i]);
      }
    }
    return out;
  };
  std::vector<TMountEntry> entries;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string dev, dir, type;
    if (!(ls >> dev >> dir >> type)) continue;
    entries.push_back({unescape(dev), unescape(dir), unescape(type)});
  }
  return entries;
}

std::shared_ptr<TLinuxVolume> TLinuxVolume::Create() {
  return std::make_shared<TLinuxVolume>();
}

void TLinuxVolume::Refresh() {
  if (volumeName.empty()) return;
  FillFromStatvfs(*this, volumeName);
}

std::vector<std::shared_ptr<TVolume>> TLinuxVolume::ListVolumes() {
  std::vector<std::shared_ptr<TVolume>> list;
  for (const TMountEntry& e : ReadMountTable()) {
    if (int(list.size()) >= MAX_LISTED_VOLUMES) break;
    auto v = TLinuxVolume::Create();
    if (!FillFromStatvfs(*v, e.Dir)) continue;
    v->volumeName = e.Dir;
    v->volumeDevice = e.Device;
    v->volumeType = e.Type;
    list.push_back(v);
  }
  return list;
}

int64_t TLinuxVolume::GetVolumeFreeSpace(const std::string& path) {
  TLinuxVolume v;
  return FillFromStatvfs(v, path) ? v.volumeFree : 0;
}

int64_t TLinuxVolume::GetVolumeSize(const std::string& path) {
  TLinuxVolume v;
  return FillFromStatvfs(v, path) ? v.volumeSize : 0;
}

std::shared_ptr<TVolume> TLinuxVolume::GetVolumeInfo(const std::string& path) {
  auto v = TLinuxVolume::Create();
  if (FillFromStatvfs(*v, path)) FillFromMounts(*v, path);
  return v;
}

std::string TLinuxVolume::GetUserHomeDir() {
  std::string home = StripSlash(Env("HOME"));
  return IsDir(home) ? home : "";
}

std::string TLinuxVolume::GetUserDesktopDir() {
  return UserDir("XDG_DESKTOP_DIR", "Desktop");
}

std::string TLinuxVolume::GetUserAppDir() {
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty()) {
    std::string home = Env("HOME");
    if (home.empty()) return "";
    data = home + "/.local/share";
  }
  data = StripSlash(data);
  return IsDir(data) ? data : "";
}

std::string TLinuxVolume::GetUserDocumentsDir() {
  // QUENDRAL_HOME lets tests (and anyone who wants saves elsewhere) name the folder.
  std::string path = StripSlash(Env("QUENDRAL_HOME"));
  if (path.empty()) path = UserDirPath("XDG_DOCUMENTS_DIR", "Documents");
  if (path.empty()) return "";
  // The save folder is created under it without recursion, so make it exist.
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return IsDir(path) ? path : "";
}

std::string TLinuxVolume::GetCustomDir(int kind) {
  switch (kind) {
    case 1:
      return GetUserAppDir();
    case 2:
      return UserDir("XDG_PICTURES_DIR", "");
    case 3:
      return UserDir("XDG_MUSIC_DIR", "");
    case 4:
      return UserDir("XDG_VIDEOS_DIR", "");
    default:
      return "";
  }
}

std::string GetUserDocumentsDir() {
  return volume_driver->GetUserDocumentsDir();
}
std::string GetUserHomeDir() {
  return volume_driver->GetUserHomeDir();
}
std::string GetUserDesktopDir() {
  return volume_driver->GetUserDesktopDir();
}
std::string GetUserAppDir() {
  return volume_driver->GetUserAppDir();
}
std::string GetCustomDir(int kind) {
  return volume_driver->GetCustomDir(kind);
}
std::vector<std::shared_ptr<TVolume>> ListVolumes() {
  return volume_driver->ListVolumes();
}
int64_t GetVolumeFreeSpace(const std::string& p) {
  return volume_driver->GetVolumeFreeSpace(p);
}
int64_t GetVolumeSize(const std::string& p) {
  return volume_driver->GetVolumeSize(p);
}
std::shared_ptr<TVolume> GetVolumeInfo(const std::string& p) {
  return volume_driver->GetVolumeInfo(p);
}
