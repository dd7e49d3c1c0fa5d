/*
 * Tests the spell table and the casting of a single spell. A cast starts with Fetch_Spell, which
 * copies a table row by name and gives the copy a level; the copy goes into the global
 * Casting_Spell, and Cast_Spell then resolves it against the player's mana, effects and action.
 * The table has to be loaded before anything is fetched, which the base fixture does. Since
 * Casting_Spell outlives a test, it is emptied both before and after.
 */
#include "creatures/spells.h"

#include <gtest/gtest.h>

#include <string>

#include "creature_fixture.h"
#include "creatures/combat.h"
#include "effect_log_helpers.h"
#include "platform/system.h"

namespace spells_test {

namespace {

using namespace effecttest;

// Difficulty of every row, in table order, as the book and the trade window show it.
constexpr int kDifficulty[40] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5,
                                 5, 5, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 5, 5, 5};
// Skill needed, by difficulty and then by level 1 to 6. The difficulties in use are 1, 3 and 5, so
// rows 0, 2 and 4 are empty, and column 0 is a filler. Difficulty 3 starts at 5 and rises by 3 a
// level: level 4 needs 5 + 3 x 3 = 14.
constexpr int kNeed[6][7] = {{}, {0, 1, 3, 5, 7, 9, 11},     {}, {0, 5, 8, 11, 14, 17, 20},
                             {}, {0, 11, 15, 19, 23, 27, 31}};

class SpellTableTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    Load_Spell_Table();
    Casting_Spell.reset();
  }
  void TearDown() override {
    Casting_Spell.reset();
    CreatureTest::TearDown();
  }
};

TEST_F(SpellTableTest, EveryRowNeedsItsSkillAndCostsTwiceItsDifficultyPerLevel) {
  for (int i = 1; i < MASTER_SPELL_SIZE; ++i) {
    const TSpell& s = *Master_Spell[i];
    // Stops the test on a mismatch, because the difficulty is the index into kNeed just below. Row
    // 0 is skipped, and kDifficulty needs an entry for each further row of the table.
    ASSERT_EQ(s.Difficulty, kDifficulty[i]) << s.Name;
    for (int level = 1; level <= 6; ++level) {
      EXPECT_EQ(s.Skill_Req(level), kNeed[s.Difficulty][level]) << s.Name << " " << level;
      EXPECT_EQ(s.Mana_Cost(level), 2 * s.Difficulty * level) << s.Name << " " << level;
    }
    // A damaged level asks for more than any skill.
    EXPECT_GT(s.Skill_Req(0), 200);
    EXPECT_GT(s.Skill_Req(7), 200);
  }
}

TEST_F(SpellTableTest, FetchCopiesTheRowOfThatExactNameOnly) {
  for (int i = 1; i < MASTER_SPELL_SIZE; ++i) {
    const TSpell& row = *Master_Spell[i];
    SpellPtr s = TSpell::Fetch_Spell(row.Name, 4);
    ASSERT_TRUE(s) << row.Name;
    EXPECT_EQ(s->Realm, row.Realm);
    EXPECT_EQ(s->Difficulty, row.Difficulty);
    EXPECT_EQ(s->Range, row.Range);
    EXPECT_EQ(s->description, row.description);
    EXPECT_EQ(s->Level, 4);
    // The copy must be an object of its own, or setting the level for one cast would change the
    // table for later ones.
    EXPECT_NE(s.get(), Master_Spell[i].get());
    EXPECT_FALSE(s->XEntity);
    EXPECT_EQ(s->XTile + s->XItem + s->Failure, 0);
  }
  SpellPtr portal = TSpell::Fetch_Spell("Portal", 2);
  ASSERT_TRUE(portal);
  EXPECT_EQ(portal->Difficulty, 5);
  // The match is on the full name and its case: a lower-case name, a longer one and an empty one
  // all give null.
  for (const char* name : {"fireball", "Portal Set", "", "END", "Heal"})
    EXPECT_FALSE(TSpell::Fetch_Spell(name, 1)) << name;
}

