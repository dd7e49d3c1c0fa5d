#include "ui/menus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"
#include "view/screen_fx.h"

namespace menus_test {

namespace {

class MenusTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load_Common_Sounds();
    plat::UseVirtualClock(16);
    Menu_Unwinds = false;
    Menu_Depth = Menu_Depth_Max = 0;
    Menu_Art_Ahead.reset();
  }
  void TearDown() override {
    plat::UseRealClock();
    UiTest::TearDown();
  }
  // Runs the main menu under `script` until the frame limit ends it.
  static void Run_Menu(const std::string& script, int frames) {
    Script(script, frames);
    plat::UseVirtualClock(16);
    EXPECT_THROW(Main_Menu(), plat::TQuitRequest);
  }
};

struct IntroCase {
  int T;
  double TIntroValues::*Field;
  double Want;
  const char* What;
};

TEST_F(MenusTest, OneIntroFrameChangesTheValuesOfItsTimeWindows) {
  const IntroCase cases[] = {
      {1000, &TIntroValues::BackdropAlpha, 0.005, "the sky fades in from the start"},
      {1000, &TIntroValues::GlowAlpha, 0, "no glow before 4 s"},
      {5000, &TIntroValues::GlowAlpha, 0.006, "glow from 4 s"},
      {8000, &TIntroValues::EmblemAlpha, 0.007, "emblem from 7.5 s"},
      {11000, &TIntroValues::EmblemAlpha, -0.013, "emblem fading after 10.5 s"},
      {11000, &TIntroValues::NameAlpha, 0.01, "name from 10.5 s"},
      {16000, &TIntroValues::BackdropAlpha, 0, "neither group at exactly 16 s"},
      {16000, &TIntroValues::SkyAlpha, 0, "neither group at exactly 16 s"},
      {16000, &TIntroValues::NameAlpha, 0, "neither group at exactly 16 s"},
      {16001, &TIntroValues::SkyAlpha, 0.005, "the sky after 16 s"},
      {16001, &TIntroValues::BackdropAlpha, -0.005, "the backdrop after 16 s"},
      {8600, &TIntroValues::StarScale, 0.003 - 0.05, "the star's dip"},
      {9000, &TIntroValues::StarScale, 0.003 + 0.05, "the star's swell"},
      {5400, &TIntroValues::StarY, 300, "the star rises"},
      {20000, &TIntroValues::MidgroundY, 599.6, "the far layer after 18 s"},
      {20000, &TIntroValues::ForegroundY, 600, "the near layer waits for 30 s"},
      {37000, &TIntroValues::WhiteAlpha, 0.0166, "the closing white"},
  };
  for (const IntroCase& c : cases) {
    TIntroValues v;
    Intro_Step(v, c.T);
    EXPECT_NEAR(v.*c.Field, c.Want, 1e-9) << c.What << " at " << c.T;
  }
}

TEST_F(MenusTest, AnIntroSkippedOnItsFirstFrameStillDrawsItAndClosesAtAlphaZero) {
  // The intro flushes the keys as the music starts, so the first key it can see is
  // the one of its second frame; nothing has faded in yet.
  Script("1 key 27\n", 50);
  plat::UseVirtualClock(16);
  plat::StartRecording();
  const int before = Sys.TGTicks;
  Intro();
  const std::vector<plat::TDrawCall> calls = plat::StopRecording();
  EXPECT_EQ(Sys.TGTicks - before, 3);  // two frames and the closing one
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().Kind, plat::TDrawCall::RECT);
  EXPECT_EQ(calls.back().Alpha, 0.0f);
  EXPECT_TRUE(TPointStar::StarField.empty());
  // The title music started after the pause and goes on into the menu.
  EXPECT_TRUE(plat::ChannelPlaying(Sys.Music_Channel));
}

// A click of either button let go within its frame (a touchpad tap) skips the intro as
// a key does; the frame limit ends an intro that missed it.
TEST_F(MenusTest, ATapOfEitherButtonSkipsTheIntro) {
  for (const char* tap : {"1 down 1\n1 up 1\n", "1 down 2\n1 up 2\n"}) {
    SCOPED_TRACE(tap);
    plat::ResetInput();
    Script(tap, 50);
    plat::UseVirtualClock(16);
    const int before = Sys.TGTicks;
    EXPECT_NO_THROW(Intro());
    EXPECT_EQ(Sys.TGTicks - before, 3);  // two frames and the closing one
  }
}

