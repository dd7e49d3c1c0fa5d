// The real program, headless through the fast launch with a fixture character: the
// equipment and backpack windows open and slide, a sword is taken from the backpack
// and equipped, and its panel shows under the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace {

// Pixels of a rectangle that differ between two shots.
int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.ReadPixel(x, y) != b.ReadPixel(x, y);
  return n;
}

TEST(ItemsRun, EquipASwordFromTheBackpack) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // The fixture character: the fighter with a sword, five arrows and a potion packed.
  qtest::WriteTextFile(
      work / "fighter.txt",
      "Name: Halvard\nSex: Male\nPortrait: 0\nOrigin: Nor'lander\n"
      "Axiom: Agnostic\nClass: Fighter\nRoll: 13 12 12 11 9 9 10 10\n"
      "Attributes: 17 14 18 13 9 9 10 14\n"
      "Skills: Swords 6; Heavy Armor 3; Shields 2; Dodge 1; Bludgeoning Weapons 1\n"
      "Gold: 25\nWorn: 1 Iron Short Sword; 2 Arrow x5; 3 Healing Elixir I\n");
  std::filesystem::remove(work / "data/fighter");
  const qtest::TRun made = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/premade/premade") + " data fighter.txt",
      work.Path());
  ASSERT_EQ(made.Status, 0) << made.Err;

  // Backpack cell 1 is centred on (36, 51); with the backpack open the equipment window
  // settles at (325, 50), its weapon cell (28, 168) from the corner.
  const char* script =
      "1 move 165 400\n2 down 1\n3 up 1\n"
      "40 move 700 300\n44 shot before\n"
      "45 char e\n60 shot equipment\n60 state equipment\n"
      "62 char i\n90 shot both\n90 state both\n"
      "92 move 36 51\n93 down 1\n94 up 1\n96 state held\n"
      "98 move 374 239\n99 down 1\n100 up 1\n"
      "110 move 380 245\n116 shot hover\n116 state equipped\n";
  qtest::WriteTextFile(work / "run.txt", script);
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=118 QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
          qtest::ShellQuote(home.Path()) + " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string equipment = qtest::ReadTextFile(out / "equipment.txt");
  EXPECT_EQ(qtest::ReportValue(equipment, "slot.1"), "Iron Short Sword x1") << equipment;
  EXPECT_EQ(qtest::ReportValue(equipment, "slot.2"), "Arrow x5");
  EXPECT_EQ(qtest::ReportValue(qtest::ReadTextFile(out / "held.txt"), "slot.1"), "");
  const std::string equipped = qtest::ReadTextFile(out / "equipped.txt");
  EXPECT_EQ(qtest::ReportValue(equipped, "slot.76"), "Iron Short Sword x1") << equipped;
  EXPECT_EQ(qtest::ReportValue(equipped, "slot.1"), "");

  plat::PixmapPtr before = plat::LoadPixmap(out / "before.png");
  plat::PixmapPtr eq = plat::LoadPixmap(out / "equipment.png");
  plat::PixmapPtr both = plat::LoadPixmap(out / "both.png");
  plat::PixmapPtr hover = plat::LoadPixmap(out / "hover.png");
  ASSERT_TRUE(before && eq && both && hover);
  // The equipment window covers (15, 20) and beyond; with the backpack open the
  // backpack takes that place and the equipment window stands at (325, 50).
  EXPECT_GT(Changed(*before, *eq, 20, 25, 200, 380), 20000);
  EXPECT_LT(Changed(*before, *eq, 360, 410, 540, 430), 2000);
  EXPECT_GT(Changed(*eq, *both, 330, 55, 520, 420), 20000);
  // The panel hangs below and right of the pointer in its dark blue.
  const uint32_t p = hover->ReadPixel(380 + 6 + 4, 245 + 6 + 40);
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  EXPECT_GT(b, r + 25) << std::hex << p;
  EXPECT_GT(b, g + 25) << std::hex << p;
}

}  // namespace
