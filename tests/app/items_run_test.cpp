// The real program, headless through the fast launch with a fixture character: the
// equipment and backpack windows open and slide, a sword is taken from the backpack
// and equipped, and its panel shows under the pointer; the wellhouse coffer is opened
// and emptied, and the start chest shows the fighter's kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace items_run_test {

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
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 118});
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

// Where a cell's diamond centre lies in the view while the player stands on `player`.
void View_Centre(int cell, int player, int& x, int& y) {
  const int saved_x = Global_Map_HandleX, saved_y = Global_Map_HandleY;
  Global_Map_HandleX = player % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = player / 100 - VIEW_PLAYER_ROW;
  x = Tile_View_X(cell) + 26;
  y = Tile_View_Y(cell) + 13;
  Global_Map_HandleX = saved_x;
  Global_Map_HandleY = saved_y;
}

// The player walks beside the wellhouse coffer, opens it and takes all: one action,
// the torch to the torches and the apple and arrows into the backpack. Then beside the
// start chest, whose window shows the new game's class kit.
TEST(ItemsRun, OpenTheCofferAndTakeAllThenSeeTheKitInTheStartChest) {
  constexpr int START = 30 + 100 * 176, COFFER = 32 + 100 * 178, CHEST = 32 + 100 * 173;
  // One step south-east and one east stand beside the coffer; from there one step
  // north-east and one north beside the chest.
  constexpr int BESIDE_COFFER = 31 + 100 * 177, BESIDE_CHEST = 32 + 100 * 174;
  ASSERT_LE(Distance(BESIDE_COFFER, COFFER), 52);
  ASSERT_LE(Distance(BESIDE_CHEST, CHEST), 52);
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // The view follows the player, so a step's direction is a point far off the player's
  // own cell, and an object lies where its cell does from the player's.
  int px, py, cx, cy, hx, hy;
  View_Centre(START, START, px, py);
  View_Centre(COFFER, BESIDE_COFFER, cx, cy);
  View_Centre(CHEST, BESIDE_CHEST, hx, hy);
  auto step = [&](std::ostringstream& s, int frame, int dx, int dy) {
    s << frame << " move " << px + dx << " " << py + dy << "\n"
      << frame + 1 << " down 1\n"
      << frame + 3 << " up 1\n";
  };
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n";
  step(script, 30, 120, 60);  // south-east
  step(script, 70, 120, 0);   // east
  script << "110 state beside\n"
         << "112 move " << cx << " " << cy - 8 << "\n114 down 1\n115 up 1\n"
         << "125 shot open\n125 state open\n"
         // The take-all button: right of x + 196 between y + 19 and y + 39 of (342, 61).
         << "130 move 545 90\n131 down 1\n132 up 1\n"
         << "150 shot taken\n150 state taken\n";
  step(script, 160, 120, -60);  // north-east
  step(script, 200, 0, -120);   // north
  script << "240 state beside_chest\n"
         << "242 move " << hx << " " << hy - 8 << "\n244 down 1\n245 up 1\n"
         << "246 move 700 520\n"
         << "255 shot chest\n255 state chest\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 257});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string at = qtest::ReadTextFile(out / "beside.txt");
  ASSERT_EQ(qtest::ReportValue(at, "player_cell"), std::to_string(BESIDE_COFFER)) << at;
  const std::string open = qtest::ReadTextFile(out / "open.txt");
  EXPECT_NE(open.find("log: 3 You see Wellhouse Coffer\n"), std::string::npos) << open;
  const std::string taken = qtest::ReadTextFile(out / "taken.txt");
  EXPECT_EQ(qtest::ReportValue(taken, "slot.1").rfind("Apple x", 0), 0u) << taken;
  EXPECT_EQ(qtest::ReportValue(taken, "slot.2").rfind("Arrow x", 0), 0u) << taken;
  EXPECT_EQ(qtest::ReportValue(taken, "slot.3"), "") << "the torch goes to the torches";
  EXPECT_NE(taken.find("log: 3 Torch added to inventory.\n"), std::string::npos) << taken;
  EXPECT_EQ(taken.find("object_item: 17832 "), std::string::npos) << "the coffer is empty";
  EXPECT_EQ(std::stoi(qtest::ReportValue(taken, "turns")),
            std::stoi(qtest::ReportValue(open, "turns")) + 1)
      << "taking all is one action";

  const std::string chest = qtest::ReadTextFile(out / "chest.txt");
  ASSERT_EQ(qtest::ReportValue(chest, "player_cell"), std::to_string(BESIDE_CHEST)) << chest;
  EXPECT_NE(chest.find("log: 3 You see Traveller's Chest\n"), std::string::npos) << chest;
  EXPECT_NE(chest.find("object_item: 17332 5 Iron Short Sword x"), std::string::npos) << chest;

  plat::PixmapPtr open_shot = plat::LoadPixmap(out / "open.png");
  plat::PixmapPtr taken_shot = plat::LoadPixmap(out / "taken.png");
  plat::PixmapPtr chest_shot = plat::LoadPixmap(out / "chest.png");
  ASSERT_TRUE(open_shot && taken_shot && chest_shot);
  // The container window's eight cells, four to a row, 42 pixels apart from (386, 96),
  // compared between the coffer's and the chest's window, which stand in one place.
  auto cell_diff = [&](int cell) {
    const int cx = 386 + 42 * (cell % 4), cy = 96 + 42 * (cell / 4);
    return Changed(*open_shot, *chest_shot, cx - 14, cy - 14, cx + 14, cy + 14);
  };
  // Both empty: the cell's art alike in both windows.
  for (int i : {3, 4, 6, 7}) EXPECT_LT(cell_diff(i), 10) << "cell " << i;
  // The coffer's apple and arrows against the chest's torch and empty cell; the
  // fighter's sword in the chest's element 5 against the coffer's empty one.
  for (int i : {1, 2, 5}) EXPECT_GT(cell_diff(i), 60) << "cell " << i;
  // The first cell holds a torch in both.
  EXPECT_LT(cell_diff(0), 10);
  // Emptied, the coffer's window has closed.
  EXPECT_GT(Changed(*open_shot, *taken_shot, 345, 65, 560, 160), 10000);
}

}  // namespace

}  // namespace items_run_test
