#include "platform/filesys.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {

struct TDir {
  std::vector<std::string> Names;
  std::size_t Next = 0;
};

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::status(p, ec));
}

// True when `inner` is `outer` or lies somewhere below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  fs::path b = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // a trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

bool CopyTree(const fs::path& src, const fs::path& dst) {
  std::error_code ec;
  if (!IsDir(dst) && Write_Op_Fails()) return false;
  fs::create_directories(dst, ec);
  if (!IsDir(dst)) return false;
  fs::directory_iterator it(src, ec);
  if (ec) return false;
  bool ok = true;
  for (const auto& entry : it) {
    fs::path to = dst / entry.path().filename();
    // Guard: a link was followed and its target copied, so a link in a shared folder
    // pulled a file from anywhere on the disk into the copy. No link is copied.
    if (entry.is_symlink(ec) || ec) continue;
    if (entry.is_directory(ec)) {
      ok = CopyTree(entry.path(), to) && ok;
    } else if (entry.is_regular_file(ec)) {
      if (Write_Op_Fails()) {
        ok = false;
        continue;
      }
      fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, ec);
      if (ec) ok = false;
    }
  }
  return ok;
}

}  // namespace

int FileType(const std::string& path) {
  if (path.empty()) return FILETYPE_NONE;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec) return FILETYPE_NONE;
  if (fs::is_directory(st)) return FILETYPE_DIR;
  if (fs::exists(st)) return FILETYPE_FILE;
  return FILETYPE_NONE;
}

int64_t FileSize(const std::string& path) {
  switch (FileType(path)) {
    case FILETYPE_FILE: {
      std::error_code ec;
      auto n = fs::file_size(path, ec);
      return ec ? -1 : int64_t(n);
    }
    case FILETYPE_DIR:
      return 0;
    default:
      return -1;
  }
}

bool CreateDir(const std::string& path, bool recurse) {
  if (path.empty()) return false;
  if (FileType(path) == FILETYPE_DIR) return true;
  if (Write_Op_Fails()) return false;
  std::error_code ec;
  if (recurse)
    fs::create_directories(path, ec);
  else
    fs::create_directory(path, ec);
  return FileType(path) == FILETYPE_DIR;
}

bool DeleteDir(const std::string& path, bool recurse) {
  if (FileType(path) != FILETYPE_DIR) return false;
  if (Write_Op_Fails()) return false;
  std::error_code ec;
  // remove_all removes a link, never what it points to, so nothing outside the
  // folder can be deleted through a link inside it.
  if (recurse)
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  return !ec && !Exists(path);
}

bool CopyDir(const std::string& src, const std::string& dst) {
  if (FileType(src) != FILETYPE_DIR || dst.empty()) return false;
  // Guard: copying a folder into itself or below itself would copy forever.
  if (IsWithin(dst, src)) return false;
  return CopyTree(src, dst);
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  return fs::remove(path, ec) && !ec;
}

namespace {
int g_FailAt = 0;      // the write-side operation to fail, counted from the arming; 0: off
int g_OpsCounted = 0;  // write-side operations since the last arming
}  // namespace

void Fail_Write_Op(int n) {
  g_FailAt = n > 0 ? n : 0;
  g_OpsCounted = 0;
}

int Write_Ops_Counted() {
  return g_OpsCounted;
}

bool Write_Op_Fails() {
  // Every write-side operation is also a point where a kill trial may stop the process.
  File_Step();
  ++g_OpsCounted;
  return g_FailAt > 0 && g_OpsCounted == g_FailAt;
}

namespace {
bool SyncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

bool SyncTree(const std::string& path, bool recurse) {
  if (Write_Op_Fails()) return false;
  if (FileType(path) == FILETYPE_FILE) return SyncPath(path, false);
  if (FileType(path) != FILETYPE_DIR) return false;
  if (!recurse) return SyncPath(path, true);
  bool ok = true;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
    if (entry.is_symlink(ec)) continue;
    if (entry.is_directory(ec)) {
      ok = SyncPath(entry.path().string(), true) && ok;
    } else if (entry.is_regular_file(ec)) {
      ok = SyncPath(entry.path().string(), false) && ok;
    }
  }
  if (ec) return false;
  return SyncPath(path, true) && ok;
}

namespace {
int g_StepsLeft = 0;  // file steps before the kill trial's stop; 0: off
}  // namespace

void Stop_After_File_Steps(int steps) {
  g_StepsLeft = steps > 0 ? steps : 0;
}

bool File_Steps_Armed() {
  return g_StepsLeft > 0;
}

