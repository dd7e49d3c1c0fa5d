// The real program, headless through the fast launch on the world's own "35" with the
// world's own story texts: the opening passage at the cairn, the journal entry taken
// from the kit chest and read (its hidden script puts quests 1 and 21 in the journal),
// the journal itself, then Maddock's first meeting, whose response about the note
// finishes quest 1 and gives quest 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace world_story_run_test {

namespace {

constexpr int START = 33 + 100 * 172;   // the cairn, where a new game wakes
constexpr int CHEST = 32 + 100 * 173;   // the kit chest
constexpr int BESIDE = 33 + 100 * 174;  // one step down the screen from the start
constexpr int OUTSIDE = 69 + 100 * 33;  // east of Maddock's doorway
constexpr int DOOR = 68 + 100 * 33;     // the doorway, three cells east of him
constexpr int MADDOCK = 65 + 100 * 33;

struct TPoint {
  int X, Y;
};

// Where a cell's diamond centre lies in the view while the player stands on `player`.
TPoint Centre(int cell, int player) {
  const int saved_x = Global_Map_HandleX, saved_y = Global_Map_HandleY;
  Global_Map_HandleX = player % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = player / 100 - VIEW_PLAYER_ROW;
  const TPoint p{Tile_View_X(cell) + 26, Tile_View_Y(cell) + 13};
  Global_Map_HandleX = saved_x;
  Global_Map_HandleY = saved_y;
  return p;
}

int Differences(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += a.ReadPixel(x, y) != b.ReadPixel(x, y);
  return n;
}

// For each of `bands` rows of `high` pixels, `step` apart from `top` on: whether ink near
// (r, g, b) is drawn between x0 and x1, as a string of '#' (inked) and '.' (empty).
std::string Inked_Bands(const plat::TPixmap& shot, int top, int step, int high, int bands, int x0,
                        int x1, int r, int g, int b) {
  std::string out;
  for (int i = 0; i < bands; ++i)
    out += qtest::Pixels_Near(shot, x0, top + step * i, x1 - x0, high, r, g, b) > 20 ? '#' : '.';
  return out;
}

// How many runs of inked rows the bands hold.
int Blocks(const std::string& bands) {
  int n = 0;
  for (std::size_t i = 0; i < bands.size(); ++i)
    n += bands[i] == '#' && (i == 0 || bands[i - 1] == '.');
  return n;
}

// Input-script lines that open the developer console on `frame`, type `line` and enter it.
std::string Console_Lines(int frame, const std::string& line) {
  std::ostringstream s;
  s << frame << " key 192\n" << frame + 1 << " keyup 192\n";
  frame += 4;
  for (char c : line)
    s << frame++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  s << frame << " char 13\n";
  return s.str();
}

// Right Shift + K + F9 together: developer mode on or off.
std::string Developer_Keys(int frame) {
  std::ostringstream s;
  s << frame << " key 0xA1\n" << frame << " key 0x4B\n" << frame << " key 0x78\n";
  s << frame + 1 << " keyup 0xA1\n" << frame + 1 << " keyup 0x4B\n" << frame + 1 << " keyup 0x78\n";
  return s.str();
}

bool Has_Line(const std::string& report, const std::string& line) {
  return ("\n" + report).find("\n" + line + "\n") != std::string::npos;
}

TEST(WorldStoryRun, OpeningPassageJournalEntryAndMaddock) {
  const TPoint step = Centre(BESIDE, START);
  const TPoint chest = Centre(CHEST, BESIDE);
  const TPoint door = Centre(DOOR, OUTSIDE);
  const TPoint maddock = Centre(MADDOCK, DOOR);
  // Backpack slot 1, the first one a taken item goes to, in the inventory window.
  const TPoint backpack{15 + 21, 30 + 21};
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400, 1)  // past the launcher
    << "4 move 700 520\n"
    << "60 state opening\n"
    << qtest::Click_Lines(62, step.X, step.Y, 1, 2)  // one step down the screen
    << "100 shot opening\n"
    << qtest::Click_Lines(102, chest.X, chest.Y - 8, 2)  // open the kit chest
    << "106 move 700 520\n"
    << "118 shot chest\n118 state chest\n"
    << qtest::Click_Lines(120, 386, 96, 2)  // its first slot: the journal entry
    << "126 move 700 520\n"
    << "134 shot took\n134 state took\n"
    << qtest::Click_Lines(136, 550, 70, 2)  // the window's close button
    << "145 char i\n"
    // Right-click uses the item: its script is "book 1".
    << "150 move " << backpack.X << " " << backpack.Y << "\n152 down 2\n153 up 2\n"
    << "170 shot book\n"
    << qtest::Click_Lines(172, 400, 435, 2)  // OK
    << "180 state after_book\n"
    << "182 char i\n"
    << "186 move 700 520\n"
    << "190 char j\n"
    << "200 shot journal\n"
    << "202 char a\n"
    << "210 state after_journal\n"
    // Maddock's house lies far north-east of the cairn: the developer console puts the
    // player east of his doorway, and the last step is walked.
    << Developer_Keys(212) << Console_Lines(216, "move_player " + std::to_string(OUTSIDE))
    << Developer_Keys(240) << "250 state outside\n"
    << qtest::Click_Lines(252, door.X, door.Y, 2, 2) << "305 state door\n"
    << qtest::Click_Lines(306, maddock.X, maddock.Y, 2)  // talk to him
    << "312 move 700 520\n"
    << "330 shot maddock_first\n"
    << qtest::Click_Lines(332, 400, 315, 2)  // the response about the note
    << "338 move 700 520\n"
    << "350 shot maddock_reply\n350 state after_talk\n";
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  // No QUENDRAL_INCBIN_DIR: the world's own narratives, books and trees.
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 352});
  ASSERT_EQ(run.Status, 0) << run.Err;
  auto shot = [&](const std::string& name) {
    const plat::PixmapPtr p = plat::LoadPixmap(out / (name + ".png"));
    EXPECT_TRUE(p) << name;
    return p;
  };
  auto report = [&](const std::string& name) { return qtest::ReadTextFile(out / (name + ".txt")); };

  // The opening passage on the first turn: short enough for the message log, where it
  // stands in white rows under the green welcome, its paragraph marks nowhere.
  const std::string opening = report("opening");
  ASSERT_EQ(qtest::ReportValue(opening, "map"), "35") << opening;
  EXPECT_EQ(qtest::ReportValue(opening, "player_cell"), std::to_string(START));
  EXPECT_EQ(qtest::ReportValue(opening, "narrative_seen"), "2");
  EXPECT_NE(opening.find("\nlog: 5 Rain. Cold rain on your face"), std::string::npos) << opening;
  std::istringstream lines(opening);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("log: ", 0) == 0) {
      EXPECT_EQ(line.find('*'), std::string::npos) << line;
    }
  }
  const plat::PixmapPtr openingShot = shot("opening");
  ASSERT_TRUE(openingShot);
  // The log's last eight rows: the green tip line, an empty row, "You awaken...", then
  // the passage's four rows (545 pixels each in the game's face).
  EXPECT_EQ(Inked_Bands(*openingShot, 471, 14, 14, 8, 25, 560, 250, 250, 250), "...#####")
      << "the passage's rows in the log";

  // The chest's first slot: the journal entry goes into the backpack, its icon leaves
  // the window and the other seven slots stay as they were.
  const std::string chestReport = report("chest");
  EXPECT_NE(chestReport.find("object_item: 17332 0 Journal Entry"), std::string::npos)
      << chestReport;
  const std::string took = report("took");
  EXPECT_EQ(qtest::ReportValue(took, "player_cell"), std::to_string(BESIDE));
  EXPECT_EQ(qtest::ReportValue(took, "slot.1"), "Journal Entry x0") << took;
  EXPECT_TRUE(Has_Line(took, "log: 3 Journal Entry added to inventory.")) << took;
  EXPECT_EQ(took.find("object_item: 17332 0 Journal Entry"), std::string::npos) << took;
  const plat::PixmapPtr chestShot = shot("chest"), tookShot = shot("took");
  ASSERT_TRUE(chestShot && tookShot);
  EXPECT_GT(Differences(*chestShot, *tookShot, 365, 75, 42, 42), 300) << "slot 0 emptied";
  EXPECT_EQ(Differences(*chestShot, *tookShot, 407, 75, 126, 42), 0) << "slots 1 to 3";
  EXPECT_EQ(Differences(*chestShot, *tookShot, 365, 117, 168, 42), 0) << "slots 4 to 7";

  // Book 1 on the note sheet: its paragraphs as dark rows with empty rows between.
  const plat::PixmapPtr book = shot("book");
  ASSERT_TRUE(book);
  const std::string rows = Inked_Bands(*book, 80, 15, 15, 21, 235, 560, 5, 5, 5);
  EXPECT_EQ(Blocks(rows), 5) << rows;
  EXPECT_GE(std::count(rows.begin(), rows.end(), '#'), 9) << rows;
  const std::string afterBook = report("after_book");
  EXPECT_EQ(qtest::ReportValue(afterBook, "quest.1"), "1") << afterBook;
  EXPECT_EQ(qtest::ReportValue(afterBook, "quest.21"), "1") << afterBook;
  EXPECT_EQ(qtest::ReportValue(afterBook, "slot.1"), "Journal Entry x0") << "the note is kept";

  // The journal: two entries, each its own block of dark rows.
  const plat::PixmapPtr journal = shot("journal");
  ASSERT_TRUE(journal);
  const std::string entries = Inked_Bands(*journal, 111, 15, 15, 20, 243, 560, 5, 5, 5);
  EXPECT_EQ(Blocks(entries), 2) << entries;
  EXPECT_EQ(entries.find("#."), entries.find(".#") - 1) << "one empty row between: " << entries;
  EXPECT_GE(std::count(entries.begin(), entries.end(), '#'), 4) << entries;

  // Maddock: branch 0 of his tree, whose one response is the note; choosing it runs
  // its script and he answers with the next branch's statement and five responses.
  const std::string door_report = report("door");
  ASSERT_EQ(qtest::ReportValue(door_report, "player_cell"), std::to_string(DOOR)) << door_report;
  EXPECT_NE(door_report.find("creature: 51 " + std::to_string(MADDOCK) + " "), std::string::npos)
      << door_report;
  const plat::PixmapPtr first = shot("maddock_first"), reply = shot("maddock_reply");
  ASSERT_TRUE(first && reply);
  EXPECT_GT(qtest::Pixels_Near(*first, 230, 75, 340, 60, 25, 15, 0), 300) << "his statement";
  EXPECT_EQ(Inked_Bands(*first, 313, 30, 16, 5, 232, 570, 0, 0, 50), "#....") << "one response";
  EXPECT_GT(Differences(*first, *reply, 230, 75, 340, 90), 1000) << "his answer";
  EXPECT_EQ(Inked_Bands(*reply, 313, 30, 16, 5, 232, 570, 0, 0, 50), "#####") << "five responses";
  const std::string after = report("after_talk");
  EXPECT_EQ(qtest::ReportValue(after, "quest.1"), "9") << after;
  EXPECT_EQ(qtest::ReportValue(after, "quest.2"), "1") << after;
  EXPECT_EQ(qtest::ReportValue(after, "quest.21"), "1") << after;
}

