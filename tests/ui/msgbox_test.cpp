// The message box: answers by hot key, Enter, Esc and press-then-release, the click
// sound once per press, the opening press never answering, the text's layout and
// its colours on the screen.
#include "ui/msgbox.h"

#include <cstdlib>

#include "platform/harness.h"
#include "ui/window_keys.h"
#include "ui_fixture.h"

namespace msgbox_test {

namespace {

using uitest::UiTest;

class BoxTest : public UiTest {
 protected:
  // Runs a box with an input script; -1 when the frame limit ended it.
  int Run(const std::string& script, const std::string& b1, const std::string& b2,
          const std::string& text = "A question?") {
    Script(script, 60);
    try {
      return MSGBox(text, b1, b2);
    } catch (const plat::TQuitRequest&) {
      return -1;
    }
  }
};

struct AnswerCase {
  const char* Button1;
  const char* Button2;
  const char* Script;
  int Answer;
};
class AnswerTest : public BoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, Answer) {
  const AnswerCase& c = GetParam();
  EXPECT_EQ(Run(c.Script, c.Button1, c.Button2), c.Answer);
}

// Buttons: one at 341..459, or two at 277..395 and 405..523, y 355..385.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerTest,
    ::testing::Values(
        AnswerCase{"OK", "XXX", "2 char 13", 1}, AnswerCase{"OK", "XXX", "2 char o", 1},
        AnswerCase{"OK", "XXX", "2 char O\n5 char 27", 0},
        AnswerCase{"Next Tip", "Exit", "2 char n", 1},
        AnswerCase{"Next Tip", "Exit", "2 char e", 2},
        AnswerCase{"Next Tip", "Exit", "2 char 13\n5 char 27", 0},
        AnswerCase{"KEEP", "DROP", "2 char k", 1}, AnswerCase{"KEEP", "DROP", "2 char d", 2},
        AnswerCase{"Yes", "yield", "2 char y\n5 char 27", 0}, AnswerCase{"", "No", "2 char n", 2},
        AnswerCase{"Yes", "No", "1 char 27\n2 char y", 0},
        // clicks
        AnswerCase{"Yes", "yield", "1 move 450 370\n2 down 1\n3 up 1", 2},
        AnswerCase{"OK", "XXX", "1 move 400 370\n2 down 1\n3 up 1", 1},
        AnswerCase{"OK", "XXX", "1 move 300 370\n2 down 1\n3 up 1\n6 char 27", 0},
        AnswerCase{"Yes", "No", "1 move 300 370\n2 down 1\n3 move 450 370\n4 up 1", 2},
        AnswerCase{"Yes", "No", "1 move 300 370\n2 down 1\n3 move 300 300\n4 up 1\n8 char 27", 0},
        AnswerCase{"Yes", "No", "1 move 395 370\n2 down 1\n3 up 1\n6 char 27", 0},
        AnswerCase{"Yes", "No", "1 move 300 355\n2 down 1\n3 up 1\n6 char 27", 0},
        AnswerCase{"Yes", "No", "1 move 300 300\n2 down 1\n3 move 300 370\n5 up 1", 1}));

TEST_F(BoxTest, OnePunchPerPressHeldOverTheButtons) {
  EXPECT_EQ(Run("1 move 300 300\n2 down 1\n3 move 300 370\n4 move 310 370\n5 move 450 370\n"
                "6 move 300 300\n7 move 300 370\n8 up 1",
                "Yes", "No"),
            1);
  EXPECT_EQ(Played("SFX_Key_Punch"), 1);
}

TEST_F(BoxTest, HotKeyPlaysThePunch) {
  EXPECT_EQ(Run("2 char e", "Next Tip", "Exit"), 2);
  EXPECT_EQ(Played("SFX_Key_Punch"), 1);
}

