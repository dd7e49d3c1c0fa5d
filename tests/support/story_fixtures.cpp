#include "support/story_fixtures.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "platform/stream.h"
#include "resources/archives.h"
#include "script/tree.h"
#include "support/test_support.h"

namespace qtest {

namespace {

// The bytes stay for the whole run: the incbin registry keeps only their address.
std::deque<std::string>& Held() {
  static std::deque<std::string> held;
  return held;
}

void Register(const std::string& name, const std::string& bytes) {
  Held().push_back(bytes.empty() ? std::string(1, '\0') : bytes);
  plat::RegisterIncbin("incbin/" + name, reinterpret_cast<const uint8_t*>(Held().back().data()),
                       bytes.size());
}

}  // namespace

TStoryFixtures::TStoryFixtures() {
  Refresh();
}

TStoryFixtures::~TStoryFixtures() {
  plat::ResetStreams();
  Register_Embedded_Files();
}

void TStoryFixtures::Add(const std::string& name, const std::string& bytes) {
  std::erase_if(extra_, [&](const auto& e) { return e.first == name; });
  extra_.emplace_back(name, bytes);
  Refresh();
}

// The registry keeps the first file of a name: the tests' own, then the fixtures,
// then the embedded files.
void TStoryFixtures::Refresh() {
  plat::ResetStreams();
  for (const auto& [name, bytes] : extra_) Register(name, bytes);
  for (const auto& f : std::filesystem::directory_iterator(BinaryDir() + "/test-data/incbin"))
    Register(f.path().filename().string(), ReadTextFile(f.path().string()));
  Register_Embedded_Files();
}

std::string Tree_From_Source(const std::string& source) {
  std::vector<TBranch> tree;
  std::string why, bytes;
  EXPECT_TRUE(Compile_Dialogue_Source(source, "test.dlg", tree, why)) << why;
  EXPECT_TRUE(Tree_Bytes(tree, bytes, why)) << why;
  return bytes;
}

}  // namespace qtest
