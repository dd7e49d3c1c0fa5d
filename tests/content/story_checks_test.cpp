// The story's checks name the file, the entry and the rule of each fault in small
// broken inputs, and let sound ones pass.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text_tables.h"
#include "items/item.h"
#include "items/item_sheet.h"
#include "resources/archives.h"
#include "tools/contentcheck/story.h"

namespace story_checks_test {

namespace {

// Feeds hand-built scripts, dialogue trees, texts and tiny worlds to the story checks and looks
// for parts of the expected lines in the report they fill. Inputs are made in memory from small
// builders: branches form trees, records form maps, and both form a world that passes as it
// stands, which a test then breaks in chosen places. Has matches a part anywhere in a line, so
// wording after the quoted part may change freely. The item sheet and quest texts are global
// tables loaded once for the later tests, so a test that edits a sheet row must put it back.
bool Has(const cc::TReport& r, const std::string& part) {
  return std::any_of(r.Lines().begin(), r.Lines().end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Joins the whole report for failure messages, so a missed match shows what was reported instead.
std::string All(const cc::TReport& r) {
  std::string s;
  for (const std::string& l : r.Lines()) s += l + "\n";
  return s;
}

// ---- script lint --------------------------------------------------------------------

struct TLintCase {
  // Held as a bare pointer, so the text must outlive the registered cases; the literals and kFifty
  // do.
  const char* line;
  // The place takes part in the verdict: "narrative 1" closes a sound Record line below, yet a
  // narrative is a fault in a Portal line.
  cc::TScriptPlace place;
  const char* rule;  // nullptr: the line is sound
};

class ScriptLint : public ::testing::TestWithParam<TLintCase> {};

// Lints one line against a small made-up world. A sound line must leave no failure at all, while a
// broken one must give both the "96.tre: branch 7: " prefix and its rule.
TEST_P(ScriptLint, NamesTheRuleOrPasses) {
  cc::TLintContext ctx;
  // These lists are the only names and numbers that exist for the lint, and the cases lean on the
  // gaps: narrative 3, book 2 and creature 80 are missing here. Adding one of them would turn its
  // broken case into a sound one.
  ctx.items = {"Crux of Ages", "Gold Goblin Key"};
  ctx.maps = {"bs", "35"};
  ctx.creatures = {79, 89};
  ctx.narratives = {1, 2};
  ctx.books = {1};
  cc::TReport report;
  const TLintCase& c = GetParam();
  cc::Lint_Script("96.tre", 0, "branch 7", c.line, c.place, ctx, report);
  if (!c.rule) {
    EXPECT_EQ(report.Failures(), 0) << All(report);
  } else {
    EXPECT_TRUE(Has(report, std::string("96.tre: branch 7: ")) && Has(report, c.rule))
        << c.line << "\n"
        << All(report);
  }
}

// One "drama" and 49 more from the loop make 50 commands, one over the limit of 49. The expected
// message says 50 tokens, so the semicolons between them do not count.
const std::string kFifty = [] {
  std::string s = "drama";
  for (int i = 1; i < 50; ++i) s += " ; drama";
  return s;
}();

// The first three lines are sound and the others each break one rule. Some differ from a sound
// line by one detail: "quest_step 66 ; cond_special 15" passes when "quest 65 9" follows and is
// reported without it. Likewise narrative 3 has no entry, while narrative 300 falls outside the
// range before any entry matters.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLint,
    ::testing::Values(
        TLintCase{"cond_item (Crux of Ages) ; remove_item (Crux of Ages) ; cond_special 7 ; "
                  "narrative 1",
                  cc::TScriptPlace::Record, nullptr},
        TLintCase{"quest_step 66 ; cond_special 15 ; quest 65 9", cc::TScriptPlace::Tree, nullptr},
        TLintCase{"screen_fade_out ; map_port bs ; move_player 10354 ; screen_fade_in",
                  cc::TScriptPlace::Portal, nullptr},
        TLintCase{"quest 1 1 ; frobnicate", cc::TScriptPlace::Tree,
                  "unknown keyword \"frobnicate\""},
        TLintCase{"quest 1 1 ; ", cc::TScriptPlace::Tree, "an empty command"},
        TLintCase{"message (never closed", cc::TScriptPlace::Tree, "unbalanced parentheses"},
        TLintCase{"message (a) b)", cc::TScriptPlace::Tree, "unbalanced parentheses"},
        TLintCase{"quest 1", cc::TScriptPlace::Tree, "\"quest\" lacks its arguments"},
        TLintCase{"give_item (Crux of Ageses)", cc::TScriptPlace::Tree,
                  "names the item \"Crux of Ageses\", which is not in the sheet"},
        TLintCase{"map_port nowhere", cc::TScriptPlace::Record, "names the map \"nowhere\""},
        TLintCase{"narrative 3", cc::TScriptPlace::Tree, "narrative 3, which has no entry"},
        TLintCase{"narrative 300", cc::TScriptPlace::Tree, "narrative 300, outside 1 to 255"},
        TLintCase{"book 2", cc::TScriptPlace::Item, "book 2, which has no entry"},
        TLintCase{"init_trade nobody", cc::TScriptPlace::Tree, "names no merchant"},
        TLintCase{"trigger_talk 80", cc::TScriptPlace::Record, "creature 80, which is not in"},
        TLintCase{"teach_skill (Maddock) 25", cc::TScriptPlace::Tree, "skill 25, outside 1 to 24"},
        TLintCase{"quest 101 1", cc::TScriptPlace::Tree, "quest 101, outside 1 to 100"},
        TLintCase{"learn_book 29", cc::TScriptPlace::Item, "not a skill book mark"},
        TLintCase{"quest 60 1", cc::TScriptPlace::Tree, "writes quest 60, which the program keeps"},
        TLintCase{"quest_step 66 ; cond_special 15", cc::TScriptPlace::Tree,
                  "writes quest 66, which the program keeps"},
        TLintCase{"kill_quest 33", cc::TScriptPlace::Book, "writes quest 33"},
        TLintCase{"cond_special 2 ; add_gold 10", cc::TScriptPlace::Tree,
                  "\"add_gold\" follows an event that always ends the line"},
        TLintCase{"cond_special 13 ; destroy_script", cc::TScriptPlace::Record,
                  "\"destroy_script\" comes after an event that ends the line"},
        TLintCase{"narrative 1 ; map_port bs", cc::TScriptPlace::Portal,
                  "a narrative in a portal script"},
        TLintCase{kFifty.c_str(), cc::TScriptPlace::Tree, "50 tokens, more than 49"}));

// ---- trees ----------------------------------------------------------------------------

TBranch Rec(int branch, int node, int child, const std::string& response,
            const std::string& statement) {
  // Sets only what every branch needs; quest, item and script fields keep their defaults until a
  // test fills them in. A child of 0 with an empty statement ends the talk, whereas a child of 0
  // after a spoken statement offers the records of node 0.
  TBranch b;
  b.BRANCH_ID = branch;
  b.NODE_ID = node;
  b.Child_Node = child;
  b.Response = response;
  b.Statement = statement;
  return b;
}

// Entries, a menu at node 2 with a way out, and `extra` records under node 2.
std::vector<TBranch> Tree(std::vector<TBranch> extra) {
  // Branch 0 at node 0 opens the first meeting and branch 1 at node 1 the later ones; both lead to
  // node 2, where branch 2 is the way out. That way out counts as a response, so it takes one of
  // the five places.
  std::vector<TBranch> t = {Rec(0, 0, 2, "", "Hello."), Rec(1, 1, 2, "", "Again."),
                            Rec(2, 2, 0, "Farewell.", "")};
  // The extras go last, so the first has index 3, which is why callers number theirs from 3.
  t.insert(t.end(), extra.begin(), extra.end());
  return t;
}

// Checks one tree alone in an otherwise empty story; the id becomes the file name in the report,
// 55 giving "55.tre". The sound case passes this way, so the trees the program calls by number are
// not demanded when they are absent.
cc::TReport Check(int id, const std::vector<TBranch>& tree) {
  cc::TStoryFiles story;
  story.trees[id] = tree;
  cc::TReport report;
  cc::Check_Trees(story, report);
  return report;
}

TEST(TreeChecks, SoundTreePasses) {
  TBranch a = Rec(3, 2, 2, "Any work?", "Yes.");
  // This line shows only at level 0 of quest 5 and the next only at level 1. The most at once is
  // therefore the farewell, one of these two, "News?", "Who?" and "[BACK]": exactly five.
  a.QuestNum_Req = 5;
  a.QuestLev_Req = 0;
  TBranch b = Rec(4, 2, 2, "Here it is.", "Thanks.");
  b.QuestNum_Req = 5;
  b.QuestLev_Req = 1;
  b.Item_Req = "Bar";
  // Five at most: the two quest-5 lines never stand together.
  const cc::TReport r = Check(55, Tree({a, b, Rec(5, 2, 2, "News?", "None."),
                                        Rec(6, 2, 2, "Who?", "Me."), Rec(7, 2, -1, "[BACK]", "")}));
  EXPECT_EQ(r.Failures(), 0) << All(r);
}

TEST(TreeChecks, TooManyResponsesAtOnce) {
  TBranch a = Rec(3, 2, 2, "Any work?", "Yes.");
  a.QuestNum_Req = 5;
  a.QuestLev_Req = 0;
  TBranch b = Rec(4, 2, 2, "Spare coin?", "No.");
  // A deny pair hides the line at that level, so this one is shown at any level of quest 6 but 9.
  // With quest 5 at 0 the count is the farewell, these two and the three plain lines, six in all.
  b.QuestNum_Deny = 6;
  b.QuestLev_Deny = 9;
  // Six stand together only while quest 5 is 0 and quest 6 is not 9.
  const cc::TReport r =
      Check(55, Tree({a, b, Rec(5, 2, 2, "News?", "None."), Rec(6, 2, 2, "Who?", "Me."),
                      Rec(7, 2, 2, "Where?", "Here.")}));
  EXPECT_TRUE(
      Has(r, "55.tre: branch 0: up to 6 responses offered at once under node 2, more than 5"))
      << All(r);
}

TEST(TreeChecks, EntriesAndDeadEnds) {
  // The sole record under node 3, and it asks for an item: a player without the key who hears "Say
  // more." has nothing to answer. The tree below also skips branch 1, which leaves later meetings
  // without an entry.
  TBranch only = Rec(4, 3, 2, "Take the key.", "Done.");
  only.Item_Req = "Key";
  std::vector<TBranch> t = {Rec(0, 0, 2, "", "Hello."), Rec(2, 2, 3, "Well?", "Say more."), only,
                            Rec(5, 2, 0, "Bye.", "")};
  const cc::TReport r = Check(56, t);
  EXPECT_TRUE(Has(r, "56.tre: branch 1: the later meetings' entry")) << All(r);
  EXPECT_TRUE(
      Has(r, "56.tre: branch 2: \"Say more.\" can leave the player with no response but END"))
      << All(r);
  // A statement that leads to node 0 offers the entry record as an empty response.
  const cc::TReport empty = Check(57, Tree({Rec(3, 2, 0, "Eh?", "What?")}));
  EXPECT_TRUE(Has(empty, "57.tre: branch 0: offered under node 0 with an empty response"))
      << All(empty);
}

TEST(TreeChecks, HooksTheProgramCalls) {
  // Well formed, with both entries and a way out, but without any script, so the faults expected
  // below come from the missing hooks.
  const std::vector<TBranch> plain = Tree({});
  cc::TStoryFiles story;
  for (int id : {79, 89, 96, 53}) story.trees[id] = plain;
  // Hesham's line is there but offered without its filter.
  TBranch larvae = Rec(3, 2, 2, "Larvae.", "Thanks.");
  // The script is the one the lint accepts, but the response has no quest or item condition. The
  // check must look at the conditions as well as the script.
  larvae.Script = "quest_step 66 ; cond_special 15 ; quest 65 9";
  // Replaces the plain tree put in by the loop, so person 96 fails for the missing filter and not
  // for a missing line.
  story.trees[96] = Tree({larvae});
  cc::TReport r;
  cc::Check_Trees(story, r);
  EXPECT_TRUE(Has(r, "79.tre: the toll response \"cond_special 2\" is missing")) << All(r);
  EXPECT_TRUE(Has(r, "89.tre: the good ending's response")) << All(r);
  EXPECT_TRUE(Has(r, "96.tre: the larvae response")) << All(r);
  EXPECT_TRUE(Has(r, "53.tre: the trade response \"init_trade farwick\" is missing")) << All(r);
}

// ---- texts ----------------------------------------------------------------------------

class StoryTexts : public ::testing::Test {
 protected:
  // Runs once for the suite, embedded files first, then the text tables, then the sheet. The sheet
  // rows stay shared by all the tests of the fixture.
  static void SetUpTestSuite() {
    Register_Embedded_Files();
    Init_Text_Tables();
    ASSERT_TRUE(Load_Item_Sheet());
  }
};

TEST_F(StoryTexts, JournalOpeningsAndLengths) {
  // A copy, so the edits below never touch the shared table. The shipped texts must pass first;
  // that way the faults found later come from the edits.
  std::array<std::string, QUEST_TOTAL + 1> journal = Quest_TX;
  cc::TReport sound;
  cc::Check_Journal("journal", journal, sound);
  EXPECT_EQ(sound.Failures(), 0) << All(sound);
  // The opening of quest 4 is 77 characters, so 210 more make 287, past the limit of 279. The
  // opening of quest 9 alone is 58, short of the least length of 70.
  journal[4] = Quest_Opening(4) + std::string(210, '!');
  journal[9] = Quest_Opening(9);
  // This text and the one for quest 49 are over 100 characters and within the limits, so what they
  // break is the rule on how a text must start.
  journal[2] =
      "Recover the amulet from the casket, as Maddock asked you to, in the crypt of the "
      "cemetery south of the village.";
  journal[49] =
      "Retrieve the Giant Chieftain's skull from Camp Thorndike, and bring it back to Omar "
      "the giant of the plains.";
  journal[10] = "A text for a quest that has none.";
  // Quests 11 and 14 reach the same message in two ways: a blank at the end here, and two blanks
  // after the comma there.
  journal[11] = Quest_TX[11] + " ";
  journal[14] = Quest_Opening(14) + ",  once you bring him a bottle of whiskey from the Owl's Roost.";
  cc::TReport r;
  cc::Check_Journal("journal", journal, r);
  EXPECT_TRUE(Has(r, "journal:4: quest 4: the text is 287 characters, not 70 to 279")) << All(r);
  EXPECT_TRUE(Has(r, "journal:9: quest 9: the text is 58 characters, not 70 to 279")) << All(r);
  EXPECT_TRUE(Has(r, "journal:2: quest 2: the text does not start with")) << All(r);
  EXPECT_TRUE(Has(r, "journal:49: quest 49: the text does not start with")) << All(r);
  EXPECT_TRUE(Has(r, "journal:10: quest 10: a journal text for a quest without one")) << All(r);
  for (int q : {11, 14})
    EXPECT_TRUE(Has(r, "journal:" + std::to_string(q) + ": quest " + std::to_string(q) +
                           ": a blank at either end or two blanks in a row"))
        << All(r);
}

TEST_F(StoryTexts, FixedEntriesWrapAndSkillBooks) {
  cc::TStoryFiles story;
  story.haveNarratives = story.haveBooks = true;
  // Entry 76 is left out on purpose and must be reported as missing, while entry 2, which is
  // present and plain, must draw no line.
  for (int n : {2, 51, 52, 77}) {
    TStoryEntry e;
    e.NumberLine = std::to_string(n);
    e.Number = n;
    e.Text = "A passage.";
    story.narratives.push_back(e);
  }
  std::string longText;
  // 4000 words of five characters make 20000, far too long for the book below. The first 600
  // characters, 120 whole words, serve as the long narrative.
  for (int i = 0; i < 4000; ++i) longText += "word ";
  // Paragraph marks: drawn as they stand in the log, a page break in the reading window.
  for (const auto& [n, text] : {std::pair{9, std::string("Rain, $. *A coffer.")},
                                std::pair{10, longText.substr(0, 600) + " *After."}}) {
    // Entry 9 is short and its paragraph mark must be reported; entry 10 is a long passage with
    // the same kind of mark and must not be.
    TStoryEntry e;
    e.NumberLine = std::to_string(n);
    e.Number = n;
    e.Text = text;
    story.narratives.push_back(e);
  }
  TStoryEntry book;
  book.NumberLine = "9";
  book.Number = 9;
  book.Text = longText;
  story.books.push_back(book);
  // Two skill books teaching the same mark.
  int first = 0, second = 0;
  // Rows run from 2 to Total_Items inclusive, and a row may be empty. The index found here is the
  // number the report prints after "sheet.csv:".
  for (int r = 2; r <= Total_Items; ++r) {
    if (!Master_Item[r]) continue;
    if (Master_Item[r]->Description == "Keyholes and Tumblers") first = r;
    if (Master_Item[r]->Description == "Bones to Splinters") second = r;
  }
  // Zero means the title was not found. Stopping here keeps the code below from editing a row that
  // is not the book.
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  const std::string saved = Master_Item[second]->Script;
  // One edit causes two faults: mark 35 is now taught by both books, and mark 36, which this book
  // taught, is taught by none.
  Master_Item[second]->Script = "book 32 ; learn_book 35";
  cc::TReport r;
  cc::Check_Story_Texts("sheet.csv", story, r);
  // Restored before the expectations, as the row is shared with the other tests. The duplicate is
  // then expected at the later of the two rows, hence the max below.
  Master_Item[second]->Script = saved;
  EXPECT_TRUE(Has(r, "narrative.txt: entry 76: the program shows it, but it is missing")) << All(r);
  EXPECT_TRUE(Has(r, "books.txt: entry 9: wraps to")) << All(r);
  EXPECT_TRUE(Has(r, "sheet.csv:" + std::to_string(std::max(first, second)) +
                         ": skill book mark 35: taught by more than one item"))
      << All(r);
  EXPECT_TRUE(Has(r, "sheet.csv: skill book mark 36: no item teaches it")) << All(r);
  EXPECT_FALSE(Has(r, "entry 2:")) << All(r);
  EXPECT_TRUE(
      Has(r, "narrative.txt: entry 9: a passage for the message log holds a paragraph mark"))
      << All(r);
  EXPECT_FALSE(Has(r, "entry 10:")) << All(r);
}

// ---- the story ------------------------------------------------------------------------

TTInfoPtr Record(int tile, const std::string& script, std::vector<std::string> items = {}) {
  // Every item slot gets its own TItem, so tests can clear or rename a slot without checking for
  // null. The names fill the slots from the first on, and there must not be more names than slots.
  auto rec = std::make_shared<TTInfo>();
  rec->Tile = tile;
  rec->Script = script;
  for (auto& slot : rec->Item) slot = std::make_shared<TItem>();
  for (std::size_t i = 0; i < items.size(); ++i) rec->Item[i]->Description = items[i];
  return rec;
}

cc::TMapFile Map(const std::string& key) {
  cc::TMapFile m;
  m.key = key;
  m.path = "data/" + key + ".map";
  // Sized to the full grid, so a test can set any cell by its tile number, as the small world does
  // with 7048.
  m.data.Cells.resize(MAP_CELLS);
  return m;
}

// A smallest world in which every ending can be reached and each key has one source.
struct TSmallWorld {
  // Tests reach into these maps by position, so the order of the records matters. In maps[0], 1
  // holds the red key, 3 the green and blue keys, 4 the Crux, 5 the store of arc items, 6 the way
  // to "bs" and 7 event 6. New records belong at the end.
  std::vector<cc::TMapFile> maps;
  cc::TStoryFiles story;
  std::array<std::string, QUEST_TOTAL + 1> journal;
  TSmallWorld() {
    cc::TMapFile a = Map("44");
    a.data.Records.push_back(Record(5273, "cond_special 4 ; destroy_obj 5072 ; destroy_script"));
    // Finishes quest 9, which tree 61 gives with "quest 9 1". Its journal text is set below, so
    // the quest needs both a giver and a finisher.
    a.data.Records.push_back(Record(8080, "quest 9 9", {"Red Goblin Key"}));
    a.data.Records.push_back(Record(100, "", {"Gold Goblin Key"}));
    a.data.Records.push_back(Record(101, "", {"Green Goblin Key", "Blue Goblin Key"}));
    a.data.Records.push_back(Record(2788, "quest 56 1", {"Crux of Ages"}));
    // The rest of what the main arc needs, in one store.
    a.data.Records.push_back(Record(102, "",
                                    {"Strange Amulet", "Amulet Passkey 15", "Crypt Key",
                                     "Gate Key", "Giant Skull", "Hive Queen Stinger"}));
    a.data.Records.push_back(Record(7048, ""));
    // The description names the map this record leads to, and the cell at the same tile carries
    // the matching tile code. Without this link the pedestal in "bs" could not be reached.
    a.data.Records.back()->Description = "bs";
    a.data.Cells[7048].Tile_Code = 6;
    // The order counts: the Crux is tested, then taken, then the event runs. The same event placed
    // before the test is reported as a fault further down.
    a.data.Records.push_back(
        Record(5250, "cond_item (Crux of Ages) ; remove_item (Crux of Ages) ; cond_special 6"));
    cc::TMapFile bs = Map("bs");
    bs.data.Records.push_back(
        Record(9950, "cond_item (Crux of Ages) ; remove_item (Crux of Ages) ; cond_special 7"));
    maps = {a, bs};
    TBranch end = Rec(2, 2, 0, "Home.", "");
    // The fade has to come before event 8; a response with the event alone is reported.
    end.Script = "screen_fade_out ; cond_special 8";
    story.trees[89] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), end};
    TBranch give = Rec(3, 2, 2, "Work?", "Yes.");
    give.Script = "quest 9 1";
    story.trees[61] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), give};
    journal[9] = "A prize.";
  }
  // A book whose reading opens quest 29, and that quest's journal entry.
  void Add_Note_That_Opens_Quest_29() {
    // The script stands between bars after the passage and opens quest 29. Since the quest also
    // gets a journal text here, the caller must add something that finishes it, such as a script
    // with "quest 29 9".
    TStoryEntry note;
    note.NumberLine = "5";
    note.Number = 5;
    note.Text = "Four keys.|quest 29 1|";
    story.books.push_back(note);
    journal[29] = "Find Omar.";
  }
  // Fills a fresh report on each call, so a test can change the world and run it again without old
  // lines mixing in.
  cc::TReport Run() const {
    cc::TReport r;
    cc::Check_Story(journal, "sheet.csv", maps, story, r);
    return r;
  }
};

