// Narrative and book texts: the log or the reading window, pages and their button,
// the shown marks, script parts after the window, and the player's name in texts.
#include "script/narrative.h"

#include "script_fixture.h"
#include "support/story_fixtures.h"
#include "view/screen_fx.h"

namespace narrative_test {

namespace {

// A text file of the game's form from (number, text) pairs.
std::string Texts(const std::vector<std::pair<int, std::string>>& entries) {
  std::string out;
  // Each entry is a line with the number and a line with the text, both ended by CR LF.
  for (const auto& [n, text] : entries) out += std::to_string(n) + "\r\n" + text + "\r\n";
  return out;
}

// Exactly `rows` rows whatever the font: one-word paragraphs two rows apart, and for
// an even count a last word too wide to join the row before it.
std::string Rows(int rows) {
  std::string text = "p1";
  // A star starts a new paragraph after an empty row, so r is the row the word lands on: Rows(5)
  // is p1 *p3 *p5, with rows 2 and 4 empty.
  for (int r = 3; r <= rows; r += 2) text += " *p" + std::to_string(r);
  if (rows % 2 == 0) text += " " + std::string(60, 'W');
  return text;
}

class NarrativeTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A passage already marked is not shown again, so marks left from before would make Show do
    // nothing.
    Reset_Reading_Log();
    Sys.Narrative_Exp.fill(0);
  }
  void Use(const std::string& narrative, const std::string& books = "") {
    story_.Add("narrative.txt", narrative);
    story_.Add("books.txt", books);
  }
  // Runs Narrative under an input script; false when the frame limit ended it.
  static bool Show(int number, int kind, int window, const std::string& input = "",
                   int frames = 120) {
    // The input must be in place before the call, because Narrative returns after the reader has
    // closed the window; when the frames run out first, TQuitRequest is thrown.
    Input(input, frames);
    try {
      Narrative(number, kind, window);
      return true;
    } catch (const plat::TQuitRequest&) {
      return false;
    }
  }
  // Lists the pages in the order shown: frames with the button held are skipped, and so are
  // repeats of the last entry. A one-page text has no counter, so its entry is OK with a trailing
  // blank.
  static std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const TReadingFrame& f : Reading_Log()) {
      const std::string shown = f.Label + " " + f.Counter;
      if (!f.Pressed && (out.empty() || out.back() != shown)) out.push_back(shown);
    }
    return out;
  }
  qtest::TStoryFixtures story_;
};

// 600 characters still go to the log; the script part between the bars is not counted. The second
// call finds the mark set and does nothing: no sound, no line and no second payment.
TEST_F(NarrativeTest, AShortPassageGoesToTheLogOnceWithItsSound) {
  const std::string text(600, 'a');
  Use(Texts({{7, text + "|add_gold 5|"}}));
  TScreenFX::Last_Created = 0;
  ASSERT_TRUE(Show(7, NARR_STORY, NWIN_AUTO));
  EXPECT_TRUE(Reading_Log().empty());
  EXPECT_EQ(Played("SFX_Narration"), 1);
  EXPECT_EQ(TScreenFX::Last_Created, 4);
  EXPECT_EQ(Styles().front(), MSG_WHITE);
  EXPECT_EQ(Lines().front().substr(0, 3), "aaa");
  EXPECT_EQ(Sys.Narrative_Exp[7], 1);
  EXPECT_EQ(Player->Gold, 5);
  const std::vector<std::string> lines = Lines();
  ASSERT_TRUE(Show(7, NARR_STORY, NWIN_AUTO));
  EXPECT_EQ(Played("SFX_Narration"), 1);
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(Player->Gold, 5);
}

TEST_F(NarrativeTest, OneCharacterMoreOpensTheBigWindowWithoutItsShadow) {
  Use(Texts({{8, std::string(601, 'b')}}));
  // The window changes where the text appears, not what comes with it: the sound plays and the
  // mark is set as for the log. Character 13, Enter, closes it.
  ASSERT_TRUE(Show(8, NARR_STORY, NWIN_AUTO, "3 char 13"));
  ASSERT_FALSE(Reading_Log().empty());
  EXPECT_EQ(Reading_Log()[0].Image, "Big_Text_Window.png");
  EXPECT_FALSE(Reading_Log()[0].Shadow);
  EXPECT_EQ(Played("SFX_Narration"), 1);
  EXPECT_EQ(Sys.Narrative_Exp[8], 1);
}

