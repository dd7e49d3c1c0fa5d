// The real program, headless on the fixture start map: F2 saves at once, the options'
// save list shows the quick save with its date, "c" rests under the hourglass, the
// quick-travel row takes the player to Bordertown, and the options' Load of slot 1
// brings the green back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace save_run_test {

namespace {

// The hourglass's sand and wood: warm, yellow-brown pixels.
int Sandy(const plat::TPixmap& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (r > 100 && g > 80 && r >= g && g > b + 30) ++n;
    }
  return n;
}

int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((a.ReadPixel(x, y) & 0xFFFFFF) != (b.ReadPixel(x, y) & 0xFFFFFF)) ++n;
  return n;
}

TEST(SaveRun, QuickSaveRestTravelAndLoadTheQuickSaveBack) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::ostringstream script;
  script << qtest::Click_Lines(1, 165, 400)  // the launcher
         << "30 state start\n"               // the waystone made Bordertown known
         << qtest::Key_Lines(40, 0x71)       // F2
         << "45 state saved\n"
         << "90 char 27\n"                       // the options window
         << qtest::Options_Button_Lines(100, 2)  // Save: the slot screen
         << "110 move 400 205\n112 shot save_list\n"
         << qtest::Key_Lines(115, 27)
         << qtest::Key_Lines(120, 27)  // leave the list, then the window
         << "124 shot after_window\n"
         // Developer mode, and from its console the salamanders taken away, so that
         // neither the camp nor the journey is refused for them.
         << "130 key 0xA1\n130 key 0x4B\n130 key 0x78\n"
         << "131 keyup 0xA1\n131 keyup 0x4B\n131 keyup 0x78\n"
         << qtest::Key_Lines(133, 192);
  int f = 136;
  for (char c : std::string("remove_npc")) script << f++ << " char " << c << "\n";
  for (const char* c : {"32", "1", "13"}) script << f++ << " char " << c << "\n";
  // Developer mode off again, so that its overlays stay out of the pictures.
  script << "150 key 0xA1\n150 key 0x4B\n150 key 0x78\n"
         << "151 keyup 0xA1\n151 keyup 0x4B\n151 keyup 0x78\n";
  script << "160 char c\n"                     // camp: the question
         << qtest::Click_Lines(165, 336, 370)  // Rest
         << "185 shot resting\n185 state resting\n"
         << qtest::Key_Lines(190, 27)  // wake up
         << "195 state rested\n"
         << qtest::Click_Lines(200, 680, 200)  // the quick-travel panel
         << qtest::Click_Lines(210, 680, 134)  // Bordertown
         << "245 shot bordertown\n245 state bordertown\n"
         << "250 char 27\n"                      // the options window again
         << qtest::Options_Button_Lines(320, 3)  // Load
         << qtest::Click_Lines(330, 400, 205)    // slot 1
         << "360 shot back\n360 state back\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 362, .Seed = 3, .AudioLog = "audio.txt"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const auto state = [&](const std::string& name) {
    return qtest::ReadTextFile(out / (name + ".txt"));
  };
  const auto shot = [&](const std::string& name) {
    plat::PixmapPtr p = plat::LoadPixmap(out / (name + ".png"));
    EXPECT_TRUE(p) << name;
    return p;
  };
  EXPECT_NE(state("start").find("log: 5 Bordertown has been added to the Quick Travel menu."),
            std::string::npos);

  // F2: slot 1 holds the quick save of the green.
  const std::string slot = home / "Quendral Book 1 Saved Games/slot1/";
  EXPECT_EQ(qtest::ReadTextFile(slot + "savename").substr(0, 11), "QuickSave\r\n");
  EXPECT_GT(qtest::ReadTextFile(slot + "char").size(), 100u);
  EXPECT_TRUE(std::filesystem::exists(slot + "35.map"));
  EXPECT_NE(state("saved").find("Game 'QuickSave' successfully saved."), std::string::npos);

  // The save list: the quick save's name and its date in light blue on the first row,
  // the date ending at x = 620; the second row is "EMPTY" in white.
  const auto list = shot("save_list");
  ASSERT_TRUE(list);
  EXPECT_GT(qtest::Pixels_Near(*list, 310, 200, 70, 16, 60, 200, 255), 20) << "the name";
  EXPECT_GT(qtest::Pixels_Near(*list, 560, 200, 61, 16, 60, 200, 255), 20) << "the date";
  EXPECT_EQ(qtest::Pixels_Near(*list, 622, 200, 18, 16, 60, 200, 255), 0) << "nothing past x 620";
  EXPECT_GT(qtest::Pixels_Near(*list, 310, 218, 50, 16, 255, 255, 255), 20) << "EMPTY";

  // "c": the rest runs under the hourglass, one minute a frame, until Esc.
  const std::string resting = state("resting"), rested = state("rested");
  EXPECT_EQ(qtest::ReportValue(resting, "action"), "13");
  const int minutes = std::stoi(qtest::ReportValue(rested, "turns")) -
                      std::stoi(qtest::ReportValue(state("saved"), "turns"));
  EXPECT_NE(
      rested.find("log: 5 You have rested for 0 hours, " + std::to_string(minutes) + " minutes."),
      std::string::npos)
      << rested;
  const auto hourglass = shot("resting"), before = shot("after_window");
  ASSERT_TRUE(hourglass && before);
  EXPECT_GT(Sandy(*hourglass, 30, 30, 90, 90), 300);
  EXPECT_LT(Sandy(*before, 30, 30, 90, 90), 100);

  // The quick-travel row: the journey's sound, and Bordertown's square.
  const std::string there = state("bordertown");
  EXPECT_EQ(qtest::ReportValue(there, "map"), "14");
  EXPECT_EQ(qtest::ReportValue(there, "player_cell"), "12242");
  EXPECT_NE(qtest::ReadTextFile(out / "audio.txt").find("sfx_qt"), std::string::npos);

  // The options' Load of slot 1: back on the green as saved, salamanders and all.
  const std::string back = state("back");
  EXPECT_EQ(qtest::ReportValue(back, "map"), "35");
  EXPECT_EQ(qtest::ReportValue(back, "player_cell"), "17630");
  EXPECT_NE(back.find("Game 'QuickSave' has loaded successfully."), std::string::npos);
  EXPECT_NE(back.find("creature: 1 "), std::string::npos);
  const auto green = shot("back"), square = shot("bordertown");
  ASSERT_TRUE(green && square);
  EXPECT_GT(Changed(*green, *square, 0, 160, 570, 440), 5000) << "another map in view";
  EXPECT_LT(Changed(*green, *before, 0, 160, 570, 440), 2500) << "the green as before";
}

}  // namespace

}  // namespace save_run_test
