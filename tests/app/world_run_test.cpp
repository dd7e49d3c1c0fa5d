// The real program, headless, on the world's own maps: a new game wakes at the
// Stormwatch Cairn, steps beside the kit chest and opens it; a tap acts as a click; a
// walk west out of Grimmhold's outer passage arrives on Tangletree's eastern edge; and
// crossing the Upper City's south edge tells its narrative once.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace world_run_test {

namespace {

// The environment of a run: fixture story texts, so the world's changing texts cannot
// open windows the script does not expect.
std::string Env(const qtest::TempDir& home, const qtest::TempDir& out, int frames) {
  return "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
         "QUENDRAL_SEED=1 QUENDRAL_FRAMES=" +
         std::to_string(frames) +
         " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home.Path()) +
         " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
         " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") +
         " QUENDRAL_INCBIN_DIR=" + qtest::ShellQuote(qtest::BinaryDir() + "/test-data/incbin") +
         " ";
}

// Where a cell's diamond centre lies in the view while the player stands on `player`.
void View_Centre(int cell, int player, int& x, int& y) {
  const int saved_x = Global_Map_HandleX, saved_y = Global_Map_HandleY;
  Global_Map_HandleX = player % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = player / 100 - VIEW_PLAYER_ROW;
  x = Tile_View_X(cell) + 26;
  y = Tile_View_Y(cell) + 13;
  Global_Map_HandleX = saved_x;
  Global_Map_HandleY = saved_y;
}

int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.ReadPixel(x, y) != b.ReadPixel(x, y);
  return n;
}

TEST(WorldRun, WakeAtTheCairnAndOpenTheKitChest) {
  constexpr int START = 33 + 100 * 172, CHEST = 32 + 100 * 173, BESIDE = 33 + 100 * 174;
  ASSERT_LE(Distance(BESIDE, CHEST), 52);
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  int px, py, hx, hy;
  View_Centre(START, START, px, py);
  View_Centre(CHEST, BESIDE, hx, hy);
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "28 state woke\n"
         // One step down the screen, beside the chest.
         << "30 move " << px << " " << py + 120 << "\n31 down 1\n33 up 1\n"
         << "70 state beside\n70 shot beside\n"
         << "72 move " << hx << " " << hy - 8 << "\n74 down 1\n75 up 1\n"
         << "76 move 700 520\n"
         << "90 shot chest\n90 state chest\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::RunCommand(
      Env(home, out, 92) + qtest::ShellQuote(qtest::BinaryDir() + "/quendral"), work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string woke = qtest::ReadTextFile(out / "woke.txt");
  EXPECT_EQ(qtest::ReportValue(woke, "map"), "35") << woke;
  EXPECT_EQ(qtest::ReportValue(woke, "map_name"), "The Vale of Aridell");
  EXPECT_EQ(qtest::ReportValue(woke, "player_cell"), std::to_string(START));
  const std::string beside = qtest::ReadTextFile(out / "beside.txt");
  ASSERT_EQ(qtest::ReportValue(beside, "player_cell"), std::to_string(BESIDE)) << beside;

  // The chest holds the map's six things and the fighter's kit in items 5 and 6.
  const std::string chest = qtest::ReadTextFile(out / "chest.txt");
  EXPECT_NE(chest.find("log: 3 You see a warden's coffer.\n"), std::string::npos) << chest;
  for (const char* item : {"0 Journal Entry", "1 Healing Elixir I", "2 Torch", "3 Iron Dagger",
                           "4 Apprentice Wizard's Hat", "5 Iron Short Sword", "7 Pilgrim's Ankh"}) {
    EXPECT_NE(chest.find(std::string("object_item: 17332 ") + item), std::string::npos)
        << item << "\n"
        << chest;
  }

  plat::PixmapPtr before = plat::LoadPixmap(out / "beside.png");
  plat::PixmapPtr shot = plat::LoadPixmap(out / "chest.png");
  ASSERT_TRUE(before && shot);
  // The chest window stands at (342, 61) over the map.
  EXPECT_GT(Changed(*before, *shot, 345, 65, 560, 160), 10000);
  // The figure stands at the view's centre cell, the cairn's stones about it: each
  // drawn over the heath in colours the grass never has.
  auto not_grass = [&](int cell, int up) {
    int x, y, n = 0;
    View_Centre(cell, BESIDE, x, y);
    for (int dy = -up - 6; dy <= -up + 6; ++dy) {
      for (int dx = -6; dx <= 6; ++dx) {
        const uint32_t p = shot->ReadPixel(x + dx, y + dy);
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        n += !(g > r + 12 && g > b + 12);
      }
    }
    return n;
  };
  EXPECT_GT(not_grass(BESIDE, 30), 80) << "the figure";
  for (int stone : {34 + 100 * 170, 27 + 100 * 171, 29 + 100 * 177}) {
    EXPECT_GT(not_grass(stone, 20), 80) << "a stone of the cairn at " << stone;
  }
  EXPECT_LT(not_grass(31 + 100 * 180, 0), 60) << "the open heath for comparison";
}