// The baseline for the tests that follow: with no failure here, a line reported elsewhere can be
// laid to the edit made there.
TEST_F(StoryTexts, SmallWorldPasses) {
  const cc::TReport r = TSmallWorld().Run();
  EXPECT_EQ(r.Failures(), 0) << All(r);
}

TEST_F(StoryTexts, GiversAndFinishers) {
  TSmallWorld w;
  w.journal[10] = "Nobody gives this one.";
  // Replacing this script has two effects. Quest 12 gains a giver but has no finisher, and quest 9
  // keeps its finisher in the map but loses its only giver.
  w.story.trees[61][2].Script = "quest 12 1";
  w.journal[12] = "Given, never finished.";
  const cc::TReport r = w.Run();
  EXPECT_TRUE(Has(r, "story: quest 10: has a journal text but nothing gives it")) << All(r);
  EXPECT_TRUE(Has(r, "story: quest 12: has a journal text but nothing finishes it")) << All(r);
  EXPECT_TRUE(Has(r, "story: quest 9: has a journal text but nothing gives it")) << All(r);
}

TEST_F(StoryTexts, EachGoblinKeyHasOneSource) {
  TSmallWorld w;
  // A second gold key from a tree line that can be picked again and again.
  TBranch gold = Rec(4, 2, 2, "Gold?", "Here.");
  // Nothing denies this response after the first time, so it can repeat. The chest at tile 100
  // still holds a gold key too, which gives the second expected line, the one with "both".
  gold.Script = "give_item (Gold Goblin Key)";
  w.story.trees[61].push_back(gold);
  // The blue key: the pact and the death shut each other out, as they should.
  w.maps[0].data.Records[3]->Item[1]->Description = "";
  TBranch pact = Rec(5, 2, 2, "Pact.", "Done.");
  pact.QuestNum_Deny = 20;
  pact.QuestLev_Deny = 9;
  // Setting quest 20 to 9 hides this response for good, so it cannot repeat. Setting quest 70 to 2
  // stops the death script below at its first condition.
  pact.Script = "give_item (Blue Goblin Key) ; quest 20 9 ; quest 70 2";
  w.story.trees[61].push_back(pact);
  TEntityRecord erubor;
  erubor.ID = 83;
  // The other half of the exclusion: the drop sets quest 20 to 9, the level that denies the pact.
  // Whichever happens first closes the other, so the blue key still has one source.
  erubor.Script = "cond_not_quest 70 2 ; drop_item (Blue Goblin Key) ; quest 20 9";
  w.maps[0].data.Creatures.push_back(erubor);
  // The red key gone altogether.
  w.maps[0].data.Records[1]->Item[0]->Description = "";
  const cc::TReport r = w.Run();
  EXPECT_TRUE(Has(r, "\"Gold Goblin Key\": 61.tre branch 4 can hand it over more than once"))
      << All(r);
  EXPECT_TRUE(Has(r, "\"Gold Goblin Key\": both")) << All(r);
  EXPECT_TRUE(Has(r, "\"Red Goblin Key\": nothing in the world hands it over")) << All(r);
  EXPECT_FALSE(Has(r, "\"Blue Goblin Key\"")) << All(r);
}

