// A folder of the bench's own in the temporary folder, made fresh and removed with
// everything in it when the object goes (for a static one, when the program ends), so
// that no run leaves one behind.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

struct TScratchFolder {
  std::filesystem::path Path;

  // NAME-PID under the temporary folder; an older folder of that name goes first.
  explicit TScratchFolder(const std::string& name) {
    std::error_code ec;
    Path = std::filesystem::temp_directory_path(ec) / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(Path, ec);
    std::filesystem::create_directories(Path, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  ~TScratchFolder() {
    std::error_code ec;
    // The bench may stand in the folder: leave it first.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec && here.string().rfind(Path.string(), 0) == 0)
      std::filesystem::current_path(Path.parent_path(), ec);
    std::filesystem::remove_all(Path, ec);
  }
};