// Omar killed before the player has spoken to him: on the world's "43" the developer
// console takes the player beside him and runs the event that kills every creature of
// the map. His death leaves the Green Goblin Key where he fell, and quest 29 is done;
// a click on the pile takes the key.
TEST(WorldStoryRun, OmarsDeathLeavesTheGreenKey) {
  constexpr int OMAR = 60 + 100 * 150;
  constexpr int ABOVE = 60 + 100 * 148;  // one step up the screen from him
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400, 1)  // past the launcher
    << "4 move 700 520\n"
    << Developer_Keys(10) << Console_Lines(14, "map_port 43 ; move_player " + std::to_string(ABOVE))
    << "50 state before\n"
    << Console_Lines(52, "cond_special 20") << Developer_Keys(90)
    << "110 state killed\n110 shot killed\n";
  const TPoint pile = Centre(OMAR, ABOVE);
  s << qtest::Click_Lines(112, pile.X, pile.Y, 2)  // the pile's window
    << "118 move 700 520\n120 shot pile\n"
    << qtest::Click_Lines(122, 386, 96, 2)  // its first slot: the key
    << "128 move 700 520\n140 state took\n140 shot took\n";
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 142});
  ASSERT_EQ(run.Status, 0) << run.Err;
  auto report = [&](const std::string& name) { return qtest::ReadTextFile(out / (name + ".txt")); };

  const std::string before = report("before");
  ASSERT_EQ(qtest::ReportValue(before, "map"), "43") << before;
  EXPECT_EQ(qtest::ReportValue(before, "player_cell"), std::to_string(ABOVE)) << before;
  EXPECT_NE(before.find("creature: 86 " + std::to_string(OMAR) + " "), std::string::npos) << before;
  EXPECT_EQ(qtest::ReportValue(before, "quest.29"), "") << "quest 29 given: " << before;

  const std::string killed = report("killed");
  EXPECT_EQ(killed.find("creature: 86 "), std::string::npos) << "Omar lives on: " << killed;
  EXPECT_EQ(qtest::ReportValue(killed, "quest.29"), "9") << killed;
  EXPECT_NE(killed.find("object_item: " + std::to_string(OMAR) + " 0 Green Goblin Key"),
            std::string::npos)
      << "no key where he fell: " << killed;

  const std::string took = report("took");
  EXPECT_EQ(qtest::ReportValue(took, "quest.29"), "9") << took;
  EXPECT_TRUE(Has_Line(took, "log: 3 Green Goblin Key added to inventory.")) << took;
  EXPECT_NE(took.find(": Green Goblin Key x"), std::string::npos) << "not carried: " << took;
  EXPECT_EQ(took.find("object_item: " + std::to_string(OMAR)), std::string::npos) << took;
}

