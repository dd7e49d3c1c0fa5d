// A timed effect started by a script rather than a spell, run through its rounds.
#include <gtest/gtest.h>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/system.h"
#include "script/script.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "world/turn.h"

// Starts Reveal Map through Parse_Script and ends turns until it runs out, checking the counter
// each round and the cartography skill before, during and after.
void Register_Embedded_Files();

namespace effect_script_test {

namespace {

TEST(EffectScript, RevealMapFromAScriptRunsItsThirtyRoundsAndEnds) {
  Register_Embedded_Files();
  qtest::Reset_World(5050);
  Init_Text_Tables();
  Init_Player_Inventory();
  // With no spell in hand, the effect has only the script's own argument to work from.
  Casting_Spell.reset();
  plat::SeedRnd(5);
  Player->Current_HP = Player->MAX_HP = Player->GROSS_HP = 40;
  Player->Update_Stats();
  const int cartography = Player->NET_SKILL[SKILL_CARTOGRAPHY];

  Parse_Script("effect (Reveal Map) 3", Player->Tile, 0, 0);
  // An argument of 3 gives 30 rounds and 9 points of skill. The counter reads 29 after the first
  // turn and 0 after the thirtieth, when the skill must be back where it began.
  EXPECT_EQ(Player->Effect[EFFECT_REVEAL_MAP], 30);
  EXPECT_EQ(Player->NET_SKILL[SKILL_CARTOGRAPHY], cartography + 9);
  for (int round = 1; round <= 30; ++round) {
    EndOfTurn(1);
    EXPECT_EQ(Player->Effect[EFFECT_REVEAL_MAP], 30 - round) << round;
  }
  EXPECT_EQ(Player->NET_SKILL[SKILL_CARTOGRAPHY], cartography);
  EXPECT_GT(Player->Current_HP, 0);
  Entity_List.clear();
  Player.reset();
  Reset_Messages();
}

}  // namespace

}  // namespace effect_script_test
