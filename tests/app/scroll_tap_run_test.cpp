// The real program, headless through the fast launch: a click on a scroll arrow that is
// never held, the left button pressed and let go within one frame (a touchpad's tap) or
// in the next (a quick click), scrolls one step, on the message log, in the level-up
// editor's two skill lists and in the spell book; such a click on the other arrow of each
// brings the list back to where it stood.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace scroll_tap_run_test {

namespace {

struct TRect {
  const char* Name;
  int X, Y, W, H;
};

// Pixels of a rectangle that differ between two screenshots.
int Changed(const plat::TPixmap& a, const plat::TPixmap& b, const TRect& r) {
  int n = 0;
  for (int y = r.Y; y < r.Y + r.H; ++y)
    for (int x = r.X; x < r.X + r.W; ++x) n += a.ReadPixel(x, y) != b.ReadPixel(x, y);
  return n;
}

class TScript {
 public:
  explicit TScript(int hold = 0) : hold_(hold) {}
  void At(int frame, const std::string& event) { s_ << frame << " " << event << "\n"; }
  void Key(int frame, int vk, int hold = 1) {
    At(frame, "key " + std::to_string(vk));
    At(frame + hold, "keyup " + std::to_string(vk));
  }
  void Move(int frame, int x, int y) {
    At(frame, "move " + std::to_string(x) + " " + std::to_string(y));
  }
  // The pointer on (x, y) two frames ahead, pressed on `frame` and let go the script's
  // hold of frames later (0: in the same frame).
  void Tap(int frame, int x, int y) {
    Move(frame - 2, x, y);
    At(frame, "down 1");
    At(frame + hold_, "up 1");
  }
  void Developer(int frame) {
    for (int vk : {0xA1, 0x4B, 0x78}) Key(frame, vk);
  }
  std::string Text() const { return s_.str(); }

 private:
  int hold_;
  std::ostringstream s_;
};

// The frames between a click's press and its release: 0 a tap, 1 a click of one frame.
class ScrollTapRun : public ::testing::TestWithParam<int> {};

TEST_P(ScrollTapRun, AClickNeverHeldOnEachScrollArrowStepsOnce) {
  TScript s(GetParam());
  s.At(1, "move 165 400");
  s.At(2, "down 1");
  s.At(3, "up 1");
  // Developer mode: every skill and spell (F10), and experience for a level (F5 held).
  s.Developer(20);
  s.Key(24, 0x79);
  s.Key(26, 0x74, 24);
  s.Developer(52);
  // The log's arrows, once the log has come to rest: up, then down.
  constexpr int kLogRest[2] = {8, 579};
  s.Move(190, kLogRest[0], kLogRest[1]);
  s.At(198, "shot log0");
  s.Tap(200, 8, 478);
  s.At(206, "shot log1");
  s.Tap(210, kLogRest[0], kLogRest[1]);
  s.At(216, "shot log2");
  // The level-up editor from its HUD button; the lists' arrows, down then up, each list.
  s.Tap(222, 686, 52);
  constexpr int kEditorRest[2] = {760, 580};
  s.Move(266, kEditorRest[0], kEditorRest[1]);
  s.At(280, "shot editor0");
  s.Tap(285, 304, 396);
  s.Tap(291, 280, 396);
  s.Move(293, kEditorRest[0], kEditorRest[1]);
  s.At(300, "shot editor1");
  s.Tap(305, 304, 273);
  s.Tap(311, 280, 273);
  s.Move(313, kEditorRest[0], kEditorRest[1]);
  s.At(320, "shot editor2");
  s.At(322, "char 27");
  s.At(326, "char y");
  // The spell book (centred at (261, 155)): its down arrow, then its up arrow.
  constexpr int kBookRest[2] = {575, 460};
  s.Move(336, kBookRest[0], kBookRest[1]);
  s.At(340, "char m");
  s.At(360, "shot book0");
  s.Tap(365, 526, 335);
  s.Move(367, kBookRest[0], kBookRest[1]);
  s.At(372, "shot book1");
  s.Tap(377, 526, 215);
  s.Move(379, kBookRest[0], kBookRest[1]);
  s.At(384, "shot book2");
  s.At(385, "state end");

  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.Text());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 387});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string end = qtest::ReadTextFile(out / "end.txt");
  ASSERT_GE(std::stoi(qtest::ReportValue(end, "xp")), 1000) << "a level was due\n" << end;

  const TRect areas[] = {{"log", 40, 465, 520, 125},
                         {"editor's list of all skills", 314, 266, 148, 140},
                         {"editor's list of known skills", 107, 266, 166, 140},
                         {"book", 275, 207, 242, 134}};
  const char* screens[] = {"log", "editor", "editor", "book"};
  for (std::size_t i = 0; i < std::size(areas); ++i) {
    const TRect& r = areas[i];
    SCOPED_TRACE(r.Name);
    const std::string screen = screens[i];
    const plat::PixmapPtr before = plat::LoadPixmap(out / (screen + "0.png"));
    const plat::PixmapPtr stepped = plat::LoadPixmap(out / (screen + "1.png"));
    const plat::PixmapPtr back = plat::LoadPixmap(out / (screen + "2.png"));
    ASSERT_TRUE(before && stepped && back);
    EXPECT_GT(Changed(*before, *stepped, r), 200) << "one step away";
    EXPECT_EQ(Changed(*before, *back, r), 0) << "and back";
  }
}

INSTANTIATE_TEST_SUITE_P(Hold, ScrollTapRun, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == 0 ? std::string("Tap") : std::string("OneFrame");
                         });

}  // namespace

}  // namespace scroll_tap_run_test
