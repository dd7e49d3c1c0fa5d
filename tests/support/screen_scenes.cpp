#include "support/screen_scenes.h"

#include <sstream>

#include "world/geometry.h"

namespace qtest {

namespace {

// An input script under construction, with the developer console at hand.
class TScript {
 public:
  void At(int frame, const std::string& event) { s_ << frame << " " << event << "\n"; }
  void Click(int frame, int x, int y, int button = 1) {
    At(frame, "move " + std::to_string(x) + " " + std::to_string(y));
    At(frame + 1, "down " + std::to_string(button));
    At(frame + 2, "up " + std::to_string(button));
  }
  void Key(int frame, int vk, int hold = 1) {
    At(frame, "key " + std::to_string(vk));
    At(frame + hold, "keyup " + std::to_string(vk));
  }
  void Shot(int frame, const std::string& name, const std::string& picture = "") {
    At(frame, "shot " + name);
    shots_.push_back({name, frame, picture});
  }
  const std::vector<TScreenShot>& Shots() const { return shots_; }
  // Right Shift, K and F9 together.
  void Developer(int frame) {
    for (int vk : {0xA1, 0x4B, 0x78}) Key(frame, vk);
  }
  // A console line typed from `frame` (developer mode on); returns the frame after it
  // has run.
  int Console(int frame, const std::string& line) {
    Key(frame, 192);
    frame += 4;
    for (char c : line)
      At(frame++, "char " + (c == ' ' ? std::string("32") : std::string(1, c)));
    At(frame++, "char 13");
    return frame + 6;
  }
  std::string Text() const { return s_.str(); }

