// The real program, headless: with the button held the player walks up the start map
// into its gate, arrives on the other map at the gate's cell, and walks back through
// that map's way down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace walk_run_test {

namespace {

TEST(WalkRun, ThroughTheGateAndBack) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // Past the launcher; the pointer straight above the player, held for two steps and
  // the gate; then a press to the west, where the other map's way back lies.
  qtest::WriteTextFile(work / "run.txt",
                       "1 move 165 400\n2 down 1\n3 up 1\n"
                       "20 shot start\n20 state start\n"
                       "21 move 286 120\n23 down 1\n"
                       "108 shot beyond\n108 state beyond\n110 up 1\n"
                       "112 move 150 247\n114 down 1\n118 up 1\n"
                       "130 shot home\n130 state home\n");
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 132, .AudioLog = "audio.log"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  struct {
    const char* Name;
    const char* Map;
    const char* Cell;
    const char* Turns;
  } stops[] = {{"start", "35", "17630", "1"},  // a new game begins one minute in
               {"beyond", "fixture", "16827", "4"},
               {"home", "35", "17230", "5"}};
  for (const auto& s : stops) {
    const std::string report = qtest::ReadTextFile(out / (std::string(s.Name) + ".txt"));
    EXPECT_EQ(qtest::ReportValue(report, "map"), s.Map) << s.Name;
    EXPECT_EQ(qtest::ReportValue(report, "player_cell"), s.Cell) << s.Name;
    EXPECT_EQ(qtest::ReportValue(report, "turns"), s.Turns) << s.Name << ": two steps and the gate";
    plat::PixmapPtr shot = plat::LoadPixmap(out / (std::string(s.Name) + ".png"));
    ASSERT_TRUE(shot) << s.Name;
    EXPECT_EQ(shot->Width, 800);
  }
  // Each map's own music: the green's, the cairn's, the green's again.
  const std::string log = qtest::ReadTextFile(out / "audio.log");
  const std::size_t green = log.find("music/bordertown_market.ogg");
  const std::size_t cairn = log.find("music/aridell_vale.ogg");
  ASSERT_NE(green, std::string::npos) << log;
  ASSERT_NE(cairn, std::string::npos) << log;
  EXPECT_LT(green, cairn);
  EXPECT_NE(log.find("music/bordertown_market.ogg", cairn), std::string::npos) << log;

  // Each map left was stored with the cell the player left it from.
  const std::string tmp = home.Path() + "/Quendral Book 1 Saved Games/tmp/";
  const std::string mapc = qtest::BinaryDir() + "/tools/mapc/mapc dump ";
  for (const auto& [key, cell] : {std::pair{"35", "17230"}, std::pair{"fixture", "16827"}}) {
    const qtest::TRun dump =
        qtest::RunCommand(mapc + qtest::ShellQuote(tmp + key + ".map") + " --tmp");
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    EXPECT_NE(dump.Out.find(std::string("player cell: ") + cell + "\n"), std::string::npos)
        << key << "\n"
        << dump.Out;
  }
}

// Space held down for 60 frames passes a round on its first frame and then one every
// 11 frames, as the state reports written along the way show, whatever the keyboard
// repeats: every frame from the 6th, from the 30th (a common desktop setting), or never.
TEST(WalkRun, HeldSpacePassesARoundEveryElevenFrames) {
  for (const char* repeat : {"6", "30", "0"}) {
    SCOPED_TRACE(std::string("key repeat from frame ") + repeat);
    qtest::TempDir work, home, out;
    qtest::MakePlayFolder(work.Path());
    std::string script = "1 move 165 400\n2 down 1\n3 up 1\n30 key 32\n90 keyup 32\n";
    for (int f = 28; f <= 95; ++f)
      script += std::to_string(f) + " state f" + std::to_string(f) + "\n";
    qtest::WriteTextFile(work / "run.txt", script);
    const qtest::TRun run =
        qtest::Run_Headless(work, home, out,
                            {.Frames = 97, .Shots = false,
                             .Env = std::string("QUENDRAL_KEYREPEAT=") + repeat});
    ASSERT_EQ(run.Status, 0) << run.Err;

    const std::string passed = "You decide to stand passively for a moment...";
    std::vector<int> round_frames;
    int before = 0;
    for (int f = 28; f <= 95; ++f) {
      const std::string report = qtest::ReadTextFile(out / ("f" + std::to_string(f) + ".txt"));
      ASSERT_FALSE(report.empty()) << f;
      int n = 0;
      for (std::size_t at = report.find(passed); at != std::string::npos;
           at = report.find(passed, at + 1))
        ++n;
      if (n > before) round_frames.push_back(f);
      before = n;
    }
    EXPECT_EQ(round_frames, (std::vector<int>{30, 41, 52, 63, 74, 85}));
  }
}

}  // namespace

}  // namespace walk_run_test
