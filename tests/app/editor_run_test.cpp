// The real program, headless from the launcher: the title sequence, the main menu's
// New Game, a character made in the editor, the opening, the first frame on the start
// map and a quick save; twice with one seed, to the same pictures and the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "creatures/entity.h"
#include "platform/graphics.h"
#include "support/test_support.h"

namespace editor_run_test {

namespace {

// Five virtual seconds a 25 frames: the intro's pictures at about 5, 20 and 28 s, Esc;
// the menu with New Game lit; the editor once its dice have stopped; Barrean, Virtuous,
// Fighter, a name and one skill; Done, "Save 'em" for the skill and the attribute
// points, "y"; the opening; the first frame on the green; F2.
std::string Script() {
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400)
    << "30 shot intro_5s\n105 shot intro_20s\n145 shot intro_28s\n"
    << "150 key 27\n151 keyup 27\n"
    << "152 move 400 385\n162 shot menu\n"
    << qtest::Click_Lines(165, 10, 380) << "460 shot rolled\n"
    << qtest::Click_Lines(465, 140, 161) << qtest::Click_Lines(470, 240, 178)
    << qtest::Click_Lines(475, 340, 145);
  int f = 480;
  for (char c : std::string("Ardan")) s << f++ << " char " << c << "\n";
  s << qtest::Click_Lines(490, 380, 272) << "494 shot chosen\n"
    << qtest::Click_Lines(495, 660, 380) << "500 char s\n504 char s\n508 char y\n"
    << "600 shot opening\n"
    << "760 shot first\n760 state first\n"
    << "770 key 0x71\n771 keyup 0x71\n"
    << "780 state saved\n";
  return s.str();
}

constexpr int kFrames = 782;

// Both runs at once, each in its own working folder.
void Run_Twice(const std::string (&dirs)[2][3]) {
  std::string command;
  for (int r = 0; r < 2; ++r) {
    qtest::MakePlayFolder(dirs[r][0]);
    qtest::WriteTextFile(dirs[r][0] + "/run.txt", Script());
    command += "(cd " + qtest::ShellQuote(dirs[r][0]) +
               " && QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=200 "
               "QUENDRAL_SEED=5 QUENDRAL_FRAMES=" +
               std::to_string(kFrames) +
               " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(dirs[r][1]) +
               " QUENDRAL_SHOTS=" + qtest::ShellQuote(dirs[r][2]) +
               " QUENDRAL_STATE=" + qtest::ShellQuote(dirs[r][2] + "/state.txt") + " " +
               qtest::ShellQuote(qtest::BinaryDir() + "/quendral") + ") & p" + std::to_string(r) +
               "=$!; ";
  }
  command += "wait $p0; a=$?; wait $p1; b=$?; exit $((a | b))";
  const qtest::TRun run = qtest::RunCommand(command);
  ASSERT_EQ(run.Status, 0) << run.Err;
}

using Pixel_Test = bool (*)(int r, int g, int b);

int Count(const plat::TPixmap& shot, int x0, int y0, int x1, int y1, Pixel_Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      if (test(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255))) ++n;
    }
  return n;
}

bool Gold(int r, int g, int b) {
  return r > 200 && g > 150 && b < 150;
}
bool Bright(int r, int g, int b) {
  return r + g + b > 600;
}
bool Blue(int r, int, int b) {
  return b > r + 60;
}
bool Green(int r, int g, int b) {
  return g > 200 && r < 160 && b < 160;
}
bool Lit(int r, int g, int b) {
  return r + g + b > 60;
}

