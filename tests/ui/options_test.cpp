/*
 * Drives the options window through scripted input and checks the settings, sounds and log lines
 * it leaves behind. The fixture opens the window for an idle player and works out its place on the
 * screen, from which the scripted clicks are computed. Some tests call the helpers for changes,
 * hover and rating directly, while the others run Options_Menu until it returns, throws a request
 * for the main menu or reaches the frame limit. The settings, the window flag and the tick counter
 * are global, so each test sets the values it depends on first.
 */
#include "ui/options.h"

#include <gtest/gtest.h>

#include <string>

#include "items/inventory.h"
#include "ui/menus.h"
#include "ui/ui_fixture.h"

namespace options_test {

namespace {

class OptionsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load_Common_Sounds();
    Player = TEntity::New();
    Player->Action = ACTION_READY;
    // Far enough from a LastEntTick of 0 for the window to open; the waiting test moves
    // LastEntTick to 950 to hold it back.
    Sys.TGTicks = 1000;
    Sys.WINDOW_OPTIONS = 1;
    Held_Item.reset();
    const plat::ImagePtr window = plat::LoadImage(GFXpath + "Option_Menu.png");
    ASSERT_TRUE(window);
    W = plat::ImageWidth(window);
    H = plat::ImageHeight(window);
    // The window is centred on (400, 300) with integer division: a width of 301 would give X = 400
    // - 150 = 250. Taking the size from the picture keeps the clicks on the buttons if the art
    // changes size.
    X = 400 - (W - 1) / 2;
    Y = 300 - (H - 1) / 2;
  }
  void TearDown() override {
    Held_Item.reset();
    // The exit test leaves by an exception with this flag still set, so it is cleared here for the
    // tests that follow.
    Menu_Unwinds = false;
    UiTest::TearDown();
  }
  // A left click on the main page's button b in frame f.
  std::string Button(int b, int f) const {
    // Buttons are 40 pixels apart, so button 4 is clicked at Y + 75 + 120 + 10 = Y + 205. The
    // move, press and release take three frames; later script entries must come after f + 2.
    return std::to_string(f) + " move " + std::to_string(X + 150) + " " +
           std::to_string(Y + 75 + 40 * (b - 1) + 10) + "\n" + std::to_string(f + 1) + " down 1\n" +
           std::to_string(f + 2) + " up 1\n";
  }
  int X = 0, Y = 0, W = 0, H = 0;
};

struct ChangeCase {
  int Option, Before, Direction, After;
  int Clicks, Steps;
};

TEST_F(OptionsTest, RightRaisesLeftLowersWithinTheirLimitsAndTogglesEitherWay) {
  // Options 5 and 6 move by 10 and stop at their limits, still with a click: 100 raised stays 100.
  // Options 1, 2 and 8 flip in either direction, so lowering option 1 from 0 gives 1. Option 7
  // answers with a footstep instead of a click.
  const ChangeCase cases[] = {
      {5, 100, +1, 100, 1, 0}, {5, 0, -1, 0, 1, 0}, {5, 30, +1, 40, 1, 0}, {6, 70, -1, 60, 1, 0},
      {7, 10, -1, 0, 0, 1},    {1, 0, -1, 1, 1, 0}, {8, 1, +1, 0, 1, 0},   {2, 1, +1, 0, 1, 0},
  };
  for (const ChangeCase& c : cases) {
    // Each case counts only its own sounds.
    plat::ClearAudioLog();
    Sys.GameOption[c.Option] = c.Before;
    Option_Change(c.Option, c.Direction);
    EXPECT_EQ(Sys.GameOption[c.Option], c.After) << c.Option << " from " << c.Before;
    EXPECT_EQ(Played("Click") + Played("click"), c.Clicks) << c.Option;
    int steps = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      if (e.Name.find("tep") != std::string::npos) {
        ++steps;
        EXPECT_EQ(e.Volume, 0.0f);  // the footstep at the new volume: silent at 0
      }
    EXPECT_EQ(steps, c.Steps) << c.Option;
  }
  // The last case left option 2 at 0, so 0 is the value shown as "High".
  EXPECT_EQ(Option_Value_Text(2), "High");
  Sys.GameOption[6] = 60;
  EXPECT_EQ(Option_Value_Text(6), "60%");
}

TEST_F(OptionsTest, TheDetailLevelSetsTheRenderWindow) {
  Sys.GameOption[2] = 1;
  Apply_Detail_Level();
  EXPECT_EQ(Sys.RendXmin, 2);
  EXPECT_EQ(Sys.RendYmax, 39);
  // Setting 0 is the larger window: its left bound moves from 2 to 1 and its lower bound from 39
  // to 43.
  Sys.GameOption[2] = 0;
  Apply_Detail_Level();
  EXPECT_EQ(Sys.RendXmin, 1);
  EXPECT_EQ(Sys.RendXmax, 14);
  EXPECT_EQ(Sys.RendYmin, -2);
  EXPECT_EQ(Sys.RendYmax, 43);
}

