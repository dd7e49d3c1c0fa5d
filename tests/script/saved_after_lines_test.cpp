// Script lines at the ends of what they accept, each run twice over a game whose clock
// already stands at the largest day count a saved game holds: whatever a line makes of
// hit points, mana, poison, effects, gold and the clock, the character file and the
// save header the game then writes must read back.
#include <ostream>

#include "script_fixture.h"
#include "support/test_support.h"
#include "world/save.h"

namespace saved_after_lines_test {

namespace {

struct TLineCase {
  const char* Name;
  const char* Line;
};

void PrintTo(const TLineCase& c, std::ostream* os) {
  *os << c.Line;
}

class SavedAfter : public ScriptTest, public ::testing::WithParamInterface<TLineCase> {
 protected:
  qtest::TempDir dir_;
};

TEST_P(SavedAfter, TheLineTwice) {
  const TLineCase& c = GetParam();
  // Part-spent points, so that heal and restore act in both directions.
  Player->Current_HP = 30;
  Player->Current_MP = 10;
  Player->Gold = 100;
  // A clock the header takes, a little before the hour at which a new day begins.
  Sys.TGDays = SAVE_CLOCK_LIMIT;
  Sys.TGTurns = 1439;
  std::string error;
  TSaveHeader h;
  ASSERT_TRUE(Decode_Save_Header(Encode_Save_Header(Capture_Save_Header("Before")), h, error))
      << error;

  Parse_Script(c.Line, Player->Tile, 0, 1);
  Parse_Script(c.Line, Player->Tile, 0, 1);

  const std::string path = dir_ / "char";
  ASSERT_TRUE(Save_Character(path, &error)) << error;
  const auto kept = Player_Inventory;  // reading a character replaces the slots
  TEntity back;
  EXPECT_EQ(back.Load(path, &error), 0) << error;
  Player_Inventory = kept;
  EXPECT_TRUE(Decode_Save_Header(Encode_Save_Header(Capture_Save_Header("After")), h, error))
      << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SavedAfter,
    ::testing::Values(TLineCase{"trauma_heals", "trauma -1000000"},
                      TLineCase{"trauma_hurts", "trauma 1000000"},
                      TLineCase{"restore_drains", "restore -1000000"},
                      TLineCase{"restore_fills", "restore 1000000"},
                      TLineCase{"heal_drains", "heal -1000000 1"},
                      TLineCase{"heal_fills", "heal 1000000 1"},
                      TLineCase{"poison_doses", "poison 1000000"},
                      TLineCase{"poison_negative", "poison -1000000"},
                      TLineCase{"effect_longest", "effect (Cat's Eyes) 14285"},
                      TLineCase{"effect_past", "effect (Cat's Eyes) 14286"},
                      TLineCase{"effect_negative", "effect (Haste) -14285"},
                      TLineCase{"add_gold", "add_gold 1000000000"},
                      TLineCase{"remove_gold", "remove_gold 1000000000"},
                      TLineCase{"delay_week", "delay 10080"},
                      TLineCase{"delay_past_midnight", "delay 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace saved_after_lines_test