// A person who hands over what the main arc needs may be killed before being asked: a
// death script of theirs, or another source, must still leave it.
TEST_F(StoryTexts, ArcItemsOutliveTheirGivers) {
  TSmallWorld w;
  // The green key only from Omar's tree.
  w.maps[0].data.Records[3]->Item[0]->Description = "";
  TBranch skull = Rec(3, 2, 2, "Skull.", "Key.");
  skull.QuestNum_Deny = 29;
  skull.QuestLev_Deny = 9;
  // Quest 29 at 9 both records the trade and denies it afterwards. It also finishes the quest that
  // the note opens, so no separate finisher is needed in this world.
  skull.Script = "remove_item (Giant Skull) ; give_item (Green Goblin Key) ; quest 29 9";
  w.story.trees[86] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), skull};
  // The crypt key only from Leurik's tree; a note that opens quest 29 only from the
  // Vault Master's.
  w.maps[0].data.Records[5]->Item[2]->Description = "";
  TBranch whiskey = Rec(3, 2, 2, "Whiskey.", "Key.");
  // This line has no deny pair, and the mended world still passes: the crypt key may be handed
  // over twice, unlike a goblin key.
  whiskey.Script = "give_item (Crypt Key) ; quest 14 9";
  w.story.trees[67] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), whiskey};
  TBranch deposit = Rec(3, 2, 2, "Deposit.", "Here.");
  deposit.Script = "give_item (Bloodstained Note)";
  w.story.trees[68] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), deposit};
  w.Add_Note_That_Opens_Quest_29();
  const cc::TReport broken = w.Run();
  for (const char* line : {"story: \"Green Goblin Key\": only person 86 hands it over",
                           "story: \"Crypt Key\": only person 67 hands it over",
                           "story: \"Bloodstained Note\": only person 68 hands it over"})
    EXPECT_TRUE(Has(broken, line)) << line << "\n" << All(broken);
  EXPECT_FALSE(Has(broken, "\"Journal Entry\"")) << All(broken);

  // Death scripts that leave them, and a second source for the note.
  for (const auto& [id, script] :
       std::vector<std::pair<int, std::string>>{
           {86, "cond_not_quest 29 9 ; drop_item (Green Goblin Key) ; quest 29 9"},
           {67, "cond_not_quest 14 9 ; drop_item (Crypt Key)"}}) {
    // The creature's ID is the person's number, which ties the death script to the tree. Each
    // script first tests that the trade has not been made, so killing person 86 after the trade
    // yields no second green key.
    TEntityRecord c;
    c.ID = id;
    c.Script = script;
    w.maps[0].data.Creatures.push_back(c);
  }
  // The note is mended the other way: it also lies in a chest, so person 68 needs no death script.
  w.maps[0].data.Records.push_back(Record(103, "", {"Bloodstained Note"}));
  const cc::TReport mended = w.Run();
  EXPECT_EQ(mended.Failures(), 0) << All(mended);

  // Gone altogether.
  w.maps[0].data.Records[4]->Item[0]->Description = "";
  EXPECT_TRUE(Has(w.Run(), "story: \"Crux of Ages\": the main arc needs it, but nothing hands"))
      << All(w.Run());
}

