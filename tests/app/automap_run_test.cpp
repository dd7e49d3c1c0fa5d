// The real program, headless: "Reveal Map" fills in the automap around the player, F2
// saves, the options' Load brings the quick save back and F2 saves once more; what was
// mapped is on the panel after the load and in the picture the second save stores.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace automap_run_test {

namespace {

// Developer mode on or off (Shift+K+F9).
std::string Developer_Mode(int frame) {
  std::ostringstream s;
  s << frame << " key 0xA1\n" << frame << " key 0x4B\n" << frame << " key 0x78\n"
    << frame + 1 << " keyup 0xA1\n" << frame + 1 << " keyup 0x4B\n" << frame + 1 << " keyup 0x78\n";
  return s.str();
}

// Pixels of a 200 x 200 automap picture at (x0, y0) of `p` that differ from the blank
// picture every map starts with.
int Painted(const plat::TPixmap& p, int x0, int y0, const plat::TPixmap& blank) {
  int n = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if ((p.ReadPixel(x0 + x, y0 + y) & 0xFFFFFF) != (blank.ReadPixel(x, y) & 0xFFFFFF)) ++n;
  return n;
}

TEST(AutomapRun, WhatWasMappedComesBackWithTheQuickSave) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::ostringstream script;
  script << qtest::Click_Lines(1, 165, 400)  // the launcher
         << Developer_Mode(20) << qtest::Key_Lines(23, 192);
  int f = 26;
  for (char c : std::string("spell (Reveal Map) 1"))
    script << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  script << f << " char 13\n"
         << Developer_Mode(60) << "80 shot explored\n"
         << qtest::Key_Lines(85, 0x71)  // F2
         << "95 state saved\n"
         << "110 char 27\n"                                       // the options window
         << qtest::Click_Lines(180, 401, 151 + 75 + 40 * 2 + 10)  // Load
         << qtest::Click_Lines(190, 400, 205)                     // slot 1
         << "230 shot loaded\n230 state loaded\n"
         << qtest::Key_Lines(235, 0x71)  // F2 again
         << "245 state saved_again\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 250, .Seed = 3});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const auto state = [&](const std::string& name) {
    return qtest::ReadTextFile(out / (name + ".txt"));
  };
  const std::string saved = state("saved"), loaded = state("loaded");
  EXPECT_NE(saved.find("Game 'QuickSave' successfully saved."), std::string::npos) << saved;
  EXPECT_NE(loaded.find("Game 'QuickSave' has loaded successfully."), std::string::npos)
      << loaded;
  EXPECT_EQ(qtest::ReportValue(loaded, "player_cell"), qtest::ReportValue(saved, "player_cell"));
  EXPECT_NE(state("saved_again").find("Game 'QuickSave' successfully saved."), std::string::npos);

  const plat::PixmapPtr blank =
      plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/Automap_Window.png");
  const plat::PixmapPtr before = plat::LoadPixmap(out / "explored.png");
  const plat::PixmapPtr after = plat::LoadPixmap(out / "loaded.png");
  const plat::PixmapPtr stored =
      plat::LoadPixmap(home / "Quendral Book 1 Saved Games/slot1/35.opq");
  ASSERT_TRUE(blank && before && after && stored);
  // On the panel the picture lies at (586, 76), under the player's mark.
  const int mapped = Painted(*before, 586, 76, *blank);
  EXPECT_GT(mapped, 200) << "the spell filled in the cells in sight";
  EXPECT_EQ(Painted(*after, 586, 76, *blank), mapped) << "the panel after the load";
  // The picture itself carries no mark: it holds what was mapped, give or take the few
  // pixels the mark covered.
  EXPECT_NEAR(Painted(*stored, 0, 0, *blank), mapped, 12) << "the picture saved after the load";
}

}  // namespace

}  // namespace automap_run_test
