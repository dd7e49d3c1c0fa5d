#include "support/test_support.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qtest {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = BinaryDir() + "/test-scratch/" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string SourceDir() { return QUENDRAL_SOURCE_DIR; }
std::string BinaryDir() { return QUENDRAL_BINARY_DIR; }
std::string WorkDir() { return BinaryDir() + "/game"; }

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace qtest