TEST_F(OptionsTest, ThePageHoverCoversEightRowsAndTheReturnButton) {
  // Rows are 18 pixels high from offset 60, which itself is outside: 61 is row 1, 78 = 60 + 18 is
  // already row 2, and 209 lies past row 8. The return button answers -1, from 256 to 289 at
  // least.
  const struct {
    int DY, Want;
  } cases[] = {
      {61, 1},   {60, 0},   {78, 2}, {60 + 18 * 7 + 1, 8}, {60 + 18 * 8 + 5, 0}, {239, 0}, {250, 0},
      {256, -1}, {289, -1}, {290, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Options_Page_Hover(X + 100, Y + c.DY, X, Y, W), c.Want) << c.DY;
  EXPECT_EQ(Options_Page_Hover(X, Y + 70, X, Y, W), 0);  // left edge excluded
}

TEST_F(OptionsTest, TheWindowWaitsForAnIdlePlayerAndRefusesAHeldItem) {
  Player->Action = ACTION_WALK;
  Options_Menu();
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 1);
  Player->Action = ACTION_READY;
  // Only 50 ticks before the current 1000, so the window keeps waiting even though the player is
  // ready.
  Sys.LastEntTick = 950;
  Options_Menu();
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 1);
  EXPECT_EQ(Sys.TGTicks, 1000);  // no frame ran
  Sys.LastEntTick = 0;
  Held_Item = TItem::New();
  Held_Item->Description = "Dagger";
  Options_Menu();
  // Waiting leaves the request open, but a held item cancels it and logs the reason.
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  EXPECT_EQ(Message_List.front()->TextLine,
            "You must drop any item currently held before you can access the Options Menu.");
}

TEST_F(OptionsTest, EscapeAndTheReturnButtonCloseStayKeepsTheWindowOpen) {
  Script("3 key 27\n");
  Options_Menu();
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);

  Sys.WINDOW_OPTIONS = 1;
  Script(Button(5, 2));
  Options_Menu();
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);

  // "Stay" answers the exit question: the window stays until the frame limit.
  Sys.WINDOW_OPTIONS = 1;
  // The click ends in frame 4 and the answer comes in frame 8, when the question is up. As the
  // window then stays open, only the limit of 30 frames ends the call.
  Script(Button(4, 2) + "8 char s\n", 30);
  EXPECT_THROW(Options_Menu(), plat::TQuitRequest);
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 1);
}

TEST_F(OptionsTest, ExitLeavesForTheMenuByUnwindingNotByNesting) {
  Menu_Unwinds = true;
  Menu_Depth = Menu_Depth_Max = 0;
  Script(Button(4, 2) + "8 char e\n", 30);
  EXPECT_THROW(Options_Menu(), TMenuRequest);
  // The flag must be cleared before the exception leaves Options_Menu, or the window would still
  // count as open afterwards. A maximum depth of 0 shows that no menu was entered from inside it.
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  EXPECT_EQ(Menu_Depth_Max, 0);
}

TEST_F(OptionsTest, ThePageLeavesOnlyByItsReturnButtonAndKeepsItsRingWithinAnOpening) {
  // Button 1 opens the page; Escape there does nothing; a right click on the return
  // button leaves it; Escape then closes the window.
  const std::string back = std::to_string(X + 150) + " " + std::to_string(Y + 270);
  // Escape is released in frame 9 so that frame 14 brings a new press. The tick check below proves
  // that the first Escape did not end the window early.
  Script(Button(1, 2) + "8 key 27\n9 keyup 27\n10 move " + back +
         "\n11 down 2\n12 up 2\n14 key 27\n");
  Options_Menu();
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  EXPECT_GE(Sys.TGTicks, 1000 + 14);
  // The ring's write position moved once per page frame, starting from 0.
  EXPECT_GT(Options.FramePos, 0);
  EXPECT_LT(Options.FramePos, 20);
}

TEST_F(OptionsTest, TheRatingAveragesTheWholeRingZerosIncluded) {
  // Starts from an empty ring, since page frames run by another test would change the average.
  Options = TOptionsWindow{};
  Options.FrameTimes[0] = 100;
  // A single 100 among zeros gives 5; averaging the filled entries alone would give 100.
  EXPECT_EQ(Performance_Rating(), 5);
  Options.FrameTimes.fill(13);
  EXPECT_EQ(Performance_Rating(), 13);
}

}  // namespace

}  // namespace options_test
