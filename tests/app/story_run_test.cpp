// The real program, headless through the fast launch: stepping on a story trigger
// gives a quest and a key and shows a picture; the key j then opens the journal with
// the quest's text. Stepping on another trigger plays the good ending, which ends the
// program by itself after 150 seconds or at once on a key.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace story_run_test {

namespace {

constexpr int START_CELL = 30 + 100 * 176;
constexpr int QUEST_TRIGGER = 31 + 100 * 176;
constexpr int ENDING_TRIGGER = 29 + 100 * 176;

struct TPoint {
  int X, Y;
};

// The centre of a cell in the view while the player stands on the start cell.
TPoint Centre_Of(int cell) {
  Global_Map_HandleX = START_CELL % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = START_CELL / 100 - VIEW_PLAYER_ROW;
  return {Tile_View_X(cell) + 26, Tile_View_Y(cell) + 13};
}

struct TOutcome {
  qtest::TRun Run;
  std::string Out;
};

// Runs the game with the input script; screenshots and reports go to `out`.
TOutcome Run_Game(const std::string& out, const std::string& script, int frames, int clock) {
  qtest::TempDir work, home;
  TOutcome o;
  o.Out = out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt", script);
  o.Run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=" +
          std::to_string(clock) + " QUENDRAL_SEED=1 QUENDRAL_FRAMES=" + std::to_string(frames) +
          " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home.Path()) +
          " QUENDRAL_SHOTS=" + qtest::ShellQuote(o.Out) +
          " QUENDRAL_AUDIO_LOG=" + qtest::ShellQuote(o.Out + "/audio.log") +
          " QUENDRAL_STATE=" + qtest::ShellQuote(o.Out + "/state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  return o;
}

bool Dark(uint32_t p) {
  return (p >> 16 & 255) < 60 && (p >> 8 & 255) < 60 && (p & 255) < 60;
}

TEST(StoryRun, TriggerGivesAQuestAKeyAndAPictureThenTheJournal) {
  const TPoint east = Centre_Of(QUEST_TRIGGER);
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "20 move " << east.X << " " << east.Y << "\n21 down 1\n26 up 1\n"
    << "30 move 700 580\n"  // the pointer off the picture
    << "80 shot picture\n80 state picture\n90 char a\n"
    << "100 char j\n110 shot journal\n120 char a\n130 state closed\n";
  qtest::TempDir out;
  const TOutcome o = Run_Game(out.Path(), s.str(), 132, 16);
  ASSERT_EQ(o.Run.Status, 0) << o.Run.Err;

  const std::string during = qtest::ReadTextFile(o.Out + "/picture.txt");
  EXPECT_EQ(qtest::ReportValue(during, "player_cell"), std::to_string(QUEST_TRIGGER)) << during;
  EXPECT_EQ(qtest::ReportValue(during, "quest.3"), "1") << during;
  EXPECT_NE(during.find("Crypt Key"), std::string::npos) << during;
  EXPECT_NE(during.find("log: 5 A quest has been added to your journal!"), std::string::npos);

  // The picture, centred and whole, with its prompt.
  const plat::PixmapPtr shot = plat::LoadPixmap(o.Out + "/picture.png");
  const plat::PixmapPtr picture =
      plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/Quendral.png");
  ASSERT_TRUE(shot);
  ASSERT_TRUE(picture);
  int same = 0, opaque = 0;
  for (int y = 0; y < picture->Height - 30; y += 4)
    for (int x = 0; x < picture->Width; x += 4) {
      const uint32_t p = picture->ReadPixel(x, y);
      if ((p >> 24) != 255) continue;
      ++opaque;
      const uint32_t q =
          shot->ReadPixel(x + 400 - picture->Width / 2, y + 300 - picture->Height / 2);
      same += (p & 0xFFFFFF) == (q & 0xFFFFFF);
    }
  ASSERT_GT(opaque, 100);
  EXPECT_GT(same, opaque * 9 / 10) << same << " of " << opaque;

  // The journal: the note sheet, the marker and dark text rows from y 111 at x 243.
  const plat::PixmapPtr journal = plat::LoadPixmap(o.Out + "/journal.png");
  ASSERT_TRUE(journal);
  int text = 0;
  for (int y = 111; y < 126; ++y)
    for (int x = 243; x < 560; ++x) text += Dark(journal->ReadPixel(x, y));
  EXPECT_GT(text, 40) << "the quest's text on the first row";
  int below = 0;
  for (int y = 150; y < 400; ++y)
    for (int x = 243; x < 560; ++x) below += Dark(journal->ReadPixel(x, y));
  EXPECT_LT(below, text) << "one short entry";

  const std::string closed = qtest::ReadTextFile(o.Out + "/closed.txt");
  EXPECT_EQ(qtest::ReportValue(closed, "quest.3"), "1");
  std::string audio = qtest::ReadTextFile(o.Out + "/audio.log");
  EXPECT_NE(audio.find("sound/Quest.wav"), std::string::npos) << audio;
  for (char& c : audio) c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(audio.find("sfx_stats_open"), std::string::npos) << audio;
  EXPECT_NE(audio.find("sfx_stats_close"), std::string::npos) << audio;
}

// The frame the program ended on (the state report written at exit).
int Last_Frame(const TOutcome& o) {
  return std::stoi(qtest::ReportValue(qtest::ReadTextFile(o.Out + "/state.txt"), "frame"));
}

TEST(StoryRun, GoodEndingEndsByItselfOrAtAKey) {
  const TPoint west = Centre_Of(ENDING_TRIGGER);
  const std::string walk = "1 move 165 400\n2 down 1\n3 up 1\n20 move " + std::to_string(west.X) +
                           " " + std::to_string(west.Y) + "\n21 down 1\n26 up 1\n30 move 700 580\n";
  // Untouched: 150 seconds of the virtual clock, then the program ends with status 0.
  qtest::TempDir out1, out2;
  const TOutcome alone =
      Run_Game(out1.Path(), walk + "60 state ending\n150 shot ending\n", 400, 1000);
  ASSERT_EQ(alone.Run.Status, 0) << alone.Run.Err;
  const int end = Last_Frame(alone);
  EXPECT_LT(end, 400) << "ended by itself";
  const std::string audio = qtest::ReadTextFile(alone.Out + "/audio.log");
  EXPECT_NE(audio.find("music/quendral_theme.ogg"), std::string::npos) << audio;
  // Mid-way the dimmed sky, spire and text are on the screen.
  const plat::PixmapPtr mid = plat::LoadPixmap(alone.Out + "/ending.png");
  ASSERT_TRUE(mid);
  int drawn = 0, samples = 0;
  for (int y = 0; y < 600; y += 10)
    for (int x = 0; x < 800; x += 10, ++samples) drawn += (mid->ReadPixel(x, y) & 0xF0F0F0) != 0;
  EXPECT_GT(drawn, samples / 4) << "the ending's pictures";

  // The ending began about 150 frames before the end; a key on its first frame ends it.
  const int begin = end - 151;
  ASSERT_GT(begin, 26);
  std::string keyed = walk;
  for (int f = begin - 3; f <= begin + 3; ++f) keyed += std::to_string(f) + " char 200\n";
  const TOutcome quick = Run_Game(out2.Path(), keyed, 400, 1000);
  ASSERT_EQ(quick.Run.Status, 0) << quick.Run.Err;
  EXPECT_LE(Last_Frame(quick), begin + 4);
}

}  // namespace

}  // namespace story_run_test
