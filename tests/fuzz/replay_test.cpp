// Every input that ever crashed a fuzz target is kept in regressions/<target>/ and
// replayed here through the same entry point, under the ordinary build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_targets.h"

namespace replay_test {

namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = fs::path(QUENDRAL_SOURCE_DIR) / "tests/fuzz/regressions";

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class Replay : public ::testing::TestWithParam<TFuzzTarget> {};

TEST_P(Replay, EveryKeptInputRunsCleanly) {
  const TFuzzTarget& t = GetParam();
  // Nothing at all, and a single byte of each kind, before the kept inputs.
  EXPECT_EQ(t.Run(nullptr, 0), 0);
  for (uint8_t b : {0x00, 0x0A, 0xFF}) EXPECT_EQ(t.Run(&b, 1), 0);
  const fs::path dir = kRegressions / t.Name;
  if (!fs::is_directory(dir)) return;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    SCOPED_TRACE(e.path().filename().string());
    const std::vector<uint8_t> bytes = ReadBytes(e.path());
    EXPECT_EQ(t.Run(bytes.data(), bytes.size()), 0);
  }
}

TEST(Replay, KeptInputsBelongToATarget) {
  for (const auto& e : fs::directory_iterator(kRegressions)) {
    if (e.is_directory()) {
      EXPECT_NE(Find_Fuzz_Target(e.path().filename().string()), nullptr) << e.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, ::testing::ValuesIn(Fuzz_Targets()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace replay_test