// Every item the story tests, takes or needs, and cannot be had again, is graded RARE 8 so
// that it stays in the hand: a row of such an item graded unique (RARE 9) or with a loot
// grade is reported, however the story comes to need it. An item a merchant sells by name
// and the crucible are not.
TEST_F(StoryTexts, StoryItemsAreGradedToStayInTheHand) {
  struct TCase {
    const char* item;
    // A record's script; "tree": a response's item; "take": a response that asks for the
    // item and takes it; "" the program's own.
    const char* how;
    // The expected verdict in both directions: false demands that the line be absent, not merely
    // that it go unchecked.
    bool reported;
    int grade = RARITY_UNIQUE;  // the row's grade while checked, when the sheet has RARE 8
  } cases[] = {
      {"Green Goblin Key", "", true},  // the Four-Lock Stone tests the four keys
      {"Strange Amulet", "", true},    // the amulet finishes quest 2
      {"Storage Key", "unlocked_with (Storage Key)", true},
      {"Hive Queen Stinger", "remove_item (Hive Queen Stinger)", true},
      {"Antique Sextant", "cond_item (Antique Sextant) ; quest 9 9", true},
      {"Gate Key", "rename_item (Gate Key) (Crypt Key)", true},
      {"Amulet Passkey 15", "tree", true},
      {"Bloodstained Note", "book", true},
      // A loot grade promises nothing: a random draw of grade 4 may never come.
      {"Burley Acorn", "take", true, 4},
      {"Bottle of Whiskey", "remove_item (Bottle of Whiskey)", false},
      {"Bottle of Whiskey", "take", false},
      {"Ceramic Crucible", "remove_item (Ceramic Crucible)", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item);
    int row = 0;
    // Stops at the first row with this name, as the row number is part of the expected line.
    for (int r = 2; r <= Total_Items && row == 0; ++r)
      if (Master_Item[r] && Master_Item[r]->Description == c.item) row = r;
    ASSERT_GT(row, 0);
    const int grade = Master_Item[row]->Rarity;
    // Only a row graded RARE 8 is lowered; a row with another grade is checked as the sheet has
    // it.
    if (grade == RARITY_STORY) Master_Item[row]->Rarity = c.grade;
    TSmallWorld w;
    const std::string how = c.how;
    if (how == "tree" || how == "take") {
      // "tree" only asks for the item, while "take" also removes it in the same response, so the
      // two cover a test and a loss.
      TBranch ask = Rec(4, 2, 2, "This?", "Yes.");
      ask.Item_Req = c.item;
      if (how == "take") ask.Script = "remove_item (" + std::string(c.item) + ") ; add_gold 10";
      w.story.trees[61].push_back(ask);
    } else if (how == "book") {
      // The note is needed for what reading it does, opening quest 29. The added record holds the
      // item and also finishes that quest.
      w.Add_Note_That_Opens_Quest_29();
      w.maps[0].data.Records.push_back(Record(103, "quest 29 9", {c.item}));
    } else if (!how.empty()) {
      w.maps[0].data.Records.push_back(Record(104, how));
    }
    const cc::TReport r = w.Run();
    // Put back before the expectation, so the next case and the later tests see the sheet as
    // loaded.
    Master_Item[row]->Rarity = grade;
    const std::string line = "sheet.csv:" + std::to_string(row) + ": \"" + c.item +
                             "\": the story needs it and it cannot be had again";
    EXPECT_EQ(Has(r, line), c.reported) << All(r);
  }
}

