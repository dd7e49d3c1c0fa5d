// The real program, headless through the fast launch with the world's own story files:
// the opening passage, the note to self in the reading window (its hidden script puts
// quests 1 and 21 in the journal), then Maddock's first meeting, whose first response
// finishes quest 1 and gives quest 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace {

constexpr int START_CELL = 30 + 100 * 176;
constexpr int MADDOCK_CELL = 29 + 100 * 175;

int Differences(const plat::PixmapPtr& a, const plat::PixmapPtr& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += a->ReadPixel(x, y) != b->ReadPixel(x, y);
  return n;
}

TEST(WorldStoryRun, TheNoteToSelfThenMaddock) {
  Global_Map_HandleX = START_CELL % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = START_CELL / 100 - VIEW_PLAYER_ROW;
  const int mx = Tile_View_X(MADDOCK_CELL) + 26, my = Tile_View_Y(MADDOCK_CELL) + 13;
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400, 2);  // past the launcher
  // From the developer console: the salamanders away, the opening passage, the note to
  // self as the kit chest's journal entry shows it, and Maddock beside the start.
  const std::string line =
      "remove_npc 1 ; narrative 2 ; book 1 ; drop_ent 51 " + std::to_string(MADDOCK_CELL);
  s << "10 key 0xA1\n10 key 0x4B\n10 key 0x78\n11 keyup 0xA1\n11 keyup 0x4B\n11 keyup 0x78\n"
    << "13 key 192\n14 keyup 192\n";
  int f = 16;
  for (char c : line)
    s << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  s << f++ << " char 13\n";
  s << "110 shot note\n"
    << "115 char o\n"  // OK closes the note; its script runs
    << "125 state after_note\n"
    << "130 key 0xA1\n130 key 0x4B\n130 key 0x78\n131 keyup 0xA1\n131 keyup 0x4B\n"
    << "131 keyup 0x78\n"
    << qtest::Click_Lines(140, mx, my, 2)  // talk to Maddock: branch 0
    << "175 shot maddock_first\n"
    << qtest::Click_Lines(180, 400, 310, 2)  // the only response: the note
    << "200 shot maddock_reply\n"
    << "205 state after_talk\n";
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=210 QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
          qtest::ShellQuote(home.Path()) + " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;

  // The note in the reading window: dark text rows on the sheet.
  const plat::PixmapPtr note = plat::LoadPixmap(out / "note.png");
  ASSERT_TRUE(note);
  EXPECT_GT(qtest::Pixels_Near(*note, 235, 80, 330, 300, 5, 5, 5), 300) << "the note's rows";
  const std::string afterNote = qtest::ReadTextFile(out / "after_note.txt");
  EXPECT_EQ(qtest::ReportValue(afterNote, "quest.1"), "1") << afterNote;
  EXPECT_EQ(qtest::ReportValue(afterNote, "quest.21"), "1") << afterNote;
  EXPECT_NE(qtest::ReportValue(afterNote, "narrative_seen").find("2"), std::string::npos)
      << afterNote;

  // Maddock's first meeting, then his answer to the note: another statement.
  const plat::PixmapPtr first = plat::LoadPixmap(out / "maddock_first.png");
  const plat::PixmapPtr reply = plat::LoadPixmap(out / "maddock_reply.png");
  ASSERT_TRUE(first && reply);
  EXPECT_GT(qtest::Pixels_Near(*first, 230, 75, 340, 60, 25, 15, 0), 100) << "Maddock's statement";
  EXPECT_GT(qtest::Pixels_Near(*first, 232, 305, 340, 30, 0, 0, 50), 20) << "the response row";
  EXPECT_GT(Differences(first, reply, 230, 75, 340, 60), 100) << "his answer";
  const std::string after = qtest::ReadTextFile(out / "after_talk.txt");
  EXPECT_EQ(qtest::ReportValue(after, "quest.1"), "9") << after;
  EXPECT_EQ(qtest::ReportValue(after, "quest.2"), "1") << after;
}

}  // namespace
