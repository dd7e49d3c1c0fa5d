// The real program, headless, with a save folder someone has tampered with: saved
// games whose character or map is a named pipe are refused by Load Game with the reason
// (the load used to wait on the pipe for good), and a "slot1" that is a plain file or a
// broken link no longer stops start-up: its row is blank and the other slots work. Each
// run is killed after two minutes, so a game that waits fails instead of hanging.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace hostile_save_run_test {

namespace {

namespace fs = std::filesystem;

// Put in front of the program by the run's further words: a run that waits is killed.
constexpr const char* kKillAfterTwoMinutes = "timeout -s KILL 120";

// The slot screens' row n.
std::string Slot_Row(int frame, int n) {
  return qtest::Click_Lines(frame, 400, 205 + 18 * (n - 1));
}

bool Has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The message log of a state report in the order written, its wrapped lines joined and
// every blank dropped (where a line wraps depends on the length of the folder's path).
std::string Log_Text(const std::string& report) {
  std::istringstream in(report);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("log: ", 0) == 0) lines.push_back(line.substr(line.find(' ', 5) + 1));
  std::string text;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) text += *it;
  std::erase(text, ' ');
  return text;
}

// A quick save of the start in slot 1, then slot 1 copied into each of `copies`; the
// save folder's path.
std::string Quick_Save_Copied(const qtest::TempDir& work, const qtest::TempDir& home,
                              const qtest::TempDir& out,
                              std::initializer_list<const char*> copies) {
  qtest::WriteTextFile(work / "run.txt",
                       qtest::Click_Lines(1, 165, 400) + qtest::Key_Lines(40, 0x71));
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 50, .Shots = false});
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string saves = home / "Quendral Book 1 Saved Games/";
  EXPECT_TRUE(fs::exists(saves + "slot1/35.opq")) << "no quick save";
  for (const char* n : copies) {
    fs::remove_all(saves + n);
    fs::copy(saves + "slot1", saves + n, fs::copy_options::recursive);
  }
  return saves;
}

bool Logged(const std::string& report, std::string what) {
  std::erase(what, ' ');
  return Has(Log_Text(report), what);
}

TEST(HostileSaveRun, LoadGameRefusesASaveWhoseFilesArePipes) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // A quick save of the start, copied into slot 2.
  const std::string saves = Quick_Save_Copied(work, home, out, {"slot2"});
  ASSERT_FALSE(HasFailure());
  // Slot 1's character and slot 2's map become pipes nobody writes to.
  for (const std::string f : {"slot1/char", "slot2/35.map"}) {
    fs::remove(saves + f);
    ASSERT_EQ(mkfifo((saves + f).c_str(), 0644), 0);
  }

  std::ostringstream script;
  script << qtest::Click_Lines(1, 165, 400)      // the launcher
         << "90 char 27\n"                       // the options window
         << qtest::Options_Button_Lines(100, 3)  // Load: the slot list
         << Slot_Row(115, 1) << "130 state first\n"
         << qtest::Click_Lines(135, 400, 370)  // the box's OK
         << Slot_Row(150, 2) << "165 state second\n"
         << qtest::Click_Lines(170, 400, 370) << qtest::Key_Lines(185, 27)
         << qtest::Key_Lines(191, 27) << "205 state end\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run = qtest::Run_Headless(
      work, home, out, {.Frames = 207, .Shots = false, .Env = kKillAfterTwoMinutes});
  ASSERT_EQ(run.Status, 0) << "the game waited, or ended badly\n" << run.Err;
  const auto state = [&](const std::string& name) {
    return qtest::ReadTextFile(out / (name + ".txt"));
  };
  const std::string first = state("first"), second = state("second"), end = state("end");
  EXPECT_TRUE(Logged(first, "The saved game could not be loaded: '" + saves +
                                "slot1/char' is not a file that can be read."))
      << first;
  EXPECT_TRUE(Logged(second, "The saved game could not be loaded: '" + saves +
                                 "slot2/35.map' is not a file that can be read."))
      << second;
  // Nothing of the game in play changed.
  EXPECT_EQ(qtest::ReportValue(end, "map"), "35");
  EXPECT_EQ(qtest::ReportValue(end, "player_cell"), qtest::ReportValue(first, "player_cell"));
  EXPECT_FALSE(Has(end, "has loaded successfully")) << end;
}

// From the launcher to the Load list (shot "list"), then loads slot `first` (state
// "first"), dismisses the box it may raise and loads slot `second` (state "second").
qtest::TRun Load_Two_Slots(const qtest::TempDir& work, const qtest::TempDir& home,
                           const qtest::TempDir& out, int first, int second) {
  std::ostringstream script;
  script << qtest::Click_Lines(1, 165, 400)      // the launcher
         << "90 char 27\n"                       // the options window
         << qtest::Options_Button_Lines(100, 3)  // Load: the slot list
         << "112 shot list\n"
         << Slot_Row(115, first) << "130 state first\n"
         << qtest::Click_Lines(135, 400, 370)  // the box's OK
         << Slot_Row(150, second) << "165 state second\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  return qtest::Run_Headless(work, home, out, {.Frames = 167, .Env = kKillAfterTwoMinutes});
}

