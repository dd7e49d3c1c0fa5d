// The script interpreter: cutting lines into tokens, numbers, dispatch, fallbacks,
// early ends, errors and the refused inputs.
#include <climits>

#include "core/volumes.h"
#include "platform/filesys.h"
#include "script_fixture.h"

namespace interpreter_test {

namespace {

// The whole token list is compared, so a stray empty token at the end counts as a difference.
struct TTokenCase {
  const char* Line;
  std::vector<std::string> Tokens;
};

class Tokens : public ::testing::TestWithParam<TTokenCase> {};

TEST_P(Tokens, CutAsWritten) {
  EXPECT_EQ(Tokenize_Script(GetParam().Line), GetParam().Tokens);
}

// The cases fix the cutting rules. Blanks and semicolons separate, and a run of them counts once,
// but one at the very end leaves an empty last token, as in x; and after (Hi; there). An opening
// parenthesis cuts too, with or without a blank before it. Inside parentheses case, blanks and
// semicolons are kept. A closing one ends this but not the token, so (Ab)Cd gives Abcd, and (a(b
// c)D gives a and then b cd. Empty parentheses leave no token, while an empty line gives one empty
// token.
INSTANTIATE_TEST_SUITE_P(
    Lines, Tokens,
    ::testing::Values(TTokenCase{"Quest 16 2", {"quest", "16", "2"}},
                      TTokenCase{"give_item (Crypt Key) ; kill_quest 14",
                                 {"give_item", "Crypt Key", "kill_quest", "14"}},
                      TTokenCase{"give_item Crypt Key ; kill_quest 14",
                                 {"give_item", "crypt", "key", "kill_quest", "14"}},
                      TTokenCase{"message (Hi; there) ", {"message", "Hi; there", ""}},
                      TTokenCase{"x;", {"x", ""}}, TTokenCase{"", {""}},
                      TTokenCase{"init_trade(porter)", {"init_trade", "porter"}},
                      TTokenCase{"message (a(b c)D", {"message", "a", "b cd"}},
                      TTokenCase{"a () b", {"a", "b"}}, TTokenCase{"(Ab)Cd", {"Abcd"}},
                      TTokenCase{"gfx (Divine Light) 2965 0",
                                 {"gfx", "Divine Light", "2965", "0"}}));

struct TNumberCase {
  const char* Token;
  int Value;
};

class Numbers : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(Numbers, Converted) {
  EXPECT_EQ(Script_Number(GetParam().Token), GetParam().Value);
}

// The sign comes before the base mark, so -$10 is -16. Reading stops at the first character that
// is no digit of the base: %102 is read as binary 10 and gives 2, 7x gives 7, and abc gives 0.
// Values past the int range are held at its ends rather than wrapped.
INSTANTIATE_TEST_SUITE_P(Tokens, Numbers,
                         ::testing::Values(TNumberCase{"$1F", 31}, TNumberCase{"%101", 5},
                                           TNumberCase{"-3", -3}, TNumberCase{"  7x", 7},
                                           TNumberCase{"abc", 0}, TNumberCase{"", 0},
                                           TNumberCase{"%102", 2}, TNumberCase{"-$10", -16},
                                           TNumberCase{"99999999999", INT_MAX},
                                           TNumberCase{"-99999999999", -INT_MAX - 1}));

TEST_F(ScriptTest, KeywordsMatchInAnyCaseOutsideParentheses) {
  Parse_Script("Quest 16 2", 0, 0, 1);
  EXPECT_EQ(Sys.Quest[16], 2);
  Parse_Script("quest 17 2", 0, 0, 1);
  EXPECT_EQ(Sys.Quest[17], 2);
}

TEST_F(ScriptTest, ParenthesesKeepAnItemNameWhole) {
  Sys.Quest[14] = 1;
  Parse_Script("give_item (Crypt Key) ; kill_quest 14", 0, 0, 1);
  EXPECT_EQ(Player_Inventory[1]->Description, "Crypt Key");
  EXPECT_EQ(Sys.Quest[14], -1);

  // Without them the name is cut in two: "crypt" names no item and "key" no keyword.
  Init_Player_Inventory();
  Reset_Messages();
  Sys.Quest[15] = 1;
  Parse_Script("give_item Crypt Key ; kill_quest 15", 0, 0, 1);
  EXPECT_EQ(Player_Inventory[1]->Description, "");
  EXPECT_TRUE(Logged("Did Not Find Script Keyword: key"));
  EXPECT_EQ(Sys.Quest[15], -1);
}

// The cut gives message, Hello and an empty token. The command takes Hello, and the empty token is
// then looked up as a keyword, so the report ends right after its colon.
TEST_F(ScriptTest, TrailingBlankReportsTheEmptyToken) {
  Parse_Script("message (Hello) ", 0, 0, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello", "Did Not Find Script Keyword: "}));
  EXPECT_EQ(Styles(), (std::vector<int>{MSG_WHITE, MSG_RED}));
}

TEST_F(ScriptTest, UnknownWordIsReportedAndTheLineGoesOn) {
  Parse_Script("dance ; message (after)", 0, 0, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Did Not Find Script Keyword: dance", "after"}));
}

// An unmet condition returns 0 and drops the rest of the line, unlike an unknown word. Gold equal
// to the amount is enough: 50 of 100 fails, 100 of 100 passes.
TEST_F(ScriptTest, FailedConditionEndsTheLine) {
  Player->Gold = 50;
  EXPECT_EQ(Parse_Script("cond_gold 100 ; message (Rich)", 0, 0, 1), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"You do not have enough gold!"});
  EXPECT_EQ(Styles(), std::vector<int>{MSG_YELLOW});
  Reset_Messages();
  Player->Gold = 100;
  Parse_Script("cond_gold 100 ; message (Rich)", 0, 0, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Rich"});
}

// An absent number reads as 0 and an absent text as empty, so message still logs one line.
TEST_F(ScriptTest, MissingArgumentsReadAsNothing) {
  Parse_Script("quest 3", 0, 0, 1);  // state 0: no change
  EXPECT_EQ(Sys.Quest[3], 0);
  Parse_Script("message", 0, 0, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
}

TEST_F(ScriptTest, EmptyLineFallsBackOnTileThenItem) {
  const int tile = 4242;
  Record(tile)->Script = "message (from the tile)";
  Put(3, "Odd Stone")->Script = "message (from the item)";

  Parse_Script("", 0, 0, 1);
  Parse_Script("", tile, 0, 1);
  Parse_Script("", 0, 3, 1);
  // When both are given, the item's script replaces the tile's; they do not both run.
  Parse_Script("", tile, 3, 1);
  Parse_Script("", 4343, 0, 1);  // no record there
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Script Error!", "from the tile", "from the item",
                                               "from the item", "Script Error!"}));
  EXPECT_EQ(Styles().front(), MSG_RED);
}

TEST_F(ScriptTest, MerchantKeyNeedsNoBlank) {
  const qtest::TempDir save;
  const std::string old = SavePath;
  // The trade writes its merchant file below SavePath, so the path points at a temporary
  // directory, which needs its tmp folder first.
  SavePath = save.Path() + "/";
  plat::CreateDir(SavePath + "tmp");
  std::string error;
  // The input must be queued before the call, as the trade takes it while Parse_Script is still
  // running; key 27, Esc, leaves it.
  ASSERT_TRUE(qtest::Drive_Script("3 key 27\n4 keyup 27", 60, &error)) << error;
  Parse_Script("init_trade(porter)", 0, 0, 1);
  SavePath = old;
  EXPECT_EQ(plat::FileType(save.Path() + "/tmp/porter.mer"), plat::FILETYPE_FILE);
  EXPECT_EQ(Message_List.front()->TextLine, "Porter: Thank you for your business!");
}

TEST_F(ScriptTest, LongLinesRunToTheirEnd) {
  std::string line49;
  // Each round adds two tokens, 48 in all, and alert_npcs is the 49th. NoiseRange shows that this
  // last one ran.
  for (int i = 0; i < 24; ++i) line49 += "quest_step 5 ; ";
  line49 += "alert_npcs";
  ASSERT_EQ(Tokenize_Script(line49).size(), 49u);
  Parse_Script(line49, 0, 0, 1);
  EXPECT_EQ(Sys.Quest[5], 24);
  EXPECT_EQ(Player->NoiseRange, 1000);

  // Guard: past the 49th token the line is still read whole.
  std::string line60;
  // The separator goes between commands and not after the last, where it would add an empty token
  // and make 61.
  for (int i = 0; i < 30; ++i) line60 += (i ? " ; " : "") + std::string("quest_step 6");
  ASSERT_EQ(Tokenize_Script(line60).size(), 60u);
  Parse_Script(line60, 0, 0, 1);
  EXPECT_EQ(Sys.Quest[6], 30);
}

TEST_F(ScriptTest, SelfRunningTriggerStopsAtTheNestingLimit) {
  Map_Tile[5050].Tile_Code = TC_STEP_TRIGGER;
  Record(5050)->Script = "quest_step 7 ; areacheck";
  Player->UpdateZones();
  Parse_Script("areacheck", 5050, 0, 1);
  // The outer areacheck takes one level without a quest_step. Each trigger run below it adds one
  // step and starts the next, until the limit refuses a call, which leaves one step fewer than
  // SCRIPT_MAX_DEPTH.
  EXPECT_EQ(Sys.Quest[7], SCRIPT_MAX_DEPTH - 1);
  EXPECT_TRUE(Logged("Script Error!"));
  // The count unwinds: a fresh line runs again.
  Parse_Script("quest_step 8", 0, 0, 1);
  EXPECT_EQ(Sys.Quest[8], 1);
}

TEST_F(ScriptTest, NumbersOutsideTheirTablesAreRefused) {
  struct TCase {
    const char* Line;
    // Part of the report: the keyword with the refused number. Text arguments are left out, so
    // teach_skill (Bo) 25 is reported as teach_skill 25.
    const char* Report;
  };
  const TCase cases[] = {
      {"quest 101 1", "quest 101"},
      {"kill_quest 0", "kill_quest 0"},
      // (A condition with a bad number is reported too, but ends the line: limits_test.)
      {"narrative 300", "narrative 300"},
      {"book 0", "book 0"},
      {"kill_narrative 256", "kill_narrative 256"},
      {"move_player 20000", "move_player 20000"},
      {"destroy_obj -1", "destroy_obj -1"},
      {"teach_skill (Bo) 25", "teach_skill 25"},
      {"learn_book 29", "learn_book 29"},
      {"activate_qt 32", "activate_qt 32"},
      {"toggle_obj 99999", "toggle_obj 99999"},
  };
  for (const TCase& c : cases) {
    Reset_Messages();
    const auto before = Sys.Quest;
    Parse_Script(std::string(c.Line) + " ; message (after)", 0, 0, 1);
    SCOPED_TRACE(c.Line);
    // Exactly two lines also shows that the refused command took its arguments: a leftover 25
    // would be looked up as a keyword and add a report. The assert guards the indexing below as
    // well.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_NE(Lines()[0].find(c.Report), std::string::npos) << Lines()[0];
    EXPECT_EQ(Styles()[0], MSG_RED);
    EXPECT_EQ(Lines()[1], "after");
    EXPECT_EQ(Sys.Quest, before);
  }
  // QuickTravel is not part of the Quest copy compared above, so the refused activate_qt 32 is
  // checked here.
  EXPECT_EQ(Sys.QuickTravel, 0);
  // The item slot of the call is checked too.
  Reset_Messages();
  // No number stands in this line; 93 is the item slot passed with the call, and the report names
  // it.
  Parse_Script("remove ; message (after)", 0, 93, 1);
  EXPECT_TRUE(Logged("remove 93"));
  EXPECT_TRUE(Logged("after"));
}

TEST_F(ScriptTest, EveryCallIsRecorded) {
  Parse_Script("all_quests", 7, 0, 1);
  // all_quests runs one quest line per number through the interpreter: its own entry comes first,
  // at index 0, then quest 1 to quest 30, which makes 31.
  ASSERT_EQ(Script_Log().size(), 31u);
  EXPECT_EQ(Script_Log()[0].Tile, 7);
  EXPECT_EQ(Script_Log()[30].Script, "quest 30 1");
  for (int q = 1; q <= 30; ++q) EXPECT_EQ(Sys.Quest[q], 1);
  EXPECT_EQ(Sys.Quest[31], 0);
}

}  // namespace

}  // namespace interpreter_test
