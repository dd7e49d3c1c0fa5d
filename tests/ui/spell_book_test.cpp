// The spell book: opening, the known list and its scrolling, choosing, readying into
// the held digit's quick slot, un-readying, Portal's cast and its refusals, drawing.
#include <string>

#include "creatures/effect_log_helpers.h"
#include "creatures/spells.h"
#include "ui/spell_selector.h"
#include "ui_fixture.h"
#include "world/turn.h"

namespace spell_book_test {

namespace {

using uitest::UiTest;
using namespace effecttest;

// Most tests here skip the input layer: they write the pointer's fields by hand and run one
// Do_Functions frame per step. A press made this way lasts exactly as long as the arguments say,
// so MOUSE_HIT and MOUSE_HELD can be tested apart.
class BookTest : public UiTest {
 protected:
  // The player and the known spells are in place before the book is created, and Book() may only
  // be used after Create(), since it dereferences GUI_Spell. Skill 40 and 100 mana are high enough
  // that a refusal comes from what a test changes.
  void SetUp() override {
    UiTest::SetUp();
    Load_Spell_Table();
    Init_Text_Tables();
    Casting_Spell.reset();
    Player = TEntity::New();
    Player->Action = ACTION_READY;
    Player->Current_MP = 100;
    Player->NET_SKILL[SKILL_ARCANE_DIVINATION] = 40;
    Player->NET_SKILL[SKILL_ARCANE_ELEMENTAL] = 40;
    Sys.STAGE = STAGE_PLAYER;
    Know({24, 23, 37});  // Fire Dart, Air Shield, Portal
    TSpell_Selector::Create();
    Book().PopUpLoop = POPUP_FRAMES;
  }
  void TearDown() override {
    Casting_Spell.reset();
    UiTest::TearDown();
  }
  static TSpell_Selector& Book() { return *GUI_Spell; }
  // Replaces the known list instead of adding to it. The index is the spell's number in the table,
  // so the order of the arguments has no effect on the order of the rows.
  static void Know(std::initializer_list<int> spells) {
    Player->Spell.fill(0);
    for (int s : spells) Player->Spell[s] = 1;
  }
  // One frame of the book with the pointer at a point relative to its corner.
  static void Point(int rx, int ry, int m1 = MOUSE_UP, int m2 = MOUSE_UP, int wheel = 0) {
    TPointer& p = *Pointer;
    p.X = Book().x + rx;
    p.Y = Book().y + ry;
    // The focus is set by hand because UpdatePointer, which would work it out, is not run here.
    p.Focus = FOCUS_SPELLBOOK;
    p.M1 = m1;
    p.M2 = m2;
    p.Wheel = wheel;
    Book().Do_Functions();
  }
  // Rows count from 1, are 15 pixels high and start at y 52; the extra 5 lands inside the row.
  // Row(2) clicks at y 52 + 15 + 5 = 72.
  static void Row(int r) { Point(100, 52 + 15 * (r - 1) + 5, MOUSE_HIT); }
  // Level cells are 46 pixels wide and count from 1, so Level(3) clicks at x 46 * 2 + 20 = 112.
  static void Level(int n) { Point(46 * (n - 1) + 20, 230, MOUSE_HIT); }
  // The x matters: the default 60 is in the left half of the button row, while 250 is in the right
  // half, where a click can un-ready a spell.
  static void Ok(int rx = 60) { Point(rx, 280, MOUSE_HIT); }
};

TEST_F(BookTest, OpensCentredWithItsTwoHelpLinesEveryTime) {
  EXPECT_EQ(Book().x, 400 - Book().WIDE / 2);
  EXPECT_EQ(Book().y, 300 - Book().HIGH / 2);
  EXPECT_GT(Book().WIDE, 270);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Message_At("Left-click to select a spell and casting level. Right-click on a Spell "
                         "for a description.",
                         MSG_GREEN) >= 0,
              true);
    // The messages are cleared between closing and opening again, so the next pass can only find a
    // line written by the new opening.
    TSpell_Selector::Close();
    Reset_Messages();
    TSpell_Selector::Create();
  }
  EXPECT_TRUE(
      Logged("Hold down a number key (0-9) when clicking 'OK' to Quick Set your readied "
             "spell for faster retrieval.",
             MSG_GREEN));
  // One sound for each opening, the one in SetUp and the two in the loop; closing adds none.
  EXPECT_EQ(Played("SFX_Magic"), 3);
}