// A story item spent by its own use (the Purest Water, drunk into its flask) must remove
// every quest that could end only with it: the tree's quest that takes it, and the
// errand for the acorn that only the tree gives in trade for it, unless the acorn lies
// somewhere else too.
TEST_F(StoryTexts, ASpentStoryItemRemovesTheQuestsOnlyItEnds) {
  int row = 0;
  for (int r = 2; r <= Total_Items && row == 0; ++r)
    if (Master_Item[r] && Master_Item[r]->Description == "Purest Water") row = r;
  ASSERT_GT(row, 0);
  const std::string saved = Master_Item[row]->Script;
  struct TCase {
    // Each text ends with its own separator, so an empty one leaves no empty command in the script
    // joined below.
    const char* kills;  // what the use script removes
    bool acornElsewhere;
    // Quest 25 ends only by giving the water. Quest 58 ends with the acorn, which comes only from
    // that trade unless a chest holds one. So removing 25 alone still leaves 58 reported, and the
    // chest or a second removal clears it.
    bool reports25, reports58;
  } cases[] = {
      {"", false, true, true},
      {"kill_quest 25 ; ", false, false, true},
      {"kill_quest 25 ; ", true, false, false},
      {"kill_quest 25 ; kill_quest 58 ; ", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.kills) + (c.acornElsewhere ? " acorn in a chest" : ""));
    Master_Item[row]->Script =
        std::string("sound (SFX_Quaff) ; cond_special 12 ; ") + c.kills + "to_flask";
    TSmallWorld w;
    TBranch water = Rec(3, 2, 2, "Water.", "An acorn.");
    water.Item_Req = "Purest Water";
    water.Script = "remove_item (Purest Water) ; quest 25 9 ; give_item (Burley Acorn)";
    w.story.trees[77] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), water};
    TBranch acorn = Rec(3, 2, 2, "Acorn.", "Gold.");
    acorn.Item_Req = "Burley Acorn";
    acorn.Script = "remove_item (Burley Acorn) ; quest 58 9 ; add_gold 300";
    w.story.trees[74] = {Rec(0, 0, 2, "", "Hi."), Rec(1, 1, 2, "", "Hi."), acorn};
    // Neither quest has a giver in this world, so the report holds other lines as well. The test
    // therefore looks for its own two lines and not for a failure count of zero.
    w.journal[25] = "Heal the tree.";
    w.journal[58] = "An acorn.";
    if (c.acornElsewhere) w.maps[0].data.Records.push_back(Record(105, "", {"Burley Acorn"}));
    const cc::TReport r = w.Run();
    Master_Item[row]->Script = saved;
    for (const auto& [q, reported] : {std::pair{25, c.reports25}, std::pair{58, c.reports58}})
      EXPECT_EQ(Has(r, "sheet.csv:" + std::to_string(row) +
                           ": \"Purest Water\": its use spends it, and quest " + std::to_string(q) +
                           " can end only with it"),
                reported)
          << q << "\n"
          << All(r);
  }
}