// The landscape pan at the sequence's own pace of 60 frames a second, every 10th frame
// from the moment the sky begins to fade in over the twilight (16 s) to the end: the
// sky, the far hills and the near hills follow one another down the screen, so no row
// of a frame is left in the clear colour. The star field is left out: its dots would
// hide a black band from the row test.
TEST_F(MenusTest, TheIntroPanLeavesNoRowOfTheScreenInTheClearColour) {
  const TIntroArt art = Load_Intro_Art();
  ASSERT_TRUE(art.Sky && art.Midground && art.Foreground);
  plat::SetClsColor(0, 0, 0);
  TIntroValues v;
  int checked = 0;
  for (int f = 0;; ++f) {
    const int t = f * 1000 / 60;
    if (t > 37500) break;
    Intro_Step(v, t);
    if (t <= 16000 || f % 10 != 0) continue;
    Draw_Intro_Frame(art, v, t, 255);
    const plat::PixmapPtr shot = plat::GrabPixmap(0, 0, 800, 600);
    ASSERT_TRUE(shot);
    ++checked;
    for (int y = 0; y < shot->Height; ++y) {
      bool clear = true;
      for (int x = 0; x < shot->Width && clear; ++x)
        clear = (shot->ReadPixel(x, y) & 0xFFFFFFu) == 0;
      ASSERT_FALSE(clear) << "row " << y << " is the clear colour at t = " << t << " ms";
    }
  }
  EXPECT_GT(checked, 120);
}

// The menu's near hills are drawn side by side every 1,600 pixels: the outline leaves
// the picture's right edge where it enters at the left.
TEST_F(MenusTest, TheMenuHillsMeetThemselvesAtTheSeam) {
  const plat::PixmapPtr hills = plat::LoadPixmap(GFXpath + "menu_foreground.png");
  ASSERT_TRUE(hills);
  const auto ridge = [&](int x) {
    for (int y = 0; y < hills->Height; ++y)
      if ((hills->ReadPixel(x, y) >> 24) > 128) return y;
    return hills->Height;
  };
  EXPECT_LE(std::abs(ridge(0) - ridge(hills->Width - 1)), 2);
}

struct MenuClickCase {
  const char* Script;
  int State, Credits, Pointer_Y;
  const char* What;
};

TEST_F(MenusTest, MenuClicksActByTheirRowOnly) {
  const MenuClickCase cases[] = {
      {"2 move 10 380\n3 down 1\n4 up 1\n", 1, 0, 380, "new game from the far left"},
      {"2 move 10 397\n3 down 1\n4 up 1\n", 0, 0, 397, "between two rows"},
      {"2 move 700 460\n3 down 1\n4 up 1\n", 0, 1, 460, "the credits"},
      {"2 move 700 460\n3 down 1\n4 up 1\n6 move 10 380\n7 down 1\n8 up 1\n", 0, 0, 380,
       "a click on the credits only closes them"},
      {"2 move 10 380\n3 down 1\n4 up 1\n6 move 10 460\n7 down 1\n8 up 1\n", 1, 0, 380,
       "a second click in the transition is not even read"},
      {"2 move 10 420\n3 down 1\n4 up 1\n", 0, 0, 420, "Load Game answering 0 keeps the menu"},
  };
  for (const MenuClickCase& c : cases) {
    SetUp();
    Run_Menu(c.Script, 20);
    EXPECT_EQ(Menu.State, c.State) << c.What;
    EXPECT_EQ(Menu.Credits, c.Credits) << c.What;
    EXPECT_EQ(Pointer->Y, c.Pointer_Y) << c.What;
    EXPECT_EQ(Sys.AtMainMenu, 1) << c.What;
    EXPECT_EQ(Menu_Depth, 0) << c.What;
  }
}

TEST_F(MenusTest, TheTransitionFadesTheMusicAndOpensTheEditorAfter255Frames) {
  Sys.Play_TitleMusic();
  // Pass 3 takes the click; passes 4..239 fade, the grey falling from a fade of 50 on.
  Run_Menu("2 move 10 380\n3 down 1\n4 up 1\n", 240);
  EXPECT_EQ(Menu.State, 1);
  EXPECT_EQ(Menu.Fade, 255 - 236);
  EXPECT_EQ(Menu.LitGrey, 255 - 5 * 32);
  EXPECT_EQ(Menu.EditorRuns, 0);
}

TEST_F(MenusTest, TheFireflyJumpsNearEveryHalfTurnOfThePhase) {
  Run_Menu("", 181);
  // Phases 2..362 step 2: within 2.9 degrees of a half turn lie 2, 178, 180, 182, 358,
  // 360 and 362.
  EXPECT_EQ(Menu.FireflyJumps, 7);
}

TEST_F(MenusTest, CalledFromAGameTheMenuUnwindsInsteadOfNesting) {
  Menu_Unwinds = true;
  EXPECT_THROW(Main_Menu(), TMenuRequest);
  EXPECT_EQ(Menu_Depth_Max, 0);
  Menu_Unwinds = false;
}

}  // namespace

namespace {

TEST_F(MenusTest, AnAbortedEditorBringsTheTitleMusicBack) {
  Sys.GameOption[5] = 30;
  Sys.Play_TitleMusic();
  // The click in pass 3; the editor opens in pass 258; Escape and "y" abort it.
  Run_Menu("2 move 10 380\n3 down 1\n4 up 1\n268 char 27\n272 char y\n", 290);
  EXPECT_EQ(Menu.EditorRuns, 1);
  EXPECT_EQ(Menu.State, 0);
  EXPECT_EQ(Sys.Game_Prepared, 0);
  EXPECT_TRUE(plat::ChannelPlaying(Sys.Music_Channel));
}

}  // namespace

}  // namespace menus_test
