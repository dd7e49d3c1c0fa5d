/*
 * Builds a scratch play folder, edits the arena's map source in memory and has the map compiler
 * build it there as map 35.
 */
#include "support/arena.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace qtest {

void MakeArenaFolder(const std::string& dir) {
  MakeArenaFolder(dir, {});
}

void MakeArenaFolder(const std::string& dir,
                     const std::vector<std::pair<std::string, std::string>>& edits) {
  MakePlayFolder(dir);
  std::string source = ReadTextFile(SourceDir() + "/content/maps/arena.qmap");
  for (const auto& [from, to] : edits) {
    const std::size_t at = source.find(from);
    // A failed assertion returns from this function at once, so a missing text leaves the map
    // unbuilt. Pairs apply in order, each to the first match in the text already changed.
    ASSERT_NE(at, std::string::npos) << "the arena source holds " << from;
    source.replace(at, from.size(), to);
  }
  const std::size_t key = source.find("\nkey arena\n");
  ASSERT_NE(key, std::string::npos) << "the arena source names its key";
  // The 11 characters replaced are the nine of "key arena" and the newline on either side.
  source.replace(key, 11, "\nkey 35\n");
  const std::string src = dir + "/arena-35.qmap";
  WriteTextFile(src, source);
  const TRun run = RunCommand(ShellQuote(BinaryDir() + "/tools/mapc/mapc") + " build " +
                              ShellQuote(src) + " " + ShellQuote(dir + "/data"));
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::filesystem::remove(src);
}

}  // namespace qtest
