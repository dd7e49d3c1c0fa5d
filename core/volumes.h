// User folders and volumes: where the user's standard folders are and which
// volumes are mounted. A driver chosen when the module starts answers; the global
// functions forward to it. The game itself only asks for the documents folder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The save folder, ending in "/": documents folder + "/Quendral Book 1 Saved Games/".
extern std::string SavePath;

// A mounted volume, and the base type of a platform driver.
class TVolume {
 public:
  virtual ~TVolume() = default;
  int available = 0;         // 1 once sizes were read
  std::string volumeName;    // mount point
  std::string volumeDevice;  // what is mounted there
  std::string volumeType;    // file-system type name
  int64_t volumeSize = 0;    // total bytes
  int64_t volumeFree = 0;    // bytes free for the user

  virtual void Refresh() = 0;
  virtual std::vector<std::shared_ptr<TVolume>> ListVolumes() = 0;
  virtual int64_t GetVolumeFreeSpace(const std::string& path) = 0;
  virtual int64_t GetVolumeSize(const std::string& path) = 0;
  virtual std::shared_ptr<TVolume> GetVolumeInfo(const std::string& path) = 0;
  virtual std::string GetUserHomeDir() = 0;
  virtual std::string GetUserDesktopDir() = 0;
  virtual std::string GetUserAppDir() = 0;
  virtual std::string GetUserDocumentsDir() = 0;
  virtual std::string GetCustomDir(int kind) = 0;
};

// The Linux driver: XDG user folders, statfs and the mount table.
class TLinuxVolume : public TVolume {
 public:
  static std::shared_ptr<TLinuxVolume> Create();
  void Refresh() override;
  std::vector<std::shared_ptr<TVolume>> ListVolumes() override;
  int64_t GetVolumeFreeSpace(const std::string& path) override;
  int64_t GetVolumeSize(const std::string& path) override;
  std::shared_ptr<TVolume> GetVolumeInfo(const std::string& path) override;
  std::string GetUserHomeDir() override;
  std::string GetUserDesktopDir() override;
  std::string GetUserAppDir() override;
  std::string GetUserDocumentsDir() override;
  std::string GetCustomDir(int kind) override;
};

// The driver every global function forwards to; made when the module starts.
extern std::shared_ptr<TVolume> volume_driver;

// At most this many volumes are listed.
constexpr int MAX_LISTED_VOLUMES = 30;

std::string GetUserDocumentsDir();
std::string GetUserHomeDir();
std::string GetUserDesktopDir();
std::string GetUserAppDir();
std::string GetCustomDir(int kind);
std::vector<std::shared_ptr<TVolume>> ListVolumes();
int64_t GetVolumeFreeSpace(const std::string& path);
int64_t GetVolumeSize(const std::string& path);
std::shared_ptr<TVolume> GetVolumeInfo(const std::string& path);

// One line of the mount table: what is mounted, where, and its file-system type.
struct TMountEntry {
  std::string Device;
  std::string Dir;
  std::string Type;
};
// The entries of a mount table text ("/proc/self/mounts"), escapes decoded. Exposed for tests.
std::vector<TMountEntry> ParseMountTable(const std::string& text);

// Reads one folder from an XDG user-dirs file ("XDG_DOCUMENTS_DIR=..."), with
// "$HOME" expanded; "" when the key is absent. Exposed for tests.
std::string XdgUserDir(const std::string& userDirsText, const std::string& key,
                       const std::string& home);
