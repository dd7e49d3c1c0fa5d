// The real program, headless: a new player reads the editor's panel and makes a
// character with the mouse alone (the rows, the minus and plus buttons, the skill lists
// and their arrows, Done and the question's Yes), typing only the name, and enters the
// game with exactly what was clicked.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace editor_labels_run_test {

namespace {

// Screen points of the panel's controls (the panel lies at (80, 60)).
constexpr int kPanelX = 80, kPanelY = 60;
int Row_Y(int row) {  // choice row 1..5, panel rows from y 77
  static const int top[6] = {0, 77, 94, 110, 127, 144};
  return kPanelY + top[row] + 8;
}
constexpr int kOriginX = kPanelX + 64, kAxiomX = kPanelX + 163, kClassX = kPanelX + 264;
int Attribute_Y(int i) {
  return kPanelY + 78 + 24 * (i - 1) + 12;
}
constexpr int kMinusX = kPanelX + 438, kPlusX = kPanelX + 455;
int All_Skills_Row_Y(int r) {
  return 266 + 14 * r + 7;
}
constexpr int kAllSkillsX = 400, kKnownX = 180;

struct TClicks {
  std::ostringstream s;
  int f = 465;
  void Click(int x, int y) {
    s << qtest::Click_Lines(f, x, y);
    f += 4;
  }
  void Clicks(int n, int x, int y) {
    for (int k = 0; k < n; ++k) Click(x, y);
  }
};

// Rifter, Druidic, Ranger; Strength +3 -1, Intelligence +5, Wisdom +8 and a refused
// minus on Speed at its floor; Alchemy, Cartography, Dodge, Hide in Shadows and Lore
// learnt, the list scrolled to its end by holding its down arrow, Spot Hidden learnt and
// Bows raised twice, once in each list; thirteen wide letters for the name; Done, Yes.
std::string Script() {
  TClicks c;
  c.s << qtest::Click_Lines(1, 165, 400) << "150 key 27\n151 keyup 27\n152 move 400 385\n"
      << qtest::Click_Lines(165, 10, 380) << "455 move 760 560\n462 shot panel\n";
  c.Click(kOriginX, Row_Y(3));
  c.Click(kAxiomX, Row_Y(2));
  c.s << c.f + 1 << " shot hover\n";
  c.Click(kClassX, Row_Y(5));
  c.Clicks(3, kPlusX, Attribute_Y(1));
  c.Click(kMinusX, Attribute_Y(1));
  c.Clicks(5, kPlusX, Attribute_Y(5));
  c.Clicks(8, kPlusX, Attribute_Y(6));
  c.Click(kMinusX, Attribute_Y(4));
  for (int r : {0, 6, 7, 8, 9}) c.Click(kAllSkillsX, All_Skills_Row_Y(r));
  c.s << c.f << " move " << kPanelX + 224 << " " << kPanelY + 336 << "\n"
      << c.f + 1 << " down 1\n"
      << c.f + 26 << " up 1\n";
  c.f += 30;
  c.Click(kAllSkillsX, All_Skills_Row_Y(1));  // Spot Hidden, from the top 15
  c.Click(kAllSkillsX, All_Skills_Row_Y(5));  // Bows
  c.Click(kKnownX, All_Skills_Row_Y(6));      // Bows, the seventh known skill
  c.s << c.f << " move 760 560\n" << c.f + 2 << " shot spent\n";
  c.f += 4;
  for (int k = 0; k < 13; ++k) c.s << c.f++ << " char W\n";
  c.s << c.f + 1 << " shot named\n";
  c.f += 3;
  c.Click(kPanelX + 580, kPanelY + 320);  // Done
  c.s << c.f << " shot question\n";
  c.Click(336, 370);  // "Yes" of "Ready to exit the Character Editor?"
  c.s << c.f + 250 << " state entered\n";
  return c.s.str();
}

constexpr int kFrames = 900;

bool Warm_Light(uint32_t p) {  // the panel's painted labels, not the editor's white or green
  const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
  return r >= 150 && g >= 120 && b >= 80 && r >= b + 20;
}
bool Light(uint32_t p) {
  return int(p >> 16 & 255) + int(p >> 8 & 255) + int(p & 255) > 450;
}

// Pixels passing `test` in the inclusive panel rectangle.
template <typename Test>
int Count_Panel(const plat::TPixmap& shot, int x1, int x2, int y1, int y2, Test test) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += test(shot.ReadPixel(kPanelX + x, kPanelY + y));
  return n;
}

struct TArea {
  const char* What;
  int X1, X2, Y1, Y2;  // panel coordinates, inclusive
};