// The press that opened the box is still held when it opens: releasing it over a
// button answers nothing, and only a new press does.
TEST_F(BoxTest, TheOpeningPressNeverAnswers) {
  plat::InjectMouseMove(300, 370);
  plat::InjectMouseButton(1, true);
  Pointer->UpdatePointer();
  ASSERT_EQ(Pointer->M1, MOUSE_HIT);
  EXPECT_EQ(Run("3 up 1\n10 char 27", "Yes", "No"), 0);
  EXPECT_EQ(Played("SFX_Key_Punch"), 0);

  plat::InjectMouseButton(1, true);
  Pointer->UpdatePointer();
  EXPECT_EQ(Run("2 move 310 372\n4 up 1\n5 down 1\n6 up 1", "Yes", "No"), 1);
  EXPECT_EQ(Played("SFX_Key_Punch"), 1);
}

TEST_F(BoxTest, EscEndsTheBoxWithoutDrawingAnotherFrame) {
  const int before = plat::Harness_FrameCount();
  EXPECT_EQ(Run("3 char 27", "Yes", "No"), 0);
  EXPECT_EQ(plat::Harness_FrameCount() - before, 3);
}

// Each box opened leaves its words in the log as drawn, without the colour marks.
TEST_F(BoxTest, TheLogHoldsEachBoxsWordsAsDrawn) {
  Reset_Box_Log();
  EXPECT_EQ(Run("2 char 13", "OK", "XXX", "You earned the title ^Destroyer. Well done."), 1);
  EXPECT_EQ(Run("2 char 27", "Yes", "No", "A *second box?"), 0);
  ASSERT_EQ(Box_Log().size(), 2u);
  EXPECT_EQ(Box_Log()[0], "You earned the title Destroyer. Well done.");
  EXPECT_EQ(Box_Log()[1], "A second box?");
  Reset_Box_Log();
  EXPECT_TRUE(Box_Log().empty());
}

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    plat::SetImageFont(GameFont);
  }
};

TEST_F(LayoutTest, BarsBreakLinesAndATipBodyStartsOnTheThirdLine) {
  const auto words = MSGBox_Layout(Tip_Text(2));
  ASSERT_GE(words.size(), 4u);
  EXPECT_EQ(words[0].Text, "Helpful ");
  EXPECT_EQ(words[0].X, 265);
  EXPECT_EQ(words[0].Y, 212);
  EXPECT_EQ(words[2].Text, "tip: ");
  EXPECT_EQ(words[3].Text, "");  // the bar after the space: an empty word on line 1
  EXPECT_EQ(words[3].Y, 227);
  EXPECT_EQ(words[5].Text, "Torches ");
  EXPECT_EQ(words[5].X, 265);
  EXPECT_EQ(words[5].Y, 242);
}

TEST_F(LayoutTest, WordsWrapWholeAt265Pixels) {
  const auto words = MSGBox_Layout("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll");
  int line = 212, right = 265;
  for (const TBoxWord& w : words) {
    if (w.Y != line) {
      EXPECT_EQ(w.Y, line + 15);
      EXPECT_EQ(w.X, 265);
      line = w.Y;
    }
    right = w.X + plat::TextWidth(w.Text);
    EXPECT_LE(right, 265 + 265) << w.Text;
  }
  EXPECT_GT(line, 212);
  const auto wide = MSGBox_Layout(std::string(60, 'W') + " next");
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0].Y, 227);  // a word wider than the line starts the next one
  EXPECT_EQ(wide[0].X, 265);
}

TEST_F(LayoutTest, MarksColourTheOneWordTheyStandIn) {
  const auto words = MSGBox_Layout("^Cats ^Eyes allows &touch and *Quick set");
  ASSERT_EQ(words.size(), 7u);
  auto rgb = [](const TBoxWord& w) { return std::tuple(w.R, w.G, w.B); };
  EXPECT_EQ(words[0].Text, "Cats ");
  EXPECT_EQ(rgb(words[0]), std::tuple(255, 200, 10));
  EXPECT_EQ(rgb(words[1]), std::tuple(255, 200, 10));
  EXPECT_EQ(rgb(words[2]), std::tuple(255, 255, 255));
  EXPECT_EQ(rgb(words[3]), std::tuple(60, 255, 100));
  EXPECT_EQ(rgb(words[4]), std::tuple(255, 255, 255));
  EXPECT_EQ(rgb(words[5]), std::tuple(200, 200, 255));
  EXPECT_EQ(rgb(words[6]), std::tuple(255, 255, 255));
}