// The Crux taken from its chest in the Brood Warren while the inventory is open: the click
// puts it on the pointer, and the chest's script, which asks whether the player carries it,
// finds it there: the errand to bring it home (quest 56) is in the journal at once.
TEST(WorldStoryRun, TheCruxTakenIntoTheHandStartsItsErrand) {
  constexpr int CHEST = 88 + 100 * 27;
  constexpr int BESIDE = 87 + 100 * 27;  // within the vault, west of the chest
  const TPoint chest = Centre(CHEST, BESIDE);
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400, 1)  // past the launcher
    << "4 move 700 520\n"
    << Developer_Keys(10)
    << Console_Lines(14, "map_port goblin_cit_l2 ; move_player " + std::to_string(BESIDE))
    << Developer_Keys(70) << "80 state before\n"
    << qtest::Click_Lines(82, chest.X, chest.Y - 8, 2)  // open the chest: its page is read
    << "86 move 700 520\n"
    << "100 shot page\n"
    << "102 char 13\n"  // the page closes
    << "110 char i\n"   // the inventory opens beside the chest's window
    << "120 shot open\n120 state open\n"
    << qtest::Click_Lines(122, 386, 96, 2)  // the chest's first slot: the Crux
    << "140 shot took\n140 state took\n";
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 142});
  ASSERT_EQ(run.Status, 0) << run.Err;
  auto report = [&](const std::string& name) { return qtest::ReadTextFile(out / (name + ".txt")); };

  const std::string before = report("before");
  ASSERT_EQ(qtest::ReportValue(before, "map"), "goblin_cit_l2") << before;
  ASSERT_EQ(qtest::ReportValue(before, "player_cell"), std::to_string(BESIDE)) << before;
  EXPECT_EQ(qtest::ReportValue(before, "quest.56"), "") << before;
  EXPECT_EQ(before.find("journal: "), std::string::npos) << before;

  const std::string open = report("open");
  EXPECT_EQ(qtest::ReportValue(open, "windows"), "inventory container") << open;
  EXPECT_NE(open.find("object_item: " + std::to_string(CHEST) + " 0 Crux of Ages"),
            std::string::npos)
      << open;
  EXPECT_EQ(qtest::ReportValue(open, "quest.56"), "") << "the errand begun with the page: " << open;

  const std::string took = report("took");
  EXPECT_EQ(qtest::ReportValue(took, "pointer_shape"), "held_item") << took;
  EXPECT_EQ(took.find(": Crux of Ages x"), std::string::npos) << "in the backpack: " << took;
  EXPECT_EQ(took.find("object_item: " + std::to_string(CHEST) + " 0 Crux of Ages"),
            std::string::npos)
      << took;
  EXPECT_EQ(qtest::ReportValue(took, "quest.56"), "1") << took;
  EXPECT_NE(took.find("journal: "), std::string::npos) << "no errand in the journal: " << took;
  EXPECT_TRUE(Has_Line(took, "log: 5 A quest has been added to your journal!")) << took;
}

