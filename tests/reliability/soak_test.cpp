// The soak: a generated script of random but plausible play through the real program
// headless. It must end at its frame limit with status 0, with no sanitizer report
// and no error line, having kept the game in play. scripts/soak.sh runs the long one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace soak_test {

namespace {

constexpr int kFrames = 2000;

// One soak from the fast launch straight into play, one from the main menu through a
// new game and the character editor.
struct TSoakCase {
  const char* Name;
  const char* Generator;  // soakgen's arguments after the frame count
  const char* Launch;     // the environment that picks the way in
};

class Soak : public ::testing::TestWithParam<TSoakCase> {};

TEST_P(Soak, RandomPlayRunsToTheEndCleanly) {
  const TSoakCase& c = GetParam();
  qtest::TempDir work, home;
  qtest::MakePlayFolder(work.Path());
  for (const char* premade : {"rogue", "magick", "healer", "ranger"})
    std::filesystem::copy_file(qtest::BinaryDir() + "/game/data/" + premade,
                               work.Path() + "/data/" + premade);
  const qtest::TRun gen =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/soakgen/soakgen") + " " +
                            std::to_string(kFrames) + " " + c.Generator + " > soak.txt",
                        work.Path());
  ASSERT_EQ(gen.Status, 0) << gen.Err;

  const qtest::TRun run = qtest::RunCommand(
      std::string(c.Launch) + " QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=7 QUENDRAL_FRAMES=" +
          std::to_string(kFrames) +
          " QUENDRAL_INPUT=soak.txt QUENDRAL_STATE=final.txt QUENDRAL_HOME=" +
          qtest::ShellQuote(home.Path()) + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  EXPECT_EQ(run.Status, 0) << run.Err.substr(0, 4000);
  for (const char* bad : {"AddressSanitizer", "LeakSanitizer", "runtime error", "rror"})
    EXPECT_EQ(run.Err.find(bad), std::string::npos) << bad << " in:\n" << run.Err.substr(0, 4000);

  const std::string report = qtest::ReadTextFile(work.Path() + "/final.txt");
  EXPECT_EQ(qtest::ReportValue(report, "frame"), std::to_string(kFrames))
      << "the frames kept coming to the limit";
  EXPECT_FALSE(qtest::ReportValue(report, "map").empty()) << "a game was in play at the end";
}

INSTANTIATE_TEST_SUITE_P(Ways, Soak,
                         ::testing::Values(TSoakCase{"FastLaunch", "1", "QUENDRAL_FASTLAUNCH=1"},
                                           TSoakCase{"FromTheMainMenu", "2 --from-menu", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The main menu picks its row by the pointer's height alone: a left click anywhere with
// 480 < y < 515 quits, whatever x is. The generated player must never press the left
// button there, however long the script, since the menu can be up at any frame.
struct TScriptCase {
  const char* Name;
  const char* Arguments;  // soakgen's arguments
};

class SoakScript : public ::testing::TestWithParam<TScriptCase> {};

TEST_P(SoakScript, NeverPressesTheLeftButtonOnTheQuitRow) {
  const qtest::TRun gen = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/soakgen/soakgen") + " " + GetParam().Arguments);
  ASSERT_EQ(gen.Status, 0) << gen.Err;

  // The events in the order the game applies them: by frame, then as written.
  struct TEvent {
    long Frame;
    std::string Verb, Args;
  };
  std::vector<TEvent> events;
  std::istringstream in(gen.Out);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    TEvent e;
    words >> e.Frame >> e.Verb;
    std::getline(words, e.Args);
    events.push_back(e);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const TEvent& a, const TEvent& b) { return a.Frame < b.Frame; });
  ASSERT_GT(events.size(), 1000u);

  int x = 0, y = 0, presses = 0;
  for (const TEvent& e : events) {
    std::istringstream args(e.Args);
    if (e.Verb == "move") {
      args >> x >> y;
    } else if (e.Verb == "down" && std::stoi(e.Args) == 1) {
      ++presses;
      EXPECT_FALSE(y > 480 && y < 515) << "frame " << e.Frame << ": a left click at " << x << " "
                                       << y << " would quit from the main menu";
    }
  }
  EXPECT_GT(presses, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SoakScript,
    ::testing::Values(TScriptCase{"LongFastLaunch", "40000 1"},
                      TScriptCase{"LongFromTheMainMenu", "40000 2 --from-menu"},
                      TScriptCase{"OtherSeed", "20000 77"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace soak_test
