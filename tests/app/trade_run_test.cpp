// The real program, headless through the fast launch with fixture characters: a step
// onto Farwick's stall opens the trade screen, where one item is bought, one sold and
// one identified for gold before Esc leaves and the stock file is read back; and the
// mixer brews a healing elixir from three ingredients taken from the backpack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "items/merchant.h"
#include "platform/graphics.h"
#include "support/test_support.h"

namespace trade_run_test {

namespace {

int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.ReadPixel(x, y) != b.ReadPixel(x, y);
  return n;
}

// Replaces the pre-made fighter with one of these skills and packed items.
void Fixture_Fighter(const qtest::TempDir& work, const std::string& skills,
                     const std::string& worn) {
  qtest::WriteTextFile(work / "fighter.txt",
                       "Name: Halvard\nSex: Male\nPortrait: 0\nOrigin: Nor'lander\n"
                       "Axiom: Agnostic\nClass: Fighter\nRoll: 13 12 12 11 9 9 10 10\n"
                       "Attributes: 17 14 18 13 9 9 10 14\n"
                       "Skills: " +
                           skills + "\nGold: 500\nWorn: " + worn + "\n");
  std::filesystem::remove(work / "data/fighter");
  const qtest::TRun made = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/premade/premade") + " data fighter.txt",
      work.Path());
  ASSERT_EQ(made.Status, 0) << made.Err;
}

qtest::TRun Play(const qtest::TempDir& work, const qtest::TempDir& home, const qtest::TempDir& out,
                 int frames) {
  return qtest::Run_Headless(work, home, out, {.Frames = frames, .AudioLog = "audio.log"});
}

TEST(TradeRun, BuySellIdentifyAndLeave) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // A known dagger to sell and an amulet this fighter cannot identify.
  Fixture_Fighter(work, "Swords 6; Heavy Armor 3; Shields 2; Dodge 1; Bludgeoning Weapons 1",
                  "1 Iron Dagger; 2 Amulet of Accuracy");
  // The stall lies south-west of the start; the merchant's first ware is at (506, 51),
  // the player's first two cells at (36, 51) and (78, 51).
  qtest::WriteTextFile(work / "run.txt",
                       "1 move 165 400\n2 down 1\n3 up 1\n"
                       "30 shot before\n30 state before\n"
                       "31 move 260 260\n32 down 1\n40 up 1\n"
                       "80 shot trade\n"
                       "82 move 506 51\n83 down 1\n84 up 1\n90 char y\n"
                       "94 move 36 51\n95 down 1\n96 up 1\n102 char y\n"
                       "106 move 78 51\n107 down 2\n108 up 2\n114 char o\n"
                       "118 move 470 590\n120 shot traded\n120 state traded\n"
                       "122 key 27\n123 keyup 27\n"
                       "132 shot after\n132 state after\n");
  const qtest::TRun run = Play(work, home, out, 134);
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string before = qtest::ReadTextFile(out / "before.txt");
  const std::string traded = qtest::ReadTextFile(out / "traded.txt");
  const std::string after = qtest::ReadTextFile(out / "after.txt");
  EXPECT_EQ(qtest::ReportValue(before, "gold"), "500") << before;
  EXPECT_EQ(qtest::ReportValue(traded, "player_cell"), "17729") << traded;
  // The belt bought (24 at Mercantile 0), the dagger sold (6), the amulet told (210).
  EXPECT_EQ(qtest::ReportValue(after, "gold"), "272") << after;
  EXPECT_EQ(qtest::ReportValue(after, "slot.1"), "") << after;
  EXPECT_EQ(qtest::ReportValue(after, "slot.2"), "Amulet of Accuracy x1");
  EXPECT_EQ(qtest::ReportValue(after, "slot.3"), "Leather Belt x0");
  EXPECT_NE(after.find("Farwick: Thank you for your business!"), std::string::npos) << after;
  // One minute for the step onto the stall; the trade itself takes none.
  EXPECT_EQ(std::stoi(qtest::ReportValue(after, "turns")),
            std::stoi(qtest::ReportValue(before, "turns")) + 1);

  // The trade screen covers the world between the grids and over them.
  plat::PixmapPtr a = plat::LoadPixmap(out / "before.png");
  plat::PixmapPtr t = plat::LoadPixmap(out / "trade.png");
  plat::PixmapPtr d = plat::LoadPixmap(out / "traded.png");
  plat::PixmapPtr e = plat::LoadPixmap(out / "after.png");
  ASSERT_TRUE(a && t && d && e);
  EXPECT_GT(Changed(*a, *t, 330, 30, 470, 440), 20000);
  EXPECT_GT(Changed(*a, *t, 490, 40, 770, 440), 40000);
  // The sold dagger shows in the merchant's first cell and left the player's.
  EXPECT_GT(Changed(*t, *d, 470 + 22, 37, 470 + 50, 65), 100);
  EXPECT_GT(Changed(*t, *d, 22, 37, 50, 65), 100);
  // Gone after Esc.
  EXPECT_GT(Changed(*d, *e, 490, 40, 770, 440), 40000);

  // The stock file: the merchant's gold is the start plus what the player paid less
  // what the merchant paid, and the dagger took the belt's place.
  std::string path;
  for (const auto& f : qtest::File_Tree(home.Path()))
    if (f.first.size() >= 15 && f.first.substr(f.first.size() - 15) == "tmp/farwick.mer")
      path = home / f.first;
  ASSERT_FALSE(path.empty());
  const std::string bytes = qtest::ReadTextFile(path);
  TStockFile stock;
  ASSERT_TRUE(Decode_Stock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), stock));
  EXPECT_EQ(stock.Gold, 1300 + 24 + 210 - 6);
  EXPECT_EQ(stock.Day, 0);
  ASSERT_FALSE(stock.Items.empty());
  EXPECT_EQ(stock.Items[0]->Description, "Iron Dagger");
  EXPECT_EQ(stock.Items[0]->Rarity, 1);
  EXPECT_EQ(bytes[4], char(stock.Items.size()));
}

