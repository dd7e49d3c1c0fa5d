// Conversations: refusals, characters without a tree, the branches of first and later
// meetings, redirects, the response filters, the rows and their picks, the sliding
// portraits, statements that end the talk, and the music around the dramatic cue.
#include "script/dialogue.h"

#include "creatures/entity.h"
#include "script_fixture.h"
#include "support/story_fixtures.h"

namespace dialogue_test {

namespace {

// Rows of one-line responses under a one-line statement: 300..330, 330..360, ...
int Row_Y(int row) {
  // The middle of a row: row 1 is at 315, row 5 at 435. It holds only while the statement and
  // every response above fit on one line.
  return 300 + 30 * (row - 1) + 15;
}
// Move, press and release take three frames in a row, so a following click must start at least
// three frames later.
std::string Click_Row(int frame, int row) {
  return std::to_string(frame) + " move 400 " + std::to_string(Row_Y(row)) + "\n" +
         std::to_string(frame + 1) + " down 1\n" + std::to_string(frame + 2) + " up 1\n";
}
// The END button is clicked at y 435, the same height as the middle of row 5.
std::string Click_End(int frame) {
  return std::to_string(frame) + " move 400 435\n" + std::to_string(frame + 1) + " down 1\n" +
         std::to_string(frame + 2) + " up 1\n";
}

class DialogueTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Reset_Talk_Log();
    // History and cue live in the global Sys. A meeting left over from another test would start
    // the talk at branch 1 instead of 0.
    Sys.NPCHistory.fill(0);
    Sys.Drama_Cue = 0;
  }
  EntityPtr Speaker(int id) {
    EntityPtr e = TEntity::New();
    e->ID = id;
    e->Name = "Maren";
    e->Action = ACTION_READY;
    // The speaker stands one tile past the player. The script test below expects this tile to be
    // handed to the script.
    e->Tile = Player->Tile + 1;
    e->Portrait = 3;
    e->Directions = 1;
    return e;
  }
  void Tree(int id, const std::string& source) {
    // The file name is the speaker's ID plus ".tre", so the ID given to Speaker must match the one
    // given here.
    story_.Add(std::to_string(id) + ".tre", qtest::Tree_From_Source(source));
  }
  // Runs a conversation under an input script; false when the frame limit ended it.
  static bool Talk(const EntityPtr& who, const std::string& input = "", int frames = 60) {
    // The frame limit raises a quit request. Many trees here offer no way out without a click, so
    // their tests expect false, meaning that the talk was still open.
    Input(input, frames);
    try {
      NPC_INTERACT(who);
      return true;
    } catch (const plat::TQuitRequest&) {
      return false;
    }
  }
  // The lines are joined with nothing between them, and a frame that was never logged throws
  // instead of reading past the end.
  static std::string Said(size_t frame) {
    std::string all;
    for (const std::string& l : Talk_Log().at(frame).Statement) all += l;
    return all;
  }
  qtest::TStoryFixtures story_;
};

struct RefusalCase {
  const char* Name;
  int Action;
  bool Busy;
  int Charm;
  const char* Text;
  int Style;
};

TEST_F(DialogueTest, RefusalsInTheirOrder) {
  // Each case drops the reason that won before it and keeps the rest: the first speaker is
  // stunned, busy and charmed at once, the last only charmed. The order of the checks is thus
  // pinned, not just their texts.
  const std::vector<RefusalCase> cases = {
      {"stunned and charmed", ACTION_STUNNED, true, 5,
       "This person is unconcious...probably because of something you did.", MSG_YELLOW},
      {"dead", ACTION_INACTIVE, true, 5, "This person has died and cannot talk.", MSG_YELLOW},
      {"fighting", ACTION_READY, true, 5, "This person is too busy to talk to you.", MSG_YELLOW},
      {"charmed", ACTION_READY, false, 5, "This target is currently charmed.", MSG_GREEN},
  };
  for (const RefusalCase& c : cases) {
    Reset_Messages();
    EntityPtr who = Speaker(66);
    who->Action = c.Action;
    if (c.Busy) who->Attk_Entity = Player;
    who->Effect[14] = c.Charm;
    ASSERT_TRUE(Talk(who)) << c.Name;
    EXPECT_EQ(Lines(), std::vector<std::string>{c.Text}) << c.Name;
    EXPECT_EQ(Styles(), std::vector<int>{c.Style}) << c.Name;
    EXPECT_TRUE(Talk_Log().empty()) << c.Name;
  }
  // A speaker's history slot is the ID less 50, so 66 uses slot 16. A refused talk does not count
  // as a meeting.
  EXPECT_EQ(Sys.NPCHistory[16], 0);
}

