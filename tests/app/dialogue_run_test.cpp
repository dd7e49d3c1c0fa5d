// The real program, headless through the fast launch with the fixture story files: a
// click on a person opens the conversation, a response moves it on, "END" closes it,
// a second person plays the dramatic cue, and the marker beside the start shows a
// long narrative in the reading window, paged with "m".
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace dialogue_run_test {

namespace {

constexpr int START_CELL = 30 + 100 * 176;
constexpr int GUNTHER_CELL = 29 + 100 * 175;
constexpr int LARRUS_CELL = 29 + 100 * 177;
constexpr int MARKER_CELL = 30 + 100 * 175;

struct TPoint {
  int X, Y;
};

TPoint Centre_Of(int cell) {
  Global_Map_HandleX = START_CELL % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = START_CELL / 100 - VIEW_PLAYER_ROW;
  return {Tile_View_X(cell) + 26, Tile_View_Y(cell) + 13};
}

// Share of the opaque pixels of a picture drawn at (x, y) that the shot shows as they are.
double Shown(const plat::PixmapPtr& shot, const std::string& picture, int x, int y, int w = 0,
             int h = 0) {
  const plat::PixmapPtr pic = plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/" + picture);
  if (!pic) return 0;
  if (w == 0) w = pic->Width;
  if (h == 0) h = pic->Height;
  int opaque = 0, same = 0;
  for (int py = 0; py < h; py += 2)
    for (int px = 0; px < w; px += 2) {
      const uint32_t p = pic->ReadPixel(px, py);
      if ((p >> 24) != 255) continue;
      ++opaque;
      same += (p & 0xFFFFFF) == (shot->ReadPixel(x + px, y + py) & 0xFFFFFF);
    }
  return opaque == 0 ? 0 : double(same) / opaque;
}

int Differences(const plat::PixmapPtr& a, const plat::PixmapPtr& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += a->ReadPixel(x, y) != b->ReadPixel(x, y);
  return n;
}

TEST(DialogueRun, TalkRespondEndTheCueAndAPagedNarrative) {
  const TPoint gunther = Centre_Of(GUNTHER_CELL), larrus = Centre_Of(LARRUS_CELL),
               marker = Centre_Of(MARKER_CELL);
  // Responses under Gunther's opening: rows of 30 pixels from y 300.
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400, 2);  // past the launcher
  // From the developer console: the salamanders away (persons and creatures in sight
  // of each other fight) and the two persons beside the start cell.
  const std::string line = "remove_npc 1 ; drop_ent 66 " + std::to_string(GUNTHER_CELL) +
                           " ; drop_ent 72 " + std::to_string(LARRUS_CELL);
  s << "10 key 0xA1\n10 key 0x4B\n10 key 0x78\n11 keyup 0xA1\n11 keyup 0x4B\n11 keyup 0x78\n"
    << "13 key 192\n14 keyup 192\n";
  int f = 16;
  for (char c : line)
    s << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  s << f++ << " char 13\n";
  s << "80 key 0xA1\n80 key 0x4B\n80 key 0x78\n81 keyup 0xA1\n81 keyup 0x4B\n81 keyup 0x78\n";
  s << qtest::Click_Lines(90, gunther.X, gunther.Y, 2)    // talk: the portraits slide in
    << "125 shot talk_open\n"                             //
    << qtest::Click_Lines(130, 400, 345, 2)               // "What is north of here?"
    << "145 shot talk_reply\n"                            //
    << qtest::Click_Lines(150, 400, 405, 2)               // "Goodbye for now."
    << "160 shot talk_end\n"                              //
    << qtest::Click_Lines(165, 400, 435, 2)               // END
    << "175 state after_talk\n"                           //
    << qtest::Click_Lines(180, larrus.X, larrus.Y, 2)     // Larrus: the dramatic cue
    << "210 shot cue\n"                                   //
    << qtest::Click_Lines(215, 400, 435, 2)               // END
    << qtest::Click_Lines(230, marker.X, marker.Y, 2, 5)  // one step onto the marker
    << "285 shot narrative_1\n"                           //
    << "290 char m\n"                                     //
    << "300 shot narrative_2\n"                           //
    << "305 char m\n"                                     //
    << "315 state final\n";
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out,
                          {.Frames = 320,
                           .AudioLog = "audio.log",
                           .Env = "QUENDRAL_INCBIN_DIR=" +
                                  qtest::ShellQuote(qtest::BinaryDir() + "/test-data/incbin")});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const plat::PixmapPtr open = plat::LoadPixmap(out / "talk_open.png");
  const plat::PixmapPtr reply = plat::LoadPixmap(out / "talk_reply.png");
  const plat::PixmapPtr end = plat::LoadPixmap(out / "talk_end.png");
  ASSERT_TRUE(open && reply && end);
  // The portraits in their frames, slid home; the window; the statement's dark brown
  // and the responses' dark blue rows.
  EXPECT_GT(Shown(open, "Port_Frame.png", 143, 75, 78, 8), 0.8);
  EXPECT_GT(Shown(open, "Port_Frame.png", 143, 315, 78, 8), 0.8);
  EXPECT_GT(Shown(open, "Big_Text_Window.png", 212, 50, 376, 10), 0.9);
  EXPECT_GT(qtest::Pixels_Near(*open, 230, 75, 340, 60, 25, 15, 0), 100) << "the statement";
  EXPECT_GT(qtest::Pixels_Near(*open, 232, 305, 340, 140, 0, 0, 50), 200) << "five response rows";
  // The answer: another statement over the same responses.
  EXPECT_GT(Differences(open, reply, 230, 75, 340, 60), 100);
  EXPECT_GT(qtest::Pixels_Near(*reply, 232, 305, 340, 140, 0, 0, 50), 200);
  // "Safe roads." offers nothing: the END button.
  EXPECT_GT(Shown(end, "Buttons.png", 341, 420, 118, 30), 0.5);
  EXPECT_GT(Differences(reply, end, 232, 305, 340, 140), 300) << "the response rows gone";

  const std::string after = qtest::ReadTextFile(out / "after_talk.txt");
  EXPECT_EQ(qtest::ReportValue(after, "quest.97"), "1") << after;
  EXPECT_EQ(qtest::ReportValue(after, "player_cell"), std::to_string(START_CELL));

  // The reading window: the big window, its rows and the page counter, turned by "m".
  const plat::PixmapPtr page1 = plat::LoadPixmap(out / "narrative_1.png");
  const plat::PixmapPtr page2 = plat::LoadPixmap(out / "narrative_2.png");
  ASSERT_TRUE(page1 && page2);
  EXPECT_GT(Shown(page1, "Big_Text_Window.png", 212, 50, 376, 10), 0.9);
  EXPECT_GT(qtest::Pixels_Near(*page1, 235, 80, 330, 300, 5, 5, 5), 300) << "the text rows";
  EXPECT_GT(qtest::Pixels_Near(*page1, 230, 427, 60, 14, 5, 5, 5), 10) << "the page counter";
  EXPECT_GT(Differences(page1, page2, 235, 80, 330, 300), 300) << "the second page";

  const std::string final = qtest::ReadTextFile(out / "final.txt");
  EXPECT_EQ(qtest::ReportValue(final, "player_cell"), std::to_string(MARKER_CELL)) << final;
  EXPECT_NE(qtest::ReportValue(final, "narrative_seen").find("200"), std::string::npos) << final;
  const std::string audio = qtest::ReadTextFile(out / "audio.log");
  for (const char* sound : {"SFX_Narration", "SFX_Key_Punch", "dramatic_cue"})
    EXPECT_NE(audio.find(sound), std::string::npos) << sound << "\n" << audio;
}

}  // namespace

}  // namespace dialogue_run_test