// Saved games someone has tampered with, and strays where the working folders go: the
// game starts with a pipe in the place of "tmp" and a file in that of "tmp.load"; the
// load list names a slot whose header cannot be read "UNREADABLE"; a slot with a
// picture of a gigabyte of holes is refused at once with the reason; and a slot with a
// link to a file outside loads without it.
TEST(HostileSaveRun, LoadGameCopiesOnlyWhatASavedGameHolds) {
  qtest::TempDir work, home, out, outside;
  qtest::MakePlayFolder(work.Path());
  const std::string saves = Quick_Save_Copied(work, home, out, {"slot2", "slot3", "slot4"});
  ASSERT_FALSE(HasFailure());
  fs::resize_file(saves + "slot2/35.opq", std::uintmax_t(1) << 30);
  qtest::WriteTextFile(outside / "secret", "the key");
  fs::create_symlink(fs::relative(outside / "secret", saves + "slot3"), saves + "slot3/id_rsa");
  fs::remove(saves + "slot4/savename");
  ASSERT_EQ(mkfifo((saves + "slot4/savename").c_str(), 0644), 0);
  fs::remove_all(saves + "tmp");
  ASSERT_EQ(mkfifo((saves + "tmp").c_str(), 0644), 0);
  qtest::WriteTextFile(saves + "tmp.load", "stray");

  const qtest::TRun run = Load_Two_Slots(work, home, out, 2, 3);
  ASSERT_EQ(run.Status, 0) << "the game waited, or ended badly\n" << run.Out << run.Err;

  const plat::PixmapPtr shot = plat::LoadPixmap(out / "list.png");
  ASSERT_TRUE(shot);
  const int row4 = 199 + 18 * 3;
  EXPECT_GT(qtest::Pixels_Near(*shot, 310, row4, 120, 16, 60, 200, 255), 20) << "row 4 named";
  EXPECT_EQ(qtest::Pixels_Near(*shot, 560, row4, 60, 16, 60, 200, 255), 0) << "and undated";

  const std::string first = qtest::ReadTextFile(out / "first.txt");
  EXPECT_TRUE(Logged(first, "The saved game could not be loaded: '" + saves +
                                "slot2/35.opq' holds 1073741824 bytes, more than an automap "
                                "picture can."))
      << first;
  const std::string second = qtest::ReadTextFile(out / "second.txt");
  EXPECT_TRUE(Logged(second, "has loaded successfully")) << second;
  EXPECT_TRUE(Logged(second, "'" + saves +
                                 "slot3/id_rsa' is a link, and a saved game holds none: left "
                                 "out of the loaded game."))
      << second;
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(saves + "tmp")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(saves + "tmp/id_rsa")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(saves + "tmp.load")));
  for (const auto& e : fs::directory_iterator(saves + "tmp"))
    EXPECT_LT(fs::file_size(e.path()), std::uintmax_t(1) << 20) << e.path();
  EXPECT_EQ(qtest::ReadTextFile(outside / "secret"), "the key");
}

// A slot is read by the exact names of its files and never through a link, and holds a
// saved game whatever name it was saved under: a game saved as "EMPTY" is listed as a
// saved game and loads; a slot whose "char" is missing and whose "CHAR" links to another
// hero's file is refused with the reason; a "savename" linked to a local file shows
// none of that file in the list.
TEST(HostileSaveRun, ASlotIsReadByItsExactNamesAndAnyNameLoads) {
  qtest::TempDir work, home, out, outside;
  qtest::MakePlayFolder(work.Path());
  const std::string saves = Quick_Save_Copied(work, home, out, {"slot2", "slot3", "slot4"});
  ASSERT_FALSE(HasFailure());
  const std::string header = qtest::ReadTextFile(saves + "slot2/savename");
  qtest::WriteTextFile(saves + "slot2/savename", "EMPTY" + header.substr(header.find('\r')));
  fs::rename(saves + "slot3/char", outside / "char");
  fs::create_symlink(outside / "char", saves + "slot3/CHAR");
  qtest::WriteTextFile(outside / "notes", "Line one\r\nLine two\r\nLine three\r\n");
  fs::remove(saves + "slot4/savename");
  fs::create_symlink(outside / "notes", saves + "slot4/savename");

  const qtest::TRun run = Load_Two_Slots(work, home, out, 3, 2);
  ASSERT_EQ(run.Status, 0) << "the game waited, or ended badly\n" << run.Out << run.Err;

  const plat::PixmapPtr shot = plat::LoadPixmap(out / "list.png");
  ASSERT_TRUE(shot);
  const int row2 = 199 + 18, row4 = 199 + 18 * 3;
  EXPECT_GT(qtest::Pixels_Near(*shot, 310, row2, 60, 16, 60, 200, 255), 20) << "row 2 saved";
  EXPECT_GT(qtest::Pixels_Near(*shot, 540, row2, 80, 16, 60, 200, 255), 20) << "and dated";
  EXPECT_EQ(qtest::Pixels_Near(*shot, 310, row2, 60, 16, 255, 255, 255), 0) << "not EMPTY";
  EXPECT_GT(qtest::Pixels_Near(*shot, 310, row4, 120, 16, 60, 200, 255), 20) << "row 4 named";
  EXPECT_EQ(qtest::Pixels_Near(*shot, 440, row4, 180, 16, 60, 200, 255), 0)
      << "with no line of the file it links to";

  const std::string first = qtest::ReadTextFile(out / "first.txt");
  EXPECT_TRUE(Logged(first, "The saved game could not be loaded: '" + saves +
                                "slot3/CHAR' is named as a file of a saved game in other letters."))
      << first;
  const std::string second = qtest::ReadTextFile(out / "second.txt");
  EXPECT_TRUE(Logged(second, "Game 'EMPTY' has loaded successfully")) << second;
  EXPECT_FALSE(fs::exists(fs::symlink_status(saves + "tmp/CHAR")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(saves + "tmp/notes")));
}

