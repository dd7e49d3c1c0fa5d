// The player's death screen: when it listens, what ends it, and what it leaves.
#include <gtest/gtest.h>

#include <string>

#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "items/inventory_window.h"
#include "items/paperdoll.h"
#include "platform/system.h"
#include "ui/spell_selector.h"
#include "ui/ui_fixture.h"
#include "ui/windows.h"
#include "view/screen_fx.h"

namespace death_sequence_test {

namespace {

class DeathSequenceTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Player = TEntity::New();
    Player->Axiom = "Atheistic";
    Player->Current_HP = 0;
    Sys.AtMainMenu = 0;
    TPointStar::Kill();
  }
  void TearDown() override {
    TPointStar::Kill();
    plat::UseRealClock();
    UiTest::TearDown();
  }
  // Runs the death screen under a script until the frame limit or the main menu's quit
  // ends it; returns the frame at which it unwound.
  static int Run(const std::string& script, int max_frames) {
    Script(script, max_frames);
    plat::UseVirtualClock(20, 0);  // frame F is 20 x F ms after the start
    try {
      Death_Sequence();
    } catch (const plat::TQuitRequest&) {
    }
    return plat::FlipCount();
  }
};

// Frame F of the script falls at 20 x F ms: frame 100 is the two seconds.
struct AnswerCase {
  const char* Name;
  const char* Script;
  int Frames;  // the run stops here, on the death screen or in the menu
  bool Ends;
};

class DeathAnswer : public DeathSequenceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DeathAnswer, OnlyAKeyOrTheLeftOrRightButtonAfterTwoSecondsEndsIt) {
  const AnswerCase& c = GetParam();
  Run(c.Script, c.Frames);
  EXPECT_EQ(Sys.AtMainMenu, c.Ends ? 1 : 0) << c.Name;
  EXPECT_EQ(bool(Player), !c.Ends) << c.Name;
  // The stars made when the screen starts stay until it ends; how many there are at a
  // given frame depends on the draws (stars leave at the top, new ones come now and then).
  EXPECT_EQ(TPointStar::StarField.empty(), c.Ends) << c.Name;
  if (!c.Ends) {
    EXPECT_EQ(Player->Frame, 19) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DeathAnswer,
    ::testing::Values(
        AnswerCase{"keys and clicks in the first two seconds",
                   "10 char a\n10 down 1\n11 up 1\n50 down 2\n51 up 2\n98 char b\n", 140, false},
        AnswerCase{"a middle click after two seconds", "105 down 3\n106 up 3\n", 140, false},
        AnswerCase{"a key just after two seconds", "102 char x\n", 110, true},
        AnswerCase{"a right click after two seconds", "105 down 2\n106 up 2\n", 115, true}),
    [](const ::testing::TestParamInfo<AnswerCase>& i) { return std::to_string(i.index); });

TEST_F(DeathSequenceTest, APressAfterTwoSecondsEndsItWithoutReachingTheMenu) {
  TStats::Create();
  TInventory::Create();
  TPaperdoll::Create(100, 100);
  TSpell_Selector::Create();
  ASSERT_TRUE(GUI_Stats && GUI_Inventory && GUI_Paperdoll && GUI_Spell);
  // The press lands on the menu's Quit label; it must not be read again there.
  const int end = Run("0 move 410 465\n105 down 1\n130 up 1\n", 160);
  EXPECT_FALSE(GUI_Stats || GUI_Inventory || GUI_Paperdoll || GUI_Spell);
  EXPECT_EQ(end, 160);  // the menu waited: the press did not quit the game
  EXPECT_EQ(Sys.AtMainMenu, 1);
  EXPECT_TRUE(TPointStar::StarField.empty());
  EXPECT_FALSE(Player);  // the game was thrown away
  EXPECT_GE(Played("death.ogg"), 1);
}

}  // namespace

}  // namespace death_sequence_test