TEST(EditorLabelsRun, ANewPlayerReadsThePanelAndMakesACharacterWithTheMouse) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work.Path() + "/run.txt", Script());
  const qtest::TRun run = qtest::RunCommand(
      "cd " + qtest::ShellQuote(work.Path()) +
      " && QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=200 QUENDRAL_SEED=11 "
      "QUENDRAL_FRAMES=" +
      std::to_string(kFrames) + " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
      qtest::ShellQuote(home.Path()) + " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
      " QUENDRAL_STATE=" + qtest::ShellQuote(out.Path() + "/state.txt") + " " +
      qtest::ShellQuote(qtest::BinaryDir() + "/quendral"));
  ASSERT_EQ(run.Status, 0) << run.Err;
  auto shot = [&](const char* name) {
    plat::PixmapPtr p = plat::LoadPixmap(out.Path() + "/" + name + ".png");
    EXPECT_TRUE(p) << name;
    return p;
  };

  // Every area of the panel that answers to the pointer carries its label, and every
  // control its button: the painted words in the warm light of the panel's lettering.
  const plat::PixmapPtr panel = shot("panel");
  ASSERT_TRUE(panel);
  std::vector<TArea> areas = {
      {"sex", 527, 639, 2, 46},           {"attribute points", 410, 607, 54, 73},
      {"skill points", 399, 506, 293, 315}, {"origin heading", 21, 103, 53, 74},
      {"axiom heading", 121, 203, 53, 74},  {"class heading", 221, 303, 53, 74},
      {"title", 357, 526, 2, 46},           {"skill lists heading", 57, 372, 179, 204},
      {"Done", 550, 609, 301, 338},         {"NEXT", 331, 394, 136, 157},
      {"known up", 192, 208, 206, 220},     {"known down", 192, 208, 330, 343},
      {"all up", 217, 231, 206, 220},       {"all down", 217, 231, 330, 343},
      {"heading", 0, 639, 420, 479}};
  static const int rowY[6][2] = {{0, 0}, {77, 93}, {94, 109}, {110, 126}, {127, 143}, {144, 160}};
  static const int columnX[3][2] = {{23, 105}, {122, 205}, {223, 305}};
  static const char* names[3][5] = {{"Nor'lander", "Barrean", "Rifter", "Therish", "Kessian"},
                                    {"Atheistic", "Druidic", "Virtuous", "Nefarious", "Agnostic"},
                                    {"Fighter", "Rogue", "Magick User", "Healer", "Ranger"}};
  for (int k = 0; k < 3; ++k)
    for (int row = 1; row <= 5; ++row)
      areas.push_back({names[k][row - 1], columnX[k][0], columnX[k][1], rowY[row][0],
                       rowY[row][1]});
  static const int boxY[9][2] = {{0, 0},     {79, 102},  {103, 126}, {127, 149}, {150, 173},
                                 {175, 197}, {198, 222}, {223, 246}, {247, 270}};
  static const char* attributes[8] = {"Strength",     "Dexterity", "Endurance",  "Speed",
                                      "Intelligence", "Wisdom",    "Perception", "Concentration"};
  for (int i = 1; i <= 8; ++i) {
    areas.push_back({attributes[i - 1], 502, 569, boxY[i][0], boxY[i][1]});
    const int y1 = 78 + 24 * (i - 1);
    areas.push_back({"minus", 430, 446, y1, y1 + 23});
    areas.push_back({"plus", 447, 463, y1, y1 + 23});
  }
  for (const TArea& a : areas)
    EXPECT_GE(Count_Panel(*panel, a.X1, a.X2, a.Y1, a.Y2, Warm_Light), 12) << a.What;
  // A blank stretch of panel has none: the count is the lettering's, not the wood's.
  EXPECT_LT(Count_Panel(*panel, 392, 428, 175, 285, Warm_Light), 5);

  // The chosen rows stay readable under their markers; the hovered one too.
  const plat::PixmapPtr hover = shot("hover"), spent = shot("spent");
  ASSERT_TRUE(hover && spent);
  EXPECT_GE(Count_Panel(*hover, 227, 301, 147, 157, Light), 12) << "Ranger under the pointer";
  EXPECT_GE(Count_Panel(*spent, 27, 101, 113, 123, Light), 12) << "Rifter chosen";
  EXPECT_GE(Count_Panel(*spent, 126, 201, 97, 106, Light), 12) << "Druidic chosen";
  EXPECT_GE(Count_Panel(*spent, 227, 301, 147, 157, Light), 12) << "Ranger chosen";

  // No line runs through a skill row, and the slot of all skills holds its widest row.
  for (int y = 206; y <= 346; ++y) {
    const int gilt = Count_Panel(*spent, 233, 386, y, y, [](uint32_t p) {
      const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
      return r > 150 && g > 120 && b < 120 && r > b + 60;
    });
    EXPECT_LT(gilt, 40) << "a line across the list at panel y " << y;
  }
  EXPECT_GE(Count_Panel(*spent, 376, 384, 206, 346, [](uint32_t p) { return (p >> 16 & 255) < 34; }),
            9 * 141 * 9 / 10)
      << "the slot runs past the rows' ends";

  // The character entered the game as it was clicked.
  const std::string report = qtest::ReadTextFile(out.Path() + "/entered.txt");
  ASSERT_FALSE(qtest::ReportValue(report, "map").empty()) << report;
  EXPECT_EQ(qtest::ReportValue(report, "name"), "WWWWWWWWWWWWW");
  EXPECT_EQ(qtest::ReportValue(report, "origin"), "Rifter");
  EXPECT_EQ(qtest::ReportValue(report, "axiom"), "Druidic");
  EXPECT_EQ(qtest::ReportValue(report, "class"), "Ranger");
  EXPECT_EQ(qtest::ReportValue(report, "points"), "0 0");
  EXPECT_EQ(qtest::ReportValue(report, "skills"), "1:1 7:1 8:1 9:1 10:1 16:1 20:3");
  std::istringstream values(qtest::ReportValue(report, "attributes"));
  const int bonus[9] = {0, 0, 0, 0, 0, 0, 1, 2, 0};  // Rifter: Wisdom 1, Perception 2
  const int spentOn[9] = {0, 2, 0, 0, 0, 5, 8, 0, 0};
  for (int i = 1; i <= 8; ++i) {
    int v = 0;
    ASSERT_TRUE(values >> v) << i;
    EXPECT_GE(v - bonus[i] - spentOn[i], 7) << "attribute " << i;
    EXPECT_LE(v - bonus[i] - spentOn[i], 14) << "attribute " << i;
  }
}

}  // namespace

}  // namespace editor_labels_run_test
