// The fixture story files (tests/fixtures/text and tests/fixtures/dialogue, compiled
// by the build into <build>/test-data/incbin/) in place of the world's embedded ones,
// for as long as the object lives; the world's come back when it goes.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qtest {

class TStoryFixtures {
 public:
  TStoryFixtures();
  ~TStoryFixtures();
  TStoryFixtures(const TStoryFixtures&) = delete;
  TStoryFixtures& operator=(const TStoryFixtures&) = delete;
  // Registers bytes as "incbin/" + name ahead of the fixtures and the embedded
  // files, in place of what an earlier call gave that name.
  void Add(const std::string& name, const std::string& bytes);

 private:
  void Refresh();
  std::vector<std::pair<std::string, std::string>> extra_;
};

// The compiled bytes of a dialogue source (the tests' own little trees).
std::string Tree_From_Source(const std::string& source);

}  // namespace qtest
