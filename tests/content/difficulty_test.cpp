// The difficulty rule: a blow's expected damage follows the combat rules, and a fight
// the story requires that is too strong for the level a player has by then is reported.
#include "tools/contentcheck/difficulty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace difficulty_test {

namespace {

cc::TFoeSheet Foe(int toHit, int dmg, int ar, int hp = 30) {
  cc::TFoeSheet f;
  f.id = 4;
  f.hp = hp;
  f.ar = ar;
  f.toHit = toHit;
  f.dmg = dmg;
  f.attack = "ACTION_MELEE";
  return f;
}

cc::TFighter Swordsman() {
  cc::TFighter p;
  p.hp = 50;
  p.toHit = 8;
  p.ar = 8;
  p.baseDamage = 15;
  p.critSkill = 6;
  return p;
}

// A map of open floor, and the cells a table case puts walls and doors on.
TMapData Floor() {
  TMapData m;
  m.Cells.assign(MAP_CELLS, TMapCell{});
  return m;
}

int At(int column, int row) {
  return column + MAP_COLUMNS * row;
}

// Rows 102..105 walled right across, but for a passage at column 50 of shut doors.
void Wall_With_Door(TMapData& m) {
  for (int r = 102; r <= 105; ++r)
    for (int c = 0; c < MAP_COLUMNS; ++c) {
      m.Cells[std::size_t(At(c, r))].Barrier = BARRIER_SOLID;
      if (c == 50) m.Cells[std::size_t(At(c, r))].Tile_Code = TC_DOOR;
    }
}

}  // namespace

// Two fights of a step one after the other: the second's foes come to the first when
// they hear it and can walk there; otherwise a player rests between them where a tent
// can stand out of their sight, or fights them in turn.
TEST(Difficulty, FightsThatComeTogetherAreOneFight) {
  const int area[4] = {40, 104, 60, 120};  // the second fight's area
  struct {
    const char* what;
    int secondRow;
    bool wall, opensDoors, shutIn;
    cc::TJoin expected;
  } cases[] = {
      {"one open floor, within earshot", 108, false, false, false, cc::TJoin::Together},
      {"one open floor, far beyond earshot", 160, false, false, false, cc::TJoin::Apart},
      {"a shut door between, foes that do not open doors", 108, true, false, false,
       cc::TJoin::Apart},
      {"a shut door between, foes that open doors", 108, true, true, false, cc::TJoin::Together},
      {"a shut door between, and no room for a camp out of their sight", 108, true, false, true,
       cc::TJoin::InTurn},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    if (c.wall) Wall_With_Door(m);
    if (c.shutIn)  // the first fight's side walled in to a room of rows 96..101
      for (int r = 0; r < 102; ++r)
        for (int col = 0; col < MAP_COLUMNS; ++col)
          if (r < 96 || col < 46 || col > 54)
            m.Cells[std::size_t(At(col, r))].Barrier = BARRIER_SOLID;
    EXPECT_EQ(cc::Join_Of(m, {At(50, 98)}, {At(50, c.secondRow)}, area, c.opensDoors), c.expected)
        << c.what;
  }
}

// Foes of one fight that hear one another and can walk to one another come together,
// in a chain: a step that means to meet them two at a time meets the whole company.
TEST(Difficulty, FoesWithinEarshotOfOneAnotherComeAtOnce) {
  struct {
    const char* what;
    std::vector<int> foes;
    bool wall, opensDoors;
    int expected;
  } cases[] = {
      {"three close together on open ground", {At(50, 90), At(52, 94), At(48, 96)}, false, false,
       3},
      {"a chain, each within earshot of the next",
       {At(30, 90), At(36, 90), At(42, 90), At(48, 90)}, false, false, 4},
      {"two pairs far apart", {At(20, 90), At(22, 92), At(80, 90), At(82, 92)}, false, false, 2},
      {"a shut door between, foes that do not open doors", {At(50, 100), At(50, 107)}, true,
       false, 1},
      {"a shut door between, foes that open doors", {At(50, 100), At(50, 107)}, true, true, 2},
      {"nobody", {}, false, false, 0},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    if (c.wall) Wall_With_Door(m);
    EXPECT_EQ(cc::Come_At_Once(m, c.foes, c.opensDoors), c.expected) << c.what;
  }
}