TEST_F(DialogueTest, WithoutATreeAFixedLineAndNoHistory) {
  static const std::string damaged = "\x01\x00\x00\x00\x02";
  story_.Add("62.tre", damaged);
  EntityPtr guard = Speaker(60);
  guard->Name = "Guard";
  ASSERT_TRUE(Talk(guard));
  const std::vector<std::string> said = {"Guard: Pay your taxes, citizen!", "Guard: Greetings.",
                                         "Guard: Don't cause any trouble."};
  // Any of the three guard lines will do.
  EXPECT_NE(std::find(said.begin(), said.end(), Lines().back()), said.end()) << Lines().back();
  EXPECT_EQ(Styles().back(), MSG_WHITE);
  ASSERT_TRUE(Talk(Speaker(84)));
  EXPECT_EQ(Lines().back(), "This Acolyte is deep in thought and completely ignores you.");
  EXPECT_EQ(Styles().back(), MSG_WHITE);
  ASSERT_TRUE(Talk(Speaker(78)));
  EXPECT_EQ(Lines().back(), "This person just ignores you. Perhaps they are too busy to chat.");
  EXPECT_EQ(Styles().back(), MSG_BLUE);
  // A damaged tree is named in red and not used at all.
  Reset_Messages();
  ASSERT_TRUE(Talk(Speaker(62)));
  // The red message names the file, then the blue line follows just as for a speaker who has no
  // tree.
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NE(Lines()[0].find("62.tre"), std::string::npos);
  EXPECT_EQ(Styles()[0], MSG_RED);
  EXPECT_EQ(Styles()[1], MSG_BLUE);
  EXPECT_TRUE(Talk_Log().empty());
  for (int h : Sys.NPCHistory) EXPECT_EQ(h, 0);
}

TEST_F(DialogueTest, BranchZeroFirstAndOneAfterEvenWhenTheFirstEndedAtOnce) {
  // Branch 0 has no statement, so the first talk closes before a frame is logged, yet slot 17 (67
  // - 50) is set. The second talk then opens at branch 1 and stays open until the frame limit.
  Tree(67, "branch 0\nbranch 1\nchild 5\nstatement Again.\n");
  EntityPtr who = Speaker(67);
  ASSERT_TRUE(Talk(who));
  EXPECT_TRUE(Talk_Log().empty());
  EXPECT_EQ(Sys.NPCHistory[17], 1);
  EXPECT_FALSE(Talk(who, "", 3));
  ASSERT_FALSE(Talk_Log().empty());
  EXPECT_EQ(Talk_Log()[0].Branch, 1);
  EXPECT_EQ(Said(0), "Again.");
}

TEST_F(DialogueTest, OnlyASpeakerOfEightDirectionsTurnsToThePlayer) {
  Tree(74, "branch 0\nchild 9\nstatement Hm.\n");
  for (int dirs : {8, 1}) {
    // The tree has only branch 0, so the history must be cleared for the second speaker to get a
    // statement at all.
    Sys.NPCHistory.fill(0);
    EntityPtr who = Speaker(74);
    who->Directions = dirs;
    who->Facing = 0;
    EXPECT_FALSE(Talk(who, "", 2));
    EXPECT_EQ(who->Facing != 0, dirs == 8) << dirs;
  }
}