// A tap, the button pressed and let go within one frame (a touchpad's tap, a fast click),
// does what a click held for a frame does: it opens the warden's coffer beside the start
// and presses the take-all button of the coffer's window.
TEST(WorldRun, ATapActsAsAClick) {
  constexpr int START = 33 + 100 * 172, CHEST = 32 + 100 * 173;
  ASSERT_LE(Distance(START, CHEST), 52);
  int hx, hy;
  View_Centre(CHEST, START, hx, hy);
  for (int hold : {0, 1}) {
    SCOPED_TRACE(hold == 0 ? "let go in the frame of the press" : "let go a frame later");
    qtest::TempDir work, home, out;
    qtest::Make_World_Folder(work.Path());
    std::ostringstream script;
    auto click = [&](int frame, int x, int y) {
      script << frame - 2 << " move " << x << " " << y << "\n"
             << frame << " down 1\n"
             << frame + hold << " up 1\n";
    };
    script << "1 move 165 400\n2 down 1\n3 up 1\n";
    click(72, hx, hy - 8);
    script << "90 state open\n";
    // The take-all button: right of x + 196 between y + 19 and y + 39 of (342, 61).
    click(100, 545, 90);
    script << "125 state taken\n";
    qtest::WriteTextFile(work / "run.txt", script.str());
    const qtest::TRun run = qtest::RunCommand(
        Env(home, out, 127) + qtest::ShellQuote(qtest::BinaryDir() + "/quendral"), work.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;

    const std::string open = qtest::ReadTextFile(out / "open.txt");
    EXPECT_NE(open.find("log: 3 You see a warden's coffer.\n"), std::string::npos) << open;
    EXPECT_EQ(qtest::ReportValue(open, "player_cell"), std::to_string(START)) << open;
    EXPECT_NE(open.find("object_item: 17332 "), std::string::npos) << open;
    const std::string taken = qtest::ReadTextFile(out / "taken.txt");
    EXPECT_EQ(taken.find("object_item: 17332 "), std::string::npos) << "emptied\n" << taken;
    EXPECT_NE(taken.find("log: 3 Pilgrim's Ankh added to inventory.\n"), std::string::npos)
        << taken;
  }
}

TEST(WorldRun, WalkWestOutOfGrimmholdIntoTangletree) {
  constexpr int PASSAGE = 3 + 100 * 27;
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  int px, py;
  View_Centre(PASSAGE, PASSAGE, px, py);
  // The developer's console puts the figure in the outer passage, beyond the lowered
  // portcullis; then the button is held left of the figure.
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "20 key 0xA1\n20 key 0x4B\n20 key 0x78\n22 keyup 0x78\n22 keyup 0x4B\n22 keyup 0xA1\n"
         << "26 key 192\n27 keyup 192\n";
  int frame = 30;
  for (char c : std::string("move_player 2703")) {
    script << frame++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  }
  script << frame++ << " char 13\n";
  script << "60 state passage\n"
         << "62 move " << px - 150 << " " << py << "\n64 down 1\n"
         << "160 state arrived\n160 shot arrived\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::RunCommand(
      Env(home, out, 162) + qtest::ShellQuote(qtest::BinaryDir() + "/quendral"), work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string passage = qtest::ReadTextFile(out / "passage.txt");
  ASSERT_EQ(qtest::ReportValue(passage, "player_cell"), std::to_string(PASSAGE)) << passage;
  const std::string arrived = qtest::ReadTextFile(out / "arrived.txt");
  EXPECT_EQ(qtest::ReportValue(arrived, "map"), "34") << arrived;
  const int cell = std::stoi(qtest::ReportValue(arrived, "player_cell"));
  EXPECT_LE(cell % 100, 98) << "arrived on column 98, then walked on";
  EXPECT_GE(cell / 100, 26);
  EXPECT_LE(cell / 100, 28);
}

// The Upper City's south band tells narrative 51 on the step that leaves it, once only:
// the second crossing goes down to the Lower City in silence. The world's own texts are
// read here, since the passage is short enough for the log.
TEST(WorldRun, CrossingTheUpperCitysSouthEdgeTellsNarrative51Once) {
  constexpr int ABOVE_BAND = 50 + 100 * 194;
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  int px, py;
  View_Centre(ABOVE_BAND, ABOVE_BAND, px, py);
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "20 key 0xA1\n20 key 0x4B\n20 key 0x78\n22 keyup 0x78\n22 keyup 0x4B\n22 keyup 0xA1\n";
  int frame = 26;
  // The console (opened afresh each time) takes the player to the cell above the band.
  auto console = [&](const std::string& line) {
    script << frame << " key 192\n" << frame + 1 << " keyup 192\n";
    frame += 4;
    for (char c : line)
      script << frame++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
    script << frame++ << " char 13\n";
  };
  console("map_port 51 ; move_player " + std::to_string(ABOVE_BAND));
  script << frame + 20 << " state above_1\n"
         << frame + 22 << " move " << px << " " << py + 120 << "\n"
         << frame + 24 << " down 1\n"
         << frame + 110 << " up 1\n"
         << frame + 120 << " state below_1\n";
  frame += 130;
  console("map_port 51 ; move_player " + std::to_string(ABOVE_BAND));
  script << frame + 20 << " state above_2\n"
         << frame + 22 << " move " << px << " " << py + 120 << "\n"
         << frame + 24 << " down 1\n"
         << frame + 110 << " up 1\n"
         << frame + 120 << " state below_2\n";
  const int frames = frame + 122;
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(
      work, home, out, {.Frames = frames, .Shots = false, .AudioLog = "audio.log"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  for (const char* name : {"above_1", "above_2"}) {
    const std::string above = qtest::ReadTextFile(out / (std::string(name) + ".txt"));
    ASSERT_EQ(qtest::ReportValue(above, "map"), "51") << name << "\n" << above;
    ASSERT_EQ(qtest::ReportValue(above, "player_cell"), std::to_string(ABOVE_BAND)) << name;
  }
  const std::string above2 = qtest::ReadTextFile(out / "above_2.txt");
  EXPECT_NE((" " + qtest::ReportValue(above2, "narrative_seen") + " ").find(" 51 "),
            std::string::npos)
      << "the first crossing marked it: " << above2;
  for (const char* name : {"below_1", "below_2"}) {
    const std::string below = qtest::ReadTextFile(out / (std::string(name) + ".txt"));
    EXPECT_EQ(qtest::ReportValue(below, "map"), "52") << name << "\n" << below;
  }
  // Counted from the Upper City's music on: the cairn at the start has its own passage.
  const std::string log = qtest::ReadTextFile(out / "audio.log");
  const std::string audio = log.substr(std::min(log.find("rerizuva"), log.size()));
  ASSERT_FALSE(audio.empty()) << log;
  int told = 0;
  for (std::size_t at = audio.find("SFX_Narration"); at != std::string::npos;
       at = audio.find("SFX_Narration", at + 1))
    ++told;
  EXPECT_EQ(told, 1) << audio;
}

}  // namespace

}  // namespace world_run_test