// Objects on the way clicked from a step or two off, each saying where to go or how:
// signposts where the roads part, and the urn that holds Gruzz's prize.
struct TReadCase {
  const char* name;
  const char* map;
  int object, stand;  // the object's cell, and where the player stands to read it
  int lift;           // how far above its diamond's centre the object is clicked
  const char* seen;   // its description
  const char* words;  // what it says, as far as one row of the message log holds it
};
void PrintTo(const TReadCase& c, std::ostream* os) {
  *os << c.name;
}

// - where the road north from the cairn parts for the old watchtower;
// - at the cemetery gate, with the watchtower's ruin in plain view below it;
// - by Lilith's hut, where the stinger's errand sends the player north;
// - beside the Ossuary's Wayfarer's Stone, where quick travel sets down a player who
//   holds the four keys;
// - the urn at the end of the tomb's corridor, read from out of reach: a trap once seen
//   keeps its lid shut to anyone who will not try it.
const TReadCase kReads[] = {
    {"Cairn", "35", 40 + 100 * 153, 40 + 100 * 155, 28, "You see a signpost.",
     "Its arms read: east, the old watchtower; north, Aridell; south, the Stormwatch Cairn."},
    {"CemeteryGate", "35", 48 + 100 * 130, 48 + 100 * 132, 28, "You see a signpost.",
     "east, Aridell; south, the old watchtower; south-west, the"},
    {"LilithsHut", "34", 52 + 100 * 85, 52 + 100 * 87, 28, "You see a signpost.",
     "north, by the lodge, Loneloft and the Loneloft Highlands;"},
    {"OssuaryStone", "44", 21 + 100 * 139, 22 + 100 * 137, 28, "You see a signpost.",
     "Its arms read: north, up the road, Tangletree Forest; north-east, up the same road"},
    {"TombUrn", "to", 80 + 100 * 80, 80 + 100 * 86, 8, "You see a funerary urn.",
     "The lid will not lift while the trap is set"},
};

