// The real program, headless on the fixture start map: the state report names the pointer
// the frame draws. Over the view's open ground it is the walking pointer; the options
// window and its Load list draw the plain arrow over the same ground, and the report
// names the arrow there, and the walking pointer again once the window is gone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/test_support.h"

namespace pointer_shape_run_test {

namespace {

TEST(PointerShapeRun, ScreensOverTheViewShowThePlainArrow) {
  // Open ground left of the player, clear of the options window (x 250 to 550).
  constexpr int kGroundX = 150, kGroundY = 260;
  std::ostringstream s;
  // The options window opens once the game has run a second since the map was entered.
  s << qtest::Click_Lines(1, 165, 400)  // the launcher
    << "80 move " << kGroundX << " " << kGroundY << "\n"
    << "90 state ground\n"
    << "92 char 27\n"  // the options window
    << "100 move " << kGroundX << " " << kGroundY << "\n"
    << "104 state options\n104 shot options\n"
    << qtest::Options_Button_Lines(110, 3)  // Load: the saved games' list
    << "120 move " << kGroundX << " " << kGroundY << "\n"
    << "124 state load_list\n124 shot load_list\n"
    << qtest::Key_Lines(130, 27)  // leave the list
    << qtest::Key_Lines(136, 27)  // and the window
    << "144 move " << kGroundX << " " << kGroundY << "\n"
    << "150 state again\n";
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 152});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto report = [&](const std::string& name) {
    return qtest::ReadTextFile(out / (name + ".txt"));
  };
  struct TStop {
    const char* Name;
    const char* Windows;
    const char* Shape;
  };
  const TStop stops[] = {{"ground", "", "walk"},
                         {"options", "options", "plain"},
                         {"load_list", "options", "plain"},
                         {"again", "", "walk"}};
  for (const TStop& stop : stops) {
    const std::string r = report(stop.Name);
    SCOPED_TRACE(stop.Name);
    EXPECT_EQ(qtest::ReportValue(r, "windows"), stop.Windows) << r;
    EXPECT_EQ(qtest::ReportValue(r, "pointer_shape"), stop.Shape) << r;
  }
}

}  // namespace

}  // namespace pointer_shape_run_test