TEST_F(StoryTexts, EndingsNeedTheirPreconditions) {
  TSmallWorld w;
  // Takes the Crux without first testing for it, so the event no longer counts as setting it on
  // the pedestal.
  w.maps[1].data.Records[0]->Script = "remove_item (Crux of Ages) ; cond_special 7";
  w.maps[0].data.Records[4]->Item[0]->Description = "";
  w.story.trees[89][2].Script = "cond_special 8";
  // The same commands matter in order: here the event comes before the test for the Crux, and the
  // taking is gone.
  w.maps[0].data.Records[7]->Script = "cond_special 6 ; cond_item (Crux of Ages)";
  const cc::TReport r = w.Run();
  EXPECT_TRUE(Has(r, "story: event 7: no map script sets the Crux on the pedestal")) << All(r);
  EXPECT_TRUE(Has(r, "story: the Crux of Ages lies in no store of any map")) << All(r);
  EXPECT_TRUE(Has(r, "story: event 8:")) << All(r);
  EXPECT_TRUE(Has(r, "story: event 6:")) << All(r);
  // The pedestal stands where nothing leads.
  TSmallWorld far;
  // Points the only way to "bs" at another map. The pedestal script itself stays sound, so the
  // fault is that nobody can get there.
  far.maps[0].data.Records[6]->Description = "14";
  EXPECT_TRUE(Has(far.Run(), "story: event 7: nothing leads to map \"bs\"")) << All(far.Run());
}

}  // namespace

}  // namespace story_checks_test