TEST_F(NarrativeTest, BookAndNoteboxShowTheSamePagesAndMarkNothing) {
  Use("", Texts({{12, Rows(30)}}));
  // 30 rows make two pages: m turns the first and o closes the second.
  ASSERT_TRUE(Show(12, NARR_BOOK, NWIN_NOTE, "2 char m\n4 char o"));
  const std::vector<TReadingFrame> book = Reading_Log();
  Reset_Reading_Log();
  ASSERT_TRUE(Show(12, NARR_BOOK, NWIN_BIG, "2 char m\n4 char o"));
  const std::vector<TReadingFrame> note = Reading_Log();
  ASSERT_EQ(book.size(), 2u);
  ASSERT_EQ(note.size(), 2u);
  EXPECT_EQ(book[0].Image, "Note_Sheet.png");
  EXPECT_FALSE(book[0].Shadow);
  EXPECT_EQ(note[0].Image, "Big_Text_Window.png");
  EXPECT_TRUE(note[0].Shadow);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(book[i].Rows, note[i].Rows);
  // A page holds 21 rows, so the second starts at row 22 and index 7 is row 29. The blank after
  // p29 stays behind when the wide last word wraps to the next row.
  EXPECT_EQ(book[1].Rows[7], "p29 ");
  EXPECT_EQ(Played("SFX_Narration"), 0);
  EXPECT_EQ(Sys.Narrative_Exp[12], 0);
}

struct PageCase {
  int Rows;
  std::vector<std::string> Labels;
};

TEST_F(NarrativeTest, PagesTheirButtonAndCounter) {
  // With 21 rows to a page, 43 rows are 21 + 21 + 1 and need three pages, 22 need two and 21 fit
  // on one. Keys beyond the page count find the window already closed.
  const std::vector<PageCase> cases = {
      {43, {"MORE 1 of 3", "MORE 2 of 3", "OK 3 of 3"}},
      {22, {"MORE 1 of 2", "OK 2 of 2"}},
      {21, {"OK "}},
  };
  for (const PageCase& c : cases) {
    Use("", Texts({{1, Rows(c.Rows)}}));
    Reset_Reading_Log();
    ASSERT_TRUE(Show(1, NARR_BOOK, NWIN_NOTE, "2 char m\n4 char m\n6 char m")) << c.Rows;
    EXPECT_EQ(Labels(), c.Labels) << c.Rows;
  }
  // The 22nd row stands alone on the second page.
  Use("", Texts({{1, Rows(22)}}));
  Reset_Reading_Log();
  ASSERT_TRUE(Show(1, NARR_BOOK, NWIN_NOTE, "2 char m\n4 char m"));
  EXPECT_EQ(Reading_Log().back().Rows[0], std::string(60, 'W'));
  EXPECT_EQ(Reading_Log().back().Rows[1], "");
}

TEST_F(NarrativeTest, TextsLongerThanTheOldRowTableKeepEveryRow) {
  Use("", Texts({{1, Rows(221)}}));
  std::string input;
  // 221 rows are ten full pages and 11 rows. Ten keys turn pages and the eleventh, on frame 22,
  // closes the last one, whose index 10 is row 211 + 10 = 221.
  for (int f = 2; f <= 22; f += 2) input += std::to_string(f) + " char m\n";
  ASSERT_TRUE(Show(1, NARR_BOOK, NWIN_NOTE, input));
  EXPECT_EQ(Reading_Log().back().Counter, "11 of 11");
  EXPECT_EQ(Reading_Log().back().Rows[10], "p221");
}

struct PressCase {
  const char* Name;
  const char* Input;
  std::vector<std::string> Labels;  // what the pages showed before the frame limit
  int Punches;
};

