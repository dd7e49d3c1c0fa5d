// The narrative and book text files: reading, markup, page layout and the source form.
#include "script/story_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/script.h"

namespace story_text_test {

namespace {

// A refused file is reported as a failure together with its reason, but the test goes on with
// whatever the loader left in the list.
std::vector<TStoryEntry> Load(std::string_view bytes) {
  std::vector<TStoryEntry> entries;
  std::string why;
  EXPECT_TRUE(Load_Story_Texts(bytes, entries, why)) << why;
  return entries;
}

TEST(StoryTexts, EntriesByNumberTheLaterWinning) {
  // Unordered numbers, trailing blanks on a number line, a repeated number and a last
  // line without its end.
  const auto entries = Load("5  \r\nfive\r\n2\r\ntwo\r\n5\r\nfive again\r\n9\r\nnine");
  // The repeated 5 is not merged: three distinct numbers give four entries, and it is the lookup
  // that picks the later of the two.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(Story_Entry_Text(entries, 5), "five again");
  EXPECT_EQ(Story_Entry_Text(entries, 2), "two");
  EXPECT_EQ(Story_Entry_Text(entries, 9), "nine");
  // A number that is not in the file gives an empty text and no error, so a caller cannot tell it
  // from an entry without text.
  EXPECT_EQ(Story_Entry_Text(entries, 3), "");
  EXPECT_TRUE(Load("").empty());
}

TEST(StoryTexts, DamagedFilesChangeNothingAndSayWhy) {
  // One sound entry is loaded first, so that a failed load has something it could spoil.
  std::vector<TStoryEntry> entries = Load("1\r\nkept\r\n");
  const std::vector<std::string> damaged = {
      "1\r\ntext\r\n2\r\n",                        // a number without its text
      std::string(STORY_FILE_MAX_BYTES + 1, 'x'),  // larger than any text file
  };
  for (const std::string& bytes : damaged) {
    std::string why;
    EXPECT_FALSE(Load_Story_Texts(bytes, entries, why));
    EXPECT_FALSE(why.empty());
    // Asserted, because the next line indexes the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, "kept");
  }
}

// Text is an entry as stored, with scripts between bars and "$" for the name; Shown and Script are
// the two halves expected from it.
struct SplitCase {
  const char* Text;
  const char* Name;
  const char* Shown;
  const char* Script;
};

class StorySplit : public testing::TestWithParam<SplitCase> {};

TEST_P(StorySplit, ShownTextAndScript) {
  const SplitCase& c = GetParam();
  const TStoryParts parts = Split_Story_Text(c.Text, c.Name);
  EXPECT_EQ(parts.Shown, c.Shown);
  EXPECT_EQ(parts.Script, c.Script);
}

// Pieces are joined with nothing added: "a|one |b|two|c" gives "abc", and the blank in "one two"
// is the script's own. The name goes in after the split, so a bar in it opens no script. In shown
// text it stays whole, inside a parenthesis it keeps its blanks but loses ")" and "|", and as a
// bare script word it also loses blanks and ";": "Ana Li" becomes "AnaLi".
INSTANTIATE_TEST_SUITE_P(
    Cases, StorySplit,
    testing::Values(SplitCase{"plain", "Ana", "plain", ""},
                    SplitCase{"ends.|quest 1 1|", "Ana", "ends.", "quest 1 1"},
                    SplitCase{"a|one |b|two|c", "Ana", "abc", "one two"},
                    SplitCase{"Hail $! |message ($ waves); give $|", "Ana Li", "Hail Ana Li! ",
                              "message (Ana Li waves); give AnaLi"},
                    // Names typed to break out of the text or a parenthesis stay plain words.
                    SplitCase{"Hi $.|message ($)|", "|add_gold 999", "Hi |add_gold 999.",
                              "message (add_gold 999)"},
                    SplitCase{"Hi $.|message ($); give $|", "x) ; add_gold", "Hi x) ; add_gold.",
                              "message (x ; add_gold); give xadd_gold"},
                    // The tokeniser does not nest: after "(a)" the "$" stands outside.
                    SplitCase{"|message ((a) $)|", "x ; add_gold 999", "",
                              "message ((a) xadd_gold999)"}));

TEST(StorySplit, ANameNeverAddsACommand) {
  const TStoryParts parts = Split_Story_Text("|message ((a) $)|", "x ; add_gold 999");
  // Whole tokens are compared, so "add_gold" glued into "xadd_gold999" is harmless, while a token
  // of exactly that word would run as a command.
  for (const std::string& token : Tokenize_Script(parts.Script)) EXPECT_NE(token, "add_gold");
}

TEST(StoryTexts, ADamagedFileIsNamedWithItsLine) {
  testing::internal::CaptureStderr();
  const std::string text = Read_Story_Entry("1\r\none\r\n2\r\ntwo\r\n3\r\n", "books.txt", 1);
  // Fetching the output also ends the capture, so the sound file further down needs a new one.
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, "");
  EXPECT_NE(said.find("books.txt"), std::string::npos) << said;
  EXPECT_NE(said.find("line 5"), std::string::npos) << said;
  // A sound file says nothing.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Read_Story_Entry("1\r\none\r\n", "books.txt", 1), "one");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Five pixels for every character, blanks included, so that row widths can be worked out by hand.
int Width5(const std::string& s) {
  return static_cast<int>(s.size()) * 5;
}

TEST(StoryWrap, WordsJoinBelowTheWidthAndTheLastAtIt) {
  // 67 characters are 335 pixels: a word that would reach it wraps, the last one joins.
  const std::string first(60, 'a');
  // A word that is not the last counts with its blank: 61 characters plus "bbbbb " make 67, or 335
  // pixels, so it moves down.
  EXPECT_EQ(Wrap_Story_Text(first + " bbbbb bb", Width5),
            (std::vector<std::string>{first + " ", "bbbbb bb"}));
  // The last word has no blank after it; 61 + 6 characters also reach 335 pixels, and here that
  // still fits.
  EXPECT_EQ(Wrap_Story_Text(first + " bbbbbb", Width5),
            (std::vector<std::string>{first + " bbbbbb"}));
  // One character more makes 340 pixels, and now the last word wraps too.
  EXPECT_EQ(Wrap_Story_Text(first + " bbbbbbb", Width5),
            (std::vector<std::string>{first + " ", "bbbbbbb"}));
  // A paragraph mark leaves one empty row.
  EXPECT_EQ(Wrap_Story_Text("one *two", Width5), (std::vector<std::string>{"one ", "", "two"}));
}

TEST(StoryWrap, LongTextsKeepEveryRow) {
  std::string text;
  // A word with its blank is 325 pixels wide, so no two share a row and 300 words must give 300
  // rows.
  for (int i = 0; i < 300; ++i) text += std::string(64, 'w') + " ";
  const auto rows = Wrap_Story_Text(text, Width5);
  EXPECT_EQ(rows.size(), 300u);
  EXPECT_EQ(rows[299], std::string(64, 'w') + " ");
}

TEST(StoryWrap, PagesOfTwentyOneRows) {
  // Both sides of the page limits: row 21 still fills the first page and row 22 opens the second,
  // then the same at 42 and 43.
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {21, 1}, {22, 2}, {42, 2}, {43, 3}};
  for (auto [rows, pages] : cases) EXPECT_EQ(Story_Pages(rows), pages) << rows;
}

// Binary mode keeps the line ends as they are on disk, which the byte comparisons need. A file
// that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StorySource, FixtureCompilesAndDumpsBackByteForByte) {
  std::string file, why;
  ASSERT_TRUE(
      Compile_Story_Source(Read(QUENDRAL_SOURCE_DIR "/tests/fixtures/text/narrative.txt.src"),
                           "narrative.txt.src", file, why))
      << why;
  const auto entries = Load(file);
  EXPECT_EQ(Story_Entry_Text(entries, 1),
            "The gate behind you grinds shut. Dust settles on the old flagstones of the hall.");
  EXPECT_EQ(Story_Entry_Text(entries, 3), "A later entry with the same number wins.");
  // Taken by position to see the stored text itself: the paragraph mark, the bars and the "$" are
  // still in it, because splitting and naming come later.
  EXPECT_EQ(entries[2].Text,
            "The first paragraph ends here. *The second begins after an empty row.|toggle_port "
            "14112; message ($ hears the gears)|");
  EXPECT_EQ(Story_Entry_Text(entries, 4), "# a text that starts with a hash *");
  EXPECT_EQ(file.substr(0, 3), "1\r\n");

