// The real program, headless through the fast launch: what the player did on one screen
// stays there. A key the story needs stays in the hand when dropped on the map; the held
// click that picks a saved game does not walk the loaded hero; the Space that closes a
// screen passes no round, even held on, while Space held on the map passes one every
// 11 frames.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace leftover_input_run_test {

namespace {

constexpr const char* kPassed = "You decide to stand passively for a moment...";

// An input script from the launcher's click on.
class TScript {
 public:
  TScript() { s_ << "1 move 165 400\n2 down 1\n3 up 1\n"; }
  void At(int frame, const std::string& event) { s_ << frame << " " << event << "\n"; }
  void Key(int frame, int vk, int hold = 1) {
    At(frame, "key " + std::to_string(vk));
    At(frame + hold, "keyup " + std::to_string(vk));
  }
  // A left click at (x, y) whose button stays down `hold` frames, as a player's does.
  void Click(int frame, int x, int y, int hold = 1) {
    s_ << qtest::Click_Lines(frame, x, y, 1, hold);
  }
  // Right Shift, K and F9 together.
  void Developer(int frame) {
    for (int vk : {0xA1, 0x4B, 0x78}) Key(frame, vk);
  }
  // A console line typed from `frame` in developer mode; returns the frame after it ran.
  int Console(int frame, const std::string& line) {
    Key(frame, 192);
    frame += 4;
    for (char c : line) At(frame++, "char " + (c == ' ' ? std::string("32") : std::string(1, c)));
    At(frame++, "char 13");
    return frame + 6;
  }
  void State(int frame, const std::string& name) { At(frame, "state " + name); }
  std::string Text() const { return s_.str(); }

 private:
  std::ostringstream s_;
};

class LeftoverInputRun : public ::testing::Test {
 protected:
  void SetUp() override { qtest::MakePlayFolder(work_.Path()); }
  // `env`: further VAR=value words, such as the keyboard's repeat.
  void Run(const TScript& script, int frames, const std::string& env = "") {
    qtest::WriteTextFile(work_ / "run.txt", script.Text());
    const qtest::TRun run =
        qtest::Run_Headless(work_, home_, out_, {.Frames = frames, .Shots = false, .Env = env});
    ASSERT_EQ(run.Status, 0) << run.Err;
  }
  std::string State(const std::string& name) const {
    return qtest::ReadTextFile(out_ / (name + ".txt"));
  }
  std::string Value(const std::string& state, const std::string& key) const {
    return qtest::ReportValue(State(state), key);
  }
  // How many times the newest 30 lines of the log say a round was passed.
  int Rounds_Passed(const std::string& state) const {
    const std::string report = State(state);
    int n = 0;
    for (std::size_t at = report.find(kPassed); at != std::string::npos;
         at = report.find(kPassed, at + 1))
      ++n;
    return n;
  }