// A "slot1" that is not a folder: the game starts, the slot lists show row 1 blank with
// the reason and row 2 "EMPTY", a quick save into it fails and leaves it as it is, and a
// save into slot 2 goes through.
enum class TSlotInTheWay { PlainFile, BrokenLink };
struct SlotCase {
  const char* Name;
  TSlotInTheWay Kind;
};

class HostileSlotRun : public ::testing::TestWithParam<SlotCase> {};

TEST_P(HostileSlotRun, StartsAndShowsTheSlotAsUnusable) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  const std::string saves = home / "Quendral Book 1 Saved Games/";
  fs::create_directories(saves);
  if (GetParam().Kind == TSlotInTheWay::PlainFile) {
    qtest::WriteTextFile(saves + "slot1", "not a folder");
  } else {
    fs::create_symlink(home / "gone", saves + "slot1");
  }
  std::ostringstream script;
  script << qtest::Click_Lines(1, 165, 400) << qtest::Key_Lines(40, 0x71)  // F2: the quick save
         << "50 shot quick\n"
         << qtest::Click_Lines(55, 400, 370)  // the failure's box
         << "65 state quick\n"
         << "90 char 27\n"
         << qtest::Options_Button_Lines(100, 2)  // Save: the slot list
         << "115 state list\n115 shot list\n"
         << Slot_Row(118, 2);  // slot 2: its name typed, then Enter
  int f = 125;
  for (const char* c : {"K", "e", "p", "t", "13"}) script << f++ << " char " << c << "\n";
  script << "150 state saved\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 152, .Env = kKillAfterTwoMinutes});
  ASSERT_EQ(run.Status, 0) << "start-up stopped\n" << run.Out << run.Err;

  const std::string quick = qtest::ReadTextFile(out / "quick.txt");
  EXPECT_TRUE(Logged(quick, "ERROR WHEN ATTEMPTING TO SAVE GAME!!")) << quick;
  const std::string list = qtest::ReadTextFile(out / "list.txt");
  EXPECT_TRUE(Logged(list, "Failed to read save slot #1")) << list;
  EXPECT_FALSE(Logged(list, "Failed to read save slot #2")) << list;
  const plat::PixmapPtr shot = plat::LoadPixmap(out / "list.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(qtest::Pixels_Near(*shot, 310, 200, 120, 16, 60, 200, 255), 0) << "row 1 blank";
  EXPECT_EQ(qtest::Pixels_Near(*shot, 310, 200, 120, 16, 255, 255, 255), 0) << "row 1 blank";
  EXPECT_GT(qtest::Pixels_Near(*shot, 310, 218, 50, 16, 255, 255, 255), 20) << "row 2 EMPTY";
  EXPECT_TRUE(Logged(qtest::ReadTextFile(out / "saved.txt"), "Game 'Kept' successfully saved."));
  EXPECT_EQ(qtest::ReadTextFile(saves + "slot2/savename").substr(0, 6), "Kept\r\n");
  // The thing in slot 1's place is left as it was.
  if (GetParam().Kind == TSlotInTheWay::PlainFile) {
    EXPECT_EQ(qtest::ReadTextFile(saves + "slot1"), "not a folder");
  } else {
    EXPECT_TRUE(fs::is_symlink(saves + "slot1"));
    EXPECT_FALSE(fs::exists(home / "gone"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSlotRun,
                         ::testing::Values(SlotCase{"PlainFile", TSlotInTheWay::PlainFile},
                                           SlotCase{"BrokenLink", TSlotInTheWay::BrokenLink}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace hostile_save_run_test
