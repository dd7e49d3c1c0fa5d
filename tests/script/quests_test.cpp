// Giving, finishing and removing quests, and the journal's lines and pages.
#include "script_fixture.h"
#include "view/screen_fx.h"

namespace quests_test {

namespace {

class Quests : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved_tx_ = Quest_TX;
    saved_xp_ = Quest_XP;
    TScreenFX::Last_Created = 0;
  }
  void TearDown() override {
    Quest_TX = saved_tx_;
    Quest_XP = saved_xp_;
    ScriptTest::TearDown();
  }

 private:
  decltype(Quest_TX) saved_tx_;
  decltype(Quest_XP) saved_xp_;
};

TEST_F(Quests, GivenOnlyWhenNotGivenYet) {
  TriggerQuest(12);
  EXPECT_EQ(Sys.Quest[12], 1);
  EXPECT_EQ(LowAlphaFlare[5], 1.0f);
  EXPECT_EQ(TScreenFX::Last_Created, 7);
  EXPECT_EQ(Asked("Quest"), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"A quest has been added to your journal!"});
  EXPECT_EQ(Styles(), std::vector<int>{MSG_WHITE});

  for (int state : {1, 2, 8, 9, -1}) {
    Reset_Messages();
    Sys.Quest[13] = state;
    TriggerQuest(13);
    EXPECT_EQ(Sys.Quest[13], state);
    EXPECT_TRUE(Lines().empty());
  }
}

struct TFinishCase {
  int State, Xp, Paid;
  bool Complete;  // the quest's own text, glow and sound
};

class Finish : public Quests, public ::testing::WithParamInterface<TFinishCase> {};

TEST_P(Finish, PaysByState) {
  const TFinishCase& c = GetParam();
  Quest_TX[40] = "Find the lost ferryman.";
  Quest_XP[40] = c.Xp;
  Sys.Quest[40] = c.State;
  Player->Current_XP = 0;
  FinishQuest(40);
  EXPECT_EQ(Sys.Quest[40], 9);
  EXPECT_EQ(Player->Current_XP, c.Paid);
  EXPECT_EQ(Logged("[Quest Complete] : 'Find the lost ferryman.'"), c.Complete);
  EXPECT_EQ(Asked("Quest_fin"), c.Complete ? 1 : 0);
  EXPECT_EQ(LowAlphaFlare[5], c.Complete ? 1.0f : 0.0f);
  EXPECT_EQ(Logged("Your actions have gained you experience!"), c.State == 0);
  if (c.State == 9) {
    EXPECT_TRUE(Lines().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, Finish,
    ::testing::Values(TFinishCase{0, 150, 75, false}, TFinishCase{0, 225, 112, false},
                      TFinishCase{1, 150, 150, true}, TFinishCase{5, 150, 150, true},
                      TFinishCase{-1, 150, 150, true}, TFinishCase{9, 150, 0, false}));

TEST_F(Quests, KillQuestFromEveryState) {
  for (int state = -1; state <= 9; ++state) {
    SCOPED_TRACE(state);
    Reset_Messages();
    Reset_Sound_Effects();
    TScreenFX::Last_Created = 0;
    Sys.Quest[18] = state;
    Parse_Script("kill_quest 18 ; message (after)", 0, 0, 0);
    const bool in_progress = state >= 1 && state <= 8;
    // Guard: a finished quest stays finished, so it cannot be paid again.
    EXPECT_EQ(Sys.Quest[18], state == 9 ? 9 : -1);
    EXPECT_EQ(Logged("has been removed because it can no longer be finished"), in_progress);
    EXPECT_EQ(Asked("SFX_Negative"), in_progress ? 1 : 0);
    EXPECT_EQ(TScreenFX::Last_Created, in_progress ? 7 : 0);
    EXPECT_TRUE(Logged("after"));
  }
  // The finished quest is not paid twice.
  Quest_XP[18] = 100;
  Player->Current_XP = 0;
  FinishQuest(18);
  EXPECT_EQ(Player->Current_XP, 0);
}

TEST_F(Quests, QuestCommandByValue) {
  struct TCase {
    int Value, State;
  };
  for (const TCase c :
       {TCase{1, 1}, TCase{9, 9}, TCase{4, 4}, TCase{0, 0}, TCase{10, 0}, TCase{-1, 0}}) {
    Sys.Quest[20] = 0;
    Parse_Script("quest 20 " + std::to_string(c.Value), 0, 0, 0);
    EXPECT_EQ(Sys.Quest[20], c.State) << c.Value;
  }
  Sys.Quest[21] = 9;
  Parse_Script("quest_step 21 ; quest_step 21", 0, 0, 0);
  EXPECT_EQ(Sys.Quest[21], 11);  // a counter, without bounds
}

TEST_F(Quests, JournalListsGivenQuestsWrapped) {
  Quest_TX = {};
  Quest_TX[3] = "Short one.";
  Quest_TX[4] = "Listed only while given.";
  Quest_TX[7] =
      "A long entry of many words follows here, and the line wraps before three hundred and "
      "twenty five pixels of text, so that the journal shows it on several rows of the sheet.";
  Sys.Quest[3] = 1;
  Sys.Quest[4] = 2;  // a later step is not listed
  Sys.Quest[7] = 1;
  Sys.Quest[8] = 1;  // no text: not listed
  plat::SetImageFont(GameFont);
  const std::vector<std::string> lines = Journal_Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Short one.");
  EXPECT_EQ(lines[1], "");
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("Listed"), std::string::npos);
    EXPECT_LE(plat::TextWidth(l), 330) << l;
  }
  EXPECT_NE(lines.back(), "");  // the gap after the last entry is not kept
}

