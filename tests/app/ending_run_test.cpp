// The real program, headless, on the world's own maps: the two endings that leave
// Orvandel in the dark. Setting the Crux of Ages into the Umbral Mirror plays the dark
// ending; striking down the Chancellor and then his sixteen Spire Guards plays the
// destroyer's. Both show the failing Spire dissolving into the Mirror with the ending's
// text rising over them, play their music once, and wait for a key or a mouse button.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/audio.h"
#include "platform/graphics.h"
#include "support/ending_pictures.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace ending_run_test {

namespace {

using namespace qtest;

constexpr int MIRROR = 50 + 100 * 52, BEFORE_MIRROR = 50 + 100 * 53;
constexpr int SPIRE_ARRIVAL = 54 + 100 * 103;
// Milliseconds per frame: the ending's text starts to rise 3 seconds in, 30 frames.
constexpr int CLOCK = 100;

// An input script: the start, developer mode, then console lines typed from frame 26.
class TScript {
 public:
  TScript() {
    s_ << "1 move 165 400\n2 down 1\n3 up 1\n"
       << "20 key 0xA1\n20 key 0x4B\n20 key 0x78\n22 keyup 0x78\n22 keyup 0x4B\n22 keyup 0xA1\n";
  }
  void Console(const std::string& line) {
    s_ << frame_ << " key 192\n" << frame_ + 1 << " keyup 192\n";
    frame_ += 4;
    for (char c : line)
      s_ << frame_++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
    s_ << frame_++ << " char 13\n";
    frame_ += 6;
  }
  void At(int frame, const std::string& event) { s_ << frame << " " << event << "\n"; }
  int Frame() const { return frame_; }
  std::string Text() const { return s_.str(); }