// Chance 3 x to-hit - 2 x armour + 50 (2 to 98 %), a roll from a third of the damage to
// all of it (at least 1), criticals doubling: one in 30 for a creature, skill in 150
// for the player; dodging and damage reduction take their share.
TEST(Difficulty, ExpectedDamagePerRoundFollowsTheCombatRules) {
  struct {
    const char* what;
    int foeToHit, foeDmg, playerAr, dodge, damageRed;
    double expected;
  } cases[] = {
      // 64 % x mean of 2..7 (4.5) x 31/30
      {"plain", 10, 7, 8, 0, 0, 0.64 * 4.5 * 31 / 30},
      // 98 % at most; the roll of 0..2 counts the 0 as 1: mean 4/3
      {"capped, tiny roll", 40, 2, 0, 0, 0, 0.98 * (4.0 / 3) * 31 / 30},
      // 2 % at least
      {"floor", 1, 7, 40, 0, 0, 0.02 * 4.5 * 31 / 30},
      // 10 % of blows dodged; one in five (21 - 1) halved
      {"dodge and reduction", 10, 7, 8, 10, 21, 0.64 * 0.9 * 4.5 * 31 / 30 * 0.9},
  };
  for (const auto& c : cases) {
    cc::TFighter p = Swordsman();
    p.ar = c.playerAr;
    p.dodge = c.dodge;
    p.damageRed = c.damageRed;
    EXPECT_NEAR(cc::Foe_Damage(Foe(c.foeToHit, c.foeDmg, 0), p), c.expected, 1e-9) << c.what;
  }
  // The player: 3 x 8 - 2 x 11 + 50 = 52 %, mean of 5..15 = 10, criticals 6 in 150.
  EXPECT_NEAR(cc::Player_Damage(Swordsman(), Foe(10, 7, 11), true, false, 1), 0.52 * 10 * 1.04,
              1e-9);
  // A bow at a foe beside it aims at 0.6 of its chance.
  cc::TFighter archer = Swordsman();
  archer.bow = true;
  EXPECT_NEAR(cc::Player_Damage(archer, Foe(10, 7, 11), true, false, 1), 0.31 * 10 * 1.04, 1e-9);
  // The ethereal take nothing from a blow without bonus damage.
  cc::TFoeSheet ghost = Foe(10, 7, 11);
  ghost.id = 20;
  EXPECT_EQ(cc::Player_Damage(Swordsman(), ghost, true, false, 1), 0.0);
}

// Every point of poison takes a hit point in time, and poison adds up: a blow that lands
// poisons one time in three with 11 to 20 points (venom one in four, 41 to 60), less
// the share a save against toxins turns. A fight counts what the blood holds at its end,
// less what the serums carried cure.
TEST(Difficulty, PoisonCountsEveryPointItTakesAndASerumCuresIt) {
  struct {
    const char* what;
    int ability, toxRes;
    double perBlow;  // poison a landed blow leaves, on average
  } cases[] = {
      {"poison", 1, 0, 15.5 / 3},
      {"venom", 4, 0, 50.5 / 4},
      {"poison, half saved", 1, 50, 15.5 / 3 / 2},
      {"no ability", 0, 0, 0},
  };
  for (const auto& c : cases) {
    cc::TFighter p = Swordsman();
    p.toxRes = c.toxRes;
    cc::TFoeSheet f = Foe(10, 7, 0);
    f.ability = c.ability;
    // 3 x 10 - 2 x 8 + 50 = 64 % of blows land.
    EXPECT_NEAR(cc::Foe_Poison(f, p), 0.64 * c.perBlow, 1e-9) << c.what;
    EXPECT_NEAR(cc::Foe_Damage(f, p), 0.64 * (4.5 * 31 / 30 + c.perBlow), 1e-9) << c.what;
  }
  // A Noximander-like foe of 36 HP against the swordsman (50 HP): about seven rounds, a
  // third of the loss from the blows and the rest from the poison they leave. Counted
  // at a tenth of its worth the fight looked won; it is not, unless a serum is carried.
  cc::TFoeSheet noxious = Foe(10, 5, 11, 36);
  noxious.ability = 1;
  const cc::TOutcome bare = cc::Fight(Swordsman(), {noxious}, 0);
  EXPECT_FALSE(bare.won) << bare.taken << " of " << bare.pool;
  EXPECT_GT(bare.poison, bare.taken / 2);
  cc::TFighter served = Swordsman();
  served.antidote = 40;  // a Detox Serum
  const cc::TOutcome cured = cc::Fight(served, {noxious}, 0);
  EXPECT_TRUE(cured.won) << cured.taken << " of " << cured.pool;
  EXPECT_NEAR(cured.taken, bare.taken - std::min(40.0, bare.poison), 1e-9);
}

TEST(Difficulty, AFightIsWonWithAThirdOfThePoolLeft) {
  const cc::TFighter p = Swordsman();
  // One weak foe: won with little lost.
  const cc::TOutcome easy = cc::Fight(p, {Foe(4, 3, 4, 9)}, 0);
  EXPECT_TRUE(easy.won);
  EXPECT_LT(easy.taken, 5);
  // Six strong foes at once: lost.
  const cc::TOutcome hard = cc::Fight(p, std::vector<cc::TFoeSheet>(6, Foe(24, 11, 24, 100)), 0);
  EXPECT_FALSE(hard.won);
  EXPECT_GT(hard.taken, hard.pool);
}

