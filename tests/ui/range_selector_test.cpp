// The quantity slider: values along the knob, the click once per change of value,
// OK and Cancel on release, drags, the keys, the questions, and the opening press
// never confirming.
#include "ui/range_selector.h"

#include "items/item.h"
#include "platform/harness.h"
#include "ui_fixture.h"

namespace range_selector_test {

namespace {

using uitest::UiTest;

// The knob's centre starts at (285, 298); OK spans 277..395 and Cancel 405..523 at
// y 355..385.
class SliderTest : public UiTest {
 protected:
  int Run(const std::string& script, int quantity = 0, int mode = RANGE_PICKUP) {
    Script(script, 80);
    std::shared_ptr<TItem> item;
    if (quantity > 0) {
      item = TItem::New();
      item->Description = "Arrow";
      item->Quantity = quantity;
    }
    try {
      return Range_Selector(item, 5, mode);
    } catch (const plat::TQuitRequest&) {
      return -1;
    }
  }
};

struct ValueCase {
  int Offset, Maximum, Value;
};
class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, KnobOffsetToNumber) {
  EXPECT_EQ(Range_Value(GetParam().Offset, GetParam().Maximum), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Table, ValueTest,
                         ::testing::Values(ValueCase{0, 1, 0}, ValueCase{229, 1, 0},
                                           ValueCase{230, 1, 1}, ValueCase{115, 200, 100},
                                           ValueCase{1, 200, 0}, ValueCase{230, 200, 200},
                                           ValueCase{1, 1000, 4}, ValueCase{2, 1000, 8}));

TEST(SliderValues, EveryNumberUpToTwoHundredCanBeChosen) {
  std::vector<bool> seen(201, false);
  for (int o = 0; o <= 230; ++o) seen[std::size_t(Range_Value(o, 200))] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 201);
}

TEST(SliderQuestions, EachModeAsksItsQuestionWithAPlainPlural) {
  auto item = TItem::New();
  item->Description = "Glass";
  using Lines = std::array<std::string, 2>;
  EXPECT_EQ(Range_Question(RANGE_SELL, item.get(), 12),
            (Lines{"I'll give you 12 gold for each of them. How many", "are you selling?"}));
  EXPECT_EQ(Range_Question(RANGE_BUY, item.get(), 7),
            (Lines{"I'll sell them to you for 7 gold each. How many", "Glasss do you want?"}));
  EXPECT_EQ(Range_Question(RANGE_LOCKPIN, nullptr, 0),
            (Lines{"Move the slider to the proper locking pin.", "Press OK when finished."}));
  EXPECT_EQ(Range_Question(RANGE_PICKUP, item.get(), 0),
            (Lines{"Select how many Glasss to pick up.", "Press OK when finished."}));
}

TEST_F(SliderTest, DragThenOkReturnsTheValueWithOneClickPerChange) {
  // Three pieces: the value changes at 77, 154 and 230 pixels.
  EXPECT_EQ(Run("1 move 285 298\n2 down 1\n3 move 300 298\n4 move 330 298\n5 move 380 298\n"
                "6 move 420 298\n7 move 470 298\n8 move 560 298\n9 up 1\n"
                "10 move 330 370\n11 down 1\n12 up 1",
                3),
            3);
  EXPECT_EQ(Played("click2"), 3);
  EXPECT_EQ(Played("SFX_Key_Punch"), 1);
}

TEST_F(SliderTest, TheClickSoundsOncePerValueNotPerPixel) {
  // No item: 200; moving 1 pixel at a time through 0..4 changes the value 3 times.
  EXPECT_EQ(Run("1 move 285 298\n2 down 1\n3 move 286 298\n4 move 287 298\n5 move 288 298\n"
                "6 move 289 298\n7 up 1\n8 key 79"),
            3);
  EXPECT_EQ(Played("click2"), 3);
}

TEST_F(SliderTest, PressingOkMovingOffAndReleasingConfirmsNothing) {
  EXPECT_EQ(Run("1 move 330 370\n2 down 1\n3 move 330 300\n4 up 1\n8 key 27"), 0);
  EXPECT_EQ(plat::Harness_FrameCount(), 8);  // the dialog ran on until Esc
}

TEST_F(SliderTest, CancelOnReleaseReturnsNothing) {
  EXPECT_EQ(Run("1 move 285 298\n2 down 1\n3 move 400 298\n4 up 1\n"
                "5 move 450 370\n6 down 1\n7 up 1"),
            0);
}

TEST_F(SliderTest, HoldingAndPassingOverTheKnobStartsADrag) {
  EXPECT_EQ(Run("1 move 100 298\n2 down 1\n3 move 285 298\n4 move 400 298\n5 up 1\n"
                "6 key 79"),
            100);
}

// Esc is read after the frame is shown, so it is seen as soon as that frame's flip
// brings it; O and C are read before the number and the pointer are drawn. Either
// way no frame is drawn after the key, and O keeps the value on show.
TEST_F(SliderTest, EscEndsAfterTheFrameAndTheLettersBefore) {
  EXPECT_EQ(Run("1 move 285 298\n2 down 1\n3 move 400 298\n4 key 27"), 0);
  EXPECT_EQ(plat::Harness_FrameCount(), 4);
  plat::ResetInput();
  EXPECT_EQ(Run("1 move 285 298\n2 down 1\n3 move 400 298\n4 key 79"), 100);
  EXPECT_EQ(plat::Harness_FrameCount(), 4);
  plat::ResetInput();
  EXPECT_EQ(Run("1 move 285 298\n2 down 1\n3 move 400 298\n4 key 67"), 0);
  EXPECT_EQ(plat::Harness_FrameCount(), 4);
}

// The Shift+click that opened the slider is still held over OK when it opens.
TEST_F(SliderTest, TheOpeningPressNeverConfirms) {
  plat::InjectMouseMove(330, 370);
  plat::InjectMouseButton(1, true);
  Pointer->UpdatePointer();
  EXPECT_EQ(Run("3 up 1\n6 move 285 298\n7 down 1\n8 move 400 298\n9 up 1\n10 key 79"), 100);
}

}  // namespace

}  // namespace range_selector_test
