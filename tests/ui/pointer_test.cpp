// The pointer: buttons per update (Left Ctrl, a consumed press, a tap), focus codes with
// and without windows, facing sectors and the picked map cell.
#include <cmath>

#include "items/container_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "ui_fixture.h"

namespace pointer_test {

namespace {

using uitest::UiTest;

class PointerTest : public UiTest {
 protected:
  void Update() { Pointer->UpdatePointer(); }
};

TEST_F(PointerTest, LeftCtrlRoutesTheLeftButtonIntoTheRightOne) {
  plat::InjectKey(plat::VK_LCONTROL, true);
  plat::InjectMouseButton(1, true);
  Update();
  EXPECT_EQ(Pointer->M2, MOUSE_HIT);
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  EXPECT_EQ(Sys.CntlKey, plat::VK_LCONTROL);
  Update();
  EXPECT_EQ(Pointer->M2, MOUSE_HELD);
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  plat::InjectMouseButton(1, false);
  Update();
  EXPECT_EQ(Pointer->M2, MOUSE_UP);
}

TEST_F(PointerTest, ControlKeysLastHeldWinsAndShiftForcesAttack) {
  plat::InjectKey(plat::VK_TAB, true);
  plat::InjectKey(plat::VK_F1, true);
  plat::InjectKey(plat::VK_LSHIFT, true);
  Update();
  EXPECT_EQ(Sys.CntlKey, plat::VK_F1);
  EXPECT_EQ(Sys.ForceAttack, 1);
  plat::InjectKey(plat::VK_F1, false);
  plat::InjectKey(plat::VK_LSHIFT, false);
  Update();
  EXPECT_EQ(Sys.CntlKey, plat::VK_TAB);
  EXPECT_EQ(Sys.ForceAttack, 0);
}

TEST_F(PointerTest, WheelReportsOneStepPerUpdate) {
  Update();
  plat::InjectWheel(3);
  Update();
  EXPECT_EQ(Pointer->Wheel, 1);
  Update();
  EXPECT_EQ(Pointer->Wheel, 0);
  plat::InjectWheel(-1);
  Update();
  EXPECT_EQ(Pointer->Wheel, -1);
}

// A press taken by ClearMouse never counts again, whether the platform still
// reports the button down or not; only a new press is a hit.
TEST_F(PointerTest, ConsumedPressStaysUpUntilReleased) {
  plat::InjectMouseButton(1, true);
  Update();
  ASSERT_EQ(Pointer->M1, MOUSE_HIT);
  Pointer->ClearMouse();
  plat::InjectMouseButton(1, true);  // a platform that keeps held buttons down
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  plat::InjectMouseButton(1, false);
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  plat::InjectMouseButton(1, true);
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_HIT);
}

TEST_F(PointerTest, ConsumedPressWithAFlushingPlatformIsAlsoUp) {
  plat::InjectMouseButton(3, true);
  Update();
  Pointer->ClearMouse();  // this platform forgets the held button
  Update();
  EXPECT_EQ(Pointer->M3, MOUSE_UP);
  plat::InjectMouseButton(3, true);
  Update();
  EXPECT_EQ(Pointer->M3, MOUSE_HIT);
}

// A press let go again before the update (a tap) is that update's hit and reads up in
// the next; a press and release between two updates of a held button is a new hit; a tap
// of a frame that no update read is gone. With Left Ctrl held the left button's tap is
// the right button's.
TEST_F(PointerTest, APressLetGoBeforeTheUpdateIsItsHit) {
  struct Case {
    int Button;
    bool Ctrl;
    int TPointer::*Field;
  } cases[] = {{1, false, &TPointer::M1},
               {2, false, &TPointer::M2},
               {3, false, &TPointer::M3},
               {1, true, &TPointer::M2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.Button << (c.Ctrl ? " with Ctrl" : ""));
    plat::ResetInput();
    Update();
    plat::InjectKey(plat::VK_LCONTROL, c.Ctrl);
    plat::InjectMouseButton(c.Button, true);
    plat::InjectMouseButton(c.Button, false);
    Update();
    EXPECT_EQ((*Pointer).*c.Field, MOUSE_HIT);
    Update();
    EXPECT_EQ((*Pointer).*c.Field, MOUSE_UP);
    plat::InjectMouseButton(c.Button, true);
    Update();
    Update();
    ASSERT_EQ((*Pointer).*c.Field, MOUSE_HELD);
    plat::InjectMouseButton(c.Button, false);
    plat::InjectMouseButton(c.Button, true);
    Update();
    EXPECT_EQ((*Pointer).*c.Field, MOUSE_HIT);
    plat::InjectMouseButton(c.Button, false);
    Update();
    // A tap in a frame no update read is not taken in a later one.
    plat::InjectMouseButton(c.Button, true);
    plat::InjectMouseButton(c.Button, false);
    plat::Flip();
    Update();
    EXPECT_EQ((*Pointer).*c.Field, MOUSE_UP);
  }
}

// Another reader asking the platform about a press first (a screen that reads the buttons
// itself) takes nothing from the pointer; a second update in the same frame (a nested
// screen's) does not take it again. A tap counts as a held frame for what acts while the
// left button is held; the first update of a press still down does not, nor a tap of the
// left button that Left Ctrl makes the right one's.
TEST_F(PointerTest, AnotherReaderTakesNothingAndATapCountsAsHeldOnce) {
  plat::InjectMouseButton(1, true);
  plat::InjectMouseButton(1, false);
  EXPECT_TRUE(plat::MousePressedThisFrame(1));
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_HIT);
  EXPECT_TRUE(Pointer->Held_Or_Tapped());
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  EXPECT_FALSE(Pointer->Held_Or_Tapped());
  plat::Flip();
  plat::InjectMouseButton(1, true);
  Update();
  EXPECT_EQ(Pointer->M1, MOUSE_HIT);
  EXPECT_FALSE(Pointer->Held_Or_Tapped());
  Update();
  EXPECT_TRUE(Pointer->Held_Or_Tapped());
  plat::InjectMouseButton(1, false);
  Update();
  plat::InjectKey(plat::VK_LCONTROL, true);
  plat::InjectMouseButton(1, true);
  plat::InjectMouseButton(1, false);
  Update();
  EXPECT_EQ(Pointer->M2, MOUSE_HIT);
  EXPECT_FALSE(Pointer->Held_Or_Tapped());
}