TEST_F(Quests, JournalWithNothingClosesOnTheFirstKey) {
  EXPECT_EQ(Journal_Lines(), std::vector<std::string>{""});
  Input("1 char a\n");
  Quest_Journal();
  EXPECT_EQ(GUI_Journal, 0);
  EXPECT_EQ(plat::Harness_FrameCount(), 1);
  EXPECT_EQ(Asked("SFX_Stats_Open"), 1);
  EXPECT_EQ(Asked("SFX_Stats_Close"), 1);
}

TEST_F(Quests, LongJournalTurnsAPageFirst) {
  Quest_TX = {};
  for (int q = 1; q <= 12; ++q) {  // 12 entries and their gaps: 23 lines
    Quest_TX[q] = "Entry " + std::to_string(q) + ".";
    Sys.Quest[q] = 1;
  }
  plat::SetImageFont(GameFont);
  ASSERT_EQ(Journal_Lines().size(), 23u);
  // One key only turns the page; the journal is still open when the run stops.
  Input("1 char a\n", 20);
  EXPECT_THROW(Quest_Journal(), plat::TQuitRequest);
  EXPECT_EQ(GUI_Journal, 0);  // unwound
  // A click is seen by the pointer at the start of its frame and turns after it.
  Input("1 char a\n3 down 1\n4 up 1\n", 20);
  Quest_Journal();
  EXPECT_EQ(plat::Harness_FrameCount(), 4);
}

}  // namespace

namespace {

TEST_F(Quests, JournalLinesGrowPastAHundred) {
  // Guard: the line table used to stop at 100 lines.
  Quest_TX = {};
  for (int q = 1; q <= 60; ++q) {
    Quest_TX[q] = "Quest " + std::to_string(q) +
                  ": carry the lantern through the long marsh road to the ferry and back again "
                  "before the bell of the old tower rings twice at dusk.";
    Sys.Quest[q] = 1;
  }
  plat::SetImageFont(GameFont);
  const std::vector<std::string> lines = Journal_Lines();
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(lines.back().find("dusk."), lines.back().size() - 5);
  // Every page turns on a key; the last closes.
  std::string keys;
  const int pages = int((lines.size() + JOURNAL_ROWS - 1) / JOURNAL_ROWS);
  for (int p = 1; p <= pages; ++p) keys += std::to_string(p) + " char a\n";
  Input(keys, 100);
  Quest_Journal();
  EXPECT_EQ(plat::Harness_FrameCount(), pages);
}

}  // namespace

}  // namespace quests_test