  qtest::TempDir work_, home_, out_;
};

// The Green Goblin Key, given by the console, is taken from the backpack onto the pointer
// and dropped on the map. Whichever question the game asks, the answer that throws the
// item away ("DROP", then "Yes") is refused: the key stays on the pointer and goes back
// into the backpack.
TEST_F(LeftoverInputRun, AKeyTheStoryNeedsStaysInTheHand) {
  TScript s;
  s.Developer(20);
  int f = s.Console(26, "give_item (Green Goblin Key)");
  s.Developer(f);
  f += 4;
  s.At(f, "char i");
  s.State(f + 30, "given");
  // Backpack cell n is centred 42 pixels apart from (36, 51), seven to a row; the
  // fighter's backpack is empty, so the key goes into the first.
  const int cell = 1;
  const int x = 36 + (cell - 1) % 7 * 42, y = 51 + (cell - 1) / 7 * 42;
  s.Click(f + 32, x, y);
  s.State(f + 36, "held");
  s.Click(f + 38, 450, 200);
  s.At(f + 48, "char d");
  s.At(f + 53, "char y");
  s.State(f + 62, "dropped");
  s.Click(f + 64, x, y);
  s.State(f + 70, "back");
  Run(s, f + 72);

  const std::string key = "slot." + std::to_string(cell);
  const auto carried = [&](const std::string& state) {
    return Value(state, key).rfind("Green Goblin Key x", 0) == 0;
  };
  ASSERT_TRUE(carried("given")) << State("given");
  EXPECT_EQ(Value("held", key), "");
  EXPECT_NE(State("dropped").find("you are suddenly compelled to hang on to it"), std::string::npos)
      << State("dropped");
  EXPECT_TRUE(carried("back")) << State("back");
}

// Saved with F2, then loaded with the QuickSave row clicked over the map view, the button
// held down for eight frames as a player holds it: from the options window and from the
// main menu, the hero stands on the cell and faces the way he was saved, one game minute
// later, and no step was taken.
TEST_F(LeftoverInputRun, TheClickThatLoadsAGameDoesNotWalk) {
  TScript s;
  s.Key(40, 0x71);  // F2
  s.State(45, "saved");
  // From the options window: its Load button, then the QuickSave row.
  s.At(100, "char 27");
  s.Click(120, 401, 151 + 75 + 40 * 2 + 10);
  s.Click(135, 400, 205, 8);
  s.State(170, "from_options");
  // From the main menu: the options window's Exit, "Exit", the menu's Load Game, the row.
  s.At(180, "char 27");
  s.Click(200, 401, 151 + 75 + 40 * 3 + 10);
  s.At(210, "char e");
  s.Click(240, 400, 417);
  s.Click(260, 400, 205, 8);
  s.State(295, "from_menu");
  Run(s, 297);

  const std::string cell = Value("saved", "player_cell");
  ASSERT_FALSE(cell.empty()) << State("saved");
  const int turns = std::stoi(Value("saved", "turns"));
  for (const char* loaded : {"from_options", "from_menu"}) {
    SCOPED_TRACE(loaded);
    ASSERT_NE(State(loaded).find("Game 'QuickSave' has loaded successfully."), std::string::npos)
        << State(loaded);
    EXPECT_EQ(Value(loaded, "player_cell"), cell);
    EXPECT_EQ(Value(loaded, "facing"), Value("saved", "facing"));
    EXPECT_EQ(Value(loaded, "turns"), std::to_string(turns + 1));
    EXPECT_EQ(Value(loaded, "action"), "1");
  }
}

// Each screen is left with a Space tap where Space closes it (the shortcut sheet, the
// journal); where it does not (a tip, a page of the reading window), Space is tapped on it
// and the screen closed with its own key. No round passes. Then Space held on the map
// passes a round on its first frame and one every 11 frames after.
TEST_F(LeftoverInputRun, SpaceThatClosesAScreenPassesNoRound) {
  TScript s;
  auto space = [&](int frame) {
    s.At(frame, "key 32");
    s.At(frame, "char 32");
    s.At(frame + 2, "keyup 32");
  };
  s.State(30, "start");
  s.Key(40, 0x72);  // F3: the sheet
  space(50);
  s.State(60, "sheet");
  s.At(70, "char j");  // the journal, one page
  space(90);
  s.State(100, "journal");
  s.Key(110, 0x70);  // F1: a tip
  space(120);
  s.At(126, "char e");  // its Exit
  s.State(135, "tip");
  s.Developer(140);
  // The Bloodstained Note read from the console: one page in the reading window.
  int f = s.Console(146, "book 5");
  space(f + 10);
  s.At(f + 16, "char o");  // its OK
  s.State(f + 25, "narrative");
  s.Developer(f + 27);
  const int held = f + 40;
  s.Key(held, 32, 40);
  for (int g = held - 2; g <= held + 44; ++g) s.State(g, "h" + std::to_string(g));
  Run(s, held + 46);

  const std::string turns = Value("start", "turns");
  ASSERT_FALSE(turns.empty()) << State("start");
  EXPECT_NE(State("sheet").find("Viewing keyboard shortcuts"), std::string::npos);
  // The note's hidden line runs as its page closes.
  EXPECT_EQ(Value("narrative", "quest.29"), "1") << State("narrative");
  for (const char* screen : {"sheet", "journal", "tip", "narrative"}) {
    SCOPED_TRACE(screen);
    EXPECT_EQ(Value(screen, "turns"), turns);
    EXPECT_EQ(Rounds_Passed(screen), 0);
  }
  std::vector<int> round_frames;
  int before = Rounds_Passed("h" + std::to_string(held - 2));
  for (int g = held - 1; g <= held + 44; ++g) {
    const int n = Rounds_Passed("h" + std::to_string(g));
    if (n > before) round_frames.push_back(g - held);
    before = n;
  }
  EXPECT_EQ(round_frames, (std::vector<int>{0, 11, 22, 33}));
}

// A Space that closes the shortcut sheet and stays held for a second passes no round,
// whenever the keyboard repeats it; let go and pressed again, it passes one.
TEST_F(LeftoverInputRun, ASpaceHeldOnAfterClosingAScreenPassesNoRound) {
  for (const char* repeat : {"6", "30"}) {
    SCOPED_TRACE(std::string("key repeat from frame ") + repeat);
    TScript s;
    s.Key(40, 0x72);  // F3: the sheet
    s.At(50, "key 32");
    s.At(50, "char 32");
    s.State(60, "closed");
    s.At(110, "keyup 32");
    s.State(110, "held");
    s.Key(120, 32, 2);
    s.State(124, "again");
    Run(s, 126, std::string("QUENDRAL_KEYREPEAT=") + repeat);

    EXPECT_NE(State("closed").find("Viewing keyboard shortcuts"), std::string::npos);
    EXPECT_EQ(Rounds_Passed("held"), 0) << State("held");
    EXPECT_EQ(Value("held", "turns"), Value("closed", "turns"));
    EXPECT_EQ(Rounds_Passed("again"), 1) << State("again");
  }
}

// One press of Space passes one round, held for a frame or for ten; a press that lasts
// into the 11th frame after the one that passed the round passes the next one there.
// (At 60 frames a second that is 183 ms; with faster frames a shorter press.)
TEST_F(LeftoverInputRun, OnePressPassesOneRoundUnlessHeldElevenFrames) {
  struct Case {
    int Hold, Rounds;
  } cases[] = {{1, 1}, {7, 1}, {11, 1}, {12, 2}, {23, 3}};
  TScript s;
  int f = 40;
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.Hold);
    s.State(f - 2, "before" + n);
    s.Key(f, 32, c.Hold);
    s.State(f + 30, "after" + n);
    f += 40;
  }
  Run(s, f);
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.Hold);
    SCOPED_TRACE("Space held for " + n + " frames");
    EXPECT_EQ(Rounds_Passed("after" + n) - Rounds_Passed("before" + n), c.Rounds);
    EXPECT_EQ(std::stoi(Value("after" + n, "turns")) - std::stoi(Value("before" + n, "turns")),
              c.Rounds);
  }
}

}  // namespace

}  // namespace leftover_input_run_test