 private:
  std::ostringstream s_;
  std::vector<TScreenShot> shots_;
};

struct TRunSpec {
  std::string Name;
  bool FastLaunch = true;
  int Clock = 50, Frames = 0;
  TScript Script;
};

TScreenRun Done(TRunSpec& r) {
  return TScreenRun{r.Name, r.FastLaunch, r.Clock, r.Frames, r.Script.Text(), r.Script.Shots()};
}

// The centre of a cell's diamond in the view while the player stands on `player`.
void View_Centre(int cell, int player, int& x, int& y) {
  Global_Map_HandleX = player % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = player / 100 - VIEW_PLAYER_ROW;
  x = Tile_View_X(cell) + 26;
  y = Tile_View_Y(cell) + 13;
}

constexpr int START = 33 + 100 * 172, KIT_CHEST = 32 + 100 * 173;

// Launcher, title, main menu, credits, the editor with and without its help, a
// character and the opening narrative.
TRunSpec Menu_Run() {
  TRunSpec r{"menu", false, 200, 0, {}};
  TScript& s = r.Script;
  s.Click(1, 165, 400);
  s.Key(150, 27);
  s.At(152, "move 400 385");
  s.Shot(162, "main_menu", "mainmenu.png");
  s.Click(165, 700, 460);
  s.At(168, "move 799 599");
  s.Shot(185, "credits", "credits.png");
  s.Click(190, 10, 10);
  s.Click(205, 10, 380);  // New Game
  s.At(208, "move 799 599");
  s.Shot(500, "editor", "ChEd.png");
  s.Key(505, 0x7B);
  s.Shot(510, "editor_help", "ChEd_Help.png");
  s.Key(515, 0x7B);
  // The longest content the rows take: Nefarious (the fourth axiom) and Magick User
  // (the third class) give the longest class title, "Necromancer", beside a name of
  // thirteen wide letters.
  s.Click(520, 240, 195);
  s.Click(525, 340, 178);
  for (int k = 0; k < 13; ++k) s.At(530 + k, "char W");
  s.Shot(550, "editor_filled", "ChEd.png");
  r.Frames = 552;
  return r;
}

// The fast launch on the start map: the HUD and every window of play, then death.
TRunSpec World_Run() {
  TRunSpec r{"world", true, 50, 0, {}};
  TScript& s = r.Script;
  s.Click(1, 165, 400);  // the launcher
  // Developer mode for the console and the keys that teach everything; its overlay is
  // off again before the screens are shown.
  s.Developer(20);
  int f = 24;
  f = s.Console(f, "book 1");  // a book in the reading window
  s.At(f, "move 799 599");
  s.Shot(f + 12, "reading_window", "Note_Sheet.png");
  s.At(f + 14, "char m");
  f += 20;
  f = s.Console(f, "add_gold 999974 ; give_item (Healing Elixir I) ; give_item (Willow Sap) ; "
                   "give_item (Arrow) ; give_item (Secrets of Transference Circuits)");
  s.Key(f, 0x79);  // every spell and skill
  s.Developer(f + 8);
  f += 14;
  s.At(f, "move 700 300");
  s.Shot(f + 8, "hud", "SOL1.png");
  f += 10;
  s.At(f, "char i");
  s.Shot(f + 25, "inventory", "Inventory_Window.png");
  s.At(f + 27, "char e");
  s.Shot(f + 55, "equipment", "PD_Male.png");
  s.At(f + 57, "char s");
  s.Shot(f + 85, "statistics", "Stats_Window.png");
  // The skill list scrolled to its end, where the longest skill names stand: the down
  // arrow of the window at rest at (548, 38).
  for (int k = 0; k < 18; ++k) s.Click(f + 86 + 3 * k, 759, 448);
  s.At(f + 141, "move 700 300");
  s.Shot(f + 146, "statistics_skills", "Stats_Window.png");
  s.At(f + 148, "char s");
  s.At(f + 151, "char e");
  s.At(f + 154, "char i");
  f += 160;
  s.At(f, "char m");
  s.At(f + 2, "move 700 520");
  s.Shot(f + 25, "spell_book", "Spell_Tablet.png");
  s.At(f + 27, "char m");
  f += 35;
  s.At(f, "char j");
  s.Shot(f + 15, "journal", "JournalHeader.png");
  s.At(f + 17, "char 27");
  f += 25;
  s.Key(f, 0x70);
  s.Shot(f + 10, "message_box", "msg_window.png");
  s.At(f + 12, "char e");
  f += 20;
  // The options window (centred: (251, 151)), its game options page, the save and the
  // load screens; Esc from either brings the window back.
  s.At(f, "char 27");
  s.At(f + 2, "move 700 120");
  s.Shot(f + 20, "options", "Option_Menu.png");
  s.Click(f + 22, 400, 245);
  s.At(f + 26, "move 700 120");
  s.Shot(f + 34, "options_page", "Option_Menu.png");
  s.Click(f + 36, 400, 425, 1);
  s.At(f + 40, "move 700 120");
  s.Click(f + 44, 400, 285);
  s.At(f + 48, "move 700 120");
  s.Shot(f + 60, "save_slots", "saveload.png");
  s.Key(f + 62, 27);
  s.Click(f + 72, 400, 325);
  s.At(f + 76, "move 700 120");
  s.Shot(f + 88, "load_slots", "saveload.png");
  s.Key(f + 90, 27);
  s.Click(f + 100, 400, 405);
  f += 110;
  // Quick travel from the automap.
  s.Click(f, 688, 176);
  s.At(f + 3, "move 700 120");
  s.Shot(f + 15, "quick_travel", "QT1.png");
  s.Click(f + 20, 688, 176);
  f += 30;
  // The kit chest beside the start cell.
  int cx, cy;
  View_Centre(KIT_CHEST, START, cx, cy);
  s.Click(f, cx, cy - 8);
  s.At(f + 4, "move 700 560");
  s.Shot(f + 20, "container", "container_chest.png");
  s.Click(f + 22, 342 + 207, 61 + 29);  // take all: the torches among the kit
  f += 40;
  // A torch lit: the equipment window alone marks the off hand as taken.
  s.At(f, "char t");
  s.At(f + 4, "char e");
  s.At(f + 6, "move 700 300");
  s.Shot(f + 30, "equipment_torch", "PD_Male.png");
  s.At(f + 32, "char e");
  f += 40;
  // The mixer: a right click on the willow sap in the backpack takes one onto the
  // pointer and opens the mixer at (320, 160); the sap goes into its reagent slot.
  s.At(f, "char i");
  s.Click(f + 20, 78, 51, 2);
  s.Click(f + 26, 372, 267);
  s.At(f + 30, "move 700 560");
  s.Shot(f + 44, "mixer", "Mixer.png");
  s.At(f + 46, "char 27");  // closes the mixer and the backpack
  f += 55;
  // A stack picked up by the middle button: the quantity slider.
  s.At(f, "char i");
  s.Click(f + 20, 120, 51, 3);  // the arrows, third in the backpack
  s.Shot(f + 36, "slider", "slider_knob.png");
  s.Key(f + 38, 67);  // Cancel
  s.At(f + 42, "char i");
  f += 50;
  s.Developer(f);
  f += 4;
  f = s.Console(f, "init_trade gunther");
  s.At(f, "move 470 590");
  s.Shot(f + 20, "trade", "Trade_Menu.png");
  s.Key(f + 22, 27);
  f += 35;
  r.Frames = f + 2;
  return r;
}

// Death: F4 held in developer mode until the hit points are gone. The screen fades in
// by the frame, so this run keeps the real frame time; its prompt shows after ten seconds.
TRunSpec Death_Run() {
  TRunSpec r{"death", true, 16, 0, {}};
  TScript& s = r.Script;
  s.Click(1, 165, 400);
  s.Developer(20);
  s.Key(26, 0x73, 60);
  s.At(88, "move 799 599");
  s.Shot(760, "death");
  r.Frames = 762;
  return r;
}

// A conversation with the old soldier of the start map.
TRunSpec Talk_Run() {
  TRunSpec r{"talk", true, 50, 0, {}};
  TScript& s = r.Script;
  s.Click(1, 165, 400);
  s.Developer(20);
  const int f = s.Console(24, "trigger_talk 51");
  s.At(f, "move 700 560");
  s.Shot(f + 40, "conversation", "Big_Text_Window.png");
  r.Frames = f + 42;
  return r;
}

// An ending from the console's special events: 8 the good one, 6 the dark one, 11 the
// destroyer's (its message first).
TRunSpec Ending_Run(const std::string& name, int special) {
  TRunSpec r{name, true, 100, 0, {}};
  TScript& s = r.Script;
  s.Click(1, 165, 400);
  // The ending runs from the console's Enter and listens for any key.
  s.Developer(26);
  int f = s.Console(30, "cond_special " + std::to_string(special));
  if (special == 11) {
    s.At(f + 10, "char 13");
    f += 12;
  }
  s.At(f, "move 799 599");
  s.Shot(f + 320, name);
  r.Frames = f + 322;
  return r;
}

// Experience enough for a level, then the level-up mark on the HUD: the editor in its
// level-up mode, with and without its help.
TRunSpec Level_Up_Run() {
  TRunSpec r{"level_up", true, 50, 0, {}};
  TScript& s = r.Script;
  s.Click(1, 165, 400);
  s.Developer(34);
  s.Key(40, 0x74, 30);
  s.Click(80, 687, 52);
  s.At(84, "move 799 599");
  s.Shot(110, "editor_level_up", "ChEd.png");
  s.Key(112, 0x7B);
  s.Shot(118, "editor_level_up_help", "ChEd.png");
  r.Frames = 120;
  return r;
}

}  // namespace

std::vector<TScreenRun> Screen_Runs() {
  std::vector<TRunSpec> specs;
  specs.push_back(Menu_Run());
  specs.push_back(World_Run());
  specs.push_back(Ending_Run("ending_good", 8));
  specs.push_back(Ending_Run("ending_dark", 6));
  specs.push_back(Ending_Run("ending_destroyer", 11));
  specs.push_back(Level_Up_Run());
  specs.push_back(Talk_Run());
  specs.push_back(Death_Run());
  std::vector<TScreenRun> runs;
  for (TRunSpec& r : specs) runs.push_back(Done(r));
  return runs;
}

}  // namespace qtest