void File_Step() {
  if (g_StepsLeft > 0 && --g_StepsLeft == 0) kill(getpid(), SIGKILL);
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (Write_Op_Fails()) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool CopyFile(const std::string& from, const std::string& to) {
  if (FileType(from) != FILETYPE_FILE) return false;
  if (Write_Op_Fails()) return false;
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

std::string RealPath(const std::string& path) {
  std::error_code ec;
  fs::path p = path.empty() ? fs::current_path(ec) : fs::absolute(path, ec);
  if (ec) return path;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string ExtractExt(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot + 1);
}

std::string StripDir(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractDir(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string CurrentDir() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool ChangeDir(const std::string& path) {
  std::error_code ec;
  fs::current_path(path, ec);
  return !ec;
}

bool IsSymlink(const std::string& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

bool ListFolder(const std::string& path, std::vector<TFolderEntry>& out) {
  out.clear();
  // Guard: a folder that is itself a link was listed through it, so a saved game's
  // folder linked to another game's (or to any folder) was read and copied as its own.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return false;
  }
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    TFolderEntry entry;
    entry.Name = name;
    struct stat st;
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(st.st_mode)) {
        entry.Kind = TEntryKind::Link;
      } else if (S_ISDIR(st.st_mode)) {
        entry.Kind = TEntryKind::Folder;
      } else if (S_ISREG(st.st_mode)) {
        entry.Kind = TEntryKind::File;
        entry.Size = int64_t(st.st_size);
        entry.Links = int64_t(st.st_nlink);
      }
    }
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
  return true;
}

namespace {
// Opens a plain file for reading without following a link and without waiting on a
// pipe; the size is the file system's, so a file of holes is refused before a byte of
// it is read. -1 with the reason in `why`.
int OpenPlainForReading(const std::string& path, int64_t max_bytes, std::string& why) {
  const int in = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    why = errno == ELOOP ? "'" + path + "' is a link" : "'" + path + "' cannot be opened";
    return -1;
  }
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    why = "'" + path + "' is not a plain file";
    return -1;
  }
  // Guard: a hard link is a plain file that is also another file elsewhere on the disk
  // (another game's, or anyone's); it was read and copied as if it were this one.
  if (st.st_nlink > 1) {
    ::close(in);
    why = "'" + path + "' is a hard link to another file";
    return -1;
  }
  if (int64_t(st.st_size) > max_bytes) {
    ::close(in);
    why = "'" + path + "' holds " + std::to_string(int64_t(st.st_size)) +
          " bytes, more than such a file can";
    return -1;
  }
  return in;
}
}  // namespace

bool ReadPlainFile(const std::string& path, int64_t max_bytes, std::vector<uint8_t>& out,
                   std::string& why) {
  out.clear();
  const int in = OpenPlainForReading(path, max_bytes, why);
  if (in < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "'" + path + "' could not be read";
      break;
    }
    if (n == 0) {
      ::close(in);
      return true;
    }
    // The file may grow while it is read: no more than the bound is taken.
    if (int64_t(out.size()) + n > max_bytes) {
      why = "'" + path + "' grew past the bound of such a file while it was read";
      break;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(in);
  out.clear();
  return false;
}

bool CopyPlainFile(const std::string& from, const std::string& to, int64_t max_bytes,
                   std::string& why) {
  const int in = OpenPlainForReading(from, max_bytes, why);
  if (in < 0) return false;
  if (Write_Op_Fails()) {
    ::close(in);
    why = "'" + to + "' could not be written";
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    why = "'" + to + "' could not be written";
    return false;
  }
  bool ok = true;
  int64_t copied = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) why = "'" + from + "' could not be read";
      ok = n == 0;
      break;
    }
    copied += n;
    // The file may grow while it is copied: no more than the bound is read.
    if (copied > max_bytes) {
      why = "'" + from + "' grew past the bound of such a file while it was copied";
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, std::size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        why = "'" + to + "' could not be written";
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0 && ok) {
    why = "'" + to + "' could not be written";
    ok = false;
  }
  if (!ok) ::unlink(to.c_str());
  return ok;
}

bool ClearPath(const std::string& path, std::string& why) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    why = "'" + path + "' cannot be examined: " + std::strerror(errno);
    return false;
  }
  if (Write_Op_Fails()) {
    why = "'" + path + "' could not be removed";
    return false;
  }
  std::error_code ec;
  if (S_ISDIR(st.st_mode)) {
    // remove_all removes a link inside the folder, never what it points to.
    fs::remove_all(path, ec);
  } else if (::unlink(path.c_str()) != 0) {
    ec = std::error_code(errno, std::generic_category());
  }
  if (ec || Exists(path)) {
    why = "'" + path + "' is in the way and could not be removed" +
          (ec ? ": " + ec.message() : std::string());
    return false;
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::status(path, ec)) && !ec;
}

DirPtr ReadDir(const std::string& path) {
  if (FileType(path) != FILETYPE_DIR) return nullptr;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return nullptr;
  auto dir = std::make_shared<TDir>();
  for (const auto& entry : it) dir->Names.push_back(entry.path().filename().string());
  // A fixed order: which of two archives wins for a name must not depend on the disk.
  std::sort(dir->Names.begin(), dir->Names.end());
  dir->Names.insert(dir->Names.begin(), {".", ".."});
  return dir;
}

std::string NextFile(const DirPtr& dir) {
  if (!dir || dir->Next >= dir->Names.size()) return "";
  return dir->Names[dir->Next++];
}

void CloseDir(const DirPtr& dir) {
  if (dir) {
    dir->Names.clear();
    dir->Next = 0;
  }
}

std::vector<std::string> LoadDir(const std::string& path) {
  std::vector<std::string> out;
  DirPtr d = ReadDir(path);
  for (std::string n = NextFile(d); !n.empty(); n = NextFile(d))
    if (n != "." && n != "..") out.push_back(n);
  return out;
}

std::string ResolveCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  bool absolute = path[0] == '/';
  std::string built = absolute ? "/" : "";
  std::size_t i = absolute ? 1 : 0;
  while (i <= path.size()) {
    std::size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(i, slash - i);
    bool last = slash >= path.size();
    if (!part.empty() && part != "." && part != "..") {
      std::string exact = built + part;
      if (!Exists(exact)) {
        std::string folder = built.empty() ? "." : built;
        std::string match;
        for (const std::string& name : LoadDir(folder))  // sorted: the same match every time
          if (EqualNoCase(name, part)) {
            match = name;
            break;
          }
        if (match.empty()) return path;
        part = match;
      }
    }
    built += part;
    if (!last) built += "/";
    i = slash + 1;
  }
  return built;
}

}  // namespace plat