// The shipped world passes; the Hive Queen as strong as she once was, with her six
// drones, fails the step that asks for her stinger, and every class is named.
TEST(Difficulty, TheHiveQueenOfOldIsReportedAtTheStepThatNeedsHer) {
  const std::string checker = qtest::BinaryDir() + "/tools/contentcheck/contentcheck";
  const std::string maps = qtest::BinaryDir() + "/test-data/maps";
  const qtest::TRun good =
      qtest::RunCommand(qtest::ShellQuote(checker) + " " + qtest::ShellQuote(qtest::WorkDir()) +
                        " --maps " + qtest::ShellQuote(maps));
  EXPECT_EQ(good.Out.find("difficulty:"), std::string::npos) << good.Out;

  qtest::TempDir tmp;
  std::string text = qtest::ReadTextFile(qtest::SourceDir() + "/content/creatures/entities.csv");
  const auto at = text.find("Hive Queen,13,");
  ASSERT_NE(at, std::string::npos);
  const auto end = text.find('\n', at);
  text.replace(at, end - at,
               "Hive Queen,13,13,8,15,52,52,-1,13,0,1,100,24,24,11,500,0.5,4,2,10,95,50,0,"
               "ACTION_MELEE,60,0,1,MO13_IDLE,MO13_MOVE,MO13_ATTACK,MO13_HURT,*,4,MO13_DIE\r");
  qtest::WriteTextFile(tmp / "entities.csv", text);
  const qtest::TRun bad = qtest::RunCommand(
      qtest::ShellQuote(checker) + " " + qtest::ShellQuote(qtest::WorkDir()) + " --maps " +
      qtest::ShellQuote(maps) + " --creatures " + qtest::ShellQuote(tmp / "entities.csv"));
  EXPECT_NE(bad.Status, 0);
  for (const char* cls : {"Fighter", "Rogue", "Ranger", "Magick User", "Healer"})
    EXPECT_NE(bad.Out.find("The Hive: the Queen's stinger: the Hive is not won by a level-3 " +
                           std::string(cls)),
              std::string::npos)
        << cls << "\n"
        << bad.Out;
}

// The crypt of Eversleep with the inner chamber's door taken out: the Walking Corpse
// hears the fight in the hall and comes, and the hall and the chamber are one fight
// that no class wins at the level a player has by then. With the door, they were
// judged as two fights with a camp between.
TEST(Difficulty, TheCryptWithoutItsInnerDoorIsOneFightAndReported) {
  namespace fs = std::filesystem;
  qtest::TempDir tmp;
  qtest::Copy_Work_Folder(tmp.Path());
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/35.qmap");
  const std::string door =
      "object 55 109\n  tile_code 5\n  obj 101\n  barrier 1\n  description an old oak door.\n";
  const auto at = source.find(door);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, source.find("end\n", at) + 4 - at, "cell 55 109 barrier=0 obj=0\n");
  qtest::WriteTextFile(tmp / "35.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build 35.qmap data",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") +
                        " " + qtest::ShellQuote(tmp.Path()));
  EXPECT_NE(run.Status, 0);
  for (const char* cls : {"Fighter", "Rogue", "Ranger", "Magick User", "Healer"})
    EXPECT_NE(run.Out.find("Eversleep crypt: the amulet: crypt hall with crypt inner chamber, "
                           "together is not won by a level-1 " +
                           std::string(cls)),
              std::string::npos)
        << cls << "\n"
        << run.Out;
}

// The goblins' road to the Citadel as it stood: the archer above the road's turn stood
// within earshot of both hackers below it, and a fighter played down the road met the
// three at once, though the step was judged two at a time. Judged as they come, three
// at once, the road is not won by a level-7 rogue.
TEST(Difficulty, TheCitadelRoadOfOldComesThreeAtOnceAndIsReported) {
  namespace fs = std::filesystem;
  qtest::TempDir tmp;
  fs::create_directories(tmp / "data");
  for (const auto& f : fs::directory_iterator(qtest::WorkDir() + "/data"))
    fs::copy_file(f.path(), tmp / ("data/" + f.path().filename().string()));
  for (const auto& f : fs::directory_iterator(qtest::WorkDir()))
    if (!f.is_directory()) fs::create_symlink(f.path(), tmp / f.path().filename().string());
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/44.qmap");
  const std::string hacker = "creature 9 84 74 8\n";
  const auto at = source.find(hacker);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, hacker.size(), "creature 9 70 66 8\n");
  qtest::WriteTextFile(tmp / "44.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build 44.qmap data",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") +
                        " " + qtest::ShellQuote(tmp.Path()) + " --curve");
  EXPECT_NE(run.Status, 0);
  EXPECT_NE(run.Out.find("The Citadel road: Citadel road is not won by a level-7 Rogue"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("Citadel road: 4 foes, 3 at once | Fighter lv 7"), std::string::npos)
      << run.Out;
}

}  // namespace difficulty_test