 private:
  std::ostringstream s_;
  int frame_ = 26;
};

struct TOutcome {
  qtest::TRun Run;
  std::string Out;
  int Last_Frame = -1;
};

TOutcome Run_World(const qtest::TempDir& out, const TScript& script, int frames) {
  qtest::TempDir work, home;
  qtest::Make_World_Folder(work.Path());
  qtest::WriteTextFile(work / "run.txt", script.Text());
  TOutcome o;
  o.Out = out.Path();
  o.Run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=" +
          std::to_string(CLOCK) + " QUENDRAL_SEED=1 QUENDRAL_FRAMES=" + std::to_string(frames) +
          " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home.Path()) +
          " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
          " QUENDRAL_AUDIO_LOG=" + qtest::ShellQuote(out / "audio.log") +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") +
          " QUENDRAL_INCBIN_DIR=" + qtest::ShellQuote(qtest::BinaryDir() + "/test-data/incbin") +
          " " + qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  const std::string last = qtest::ReadTextFile(out / "state.txt");
  if (!qtest::ReportValue(last, "frame").empty())
    o.Last_Frame = std::stoi(qtest::ReportValue(last, "frame"));
  return o;
}

// The upper screen as the first picture with the second dissolving over it: the share
// of the second that fits best, and the mean error of that fit.
struct TDissolve {
  double Share = 0, Error = 1e9;
};
TDissolve Fit_Dissolve(const plat::TPixmap& shot, const plat::TPixmap& first,
                       const plat::TPixmap& second) {
  double num = 0, den = 0;
  auto samples = [&](auto visit) {
    for (int y = 24; y < 300; y += 6)
      for (int x = 0; x < 800; x += 6)
        for (int c : {16, 8, 0})
          visit(Channel(first.ReadPixel(x, y), c), Channel(second.ReadPixel(x, y), c),
                Channel(shot.ReadPixel(x, y), c));
  };
  samples([&](int a, int b, int s) {
    num += double(s - a) * (b - a);
    den += double(b - a) * (b - a);
  });
  TDissolve d;
  if (den <= 0) return d;
  d.Share = num / den;
  double err = 0;
  int n = 0;
  samples([&](int a, int b, int s) {
    err += std::fabs(s - (a + d.Share * (b - a)));
    ++n;
  });
  d.Error = err / n;
  return d;
}

// What both runs check: the pictures on the screen `shot_frames` into the ending, the
// music, and the end at the key and not before.
void Check_Dark_Sequence(const TOutcome& o, int key_frame, bool clock) {
  ASSERT_EQ(o.Run.Status, 0) << o.Run.Err;
  const std::string audio = qtest::ReadTextFile(o.Out + "/audio.log");
  EXPECT_NE(audio.find("music/insanity.ogg"), std::string::npos) << audio;
  EXPECT_EQ(audio.find("music/quendral_theme.ogg"), std::string::npos) << audio;
  // The ending waited for the key and ended at it, before the frame limit.
  EXPECT_GE(o.Last_Frame, key_frame);
  EXPECT_LE(o.Last_Frame, key_frame + 2);

  const plat::PixmapPtr shot = plat::LoadPixmap(o.Out + "/ending.png");
  const plat::PixmapPtr end1 = Picture("end1.png"), end2 = Picture("end2.png");
  const plat::PixmapPtr text = Picture("endtext1.png");
  ASSERT_TRUE(shot && end1 && end2 && text);
  // The ending's text has risen from the bottom edge, whole and in its own colours.
  const TFound found = Find_Text(*shot, *text);
  EXPECT_GT(found.Agree, 0.9) << "text at " << found.Top;
  EXPECT_GT(found.Top, 400);
  EXPECT_LT(found.Top, 590);
  // Above it, the failing Spire with the Umbral Mirror part-way dissolved over it.
  const TDissolve d = Fit_Dissolve(*shot, *end1, *end2);
  EXPECT_GT(d.Share, 0.05);
  EXPECT_LT(d.Share, 0.8);
  EXPECT_LT(d.Error, 4.0) << "share " << d.Share;
  if (clock) {
    EXPECT_GT(Clock_Pixels(*shot), 20) << "the destroyer's clock";
  } else {
    EXPECT_LT(Clock_Pixels(*shot), 3);
  }
}

// The player stands before the Umbral Mirror with the Crux, uses the mirror and answers
// "Do it": the Crux is taken and the dark ending plays until a key.
TEST(EndingRun, UmbralMirrorPlaysTheDarkEndingUntilAKey) {
  TScript s;
  s.Console("map_port shadowmirk_l1 ; move_player " + std::to_string(BEFORE_MIRROR) +
            " ; give_item (Crux of Ages)");
  Global_Map_HandleX = BEFORE_MIRROR % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = BEFORE_MIRROR / 100 - VIEW_PLAYER_ROW;
  // The mirror stands tall on its cell: the pointer on its glass.
  const int mx = Tile_View_X(MIRROR) + 26, my = Tile_View_Y(MIRROR) + 13 - 30;
  const int use = s.Frame() + 20;
  s.At(use, "state before");
  s.At(use, "move " + std::to_string(mx) + " " + std::to_string(my));
  s.At(use + 2, "down 1");
  s.At(use + 3, "up 1");
  s.At(use + 40, "state asked");
  s.At(use + 42, "char d");
  s.At(use + 44, "move 799 599");
  const int shot = use + 42 + 320, key = shot + 60;
  s.At(shot, "shot ending");
  s.At(key, "char 32");
  qtest::TempDir out;
  const TOutcome o = Run_World(out, s, key + 100);

  const std::string before = qtest::ReadTextFile(out / "before.txt");
  ASSERT_EQ(qtest::ReportValue(before, "map"), "shadowmirk_l1") << before;
  ASSERT_EQ(qtest::ReportValue(before, "player_cell"), std::to_string(BEFORE_MIRROR));
  ASSERT_NE(before.find("Crux of Ages"), std::string::npos) << before;
  const std::string asked = qtest::ReadTextFile(out / "asked.txt");
  EXPECT_NE(asked.find("Crux of Ages"), std::string::npos) << "not taken before the answer";
  Check_Dark_Sequence(o, key, false);
}

// After the Crux is set on the pedestal, the Chancellor falls, the sixteen guards rush in
// and fall in turn (each through its own death); the sixteenth's death shows the
// destroyer's message, and past it the dark ending runs with its clock until a mouse
// button.
TEST(EndingRun, SixteenthGuardPlaysTheDestroyerEndingUntilAButton) {
  TScript s;
  s.Console("map_port bs ; move_player " + std::to_string(SPIRE_ARRIVAL) + " ; cond_special 7");
  // The Chancellor's fall as its death script has it (a kill-all would take the guards
  // born of it too).
  s.Console("remove_npc 89 ; quest 57 2 ; cond_special 9");
  s.At(s.Frame(), "state guards");
  s.Console("cond_special 20");
  const int box = s.Frame() + 20;
  s.At(box, "state box");
  s.At(box, "shot box");
  s.At(box + 2, "char 13");
  s.At(box + 4, "move 799 599");
  const int shot = box + 2 + 320, press = shot + 60;
  s.At(shot, "shot ending");
  s.At(press, "down 1");
  qtest::TempDir out;
  const TOutcome o = Run_World(out, s, press + 100);

  const std::string guards = qtest::ReadTextFile(out / "guards.txt");
  EXPECT_EQ(qtest::ReportValue(guards, "quest.57"), "2") << guards;
  std::istringstream lines(guards);
  int spawned = 0;
  for (std::string line; std::getline(lines, line);) spawned += line.rfind("creature: 23 ", 0) == 0;
  EXPECT_EQ(spawned, 16) << guards;
  const std::string at_box = qtest::ReadTextFile(out / "box.txt");
  EXPECT_EQ(qtest::ReportValue(at_box, "quest.60"), "16") << at_box;
  const plat::PixmapPtr message = plat::LoadPixmap(out / "box.png");
  ASSERT_TRUE(message);
  // The box's text area (from (265, 212), lines of 265 pixels): its one gold word is the
  // title, wherever the face's widths wrap it.
  EXPECT_GT(qtest::Pixels_Near(*message, 265, 212, 270, 140, 255, 200, 10), 40)
      << "the title in the message's gold";
  const std::string audio = qtest::ReadTextFile(out / "audio.log");
  EXPECT_LT(audio.find("SFX_Positive"), audio.find("music/insanity.ogg")) << audio;
  Check_Dark_Sequence(o, press, true);
}

// The endings' pictures and music against how the endings draw and play them: the text
// pictures centred on the screen as the credits are, the Tangletree's boughs reaching
// the bottom edge at their smallest and leaving the Spire in view between them, the
// Spire's foot fading out as it rises, and each piece of music lasting as long as its
// ending moves.
TEST(EndingPictures, FitHowTheEndingsDrawThem) {
  for (const char* name : {"endtext1.png", "endtext_good1.png", "endtext_good2.png"}) {
    SCOPED_TRACE(name);
    const plat::PixmapPtr p = Picture(name);
    ASSERT_TRUE(p);
    EXPECT_EQ(100 + p->Width / 2, 400) << "drawn at x 100";
    EXPECT_LE(p->Height, 560);
  }
  const plat::PixmapPtr good1 = Picture("endtext_good1.png");
  EXPECT_LE(85 + good1->Height, 300) << "clear of the Crux at the Spire's crown";

  const plat::PixmapPtr tree = Picture("tangletree.png");
  ASSERT_TRUE(tree);
  EXPECT_GE(tree->Height * 0.7833, 600.0) << "its foot below the screen at the first scale";
  int covered = 0;
  for (int y = 320; y < tree->Height; ++y) covered += (tree->ReadPixel(512, y) >> 24) > 0;
  EXPECT_EQ(covered, 0) << "the middle, where the Spire stands, stays open";

  const plat::PixmapPtr spire = Picture("spire.png");
  ASSERT_TRUE(spire);
  int foot = 0;
  for (int x = 0; x < spire->Width; ++x) foot += (spire->ReadPixel(x, spire->Height - 1) >> 24) > 8;
  EXPECT_EQ(foot, 0) << "the foot fades out";
  const uint32_t crux = spire->ReadPixel(219, 65);
  EXPECT_GT(Channel(crux, 0), 200) << "the Crux shines at the drawing handle";

  // The good ending plays 150 seconds; the dark one scrolls its text and the credits
  // at 15 pixels a second, 3 seconds in, until the thank-you shows.
  const plat::PixmapPtr text = Picture("endtext1.png"), credits = Picture("credits.png");
  ASSERT_TRUE(text && credits);
  const double scroll = 3 + (600 - (40 - text->Height - credits->Height)) / 15.0;
  const double theme =
      plat::SoundLengthSeconds(plat::LoadSound(qtest::WorkDir() + "/music/quendral_theme.ogg"));
  const double dark =
      plat::SoundLengthSeconds(plat::LoadSound(qtest::WorkDir() + "/music/insanity.ogg"));
  EXPECT_GT(theme, 140);
  EXPECT_LE(theme, 152);
  EXPECT_GT(dark, scroll - 5) << scroll;
  EXPECT_LT(dark, scroll + 30) << scroll;
}

}  // namespace

}  // namespace ending_run_test