TEST_F(DialogueTest, SpeakersOutsideTheHistoryAlwaysMeetForTheFirstTime) {
  // These IDs lie just outside either end: less 50 they would give slots -1 and 50. Such speakers
  // must neither read nor write the history.
  for (int id : {49, 100}) {
    Tree(id, "branch 0\nchild 9\nstatement First.\n\nbranch 1\nchild 9\nstatement Again.\n");
    for (int talk = 0; talk < 2; ++talk) {
      Reset_Talk_Log();
      EXPECT_FALSE(Talk(Speaker(id), "", 3));
      ASSERT_FALSE(Talk_Log().empty());
      EXPECT_EQ(Talk_Log()[0].Branch, 0) << id;
    }
  }
  for (int h : Sys.NPCHistory) EXPECT_EQ(h, 0);
}

TEST_F(DialogueTest, TheFixtureTreeFirstMeetingBackAndAnEndingResponse) {
  EntityPtr who = Speaker(66);
  // The name must be set before the talk, as it is put into the statement text.
  Player->Name = "Tamsin";
  // [BACK] (row 3) goes on at branch 1; "Farewell." (row 5) has no statement.
  ASSERT_TRUE(Talk(who, Click_Row(2, 3) + Click_Row(8, 5)));
  EXPECT_EQ(Talk_Log().front().Branch, 0);
  EXPECT_NE(Said(0).find("Well met, Tamsin."), std::string::npos);
  EXPECT_EQ(Talk_Log().front().Responses,
            (std::vector<std::string>{"Can you take me across?", "What is north of here?", "[BACK]",
                                      "Goodbye for now.", "Farewell."}));
  // "Farewell." shows no statement of its own, so the last logged frame is still that of branch 1.
  EXPECT_EQ(Talk_Log().back().Branch, 1);
  EXPECT_EQ(Said(Talk_Log().size() - 1), "Back again, Tamsin?");
}

TEST_F(DialogueTest, BuildingAStatement) {
  const std::string source =
      "branch 5\nchild -2\n\n"                            // redirect to 2 ...
      "branch 2\nchild -3\nstatement First $ and $.\n\n"  // ... not followed to 3
      "branch 2\nchild -3\nstatement Later $ wins.\n\n"
      "branch 3\nchild 7\nstatement never\n\n"
      "branch 10\nnode -3\nresponse Under -3, $.\n\n"
      "branch 11\nnode 1\nresponse no filter\nquest 0 4\n\n"
      "branch 12\nnode 1\nresponse needs 12 at 2\nquest 12 2\n\n"
      "branch 13\nnode 1\nresponse hidden by 13 at 9\ndeny 13 9\n\n"
      "branch 14\nnode 1\nresponse both\nquest 12 2\ndeny 13 9\n\n"
      "branch 15\nnode 1\nresponse amulet\nitem Strange Amulet\n";
  std::vector<TBranch> tree;
  std::string why;
  ASSERT_TRUE(Compile_Dialogue_Source(source, "t", tree, why)) << why;
  // Branch 5 has child -2, which leads to branch 2. Of the two branches numbered 2 the later one
  // gives the text. Its own child -3 is kept as the node, so the offered response is the one filed
  // under node -3, branch 10.
  const TStatement r = Build_Statement(tree, 5, "Ada");
  EXPECT_EQ(r.Branch, 2);
  EXPECT_EQ(r.Node, -3);
  EXPECT_EQ(r.Text, "Later Ada wins.");
  EXPECT_EQ(r.Responses, std::vector<std::string>{"Under -3, Ada."});
  EXPECT_EQ(r.Branches, std::vector<int>{10});

  struct FilterCase {
    int Q12, Q13, Slot;
    const char* Item;
    std::vector<std::string> Offered;
  };
  // A quest filter shows its response once the quest stands at the value, and a deny filter hides
  // it. With quest 12 at 2 and 13 at 9, "both" meets its quest but is still denied. An item must
  // be in a real slot and match in case: slot 92 with the exact name counts, "strange amulet" in
  // slot 1 does not.
  const std::vector<FilterCase> cases = {
      {0, 0, 0, "", {"no filter", "hidden by 13 at 9"}},
      {2, 0, 0, "", {"no filter", "needs 12 at 2", "hidden by 13 at 9", "both"}},
      {2, 9, 0, "", {"no filter", "needs 12 at 2"}},
      {1, 9, 92, "Strange Amulet", {"no filter", "amulet"}},
      {1, 0, 1, "strange amulet", {"no filter", "hidden by 13 at 9"}},
      {1, 0, 0, "Strange Amulet", {"no filter", "hidden by 13 at 9"}},  // slot 0 is no slot
  };
  for (const FilterCase& c : cases) {
    // The inventory is emptied for each case, or the amulet of an earlier one would still unlock
    // its response.
    Init_Player_Inventory();
    Sys.Quest[12] = c.Q12;
    Sys.Quest[13] = c.Q13;
    if (*c.Item) Put(c.Slot, c.Item);
    // A positive child is a node to offer and not a redirect, so the same call now stays at branch
    // 5.
    tree[0].Child_Node = 1;  // branch 5 now offers node 1
    EXPECT_EQ(Build_Statement(tree, 5, "Ada").Responses, c.Offered) << c.Q12 << " " << c.Slot;
  }
}

