/*
 * Gathers the maps of the given directories and of the work directory's data folder, reporting
 * each one that does not load and leaving it out.
 */
#include <algorithm>
#include <filesystem>

#include "tools/contentcheck/report.h"

namespace cc {

std::vector<TMapFile> Load_Maps(const std::string& workDir, const std::vector<std::string>& mapDirs,
                                TReport& report) {
  std::vector<TMapFile> maps;
  std::vector<std::string> dirs = mapDirs;
  dirs.push_back(workDir + "/data");
  for (const std::string& dir : dirs) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With ec passed, a directory that does not open gives an empty range: no maps and no failure.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().extension() == ".map") files.push_back(e.path());
    // Directory iteration has no set order; sorting keeps maps and reports stable between runs.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      TMapFile m;
      m.path = path.string();
      // The same key can come from two directories; path tells them apart.
      m.key = path.stem().string();
      std::string why;
      if (!Load_Map_Data(dir + "/", m.key, TMapVariant::Data, m.data, why)) {
        report.Fail(m.path, 0, "the map does not load: " + why);
        continue;
      }
      maps.push_back(std::move(m));
    }
  }
  return maps;
}

}  // namespace cc
