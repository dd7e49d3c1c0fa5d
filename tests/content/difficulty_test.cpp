// The difficulty rule: a blow's expected damage follows the combat rules, and a fight
// the story requires that is too strong for the level a player has by then is reported.
#include "tools/contentcheck/difficulty.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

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

}  // namespace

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

}  // namespace difficulty_test
