// Resource archives (".pak"): the reader of both file versions, the manager that
// indexes every archive and loose file of the working folder by lower-cased name,
// and the stream protocol ("pak::NAME") that serves the indexed items.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/pakconsts.h"
#include "resources/pakitem.h"

// A damaged or foreign archive. The texts are the game's own.
class TPakFileException : public std::runtime_error {
 public:
  explicit TPakFileException(const std::string& what) : std::runtime_error(what) {}
};
inline const char* const PAK_INVALID_TEXT = "TPakFile::Invalid pak file";
inline const char* const PAK_UNSUPPORTED_TEXT = "TPakFile::Unsupported pakfile version ";

// One entry of the version-1.1 table of contents.
class TTableItem {
 public:
  static constexpr int NAME_SIZE = 256;
  static constexpr int ITEM_SIZE = 272;
  int32_t Size = 0;      // stored (compressed) size of the item's data
  int32_t Offset = 0;    // never read: the data follows the table in entry order
  int32_t RealSize = 0;  // size the data inflates to
  int32_t VarType = 0;   // kind
  std::string Name;

  void ReadFromStream(plat::TStream& s);
};

// One archive read whole, its items in file order.
class TPakFile {
 public:
  std::vector<TPakItemPtr> Items;

  // nullptr when the path cannot be opened; a damaged archive throws. The file stays
  // open while an item of it has not been read (OpenFromStream).
  static std::unique_ptr<TPakFile> Create(const std::string& path);
  // Reads front to back from the current position, never seeking. Items change
  // only when the whole archive was read.
  void ReadFromStream(plat::TStream& s);
  // Reads the header and the directory with every check ReadFromStream makes (each
  // block must lie within the file), but leaves each item's block in the archive, to
  // be read from the kept stream when the item is first used. A stream that cannot
  // tell its size is read whole instead. Items change only when the whole directory
  // was read.
  void OpenFromStream(const plat::StreamPtr& s);

 private:
  // `keep` null: every block is read; otherwise blocks stay in `keep` (which is `s`).
  void Read(plat::TStream& s, const plat::StreamPtr& keep);
};

std::vector<TTableItem> ReadPakTable(const std::vector<uint8_t>& compressed, int32_t count,
                                     int32_t tableRealSize);
std::string PakVersionText(int32_t version);
// 0 to 4 from the extension after the last "." (when no "/" follows it).
int ExtensionVarType(const std::string& name);
// The index key of a name: A-Z and letters above U+00BF lower-cased, nothing else.
std::string PakKey(const std::string& name);
// Trims characters of code 32 or less from both ends of a stored name field.
std::string PakTrimName(const uint8_t* field, std::size_t width);

class TPakFileManager {
 public:
  std::string Path;                        // the folder, absolute
  std::string Ext;                         // the ending that marks an archive, case-sensitive
  std::map<std::string, TPakItemPtr> Map;  // key: lower-cased item name

  static std::shared_ptr<TPakFileManager> Create(const std::string& path, const std::string& ext);

  void LoadPaks(const std::string& path, const std::string& ext);
  void LoadFiles(const std::string& path);
  void LoadPakFile(const std::string& path);
  // Rebuilds the index; on an exception the index stays as it was.
  void Reload();

  TPakItemPtr GetItem(const std::string& name) const;
  const std::vector<uint8_t>& GetBinary(const std::string& name) const;
  std::string GetString(const std::string& name) const;
  plat::BankPtr GetBank(const std::string& name) const;
  plat::StreamPtr GetStream(const std::string& name) const;
  std::string GetText(const std::string& name) const;
  plat::PixmapPtr GetPixmap(const std::string& name) const;
  plat::ImagePtr GetImage(const std::string& name, int flags) const;
  plat::ImagePtr GetAnimImage(const std::string& name, int cellW, int cellH, int first, int count,
                              int flags) const;
  plat::FontPtr GetImageFont(const std::string& name, int size, int style) const;
  plat::SoundPtr GetSound(const std::string& name, int flags) const;
  plat::SoundPtr GetAudioSample(const std::string& name) const;

 private:
  void Insert(const TPakItemPtr& item);
  void ListFilesRecursive(std::vector<std::string>& list, const std::string& folder);
};
using TPakFileManagerPtr = std::shared_ptr<TPakFileManager>;

// Serves "PROTOCOL::NAME" for reading from a manager's index.
class TPakFileStreamFactory : public plat::TStreamFactory {
 public:
  TPakFileManagerPtr PakMan;
  std::string Protocoll;

  plat::StreamPtr CreateStream(const std::string& proto, const std::string& path, bool readable,
                               bool writeable) override;
};

// Puts a factory for the manager at the front of the platform's chain; nothing
// for a null manager. Gives the factory so that a test can take it out again.
std::shared_ptr<TPakFileStreamFactory> RegisterPakFileStream(const TPakFileManagerPtr& manager,
                                                             const std::string& protocol);