// A left press that ends before it was ever held counts as one held frame, once, in the
// update that sees it end: a tap (down and up before one update) and a press let go in
// the frame after its hit alike. A held press counts on its held updates only; a press
// whose click was consumed, or that Left Ctrl makes the right button's, never.
TEST_F(PointerTest, APressNeverHeldCountsAsOneHeldFrameWhenItEnds) {
  enum Step { Down, Up, Tap, Stay, Consume };
  struct Case {
    const char* Name;
    bool Ctrl;
    std::vector<Step> Steps;  // one update after each step
    std::vector<bool> Held;   // Held_Or_Tapped after each update
  } cases[] = {
      {"tap", false, {Tap, Stay}, {true, false}},
      {"click of one frame", false, {Down, Up, Stay}, {false, true, false}},
      {"held two frames", false, {Down, Stay, Up, Stay}, {false, true, false, false}},
      {"consumed", false, {Down, Consume, Up, Stay}, {false, false, false, false}},
      {"Left Ctrl's right click", true, {Down, Up}, {false, false}},
      {"tap after a click of one frame", false, {Down, Up, Tap, Stay}, {false, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    plat::ResetInput();
    Pointer->ClearMouse();
    plat::InjectKey(plat::VK_LCONTROL, c.Ctrl);
    std::vector<bool> held;
    for (Step s : c.Steps) {
      if (s == Down || s == Tap) plat::InjectMouseButton(1, true);
      if (s == Up || s == Tap) plat::InjectMouseButton(1, false);
      if (s == Consume) Pointer->ClearMouse();  // the click taken, the button still down
      Update();
      held.push_back(Pointer->Held_Or_Tapped());
      plat::Flip();
    }
    EXPECT_EQ(held, c.Held);
  }
}

enum class Open { None, QuickTravel, Stats, Paperdoll, Container, Mixer };

struct FocusCase {
  Open Windows;
  int X, Y, Focus;
};

class FocusTest : public UiTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, AreaUnderThePointer) {
  const FocusCase& c = GetParam();
  switch (c.Windows) {
    case Open::QuickTravel:
      Sys.QTMenu = 1;
      break;
    case Open::Stats: {
      auto w = std::make_shared<TStats>();
      w->x = 15;
      w->y = 20;
      w->WIDTH = 290;
      w->HEIGHT = 430;
      GUI_Stats = w;
      break;
    }
    case Open::Paperdoll: {
      auto w = std::make_shared<TPaperdoll>();
      w->x = 325;
      w->y = 50;
      w->WIDE = 219;
      w->HIGH = 379;
      GUI_Paperdoll = w;
      break;
    }
    case Open::Container: {
      auto w = std::make_shared<TContainer>();
      w->x = 342;
      w->y = 61;
      w->WIDE = 200;
      w->HIGH = 120;
      GUI_Container = w;
      break;
    }
    case Open::Mixer: {
      auto w = std::make_shared<TMixer>();
      w->x = 320;
      w->y = 160;
      w->width = 150;
      w->height = 100;
      GUI_Mixer = w;
      break;
    }
    case Open::None:
      break;
  }
  HL_Tile = 1234;
  plat::InjectMouseMove(c.X, c.Y);
  Pointer->UpdatePointer();
  EXPECT_EQ(Pointer->Focus, c.Focus);
  const bool clears = c.Windows == Open::Container || c.Windows == Open::Mixer;
  EXPECT_EQ(HL_Tile, clears ? 0 : 1234);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FocusTest,
    ::testing::Values(
        // no window: the menu bar, the map's edges, the log arrows
        FocusCase{Open::None, 575, 50, 0}, FocusCase{Open::None, 600, 50, 17},
        FocusCase{Open::None, 600, 20, 12}, FocusCase{Open::None, 626, 20, 12},
        FocusCase{Open::None, 627, 20, 13}, FocusCase{Open::None, 785, 69, 21},
        FocusCase{Open::None, 600, 36, 17}, FocusCase{Open::None, 600, 35, 12},
        FocusCase{Open::None, 570, 100, 0}, FocusCase{Open::None, 569, 439, 1},
        FocusCase{Open::None, 569, 440, 0}, FocusCase{Open::None, 10, 470, 2},
        FocusCase{Open::None, 10, 580, 3}, FocusCase{Open::None, 10, 468, 0},
        FocusCase{Open::None, 16, 580, 0},
        // quick slots and their edges
        FocusCase{Open::None, 588, 483, 85}, FocusCase{Open::None, 587, 483, 0},
        FocusCase{Open::None, 628, 523, 85}, FocusCase{Open::None, 629, 500, 0},
        FocusCase{Open::None, 640, 500, 86}, FocusCase{Open::None, 700, 500, 87},
        FocusCase{Open::None, 785, 523, 88}, FocusCase{Open::None, 600, 550, 89},
        FocusCase{Open::None, 660, 560, 90}, FocusCase{Open::None, 733, 578, 91},
        FocusCase{Open::None, 745, 538, 92}, FocusCase{Open::None, 786, 538, 0},
        FocusCase{Open::None, 745, 579, 0},
        // the quick-travel panel closed and open
        FocusCase{Open::None, 700, 110, 24}, FocusCase{Open::None, 700, 260, 24},
        FocusCase{Open::QuickTravel, 700, 110, 25}, FocusCase{Open::QuickTravel, 700, 260, 32},
        FocusCase{Open::QuickTravel, 700, 90, 24}, FocusCase{Open::QuickTravel, 700, 124, 26},
        FocusCase{Open::QuickTravel, 700, 123, 25}, FocusCase{Open::QuickTravel, 790, 200, 0},
        // the statistics window at (15, 20): arrows and body over the map
        FocusCase{Open::Stats, 225, 320, 9}, FocusCase{Open::Stats, 225, 429, 10},
        FocusCase{Open::Stats, 100, 100, 11}, FocusCase{Open::Stats, 220, 320, 11},
        FocusCase{Open::Stats, 15, 100, 1},
        // the equipment window at (325, 50): a cell overwrites the window's code
        FocusCase{Open::Paperdoll, 361, 82, 71}, FocusCase{Open::Paperdoll, 330, 60, 8},
        FocusCase{Open::Paperdoll, 360, 81, 8}, FocusCase{Open::Paperdoll, 600, 500, 85},
        // container and mixer: map outside them, and their own codes
        FocusCase{Open::Container, 100, 100, 1}, FocusCase{Open::Container, 400, 100, 5},
        FocusCase{Open::Mixer, 100, 100, 1}, FocusCase{Open::Mixer, 400, 200, 6}));

TEST_F(PointerTest, FacingPointsTheWayOfTheScreen) {
  EXPECT_EQ(Pointer_Angle(386, 247), 3);
  EXPECT_EQ(Pointer_Angle(186, 247), 7);
  EXPECT_EQ(Pointer_Angle(286, 147), 1);
  EXPECT_EQ(Pointer_Angle(286, 347), 5);
  EXPECT_EQ(Pointer_Angle(286, 247), 3);  // on the figure's point: a = 180
}

// Each sector bound: half a degree below it and half a degree above, far out.
struct SectorCase {
  int Bound, Below, Above;
};
class SectorTest : public UiTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(SectorTest, BothSidesOfTheBound) {
  const SectorCase& c = GetParam();
  auto at = [](double a) {
    const double r = (a - 180.0) * M_PI / 180.0;
    return Pointer_Angle(286 + int(std::lround(5000 * std::cos(r))),
                         247 + int(std::lround(5000 * std::sin(r))));
  };
  EXPECT_EQ(at(c.Bound - 0.5), c.Below);
  EXPECT_EQ(at(c.Bound + 0.5), c.Above);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SectorTest,
                         ::testing::Values(SectorCase{12, 7, 8}, SectorCase{50, 8, 1},
                                           SectorCase{129, 1, 2}, SectorCase{167, 2, 3},
                                           SectorCase{191, 3, 4}, SectorCase{230, 4, 5},
                                           SectorCase{310, 5, 6}, SectorCase{348, 6, 7}));

// The picked cell in the box at (104, 78): the centre and the four corner regions of
// the mask, on an even and an odd handle row.
struct PickCase {
  int X, Y, HandleX, HandleY, PixX, PixY, Tile;
};
class PickTest : public UiTest, public ::testing::WithParamInterface<PickCase> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MouseMap = plat::LoadPixmap(GFXpath + "iso_mousemap.png");
    ASSERT_TRUE(MouseMap);
  }
  void TearDown() override {
    MouseMap.reset();
    UiTest::TearDown();
  }
};

