// Script lines whose numbers lie at the ends of the int range, as a damaged or hostile
// map file carries them: each is held to what the game can store, or refused with a
// line in the log, and a condition that cannot be tested is not met.
#include <climits>

#include "core/text_tables.h"
#include "script_fixture.h"
#include "support/bounds.h"
#include "world/save.h"
#include "world/tile.h"

namespace limits_test {

namespace {

struct TLimitCase {
  const char* Name;
  const char* Line;
  int Gold;     // the purse after the line (it starts at 100)
  int Poison;   // turns of poison after the line
  int HP;       // hit points after the line (40 of 40 at the start, 30 for heal)
  bool Report;  // whether the log names the line as out of range
};

class Limits : public ScriptTest, public ::testing::WithParamInterface<TLimitCase> {};

TEST_P(Limits, StayInsideWhatTheGameStores) {
  const TLimitCase& c = GetParam();
  Player->Gold = 100;
  if (std::string(c.Name).rfind("heal", 0) == 0) Player->Current_HP = 30;
  Parse_Script(c.Line, 0, 0, 1);
  EXPECT_EQ(Player->Gold, c.Gold);
  EXPECT_EQ(Player->Effect[EFFECT_POISONED], c.Poison);
  EXPECT_EQ(Player->Current_HP, c.HP);
  EXPECT_EQ(Logged("is out of range."), c.Report);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Limits,
    ::testing::Values(TLimitCase{"remove_gold_min", "remove_gold -2147483648", 100, 0, 40, true},
                      TLimitCase{"remove_gold_max", "remove_gold 2147483647", 100, 0, 40, true},
                      TLimitCase{"add_gold_max", "add_gold 2147483647", 100, 0, 40, true},
                      // A purse filled to its bound stays there instead of wrapping into debt.
                      TLimitCase{"add_gold_fills", "add_gold 1000000000 ; add_gold 1000000000",
                                 qtest::kPurseBound, 0, 40, false},
                      TLimitCase{"poison_max", "poison 2147483647 ; poison 1", 100, 1, 40, true},
                      TLimitCase{"poison_stops", "poison 1000000 ; poison 1000000", 100,
                                 qtest::kValueBound, 40, false},
                      TLimitCase{"trauma_min", "trauma -2147483648", 100, 0, 40, true},
                      TLimitCase{"trauma_max", "trauma 2147483647", 100, 0, 40, true},
                      TLimitCase{"heal_max", "heal 2147483647 1", 100, 0, 30, true},
                      TLimitCase{"heal_large", "heal 1000000 1", 100, 0, 40, false},
                      TLimitCase{"restore_max", "restore 2147483647", 100, 0, 40, true},
                      TLimitCase{"effect_max", "effect (Cat's Eyes) 99999999", 100, 0, 40, true},
                      TLimitCase{"delay_max", "delay 2147483647", 100, 0, 40, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScriptTest, HealAndRestoreAtTheIntLimitFillUp) {
  // Called with the largest amount (the temple passes 500, a potion its strength),
  // the sums must not overflow.
  Player->Current_HP = 10;
  Player->Current_MP = 3;
  Player->Heal(INT_MAX, 1);
  Player->Restore(INT_MAX);
  EXPECT_EQ(Player->Current_HP, 40);
  EXPECT_EQ(Player->Current_MP, 20);
}

TEST_F(ScriptTest, DelayAndQuestStepStopAtTheirBounds) {
  Sys.TGTurns = 100;
  const std::string week = std::to_string(qtest::kLongestWait);
  const std::string longer = std::to_string(qtest::kLongestWait + 1);
  Parse_Script("delay " + week, 0, 0, 1);  // a week of turns still passes
  EXPECT_EQ(Sys.TGTurns, 100 + qtest::kLongestWait);
  Parse_Script("delay " + longer, 0, 0, 1);
  EXPECT_EQ(Sys.TGTurns, 100 + qtest::kLongestWait);
  EXPECT_TRUE(Logged("Script: delay " + longer + " is out of range."));
  Sys.Quest[7] = QUEST_STATE_LIMIT - 1;
  Parse_Script("quest_step 7 ; quest_step 7", 0, 0, 1);
  EXPECT_EQ(Sys.Quest[7], QUEST_STATE_LIMIT);
  Sys.TGTurns = SAVE_CLOCK_LIMIT;
  Parse_Script("delay 2 ; time", 0, 0, 1);
  EXPECT_EQ(Sys.TGTurns, SAVE_CLOCK_LIMIT);
}

struct TConditionCase {
  const char* Name;
  const char* Condition;
};

class BadConditions : public ScriptTest, public ::testing::WithParamInterface<TConditionCase> {};

TEST_P(BadConditions, AreNotMet) {
  Player->Gold = 100;
  Sys.Quest[100] = 0;
  const std::string line = std::string(GetParam().Condition) + " ; add_gold 5";
  Parse_Script(line, 0, 0, 1);
  EXPECT_EQ(Player->Gold, 100) << line;
  EXPECT_TRUE(Logged("is out of range."));
}

INSTANTIATE_TEST_SUITE_P(Numbers, BadConditions,
                         ::testing::Values(TConditionCase{"quest_zero", "cond_quest 0 0"},
                                           TConditionCase{"quest_101", "cond_quest 101 5"},
                                           TConditionCase{"not_quest_101", "cond_not_quest 101 0"},
                                           TConditionCase{"state_20000", "cond_state 20000 7"},
                                           TConditionCase{"state_negative", "cond_state -1 7"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace limits_test