// The button's hot area is 341 < x < 459, 415 < y < 445.
TEST_F(NarrativeTest, AClickActsOnReleaseOverTheButtonAfterAPressOverIt) {
  // The release decides the turn, the press the sound. Dragging onto the button with the mouse
  // held counts as a press, so the third case sounds and turns, while a drag off it sounds and
  // leaves the page. At x = 341 neither happens, because the bounds are exclusive.
  const std::vector<PressCase> cases = {
      {"press and release on it",
       "1 move 400 430\n2 down 1\n3 up 1",
       {"MORE 1 of 2", "OK 2 of 2"},
       1},
      {"press on it, release off it",
       "1 move 400 430\n2 down 1\n3 move 400 300\n4 up 1",
       {"MORE 1 of 2"},
       1},
      {"press off it, release on it",
       "1 move 400 300\n2 down 1\n3 move 400 430\n4 up 1",
       {"MORE 1 of 2", "OK 2 of 2"},
       1},
      {"on its edge", "1 move 341 430\n2 down 1\n3 up 1", {"MORE 1 of 2"}, 0},
      {"o turns a MORE page", "2 char o", {"MORE 1 of 2", "OK 2 of 2"}, 0},
      {"capitals and Esc do nothing", "2 char M\n3 char O\n4 char 27", {"MORE 1 of 2"}, 0},
  };
  Use("", Texts({{1, Rows(30)}}));
  for (const PressCase& c : cases) {
    Reset_Reading_Log();
    plat::ClearAudioLog();
    // No case closes the second page, so each ends at the frame limit. This also shows that the
    // click that turns the first page does not close the next.
    EXPECT_FALSE(Show(1, NARR_BOOK, NWIN_NOTE, c.Input, 20)) << c.Name;
    EXPECT_EQ(Labels(), c.Labels) << c.Name;
    EXPECT_EQ(Played("SFX_Key_Punch"), c.Punches) << c.Name;
  }
}

TEST_F(NarrativeTest, TheScriptPartRunsAfterTheWindowWithThePassageMarked) {
  // The passage's script asks for the passage again: it is already marked.
  Use(Texts({{9, Rows(5) + "|message (after) ; narrative 9|"}}));
  ASSERT_TRUE(Show(9, NARR_STORY, NWIN_BIG, "3 char 13", 40));
  // If the mark were set after the script part, the nested narrative 9 would open the window again
  // and add a frame here.
  EXPECT_EQ(Reading_Log().size(), 1u);
  EXPECT_TRUE(Logged("after"));
  ASSERT_FALSE(Script_Log().empty());
  EXPECT_EQ(Script_Log().front().Script, "message (after) ; narrative 9");
  EXPECT_EQ(Script_Log().front().Tile, 0);
  EXPECT_EQ(Script_Log().front().AllowNarrative, 1);
}

struct NameCase {
  const char* Name;
  const char* Shown;
  int Gold;
};

TEST_F(NarrativeTest, ThePlayersNameInTextAndScriptAndNamesThatWouldBeScript) {
  const std::vector<NameCase> cases = {
      {"Tamsin", "Hello Tamsin.", 0},
      {"|add_gold 999", "Hello |add_gold 999.", 0},
      {"x) ; add_gold 999", "Hello x) ; add_gold 999.", 0},
  };
  for (const NameCase& c : cases) {
    // The case before has marked passage 3, and a marked passage would not be shown.
    Sys.Narrative_Exp.fill(0);
    Reset_Messages();
    Player->Gold = 0;
    Player->Name = c.Name;
    // A bar in the name shows as text, so the name cannot move the split between text and script.
    // The script uses the name both inside parentheses and bare, and gold staying at 0 shows that
    // neither use runs add_gold.
    Use(Texts({{3, "Hello $.|message ($ waves) ; remember $|"}}));
    ASSERT_TRUE(Show(3, NARR_STORY, NWIN_AUTO)) << c.Name;
    EXPECT_TRUE(Logged(c.Shown)) << c.Name;
    EXPECT_EQ(Player->Gold, c.Gold) << c.Name;
  }
  // The log still holds the last case. The name's closing parenthesis is gone from the message,
  // which keeps the semicolon inside the message's own parentheses instead of starting a command.
  EXPECT_TRUE(Logged("x ; add_gold 999 waves"));
}

TEST_F(NarrativeTest, NumbersOutsideTheMarksShowNothingAndMissingEntriesShowEmpty) {
  Use(Texts({{0, "zero"}, {256, "too far"}}));
  // 0 and 256 have texts here and are still refused, so it is the range that stops them, not a
  // missing entry. Show returns true because no window waits for input.
  for (int n : {0, 256, -1}) ASSERT_TRUE(Show(n, NARR_STORY, NWIN_AUTO));
  EXPECT_EQ(Played("SFX_Narration"), 0);
  EXPECT_TRUE(Lines().empty());
  // A number in range without an entry still counts as shown: a story is marked, and a book opens
  // one empty page with its OK button.
  ASSERT_TRUE(Show(40, NARR_STORY, NWIN_AUTO));
  EXPECT_EQ(Sys.Narrative_Exp[40], 1);
  ASSERT_TRUE(Show(41, NARR_BOOK, NWIN_NOTE, "2 char 13"));
  ASSERT_EQ(Reading_Log().size(), 1u);
  EXPECT_EQ(Reading_Log()[0].Label, "OK");
}

}  // namespace

}  // namespace narrative_test