class ReadOnTheWayRun : public testing::TestWithParam<TReadCase> {};

TEST_P(ReadOnTheWayRun, SaysWhereOrHow) {
  const TReadCase& c = GetParam();
  const TPoint object = Centre(c.object, c.stand);
  std::ostringstream s;
  s << qtest::Click_Lines(1, 165, 400, 1) << "4 move 700 520\n"
    << Developer_Keys(60)
    << Console_Lines(64,
                     std::string("map_port ") + c.map + " ; move_player " + std::to_string(c.stand))
    << Developer_Keys(120) << "130 state below\n"
    << qtest::Click_Lines(132, object.X + 2, object.Y - c.lift, 2) << "136 move 700 520\n"
    << "150 state read\n";
  qtest::TempDir work, home, out;
  qtest::Make_World_Folder(work.Path());
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 152, .Shots = false, .State = "s.txt"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string below = qtest::ReadTextFile(out / "below.txt");
  ASSERT_EQ(qtest::ReportValue(below, "map"), c.map) << below;
  ASSERT_EQ(qtest::ReportValue(below, "player_cell"), std::to_string(c.stand)) << below;
  const std::string read = qtest::ReadTextFile(out / "read.txt");
  EXPECT_EQ(qtest::ReportValue(read, "player_cell"), std::to_string(c.stand)) << "read, not walked";
  EXPECT_NE(read.find(c.seen), std::string::npos) << read;
  EXPECT_NE(read.find(c.words), std::string::npos) << read;
}

INSTANTIATE_TEST_SUITE_P(WorldStoryRun, ReadOnTheWayRun, testing::ValuesIn(kReads),
                         [](const testing::TestParamInfo<TReadCase>& i) { return i.param.name; });

}  // namespace

}  // namespace world_story_run_test