class CastFrameTest : public SpellTableTest {
 protected:
  void SetUp() override {
    SpellTableTest::SetUp();
    Init_Text_Tables();
    Reset_Stand_In_Log();
    // A fixed seed makes rolls during a cast come out the same on each run.
    plat::SeedRnd(11);
    Player->GROSS_MP = Player->MAX_MP = 100;
    Player->Current_MP = 50;
    Player->Tile = 1234;
  }
  static void Cast(const std::string& name, int level) {
    // Fetch_Spell gives null for an unknown name, so Cast_Spell is also run with nothing to cast.
    // The argument 0 asks for the opening line; 1 is the quiet form.
    Casting_Spell = TSpell::Fetch_Spell(name, level);
    Cast_Spell(0);
  }
};

struct CostCase {
  const char* Name;
  int Level;
  bool Fortified;
  int Cost;
};
class CastCost : public CastFrameTest, public ::testing::WithParamInterface<CostCase> {};

// Cost is 2 x difficulty x level: Fireball at level 3 takes 2 x 3 x 3 = 18, or 9 when fortified.
// Supernova at level 6 takes 60 from a pool of 50 and leaves -10, so the resolution itself does
// not stop at 0.
TEST_P(CastCost, TheResolutionTakesTheManaOnceHalvedWhenFortified) {
  const CostCase& c = GetParam();
  Player->Effect[EFFECT_MANA_FORTIFIED] = c.Fortified ? 10 : 0;
  Cast(c.Name, c.Level);
  EXPECT_EQ(Player->Current_MP, 50 - c.Cost);
  EXPECT_FALSE(Casting_Spell);
}
INSTANTIATE_TEST_SUITE_P(Spells, CastCost,
                         ::testing::Values(CostCase{"Fireball", 3, true, 9},
                                           CostCase{"Air Shield", 1, true, 1},
                                           CostCase{"Fireball", 3, false, 18},
                                           CostCase{"Supernova", 6, false, 60}));

TEST_F(CastFrameTest, PortalByNameCostsItsManaAndReportsAnError) {
  Cast("Portal", 2);
  // 2 x 5 x 2 = 20 mana is gone from the 50, although the cast ends in an error.
  EXPECT_EQ(Player->Current_MP, 30);
  ASSERT_GE(Message_List.size(), 2u);
  EXPECT_TRUE(Logged("Casting Portal, Level 2...", MSG_WHITE));
  EXPECT_TRUE(Logged("ERROR casting Portal", MSG_RED));
  EXPECT_FALSE(Casting_Spell);
}

TEST_F(CastFrameTest, AnUnknownNameCastsNothingAtAll) {
  Cast("Meteor Swarm", 3);
  EXPECT_EQ(Player->Current_MP, 50);
  EXPECT_TRUE(Message_List.empty());
}

TEST_F(CastFrameTest, TheOpeningLineComesBeforeARefusalAndQuietLeavesItOut) {
  Cast("Fleshboil", 2);  // no creature: refused
  EXPECT_EQ(Message_At("Casting Fleshboil, Level 2...", MSG_WHITE), 0);
  EXPECT_EQ(Message_At("This spell must be focused on a living creature.", MSG_YELLOW), 1);
  // A refused cast is still paid for: 2 x 1 x 2 = 4.
  EXPECT_EQ(Player->Current_MP, 46);
  // Outside a casting action nothing would ever empty the stopped cast.
  EXPECT_FALSE(Casting_Spell);

  Reset_Messages();
  Casting_Spell = TSpell::Fetch_Spell("Air Shield", 1);
  Cast_Spell(1);
  EXPECT_EQ(Message_At("Casting Air Shield, Level 1...", MSG_WHITE), -1);
}

TEST_F(CastFrameTest, AnEarlyStopInsideTheCastingActionKeepsTheRecordForItsEnd) {
  // With this action running, the stopped spell stays in Casting_Spell; the refusal in the test
  // above, outside the action, empties it.
  Player->Action = ACTION_CAST;
  Cast("Charm", 1);
  EXPECT_TRUE(Casting_Spell);
}

TEST_F(CastFrameTest, AtheisticBlessSpendsTheManaWithoutEffect) {
  Player->Axiom = "Atheistic";
  Cast("Bless", 3);
  // 2 x 1 x 3 = 6 mana is spent before the axiom turns the blessing away.
  EXPECT_EQ(Player->Current_MP, 44);
  EXPECT_EQ(Player->Effect[EFFECT_BLESSED], 0);
  EXPECT_TRUE(Logged("Blessings have no effect on Atheistic persons.", MSG_YELLOW));
  EXPECT_TRUE(SoundAsked("SFX_negative"));
}

}  // namespace

}  // namespace spells_test