TEST_P(PickTest, CellUnderThePointer) {
  const PickCase& c = GetParam();
  Global_Map_HandleX = c.HandleX;
  Global_Map_HandleY = c.HandleY;
  plat::InjectMouseMove(c.X, c.Y);
  Pointer->UpdatePointer();
  EXPECT_EQ(Pointer->PixX, c.PixX);
  EXPECT_EQ(Pointer->PixY, c.PixY);
  EXPECT_EQ(Pointer->Tile, c.Tile);
}

INSTANTIATE_TEST_SUITE_P(
    Mask, PickTest,
    ::testing::Values(PickCase{130, 91, 0, 0, 104, 78, 605}, PickCase{130, 91, 0, 1, 104, 78, 705},
                      PickCase{130, 91, 0, -1, 104, 78, 505},
                      PickCase{130, 91, 10, 2, 104, 78, 815}, PickCase{106, 79, 0, 0, 78, 65, 504},
                      PickCase{106, 79, 0, 1, 78, 65, 605}, PickCase{154, 79, 0, 0, 130, 65, 505},
                      PickCase{154, 79, 0, 1, 130, 65, 606}, PickCase{154, 102, 0, 0, 130, 91, 705},
                      PickCase{154, 102, 0, 1, 130, 91, 806}, PickCase{106, 102, 0, 0, 78, 91, 704},
                      PickCase{106, 102, 0, 1, 78, 91, 805},
                      // off the map view the cell is not clamped
                      PickCase{754, 585, 95, 190, 728, 572, 23512}));

}  // namespace

}  // namespace pointer_test