TEST_F(DialogueTest, AnEmptyOrLineFeedStatementRunsItsScriptAndCloses) {
  // The second form is a backslash and an n in the tree source, not a real line break in this
  // string.
  for (const char* statement : {"", "\\n"}) {
    Sys.NPCHistory.fill(0);
    Reset_Talk_Log();
    Player->Gold = 0;
    Tree(68, std::string("branch 0\nchild 1\nstatement Well?\n\nbranch 2\nnode 1\nresponse Pay "
                         "me.\nscript add_gold 7\nstatement ") +
                 statement + "\n");
    // The talk ends by itself after the pick, with no click on END. The script has still run,
    // hence the 7 gold, and the last frame shown is the opening statement.
    ASSERT_TRUE(Talk(Speaker(68), Click_Row(2, 1))) << statement;
    EXPECT_EQ(Player->Gold, 7);
    EXPECT_EQ(Talk_Log().back().Branch, 0);
    ASSERT_FALSE(Script_Log().empty());
    EXPECT_EQ(Script_Log().back().Tile, Player->Tile + 1);
    EXPECT_EQ(Script_Log().back().AllowNarrative, 1);
  }
}

TEST_F(DialogueTest, RowsByHeightOnlyTheTopEdgePicksNoneAndTheSlide) {
  Tree(69, "branch 0\nchild 1\nstatement Short.\n\nbranch 2\nnode 1\nresponse One\n");
  // The press falls on y 300, exactly the top edge, which belongs to no row; y 301 is already row
  // 1. The far left and right x values show that only the height counts.
  ASSERT_FALSE(Talk(Speaker(69), "1 move 5 300\n2 down 1\n3 up 1\n4 move 790 301\n", 30));
  const auto& log = Talk_Log();
  // There is one more edge than there are rows: a single row runs from 300 to 330.
  EXPECT_EQ(log[0].RowTops, (std::vector<int>{300, 330}));
  EXPECT_EQ(log[3].Hovered, 0);
  EXPECT_EQ(log[5].Hovered, 1);
  EXPECT_EQ(log.back().Branch, 0);  // the press on the edge picked nothing
  // The portraits' offset drops each frame by a tenth in whole numbers plus one: 70 - 7 - 1 = 62,
  // then 62 - 6 - 1 = 55. The extra one makes it reach 0, where it stays.
  const std::vector<int> slides = {70, 62, 55, 49, 44, 39, 35, 31, 27, 24, 21, 18, 16,
                                   14, 12, 10, 8,  7,  6,  5,  4,  3,  2,  1,  0,  0};
  for (size_t f = 0; f < slides.size(); ++f) EXPECT_EQ(log[f].Slide, slides[f]) << f;
}

