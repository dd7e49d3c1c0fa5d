// The real program, headless: the pre-made fighter holds the button below the figure
// and walks south out of the Aridell Green, down the track and off the map's southern
// edge onto the Stormwatch Cairn.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace walk_edge_test {

namespace {

struct TStep {
  std::string Name;
  float Volume, Rate;
};

// The walking animation's footsteps, by name without folder or ".wav". The splash of a
// step begun in water ("Step_Water1") is a sound of the place at its own volume, not a
// footstep.
std::vector<TStep> Footsteps(const std::string& log) {
  static const std::set<std::string> kFootsteps = {"Step_Hard1", "Step_Hard2", "Step_Soft1",
                                                   "Step_Soft2", "Step_Dun1",  "Step_Dun2"};
  std::vector<TStep> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    TStep s;
    s.Name = std::filesystem::path(line.substr(0, line.find(' '))).stem().string();
    if (!kFootsteps.count(s.Name)) continue;
    const std::size_t v = line.find("volume="), r = line.find("rate=");
    s.Volume = std::stof(line.substr(v + 7));
    s.Rate = std::stof(line.substr(r + 5));
    out.push_back(s);
  }
  return out;
}

TEST(WalkOffTheEdge, TheHeldButtonWalksOffTheSouthEdgeOntoTheNextMap) {
  qtest::TempDir work, home, out;
  // A working folder with the built pictures and sounds, the fighter and the test maps.
  qtest::MakePlayFolder(work.Path());
  // Launcher click, then the button held below the figure for the rest of the run.
  qtest::WriteTextFile(home / "input.txt",
                       "0 move 160 400\n3 down 1\n4 up 1\n"
                       "20 move 286 420\n22 down 1\n"
                       "100 shot mid_step\n100 state mid_step\n"
                       "101 shot next_frame\n");
  const std::string env =
      "QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 QUENDRAL_SEED=7 "
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_FRAMES=520 QUENDRAL_HOME=" +
      qtest::ShellQuote(home.Path()) + " QUENDRAL_INPUT=" + qtest::ShellQuote(home / "input.txt") +
      " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
      " QUENDRAL_STATE=" + qtest::ShellQuote(out / "final.txt") +
      " QUENDRAL_AUDIO_LOG=" + qtest::ShellQuote(out / "audio.log") + " ";
  const qtest::TRun run =
      qtest::RunCommand(env + qtest::ShellQuote(qtest::BinaryDir() + "/quendral"), work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;

  // Mid-step on the green: walking, the view slid between two frames.
  const std::string mid = qtest::ReadTextFile(out / "mid_step.txt");
  EXPECT_EQ(qtest::ReportValue(mid, "map"), "35");
  EXPECT_EQ(qtest::ReportValue(mid, "action"), "2");
  const plat::PixmapPtr a = plat::LoadPixmap(out / "mid_step.png");
  const plat::PixmapPtr b = plat::LoadPixmap(out / "next_frame.png");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Pixels, b->Pixels) << "the view slides every frame of a step";

  // At the end: on the cairn, arrived on the north rows in the column walked, one game
  // minute per step.
  const std::string end = qtest::ReadTextFile(out / "final.txt");
  EXPECT_EQ(qtest::ReportValue(end, "map"), "fixture");
  const int cell = std::stoi(qtest::ReportValue(end, "player_cell"));
  EXPECT_EQ(cell % 100, 30);
  EXPECT_GE(cell / 100, 6);
  const int steps_on_green = (198 - 176) / 2;  // rows 176 .. 198, two rows a step
  const int steps_on_cairn = (cell / 100 - 6) / 2;
  // A new game begins one minute in.
  EXPECT_EQ(std::stoi(qtest::ReportValue(end, "turns")), 1 + steps_on_green + steps_on_cairn);
  const plat::PixmapPtr last = plat::LoadPixmap(out / "last.png");
  ASSERT_TRUE(last);

  // Footsteps: the two sounds of a pair alternate; on the soft ground of the track they
  // are the soft pair; all at the footstep volume (0.3), rates 0.8 to 1.2.
  const std::vector<TStep> steps = Footsteps(qtest::ReadTextFile(out / "audio.log"));
  ASSERT_GE(steps.size(), 10u);
  int soft = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_NEAR(steps[i].Volume, 0.3f, 0.001f);
    EXPECT_GE(steps[i].Rate, 0.8f - 0.001f);
    EXPECT_LE(steps[i].Rate, 1.2f + 0.001f);
    if (i > 0) {
      EXPECT_NE(steps[i].Name.back(), steps[i - 1].Name.back()) << "steps alternate at " << i;
    }
    soft += steps[i].Name == "Step_Soft1" || steps[i].Name == "Step_Soft2";
  }
  EXPECT_GE(soft, 8);

  // The map left was stored in the working folder and reads back.
  const std::string saved = home / "Quendral Book 1 Saved Games/tmp/35.map";
  const qtest::TRun dump =
      qtest::RunCommand(qtest::BinaryDir() + "/tools/mapc/mapc dump " + qtest::ShellQuote(saved));
  ASSERT_EQ(dump.Status, 0) << dump.Err;
  EXPECT_NE(dump.Out.find("map file key: 35"), std::string::npos) << dump.Out.substr(0, 400);
  EXPECT_NE(dump.Out.find("south neighbour: fixture"), std::string::npos)
      << dump.Out.substr(0, 400);
}

}  // namespace

}  // namespace walk_edge_test