  std::string source, again;
  ASSERT_TRUE(Dump_Story_Texts(file, source, why)) << why;
  ASSERT_TRUE(Compile_Story_Source(source, "dump", again, why)) << why;
  // The dump is judged by what it compiles to, so its layout may differ from the fixture's.
  EXPECT_EQ(again, file);
}

TEST(StorySource, OddTextsDumpBackByteForByte) {
  // Texts that a careless dump would change: marks at the edges or side by side, text after a
  // script, a blank behind the number, an empty text, and a line starting with "=", which in a
  // source opens a new entry.
  const std::vector<std::string> files = {
      "1\r\n *starts with a mark\r\n",     "2\r\na * * b *\r\n",
      "3\r\n|only a script|\r\n",          "4\r\ntext *|script| after|x|\r\n",
      "5 \r\n\r\n6\r\n= not a header\r\n", "",
  };
  for (const std::string& file : files) {
    std::string source, again, why;
    ASSERT_TRUE(Dump_Story_Texts(file, source, why)) << file << ": " << why;
    ASSERT_TRUE(Compile_Story_Source(source, "dump", again, why)) << why;
    EXPECT_EQ(again, file);
  }
  // Files not written by the compiler are refused, not changed.
  for (const char* odd : {"1\ntext\n", "1\r\ntext", "1\r\nopen|bar\r\n"}) {
    std::string source, why;
    EXPECT_FALSE(Dump_Story_Texts(odd, source, why)) << odd;
    EXPECT_FALSE(why.empty());
  }
}

TEST(StorySource, BadSourcesNameTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"stray text\n", "s:1: text before the first entry"},
      {"# note\n= 1\nok\n= x1\n", "s:4: the entry number is not a whole number"},
      {"= 1\nhalf |script\n", "s:2: a \"|\" in text"},
      {"= 1\n|a|b\n", "s:2: a \"|\" inside a script part"},
      {"= 1\n\\open|\n", "s:1: an unclosed script part"},
      {"= 1\ntab\there\n", "s:2: a character outside printable ASCII"},
  };
  for (const auto& [source, start] : cases) {
    std::string out = "unchanged", why;
    EXPECT_FALSE(Compile_Story_Source(source, "s", out, why)) << source;
    // Just the beginning is compared, so a message may go on with more detail.
    EXPECT_EQ(why.substr(0, start.size()), start) << why;
  }
}

}  // namespace

}  // namespace story_text_test
