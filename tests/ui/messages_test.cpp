// The message log: wrapping at 545 pixels of the game's face, newest line first,
// the 30-line cap, the scroll values; potion descriptions.
#include "ui_fixture.h"

namespace messages_test {

namespace {

using uitest::UiTest;

// Lines() and Width() serve the tests below. Message_List holds the newest line at its front, so a
// wrapped text appears in Lines() with its last line first.
class LogTest : public UiTest {
 protected:
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const TextLinePtr& l : Message_List) out.push_back(l->TextLine);
    return out;
  }
  // Selects GameFont for the measurement and leaves no font selected afterwards, so a test that
  // depends on the current font must not call this in between.
  static int Width(const std::string& s) {
    plat::SetImageFont(GameFont);
    const int w = plat::TextWidth(s);
    plat::SetImageFont(nullptr);
    return w;
  }
  // A text of two words exactly `target` pixels wide (advances add up).
  static std::string ExactWidth(int target) {
    // Finds letters that fill the rest exactly. can[v] says that v pixels can be made from whole
    // letters, and last[v] holds the letter that ends such a run. With letters 5 and 7 wide, 12 is
    // reachable because 12 - 7 = 5 is. The blank in the prefix gives the wrap a place to break.
    const std::string prefix = "m m";
    const int rest = target - Width(prefix);
    // At least one element, so can[0] exists even when the prefix alone is wider than the target.
    std::vector<char> last(std::size_t(std::max(rest, 0) + 1), 0);
    std::vector<bool> can(last.size(), false);
    can[0] = true;
    for (int v = 1; v <= rest; ++v)
      for (char c = 'a'; c <= 'z' && !can[std::size_t(v)]; ++c) {
        const int w = Width(std::string(1, c));
        if (w > 0 && w <= v && can[std::size_t(v - w)]) {
          can[std::size_t(v)] = true;
          last[std::size_t(v)] = c;
        }
      }
    // An empty result means that no run of letters gives this width; the caller asserts against
    // it.
    if (rest < 0 || !can[std::size_t(rest)]) return "";
    std::string tail;
    // Walks back from the full width, taking off one recorded letter at a time. Recorded letters
    // are wider than 0, so the walk ends at 0.
    for (int v = rest; v > 0; v -= Width(std::string(1, last[std::size_t(v)])))
      tail += last[std::size_t(v)];
    return prefix + tail;
  }
};

TEST_F(LogTest, AShortMessageIsOneLine) {
  Add_Message("You are too far away to speak.", MSG_YELLOW);
  ASSERT_EQ(Message_List.size(), 1u);
  EXPECT_EQ(Message_List.front()->TextLine, "You are too far away to speak.");
  EXPECT_EQ(Message_List.front()->style, MSG_YELLOW);
  // One line adds 14 to the scroller.
  EXPECT_EQ(Message_Scroller, 14);
}

TEST_F(LogTest, ExactlyTheLineWidthStaysOneLine) {
  const std::string text = ExactWidth(545);
  ASSERT_FALSE(text.empty());
  Add_Message(text, MSG_WHITE);
  EXPECT_EQ(Lines(), std::vector<std::string>{text});
  // One more letter passes 545, so this message takes two lines and the log grows from 1 to 3.
  Add_Message(text + "i", MSG_WHITE);
  EXPECT_EQ(Message_List.size(), 3u);
}

TEST_F(LogTest, WrappedLinesReadTopToBottomWithBlanksKept) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  text += "end";
  Add_Message(text, MSG_GREEN);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Message_Scroller, int(lines.size()) * 14);
  std::string joined;
  // Walking from the back gives reading order, oldest line first, so the joined lines must equal
  // the input.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    EXPECT_LE(Width(*it), 545) << *it;
    joined += *it;
  }
  EXPECT_EQ(joined, text);  // nothing lost, trailing blanks kept, words whole
  EXPECT_EQ(lines.front().substr(lines.front().size() - 3), "end");
  EXPECT_EQ(lines.back().back(), ' ');
}

TEST_F(LogTest, AWiderWordStandsAlone) {
  std::string wide(200, 'm');
  ASSERT_GT(Width(wide + " "), 545);
  Add_Message("first " + wide + " then more words", MSG_WHITE);
  // Newest first: the wide word is not cut but gets a line to itself with its blank, and the words
  // on either side go to other lines.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"then more words", wide + " ", "first "}));
  Reset_Messages();
  Add_Message(wide, MSG_WHITE);
  // A wide word at the very start must not leave an empty line before it.
  EXPECT_EQ(Lines(), std::vector<std::string>{wide});
}