TEST_F(DialogueTest, SixResponsesAllGetARowAndCanBePicked) {
  std::string source = "branch 0\nchild 1\nstatement Pick one.\n\n";
  for (int r = 1; r <= 6; ++r) {
    const std::string n = std::to_string(r + 1);
    source += "branch " + n + "\nnode 1\nchild 9\nresponse Answer " + std::to_string(r) +
              "\nstatement Picked " + std::to_string(r) + ".\n\n";
  }
  Tree(70, source);
  // Row 6 is clicked at y 465. Its branch leads to node 9, which has no responses, so the next
  // statement offers END.
  ASSERT_FALSE(Talk(Speaker(70), Click_Row(2, 6), 10));
  EXPECT_EQ(Talk_Log()[0].RowTops.size(), 7u);
  EXPECT_EQ(Said(Talk_Log().size() - 1), "Picked 6.");
  EXPECT_TRUE(Talk_Log().back().End);
}

TEST_F(DialogueTest, EndPlaysThePunchAndClearsTheButtons) {
  Tree(71, "branch 0\nchild 5\nstatement Nothing to say.\n");
  ASSERT_TRUE(Talk(Speaker(71), Click_End(2)));
  EXPECT_TRUE(Talk_Log().back().End);
  EXPECT_EQ(Played("SFX_Key_Punch"), 1);
  // The button must read as up afterwards, or the click that closed the talk could count again in
  // the game.
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
}

TEST_F(DialogueTest, MusicComesBackAfterTheCueAndAtTheLatestAfterTheTalk) {
  Tree(72, "branch 0\nchild 5\nstatement A dark day.\n");
  Tree(73,
       "branch 0\nchild 1\nstatement Hm.\n\nbranch 2\nnode 1\nchild 5\nresponse Drama!\n"
       "script drama\nstatement Listen.\n");
  // The music is the cue's own sound file in a loop, so the count of plays starts at 1 before any
  // talk.
  const plat::SoundPtr loop =
      plat::LoadSound(Sound_File("sound/dramatic_cue.wav"), plat::SOUND_LOOP);
  Sys.Music_Channel = plat::PlaySound(loop);
  // Speaker 72 plays the cue on the first statement; at 100 ms a frame it has stopped
  // well before frame 28.
  Input(Click_End(30), 60);
  plat::UseVirtualClock(100);
  // NPC_INTERACT is called directly, so running into the frame limit throws out of the test and
  // fails it.
  NPC_INTERACT(Speaker(72));
  EXPECT_EQ(Played("dramatic_cue"), 2);  // the music's own start, then the cue
  EXPECT_TRUE(Talk_Log().front().MusicPaused);
  EXPECT_FALSE(Talk_Log()[28].MusicPaused);
  EXPECT_FALSE(plat::ChannelPaused(Sys.Music_Channel));
  // A "drama" response: the cue still plays when the talk ends three frames later.
  Reset_Talk_Log();
  Input(Click_Row(1, 1) + Click_End(4), 60);
  // At 10 ms a frame the cue is still sounding when END is clicked. The music is paused in the
  // last frame, so the talk has to resume it on its way out.
  plat::UseVirtualClock(10);
  NPC_INTERACT(Speaker(73));
  EXPECT_EQ(Played("dramatic_cue"), 3);
  EXPECT_TRUE(Talk_Log().back().MusicPaused);
  EXPECT_FALSE(plat::ChannelPaused(Sys.Music_Channel));
  EXPECT_EQ(Sys.Drama_Cue, 0);
  // The channel is global too, so the loop is stopped and let go before the next test.
  plat::StopChannel(Sys.Music_Channel);
  Sys.Music_Channel.reset();
}

}  // namespace

}  // namespace dialogue_test