// The colours as they reach the screen: some pixel of each word's box has the word's
// colour (within the few steps a glyph's edge leaves on its thinnest stems), and none of
// the white word's pixels is gold.
TEST_F(BoxTest, MarkColoursOnTheScreen) {
  EXPECT_EQ(Run("3 char 27", "OK", "XXX", "^Cats ^Eyes allows"), 0);
  const plat::PixmapPtr frame = plat::GrabFrame();
  plat::SetImageFont(GameFont);
  const auto words = MSGBox_Layout("^Cats ^Eyes allows");
  auto has = [&](const TBoxWord& w, int r, int g, int b) {
    const int h = plat::TextHeight(w.Text);
    for (int y = w.Y; y < w.Y + h; ++y)
      for (int x = w.X; x < w.X + plat::TextWidth(w.Text); ++x) {
        const uint32_t p = frame->ReadPixel(x, y);
        if (std::abs(uitest::Red(p) - r) <= 24 && std::abs(uitest::Green(p) - g) <= 24 &&
            std::abs(uitest::Blue(p) - b) <= 24)
          return true;
      }
    return false;
  };
  ASSERT_EQ(words.size(), 3u);
  EXPECT_TRUE(has(words[0], 255, 200, 10));
  EXPECT_TRUE(has(words[1], 255, 200, 10));
  EXPECT_TRUE(has(words[2], 255, 255, 255));
  EXPECT_FALSE(has(words[2], 255, 200, 10));
}

TEST_F(BoxTest, TheEditorsScreenStaysUnderTheBox) {
  Sys.WINDOW_CHARED = 1;
  plat::SetColor(30, 90, 150);
  plat::DrawRect(0, 0, 800, 600);
  plat::Flip();
  plat::SetColor(30, 90, 150);
  plat::DrawRect(0, 0, 800, 600);  // the frame being made when the box opens
  EXPECT_EQ(Run("2 char 27", "OK", "XXX"), 0);
  const plat::PixmapPtr frame = plat::GrabFrame();
  for (auto [x, y] : {std::pair{10, 10}, {400, 100}, {400, 500}, {700, 300}}) {
    const uint32_t p = frame->ReadPixel(x, y);
    EXPECT_EQ(std::tuple(uitest::Red(p), uitest::Green(p), uitest::Blue(p)),
              std::tuple(30, 90, 150))
        << x << ", " << y;
  }
}

// The tips cycle through the box: answers by key, one tip per box.
class TipTest : public BoxTest {
 protected:
  static void Tips(const std::string& script) {
    Script(script, 400);
    Display_Tip();
  }
};

TEST_F(TipTest, FirstTipIsOneAndTwentyNextTipsComeBackToIt) {
  Tips("2 char e");
  EXPECT_EQ(Sys.TipCount, 1);
  Sys.TipCount = 0;  // a fresh start: tip 1, then twenty times "Next Tip"
  std::string script;
  for (int i = 0; i < 20; ++i) script += std::to_string(3 + 3 * i) + " char n\n";
  Tips(script + "70 char e");
  EXPECT_EQ(Sys.TipCount, 1);
}

TEST_F(TipTest, ExitAtTwentyThenF1ShowsTipOne) {
  Sys.TipCount = 19;
  Tips("2 char e");
  EXPECT_EQ(Sys.TipCount, 20);
  Script("0 key 0x70\n2 char e", 100);
  Pointer->UpdatePointer();
  EXPECT_TRUE(Key_Tip());
  EXPECT_EQ(Sys.TipCount, 1);
}

TEST_F(TipTest, EscShowsTheNextTip) {
  Tips("2 char 27\n5 char e");
  EXPECT_EQ(Sys.TipCount, 2);
}

}  // namespace

}  // namespace msgbox_test