TEST_F(LogTest, TheLogKeepsThirtyLinesAndTheScrollerStaysInRange) {
  // Fills the log to its cap, so the wrapped message after it has to push old lines out.
  for (int i = 0; i < 30; ++i) Add_Message("line " + std::to_string(i), MSG_WHITE);
  std::string three;
  for (int i = 0; i < 50; ++i) three += "wrapping ";
  Add_Message(three, MSG_RED);
  EXPECT_EQ(Message_List.size(), 30u);
  EXPECT_EQ(Message_List.front()->style, MSG_RED);
  for (int i = 0; i < 100; ++i) Add_Message("burst", MSG_WHITE);
  // 30 lines of 14 pixels make 420; further messages must not raise it.
  EXPECT_EQ(Message_Scroller, 420);
}

TEST_F(LogTest, ANewMessageScrollsBackAndAnEmptyOneIsAnEmptyLine) {
  // Stands for a log that was scrolled away from its newest line; even an empty message resets it
  // to 0.
  MSG_WINDOW_HANDLE = 200;
  Add_Message("", MSG_WHITE);
  EXPECT_EQ(MSG_WINDOW_HANDLE, 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
}

TEST_F(LogTest, MeasuringKeepsTheCallersFontAndWorksWithoutFonts) {
  const plat::FontPtr other = plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 30);
  plat::SetImageFont(other);
  Add_Message("some text", MSG_WHITE);
  EXPECT_EQ(plat::GetImageFont(), other);
  // With no game font there is nothing to measure with, yet the text must still arrive whole.
  GameFont.reset();
  Add_Message("before the fonts are made", MSG_WHITE);
  EXPECT_EQ(Message_List.front()->TextLine, "before the fonts are made");
}

struct PotionCase {
  const char* Name;
  int Style;
  const char* Text;
};
class PotionTest : public UiTest, public ::testing::WithParamInterface<PotionCase> {};

TEST_P(PotionTest, HeadingThenDescription) {
  const PotionCase& c = GetParam();
  Show_Potion_Description(c.Name);
  std::string body;
  // The heading is added first, so it is the last element of the list, and the description follows
  // towards the front. Its lines can be joined without separators because wrapping keeps the
  // blanks.
  auto it = Message_List.rbegin();
  ASSERT_FALSE(Message_List.empty());
  EXPECT_EQ((*it)->TextLine, std::string(".: ") + c.Name + " :.");
  EXPECT_EQ((*it)->style, MSG_WHITE);
  for (++it; it != Message_List.rend(); ++it) {
    body += (*it)->TextLine;
    EXPECT_EQ((*it)->style, c.Style);
  }
  EXPECT_EQ(body, c.Text);
}

// The lookup is case-sensitive: "detox serum" gets the red text for unknown potions. Texts are
// compared letter for letter, so a change of wording must be made here too.
INSTANTIATE_TEST_SUITE_P(
    Table, PotionTest,
    ::testing::Values(
        PotionCase{"Detox Serum", MSG_GREEN,
                   "This serum removes most poisons and toxins from the drinker's bloodstream."},
        PotionCase{"detox serum", MSG_RED,
                   "This seems to be a very rare or unique potions. It's effects are unknown."},
        PotionCase{"Mana Potion III", MSG_GREEN, "Restores +100 Mana points when drank."},
        PotionCase{"Potion of Cat's Eyes", MSG_GREEN,
                   "Grants the drinker cat-like eyesight to see in the darkest of conditions. "
                   "Effect lasts 200 rounds."}));

TEST(TipTable, TwentyTipsEachWithItsHeading) {
  for (int n = 1; n <= TIP_COUNT; ++n)
    EXPECT_EQ(Tip_Text(n).rfind("Helpful playing tip: ||", 0), 0u) << n;
  // Tip numbers start at 1; 0 and the number after the last tip both give an empty text.
  EXPECT_EQ(Tip_Text(0), "");
  EXPECT_EQ(Tip_Text(21), "");
  EXPECT_NE(Tip_Text(20).find("ket to target it."), std::string::npos);
}

}  // namespace

}  // namespace messages_test