TEST(MixerRun, BrewAHealingElixir) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  Fixture_Fighter(work, "Swords 6; Heavy Armor 3; Shields 2; Dodge 1; Alchemy 1",
                  "1 Willow Sap x3; 2 Empty Flask x2; 3 Sulfur x2");
  // The backpack opens at (15, 30); the mixer at (320, 160) with its vessel slot at
  // (400, 214), reagent (372, 267), reactant (428, 267) and Mix at (400, 331).
  qtest::WriteTextFile(work / "run.txt",
                       "1 move 165 400\n2 down 1\n3 up 1\n"
                       "20 char i\n"
                       "40 move 36 51\n41 down 2\n42 up 2\n"
                       "46 move 372 267\n47 down 1\n48 up 1\n"
                       "52 move 78 51\n53 down 2\n54 up 2\n"
                       "58 move 400 214\n59 down 1\n60 up 1\n"
                       "64 move 120 51\n65 down 2\n66 up 2\n"
                       "70 move 428 267\n71 down 1\n72 up 1\n"
                       "74 move 700 100\n76 shot placed\n76 state placed\n"
                       "78 move 400 331\n79 down 1\n80 up 1\n"
                       "82 move 700 100\n86 shot brewed\n86 state brewed\n"
                       "88 char 27\n94 state closed\n");
  const qtest::TRun run = Play(work, home, out, 96);
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string placed = qtest::ReadTextFile(out / "placed.txt");
  EXPECT_EQ(qtest::ReportValue(placed, "slot.1"), "Willow Sap x2") << placed;
  EXPECT_EQ(qtest::ReportValue(placed, "slot.2"), "Empty Flask x1");
  EXPECT_EQ(qtest::ReportValue(placed, "slot.3"), "Sulfur x1");
  const std::string brewed = qtest::ReadTextFile(out / "brewed.txt");
  EXPECT_EQ(qtest::ReportValue(brewed, "turns"), qtest::ReportValue(placed, "turns"));
  EXPECT_EQ(qtest::ReportValue(brewed, "slot.4"), "");
  // Closing gives the brew back to the backpack.
  const std::string closed = qtest::ReadTextFile(out / "closed.txt");
  EXPECT_EQ(qtest::ReportValue(closed, "slot.4"), "Healing Elixir I x1") << closed;
  EXPECT_NE(closed.find("Healing Elixir I returned to inventory."), std::string::npos);
  EXPECT_NE(qtest::ReadTextFile(out / "audio.log").find("SFX_Potion"), std::string::npos);

  // The vessel slot shows the potion in place of the flask.
  plat::PixmapPtr p = plat::LoadPixmap(out / "placed.png");
  plat::PixmapPtr b = plat::LoadPixmap(out / "brewed.png");
  ASSERT_TRUE(p && b);
  EXPECT_GT(Changed(*p, *b, 380, 195, 420, 235), 100);
  EXPECT_LT(Changed(*p, *b, 100, 430, 300, 470), 50);
}

}  // namespace

}  // namespace trade_run_test