TEST(EditorRun, FromTheLauncherThroughTheEditorToAQuickSave) {
  qtest::TempDir w0, h0, o0, w1, h1, o1;
  const std::string dirs[2][3] = {{w0.Path(), h0.Path(), o0.Path()},
                                  {w1.Path(), h1.Path(), o1.Path()}};
  Run_Twice(dirs);
  const std::string out = o0.Path();
  auto shot = [&](const std::string& dir, const std::string& name) {
    plat::PixmapPtr p = plat::LoadPixmap(dir + "/" + name + ".png");
    EXPECT_TRUE(p) << name;
    return p;
  };

  // The intro moves on; the menu shows the title in gold, New Game lit.
  const auto intro5 = shot(out, "intro_5s"), intro20 = shot(out, "intro_20s");
  const auto intro28 = shot(out, "intro_28s"), menu = shot(out, "menu");
  ASSERT_TRUE(intro5 && intro20 && intro28 && menu);
  EXPECT_NE(intro5->Pixels, intro20->Pixels) << "the intro moves";
  EXPECT_NE(intro20->Pixels, intro28->Pixels);
  EXPECT_GT(Count(*menu, 210, 130, 590, 200, Gold), 2000) << "the title";
  EXPECT_GT(Count(*menu, 250, 366, 550, 395, Bright), Count(*menu, 250, 406, 550, 435, Bright) + 50)
      << "New Game lit beside Load Game";

  // The editor: the rolled numbers in green; the chosen rows' gems.
  const auto rolled = shot(out, "rolled"), chosen = shot(out, "chosen");
  ASSERT_TRUE(rolled && chosen);
  for (int i = 0; i < 8; ++i)
    EXPECT_GT(Count(*rolled, 548, 142 + 24 * i, 585, 158 + 24 * i, Green), 10) << "attribute " << i;
  EXPECT_GT(Count(*chosen, 110, 157, 185, 170, Blue), 300) << "Barrean";
  EXPECT_GT(Count(*chosen, 210, 174, 285, 187, Blue), 300) << "Virtuous";
  EXPECT_GT(Count(*chosen, 310, 140, 385, 153, Blue), 300) << "Fighter";
  EXPECT_LT(Count(*chosen, 110, 140, 185, 153, Blue), 30) << "Nor'lander not chosen";

  // The green with the HUD, and the quick save.
  const auto first = shot(out, "first");
  ASSERT_TRUE(first);
  EXPECT_GT(Count(*first, 0, 0, 570, 440, Lit), 200000) << "the map in view";
  EXPECT_GT(Count(*first, 580, 380, 790, 480, Bright), 100) << "the bars' numbers";
  const std::string report = qtest::ReadTextFile(out + "/first.txt");
  EXPECT_EQ(qtest::ReportValue(report, "map"), "35");
  EXPECT_EQ(qtest::ReportValue(report, "player_cell"), "17630");

  const std::string slot = h0.Path() + "/Quendral Book 1 Saved Games/slot1/char";
  const EntityPtr loaded = TEntity::New();
  TEntity& p = *loaded;
  std::string error;
  ASSERT_EQ(p.Load(slot, &error), 0) << error;
  EXPECT_EQ(p.Name, "Ardan");
  EXPECT_EQ(p.Origin, "Barrean");
  EXPECT_EQ(p.Axiom, "Virtuous");
  EXPECT_EQ(p.Class, "Fighter");
  const int bonus[9] = {0, 1, 0, 0, 2, 0, 0, 0, 0};  // Barrean: Strength 1, Speed 2
  for (int i = 1; i <= 8; ++i) {
    EXPECT_GE(p.ATTRIBUTE[i] - bonus[i], 7) << i;
    EXPECT_LE(p.ATTRIBUTE[i] - bonus[i], 14) << i;
  }
  EXPECT_EQ(p.GROSS_HP, 2 * p.ATTRIBUTE[3] + p.ATTRIBUTE[1]);
  EXPECT_EQ(p.Spell[1], 1);
  EXPECT_GT(p.Available_Skill_Points, 0) << "saved for the next level";
  EXPECT_EQ(p.Available_Attribute_Points, 15);

  // The same seed: the same pictures and the same character file.
  for (const char* name :
       {"intro_5s", "intro_20s", "intro_28s", "menu", "rolled", "chosen", "opening", "first"}) {
    const auto a = shot(out, name), b = shot(o1.Path(), name);
    ASSERT_TRUE(a && b) << name;
    EXPECT_TRUE(a->Pixels == b->Pixels) << name;
  }
  EXPECT_EQ(qtest::ReadTextFile(slot),
            qtest::ReadTextFile(h1.Path() + "/Quendral Book 1 Saved Games/slot1/char"));
}

}  // namespace

}  // namespace editor_run_test
