// Helpers shared by the tests: scratch folders and paths into the trees.
#pragma once
#include <string>

namespace qtest {

// A fresh empty folder under the build tree, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string SourceDir();  // the source tree
std::string BinaryDir();  // the build tree
std::string WorkDir();    // the generated working folder (gfx.pak, sound/, music/, data/)

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

}  // namespace qtest
