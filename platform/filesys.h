// File system. Game data paths ("sound/", "music/", "data/", archive names) resolve
// without regard to letter case through ResolveCase, so one file on a case-sensitive
// file system serves every spelling.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };

int FileType(const std::string& path);      // FILETYPE_*
int64_t FileSize(const std::string& path);  // -1 when missing
bool CreateDir(const std::string& path, bool recurse = false);
bool DeleteDir(const std::string& path, bool recurse = true);  // a missing folder is a failure
bool CopyDir(const std::string& src, const std::string& dst);  // src with everything in it into dst
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool CopyFile(const std::string& from, const std::string& to);
std::string RealPath(const std::string& path);
std::string ExtractExt(const std::string& path);  // without the dot; "" when none
std::string StripDir(const std::string& path);
std::string ExtractDir(const std::string& path);
std::string CurrentDir();
bool ChangeDir(const std::string& path);
bool IsSymlink(const std::string& path);
// Whether a regular file stands at `path`, a link followed (not a folder, pipe, device
// or socket).
bool IsRegularFile(const std::string& path);

// One entry of a folder as it stands on the disk, a link not followed.
enum class TEntryKind { File, Folder, Link, Other };  // Other: a pipe, device or socket
struct TFolderEntry {
  std::string Name;
  TEntryKind Kind = TEntryKind::Other;
  int64_t Size = 0;   // a plain file's size as the file system gives it; 0 for the rest
  int64_t Links = 1;  // a plain file's names on the disk: more than 1 for a hard link
};
// The entries of a folder except "." and "..", sorted by name; false when it cannot be
// listed, also when `path` is itself a link. Sizes come from the file system, so a
// sparse file costs nothing to measure.
bool ListFolder(const std::string& path, std::vector<TFolderEntry>& out);
// Copies the plain file `from` to `to`, replacing it, reading no more than `max_bytes`.
// A link (a hard link too), anything but a plain file, or a file larger than the bound
// is refused with the reason in `why`, without waiting on it and without reading it.
bool CopyPlainFile(const std::string& from, const std::string& to, int64_t max_bytes,
                   std::string& why);
// Reads the plain file `path` whole into `out` on the same terms as CopyPlainFile.
bool ReadPlainFile(const std::string& path, int64_t max_bytes, std::vector<uint8_t>& out,
                   std::string& why);
// Removes whatever stands at `path`: a folder with all it holds, a file, a pipe, a
// link (never what it points to). True when nothing is left there, also when nothing
// was; otherwise false with the reason in `why`.
bool ClearPath(const std::string& path, std::string& why);

// Directory listing handle.
struct TDir;
using DirPtr = std::shared_ptr<TDir>;
DirPtr ReadDir(const std::string& path);  // nullptr when it cannot be read
std::string NextFile(const DirPtr& dir);  // "" at the end; includes "." and ".."
void CloseDir(const DirPtr& dir);
// All entries of a folder except "." and "..", sorted by name.
std::vector<std::string> LoadDir(const std::string& path);

// Kill trials: after `steps` more steps of writing files (each write to, flush or
// close of a written file stream, each rename), the process stops dead by SIGKILL,
// as at a power cut or a killed task. 0 turns it off. Each write is flushed to the
// file at once while it is on, so a stop leaves exactly what was written.
void Stop_After_File_Steps(int steps);
// Counts one such step (the streams call it); true while a stop is armed.
void File_Step();
bool File_Steps_Armed();

// Full-disk trials: every write-side file operation (open for writing, write, flush,
// close of a written file, rename, copy of a file, folder create or delete, sync) is
// counted; when armed, the n-th one from the arming on fails as on a full disk. 0 turns
// it off. The count goes on either way.
void Fail_Write_Op(int n);
int Write_Ops_Counted();
// Counts one write-side operation; true when this one is to fail.
bool Write_Op_Fails();

// Forces a written file or a folder's entries onto the disk (fsync); with `recurse`,
// every file and folder below a folder too. False when any could not be synced.
bool SyncTree(const std::string& path, bool recurse = true);

// Finds an existing path that matches `path` without regard to letter case, part by
// part (an exact match wins). Returns `path` itself when nothing matches.
std::string ResolveCase(const std::string& path);

}  // namespace plat