TEST_F(BookTest, ChoosesFromTheKnownListInTableOrderAndKeepsAChoiceOnAnEmptyRow) {
  Row(2);
  EXPECT_EQ(Book().Total_Known_Spells, 3);
  EXPECT_EQ(Book().Selected_Spell, 24);  // table order: Air Shield 23, Fire Dart 24, Portal 37
  // With three spells known, row 5 is empty, and clicking it must not clear the earlier choice.
  Row(5);
  EXPECT_EQ(Book().Selected_Spell, 24);
  Level(3);
  EXPECT_EQ(Book().Selected_Level, 3);
  // y 60 lies in row 1 (52 to 66), so the description is Air Shield's although Fire Dart is the
  // selected spell: a right-click goes by the row under the pointer.
  Point(100, 60, MOUSE_UP, MOUSE_HIT);  // right-click: the description
  EXPECT_TRUE(Logged(".: Air Shield :.", MSG_WHITE));
  EXPECT_TRUE(Logged(Master_Spell[23]->description, MSG_BLUE));
}

TEST_F(BookTest, ScrollsOnlyPastNineByWheelAndByAHeldArrowEveryFiftyMs) {
  Point(100, 100, MOUSE_UP, MOUSE_UP, -1);
  EXPECT_EQ(Book().Spell_List_Handle, 0);
  // Ten spells over nine visible rows leave one step of scrolling, so the second wheel step down
  // must stay at 1.
  Know({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Point(100, 100, MOUSE_UP, MOUSE_UP, -1);
  EXPECT_EQ(Book().Spell_List_Handle, 1);
  Point(100, 100, MOUSE_UP, MOUSE_UP, -1);
  EXPECT_EQ(Book().Spell_List_Handle, 1);
  Point(100, 100, MOUSE_UP, MOUSE_UP, 1);
  EXPECT_EQ(Book().Spell_List_Handle, 0);

  // Puts the last scroll well outside the 50 ms limit, so that only the press being new can hold
  // back the next frame.
  Book().LastScrollTime = plat::MilliSecs() - 100;
  Point(265, 180, MOUSE_HIT);  // the first frame of a press never scrolls
  EXPECT_EQ(Book().Spell_List_Handle, 0);
  Point(265, 180, MOUSE_HELD);
  EXPECT_EQ(Book().Spell_List_Handle, 1);
  Point(265, 60, MOUSE_HELD);  // within 50 ms
  EXPECT_EQ(Book().Spell_List_Handle, 1);
  // Moves the time stamp back instead of sleeping, which keeps the test quick and independent of
  // the clock.
  Book().LastScrollTime -= 51;
  Point(265, 60, MOUSE_HELD);
  EXPECT_EQ(Book().Spell_List_Handle, 0);
}

// A tap on an arrow, the button let go within the frame of its press, is never held and
// steps once, within the same 50 ms; a press still held does not step in its first frame.
TEST_F(BookTest, ATapOnAnArrowStepsOnce) {
  // Eleven spells allow offsets 0 to 2, which leaves room for the second downward step below.
  Know({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // Goes through the injected mouse and UpdatePointer, unlike Point(), because a press and release
  // within one frame can only be told from a plain press in the input layer. The release after
  // Do_Functions keeps one call's press from being held into the next.
  const auto frame = [](int ry, bool tap) {
    plat::InjectMouseMove(Book().x + 265, Book().y + ry);
    plat::InjectMouseButton(1, true);
    if (tap) plat::InjectMouseButton(1, false);
    Pointer->UpdatePointer();
    Book().Do_Functions();
    plat::InjectMouseButton(1, false);
    plat::Flip();
  };
  Book().LastScrollTime = plat::MilliSecs() - 100;
  frame(180, false);
  EXPECT_EQ(Book().Spell_List_Handle, 0);
  frame(180, true);
  EXPECT_EQ(Book().Spell_List_Handle, 1);
  frame(180, true);  // within 50 ms
  EXPECT_EQ(Book().Spell_List_Handle, 1);
  Book().LastScrollTime -= 51;
  frame(180, true);
  EXPECT_EQ(Book().Spell_List_Handle, 2);
  Book().LastScrollTime -= 51;
  frame(60, true);
  EXPECT_EQ(Book().Spell_List_Handle, 1);
}

TEST_F(BookTest, ReadiesIntoTheLastHeldDigitsSlotAndCloses) {
  Row(2);
  Level(2);
  // Both digits are down at once and the later one wins. Digit 7 is index 6, as the arrays count
  // from 0.
  plat::InjectKey('3', true);
  plat::InjectKey('7', true);
  Ok();
  EXPECT_FALSE(GUI_Spell);
  EXPECT_EQ(Player->Readied_Spell[6], "Fire Dart");
  EXPECT_EQ(Player->Readied_Spell_Level[6], 2);
  EXPECT_TRUE(Logged("Fire Dart, Level 2 has been readied in Quick Slot [7]. Right-click to cast.",
                     MSG_WHITE));
  // Lets go of both digits; otherwise the next spell would go to slot 7 again. With none held it
  // lands in index 0, the current slot here.
  plat::ResetInput();
  TSpell_Selector::Create();
  Row(1);
  Level(1);
  Ok();
  EXPECT_EQ(Player->Readied_Spell[0], "Air Shield");
}

TEST_F(BookTest, ConfirmRefusesAMissingChoiceOrSkillAndUnreadiesWithNothingChosen) {
  const std::string missing =
      "Both a Spell and a Casting Level must be selected before the spell can be readied for use.";
  Ok(250);  // right half, but the current slot is empty
  EXPECT_TRUE(Logged(missing, MSG_YELLOW));
  Player->Readied_Spell[0] = "Bless";
  Player->Readied_Spell_Level[0] = 1;
  Ok(250);
  EXPECT_TRUE(Logged("Bless has been un-readied.", MSG_GREEN));
  EXPECT_EQ(Player->Readied_Spell[0], "");
  EXPECT_TRUE(GUI_Spell);
  Row(2);
  // The same text was logged earlier in this test, so without the reset the next check would pass
  // on the old message.
  Reset_Messages();
  Ok(250);  // a spell without a level, in the right half
  EXPECT_TRUE(Logged(missing, MSG_YELLOW));
  // One short of the 5 that Fire Dart needs at level 3.
  Player->NET_SKILL[SKILL_ARCANE_ELEMENTAL] = 4;
  Level(3);
  Ok();
  EXPECT_TRUE(
      Logged("Elemental skill of [5] is required to cast Fire Dart at level 3.", MSG_YELLOW));
  EXPECT_TRUE(GUI_Spell);
}

TEST_F(BookTest, VirtuousBlessReadiesAtLevelOneWithoutSkill) {
  Know({1});
  Player->Axiom = "Virtuous";
  Player->NET_SKILL[SKILL_ARCANE_DIVINATION] = 0;
  Row(1);
  // The exemption covers level 1 only: with no skill, level 2 is refused and the book stays open,
  // so the same choice of spell can be tried again at level 1.
  Level(2);
  Ok();
  EXPECT_TRUE(GUI_Spell);
  Level(1);
  Ok();
  EXPECT_FALSE(GUI_Spell);
  EXPECT_EQ(Player->Readied_Spell[0], "Bless");
}

// The book's Portal row shows 10 mana a level (difficulty 5); the cast itself carries
// difficulty 3 and takes 6 a level, so 12 mana is enough at level 2.
TEST_F(BookTest, PortalWithoutAnAnchorIsCastAtOnceAtItsOwnCost) {
  Player->Current_MP = 12;
  Row(3);
  Level(2);
  Ok();
  EXPECT_FALSE(GUI_Spell);
  ASSERT_TRUE(Casting_Spell);
  EXPECT_EQ(Casting_Spell->Name, "Portal Set");
  EXPECT_EQ(Casting_Spell->Level, 2);
  EXPECT_EQ(Casting_Spell->Difficulty, 3);
  EXPECT_EQ(Casting_Spell->Mana_Cost(2), 12);
  EXPECT_EQ(Player->Action, ACTION_CAST);
  // The spell is cast instead of being readied, so the quick slot stays empty.
  EXPECT_EQ(Player->Readied_Spell[0], "");
}

struct PortalRefusal {
  const char* Name;
  void (*Arrange)();
};
class PortalRefused : public BookTest, public ::testing::WithParamInterface<PortalRefusal> {};

// The action is read after Arrange, so the walking case is compared with ACTION_WALK and not with
// the ready state from SetUp. A round count of 0 shows that the refusal cost no turn.
TEST_P(PortalRefused, LeavesTheBookOpenAndStartsNothing) {
  GetParam().Arrange();
  const int action = Player->Action;
  Row(3);
  Level(2);
  Ok();
  EXPECT_TRUE(GUI_Spell);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Player->Action, action);
  EXPECT_EQ(Sys.RoundCount, 0);
}
// Each case spoils one condition of a cast that would otherwise start. The 11 mana is one less
// than the 12 that Portal takes at level 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalRefused,
    ::testing::Values(PortalRefusal{"creatures_stage", [] { Sys.STAGE = STAGE_CREATURES; }},
                      PortalRefusal{"walking", [] { Player->Action = ACTION_WALK; }},
                      PortalRefusal{"paralysed", [] { Player->Effect[EFFECT_PARALYZED] = 3; }},
                      PortalRefusal{"short_of_mana", [] { Player->Current_MP = 11; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BookTest, AnAnchoredPortalAsksAndEscCastsNothing) {
  Player->Portal_MapFile[2] = "35";
  Player->Portal_MapName[2] = "The Ash Road";
  Row(3);
  Level(2);
  // Character 27 is Esc. It has to be scripted before Ok(), because the question is asked and
  // answered inside that call.
  Script("3 char 27", 30);
  Ok();
  EXPECT_FALSE(GUI_Spell);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Player->Action, ACTION_READY);
}

TEST_F(BookTest, TheClosingClickHeldOverTheMapIsNotSeenAgain) {
  // The button goes down on the book's corner in frame 2 and is never released; in frame 4 the
  // pointer moves out over the map with it still down.
  Script("1 move " + std::to_string(Book().x + 265) + " " + std::to_string(Book().y + 10) +
             "\n2 down 1\n4 move 200 200",
         30);
  for (int f = 0; f < 3 && GUI_Spell; ++f) {
    Sys.Xflip();
    Pointer->UpdatePointer();
    if (GUI_Spell) GUI_Spell->Do_Functions();
  }
  EXPECT_FALSE(GUI_Spell);
  // These frames carry the script past the move, so the checks below see the pointer on the map.
  for (int f = 0; f < 3; ++f) {
    Sys.Xflip();
    Pointer->UpdatePointer();
  }
  EXPECT_EQ(Pointer->Focus, FOCUS_MAP);
  EXPECT_EQ(Pointer->M1, MOUSE_UP);  // held, yet neither a walk nor an attack
}

TEST_F(BookTest, DrawsTheSelectionBarAndTheSelectedLevelsTint) {
  Row(2);
  Level(3);
  // A pointer over a row or a level could change the colours sampled below, so it is parked in the
  // corner first.
  Point(5, 5);  // nothing highlighted
  Book().Draw_Window();
  const int x = Book().x, y = Book().y;
  // The middle of row 2: 52 + 15 is its top edge and 7 is about half its height.
  const uint32_t bar = UiTest::At(x + 200, y + 52 + 15 + 7);
  EXPECT_EQ(uitest::Red(bar), 150);
  EXPECT_EQ(uitest::Green(bar), 20);
  // The centre of level 3's cell, 46 * 2 + 23 = 115 from the left edge. It is compared with the
  // centre of level 5's cell, which is not selected.
  const uint32_t level = UiTest::At(x + 46 * 2 + 23, y + 218 + 23);
  const uint32_t other = UiTest::At(x + 46 * 4 + 23, y + 218 + 23);
  EXPECT_GT(uitest::Red(level), uitest::Red(other));
  EXPECT_LT(uitest::Red(other), 20);
}

}  // namespace

}  // namespace spell_book_test
