// The first hour, played: the real program, headless, from the launcher through the
// main menu and the character editor (the weakest character of a class made by clicks,
// or a pre-made one by its key) to the cairn; the kit taken from the warden's coffer;
// the road followed north to Aridell; Maddock found and talked with until his errand
// stands in the journal.
//
// The driver does only what a player does: it holds the pointer towards the next cell
// of the road the map draws, with the button down, and clicks on the coffer, on
// people, on doors and on the lines of a conversation. It reads the game to choose
// where to point, and never changes it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "script/dialogue.h"
#include "script/narrative.h"
#include "script/quests.h"
#include "support/editor_clicks.h"
#include "support/map_reading.h"
#include "support/test_support.h"
#include "ui/char_editor.h"
#include "ui/menus.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace first_hour_run_test {

namespace fs = std::filesystem;

namespace {

using namespace qtest::map_reading;
namespace ec = qtest::editor_clicks;

constexpr int kKitChest = 32 + 100 * 173;
// Maddock's house, where the village sends a newcomer to find him.
constexpr int kMaddocksHouse = 65 + 100 * 33;
constexpr int kErrand = 2;          // Maddock's quest: fetch the amulet from the crypt
constexpr int kFrameLimit = 16000;  // frames a run may take before it counts as lost
constexpr int kStuckFrames = 600;   // frames without a step before the walk is given up

struct TCase {
  const char* Name;
  const char* Class;
  int Preset;     // 1..5: the pre-made of F1..F5; 0: made in the editor
  int ClassRow;   // the class's row in the editor
  int OriginRow;  // an origin whose bonus falls on neither weak attribute
  int Weak;       // the attribute the roll must leave at 7
  std::vector<const char*> Kit;  // the class's kit, carried at the end
};

std::ostream& operator<<(std::ostream& os, const TCase& c) {
  return os << c.Name;
}

// ---------------------------------------------------------------- reading the map

bool Roadway(int cell) {
  const int base = Map_Tile[cell].Base;
  // Road, village street, planks, and the brook where the road fords it (water one
  // wades).
  return (base >= 13 && base <= 28) || (base >= 29 && base <= 36) ||
         (base >= 125 && base <= 148 && Map_Tile[cell].Barrier == 0);
}

// The cells from `from` to the first cell that `goal` accepts, going only over cells
// that `allowed` accepts; empty when none is reached.
// It runs every frame of a walk, so it keeps its cells in flat arrays.
std::vector<int> Route(int from, const std::function<bool(int)>& goal,
                       const std::function<bool(int)>& allowed, int avoid = 0) {
  static std::vector<int> came, open;
  came.assign(Map_Tile.size(), -1);
  open.clear();
  came[std::size_t(from)] = from;
  open.push_back(from);
  for (std::size_t next = 0; next < open.size(); ++next) {
    const int at = open[next];
    if (goal(at)) {
      std::vector<int> path{at};
      while (path.back() != from) path.push_back(came[std::size_t(path.back())]);
      return {path.rbegin(), path.rend()};
    }
    for (int d = 1; d <= 8; ++d) {
      const int to = Step(at, d);
      if (!to || to == avoid || came[std::size_t(to)] >= 0 || !Walkable(to) || !allowed(to))
        continue;
      came[std::size_t(to)] = at;
      open.push_back(to);
    }
  }
  return {};
}

// ---------------------------------------------------------------- the player

class TPlayer {
 public:
  TPlayer(const TCase& c, const std::string& resultFile) : case_(c), resultFile_(resultFile) {}

  void Frame(int shown) {
    frame_ = shown;
    Watch_Step(hand_);
    sides_.Watch(false);
    if (std::getenv("FIRST_HOUR_TRACE") && (shown % 250 == 0 || phase_ != tracedPhase_)) {
      tracedPhase_ = phase_;
      std::fprintf(stderr,
                   "frame %d phase %d menu %d chared %d rolling %d rolls %d cell %d stage %d\n",
                   shown, phase_, Menu_Depth, int(Window_Open("editor")), Editor.Rolling, rolls_,
                   Player ? Player->Tile : -1, Sys.STAGE);
    }
    if (frame_ > kFrameLimit)
      Finish("the run took more than " + std::to_string(kFrameLimit) + " frames");
    if (Player && Player->Current_HP <= 0 && phase_ >= kCoffer) Finish("the character died");
    Watch_Reading();
    if (queue_.empty()) {
      switch (phase_) {
        case kLaunch:
          Launch();
          break;
        case kIntro:
          Intro();
          break;
        case kEditor:
          Editor_Frame();
          break;
        case kLeaveEditor:
          Leave_Editor();
          break;
        case kWake:
          Wake();
          break;
        case kCoffer:
          Coffer();
          break;
        case kRoad:
          Road();
          break;
        case kTalk:
          Talk();
          break;
      }
    }
    // What is due now is input for the next frame; a step may queue more that is due.
    while (!queue_.empty() && queue_.begin()->first <= frame_) {
      auto f = std::move(queue_.begin()->second);
      queue_.erase(queue_.begin());
      f();
    }
  }

 private:
  enum { kLaunch, kIntro, kEditor, kLeaveEditor, kWake, kCoffer, kRoad, kTalk };

  // Queued input runs in order: a block of actions starts when the block before it has
  // ended, or now; what is due in a frame is input for the next one.
  int Block() const { return std::max(frame_, tail_); }
  void At(int frame, std::function<void()> f) {
    queue_.emplace(frame, std::move(f));
    tail_ = std::max(tail_, frame + 1);
  }
  void Click(int x, int y, int wait = 4) {
    Release();
    const int b = Block();
    At(b, [x, y] { plat::InjectMouseMove(x, y); });
    At(b + 1, [] { plat::InjectMouseButton(1, true); });
    At(b + 2, [] { plat::InjectMouseButton(1, false); });
    At(b + 2 + wait, [] {});
  }
  void Type(int ch, int wait = 3) {
    const int b = Block();
    At(b, [ch] { plat::InjectChar(ch); });
    At(b + wait, [] {});
  }
  void Key(int vk, int wait = 3) {
    const int b = Block();
    At(b, [vk] { plat::InjectKey(vk, true); });
    At(b + 1, [vk] { plat::InjectKey(vk, false); });
    At(b + 1 + wait, [] {});
  }
  // Moves the pointer onto what is to be clicked; `press` then decides, from what the
  // frame highlighted under it, whether to press.
  void Aim(int x, int y, std::function<bool()> press) {
    Release();
    const int b = Block();
    At(b, [x, y] { plat::InjectMouseMove(x, y); });
    At(b + 2, [this, press] {
      if (!press()) return;
      plat::InjectMouseButton(1, true);
      At(frame_ + 1, [] { plat::InjectMouseButton(1, false); });
      At(frame_ + 10, [] {});
    });
  }
  void Release() { Let_Go(hand_); }

  // With FIRST_HOUR_SHOTS naming a folder, the frame just shown is kept there, for a
  // person to look at the run as a player saw it.
  void Shot(const std::string& name) const {
    const char* dir = std::getenv("FIRST_HOUR_SHOTS");
    if (!dir) return;
    fs::create_directories(dir);
    plat::SavePixmapPNG(plat::GrabFrame(),
                        std::string(dir) + "/" + case_.Name + "_" + name + ".png");
  }

  // A long passage or a book opens the reading window: its button is clicked until
  // the window has gone.
  void Watch_Reading() {
    const std::size_t n = Reading_Log().size();
    if (n == reading_) return;
    reading_ = n;
    queue_.clear();
    tail_ = frame_;
    hand_.Held = true;  // whatever was pending, the button is let go first
    Click(400, 435, 6);
  }

  void Launch() {
    Click(165, 400);
    phase_ = kIntro;
  }

  void Intro() {
    if (Menu_Depth >= 1) {
      if (++menuWait_ < 20) return;
      Click(ec::kNewGame.X, ec::kNewGame.Y, 10);
      phase_ = kEditor;
      return;
    }
    if (frame_ % 20 == 0) Key(plat::VK_ESCAPE);
  }

  void Editor_Frame() {
    if (!Window_Open("editor") || Editor.Rolling != 0) return;
    if (case_.Preset) {
      Key(plat::VK_F1 + case_.Preset - 1, 4);
      phase_ = kLeaveEditor;
      return;
    }
    if (rolling_) {  // a roll just ended
      rolling_ = false;
      ++rolls_;
    }
    if (Player->ATTRIBUTE[case_.Weak] != 7) {
      if (rolls_ > 200)
        Finish("no roll with attribute " + std::to_string(case_.Weak) + " at 7 in 200 rolls");
      Click(ec::kDice.X, ec::kDice.Y, 2);
      rolling_ = true;
      return;
    }
    for (int a = 1; a <= 8; ++a) roll_[a] = Player->ATTRIBUTE[a];
    Shot("roll");
    Click(ec::Origin_Row(case_.OriginRow).X, ec::Origin_Row(case_.OriginRow).Y);
    Click(ec::Axiom_Row(1).X, ec::Axiom_Row(1).Y);  // Atheistic
    Click(ec::Class_Row(case_.ClassRow).X, ec::Class_Row(case_.ClassRow).Y);
    for (char c : std::string("Wren")) Type(c);
    // Every attribute point on Concentration, away from what the kit asks.
    for (int i = 0; i < 15; ++i) Click(ec::Attribute_Plus(8).X, ec::Attribute_Plus(8).Y, 1);
    Click(ec::kDone.X, ec::kDone.Y, 6);
    phase_ = kLeaveEditor;
  }

  // The questions on leaving: "Save 'em" for the skill points, then "Yes".
  void Leave_Editor() {
    if (!Window_Open("editor")) {
      phase_ = kWake;
      return;
    }
    Type(answer_++ % 2 ? 'y' : 's', 8);
  }

  void Wake() {
    if (!Player || Map_Filename != "35" || Sys.TGTurns < 1 || Sys.STAGE != 1 ||
        Player->Action != ACTION_READY)
      return;
    for (int a = 1; a <= 8; ++a) attributes_[a] = Player->ATTRIBUTE[a];
    start_ = Player->Tile;
    lastTile_ = Player->Tile;
    lastMove_ = frame_;
    phase_ = kCoffer;
  }

  bool Near(int a, int b, int cells) const { return Distance(a, b) <= 52 * cells; }

  // One frame of walking by the road towards `goal`: false while on the way.
  bool Walk(const std::function<bool(int)>& goal, const std::function<bool(int)>& allowed,
            const char* where) {
    if (GUI_Container) return false;
    if (Player->Tile != lastTile_) {
      lastTile_ = Player->Tile;
      lastMove_ = frame_;
      ++steps_;
      if (!Roadway(Player->Tile)) ++offRoad_;
    } else if (frame_ - lastMove_ > kStuckFrames) {
      Finish(std::string("stuck at cell ") + std::to_string(Player->Tile) + " on the way " + where);
    }
    // A step under way ends on its cell: the pointer already shows the one after it,
    // which the held button takes as soon as the step is done.
    const bool ready = Sys.STAGE == 1 && Player->Action == ACTION_READY;
    const int at = Stepping_Into(hand_);
    if (goal(at)) {
      Release();
      return ready;
    }
    if (Look_Round(2)) return false;
    if (Hostile_Near(2)) {
      Release();
      if (ready) Fight();
      return false;
    }
    std::vector<int> path = Route(at, goal, allowed);
    if (path.size() < 2 && Player->Action == ACTION_WALK) return false;  // known when it ends
    if (path.size() < 2)
      Finish(std::string("no road from cell ") + std::to_string(at) + " " + where +
             Road_End(at, allowed));
    if (Someone_On(path[1])) {  // someone stands on the road: round them
      path = Route(at, goal, allowed, path[1]);
      if (path.size() < 2) return false;
    }
    if (Door_Shut(path[1])) {
      Release();
      if (ready) Open_Door(path[1]);
      return false;
    }
    Hold_Towards(hand_, path);
    return false;
  }

  // Where the road the driver may walk comes closest to the goal, for the report.
  std::string Road_End(int from, const std::function<bool(int)>& allowed) {
    std::map<int, int> seen{{from, 0}};
    std::deque<int> open{from};
    int farthest = from;
    while (!open.empty()) {
      const int at = open.front();
      open.pop_front();
      if (at / 100 < farthest / 100) farthest = at;
      for (int d = 1; d <= 8; ++d) {
        const int to = Step(at, d);
        if (!to || seen.count(to) || !Walkable(to) || !allowed(to)) continue;
        seen[to] = 1;
        open.push_back(to);
      }
    }
    return "; the road the map draws ends northmost at column " + std::to_string(farthest % 100) +
           ", row " + std::to_string(farthest / 100);
  }

  // A creature the last frame drew within `cells` steps of the player that the screen has
  // shown him to be a foe.
  EntityPtr Hostile_Near(int cells) const { return sides_.Foe_Near(Player->Tile, 52 * cells); }

  // The nearest creature within `cells` steps that the player knows nothing of is looked at:
  // the pointer put on it for two frames, for its shape to tell foe from friend, and put
  // back. False when there is none to look at.
  bool Look_Round(int cells) {
    const std::vector<EntityPtr> unknown = sides_.To_Look_At(52 * cells, false);
    if (unknown.empty()) return false;
    const EntityPtr& e = unknown.front();
    sides_.Looked(e);
    Release();
    int x, y;
    Centre(e->Tile, x, y);
    const int b = Block();
    At(b, [x, y] { plat::InjectMouseMove(x, y - 20); });
    At(b + 2, [this] {
      if (hand_.X >= 0) plat::InjectMouseMove(hand_.X, hand_.Y);
    });
    At(b + 3, [] {});
    return true;
  }

  // A hostile creature beside the player is fought with a click on it; one further
  // off is waited for, a round at a time.
  void Fight() {
    lastMove_ = frame_;
    ++fights_;
    if (const EntityPtr e = Hostile_Near(1))
      Click_On(e);
    else
      Key(plat::VK_SPACE, 6);
  }

  void Click_On(const EntityPtr& e) {
    int x, y;
    Centre(e->Tile, x, y);
    const int lift[] = {20, 30, 10, 40};
    Aim(x, y - lift[aim_++ % 4], [e] { return HL_Entity == e; });
  }

  void Open_Door(int cell) {
    int x, y;
    Centre(cell, x, y);
    Aim(x, y - 10 - 12 * (aim_++ % 4), [this, cell] {
      doors_ += HL_Tile == cell;
      return HL_Tile == cell;
    });
  }

  // The coffer beside the cairn: walk up to it, open it, take everything.
  void Coffer() {
    if (GUI_Container) {
      Shot("coffer");
      Click(GUI_Container->x + 208, GUI_Container->y + 29, 10);  // "take all"
      At(Block(), [this] {
        kitTaken_ = true;
        phase_ = kRoad;
        lastMove_ = frame_;
      });
      return;
    }
    const int start = start_;
    if (!Walk([](int c) { return Distance(c, kKitChest) <= 52; },
              [this, start](int c) { return Near(c, start, 4); }, "to the coffer"))
      return;
    if (Sys.STAGE != 1 || Player->Action != ACTION_READY) return;
    int x, y;
    Centre(kKitChest, x, y);
    Aim(x, y - 8 - 10 * (aim_++ % 4), [] { return HL_Tile == kKitChest; });
  }

  // North by the road to Maddock, close enough to speak to him.
  void Road() {
    const int house = kMaddocksHouse, start = start_;
    auto talkable = [house](int c) { return Distance(c, house) <= 200 && LineOfSight(c, house, 0) == 0; };
    auto allowed = [this, house, start](int c) {
      return Roadway(c) || Near(c, start, 4) || Near(c, house, 4);
    };
    if (!inVillage_ && Player->Y < 62) {
      inVillage_ = true;
      Shot("village");
    }
    if (!Walk(talkable, allowed, "to Maddock")) return;
    if (Sys.STAGE != 1 || Player->Action != ACTION_READY) return;
    phase_ = kTalk;
  }

  // The journal lists Maddock's errand, as a player reads it there.
  static bool Errand_In_Journal() {
    const std::vector<std::string> journal = Journal_Entries();
    return std::find(journal.begin(), journal.end(), Quest_TX[kErrand]) != journal.end();
  }

  void Talk() {
    if (Errand_In_Journal()) Finish("");
    const std::size_t n = Talk_Log().size();
    if (n == 0 || n == talkSeen_) {
      if (frame_ - talkClick_ > 60) {  // not talking yet: a click on him
        talkClick_ = frame_;
        // Him as the screen shows him, at his door or by it.
        if (const EntityPtr m = Drawn_Named("Maddock")) Click_On(m);
      }
      talkSeen_ = n;
      return;
    }
    talkSeen_ = n;
    Shot("talk" + std::to_string(n));
    const TTalkFrame& f = Talk_Log().back();
    if (f.Responses.empty() || f.RowTops.size() < f.Responses.size()) return;
    std::size_t pick = 0;
    for (std::size_t i = 0; i < f.Responses.size(); ++i)
      if (f.Responses[i].find("note") != std::string::npos) pick = i;
    talkClick_ = frame_;
    Click(400, f.RowTops[pick] + 7, 12);
  }

  void Finish(const std::string& failure) {
    Shot("end");
    std::ofstream out(resultFile_);
    out << "failure: " << failure << "\n";
    out << "frames: " << frame_ << "\n";
    if (Player) {
      out << "class: " << Player->Class << "\n";
      out << "hp: " << Player->Current_HP << "/" << Player->MAX_HP << "\n";
      out << "cell: " << Player->Tile << "\n";
      out << "errand: " << (Errand_In_Journal() ? 1 : 0) << "\n";
      out << "attributes:";
      for (int a = 1; a <= 8; ++a) out << " " << attributes_[a];
      out << "\nroll:";
      for (int a = 1; a <= 8; ++a) out << " " << roll_[a];
      out << "\n";
      for (int s = 1; s < INVENTORY_SLOTS; ++s)
        if (Player_Inventory[s] && !Player_Inventory[s]->Description.empty())
          out << "carries: " << Player_Inventory[s]->Description << "\n";
    }
    out << "kit_taken: " << kitTaken_ << "\nrolls: " << rolls_ << "\nsteps: " << steps_
        << "\noff_road: " << offRoad_ << "\nfights: " << fights_ << "\ndoors: " << doors_ << "\n";
    out.close();
    throw plat::TQuitRequest(0);
  }

  const TCase case_;
  const std::string resultFile_;
  std::multimap<int, std::function<void()>> queue_;
  int tail_ = 0;
  int phase_ = kLaunch, tracedPhase_ = -1;
  int frame_ = 0;
  TWalkHand hand_;
  TSides sides_;
  int aim_ = 0;
  int menuWait_ = 0, rolls_ = 0, answer_ = 0;
  bool rolling_ = false;
  int roll_[9] = {}, attributes_[9] = {};
  int start_ = 0, lastTile_ = 0, lastMove_ = 0, steps_ = 0, offRoad_ = 0, fights_ = 0, doors_ = 0;
  bool kitTaken_ = false, inVillage_ = false;
  std::size_t reading_ = 0, talkSeen_ = 0;
  int talkClick_ = -1000;
};

// ---------------------------------------------------------------- the run

std::map<std::string, std::vector<std::string>> Play(const TCase& c) {
  qtest::TempDir work, home;
  qtest::Make_World_Folder(work.Path());
  for (const char* f : {"rogue", "magick", "healer", "ranger"})
    fs::copy_file(qtest::WorkDir() + "/data/" + f, work / ("data/" + std::string(f)));
  const std::string result = work / "result.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.Path().c_str()) != 0) _exit(3);
    setenv("QUENDRAL_VIDEO", "offscreen", 1);
    setenv("QUENDRAL_AUDIO", "null", 1);
    setenv("QUENDRAL_FASTLAUNCH", "0", 1);
    setenv("QUENDRAL_CLOCK", "40", 1);
    setenv("QUENDRAL_SEED", "7", 1);
    setenv("QUENDRAL_HOME", home.Path().c_str(), 1);
    for (const char* v : {"QUENDRAL_FRAMES", "QUENDRAL_INPUT", "QUENDRAL_SHOTS", "QUENDRAL_STATE",
                          "QUENDRAL_INCBIN_DIR"})
      unsetenv(v);
    TPlayer player(c, result);
    plat::Harness_SetFlipObserver([&](int shown) { player.Frame(shown); });
    try {
      Quendral_Main();
    } catch (const plat::TQuitRequest&) {
    } catch (const std::exception& e) {
      std::ofstream(result, std::ios::app) << "failure: the program stopped: " << e.what() << "\n";
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<std::string, std::vector<std::string>> out;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    out["failure"].push_back("the run ended abnormally (status " + std::to_string(status) + ")");
  std::istringstream in(qtest::ReadTextFile(result));
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find(": ");
    if (at != std::string::npos) out[line.substr(0, at)].push_back(line.substr(at + 2));
  }
  return out;
}

std::string First(const std::map<std::string, std::vector<std::string>>& r, const std::string& k) {
  const auto it = r.find(k);
  return it == r.end() || it->second.empty() ? "" : it->second.front();
}

// The run made it: the class asked for, the kit carried, Maddock's errand in the
// journal, and the character alive.
void Expect_First_Hour(const TCase& c) {
  const auto r = Play(c);
  std::string all;
  for (const auto& [k, vs] : r)
    for (const std::string& v : vs) all += k + ": " + v + "\n";
  ASSERT_EQ(First(r, "failure"), "") << all;
  EXPECT_EQ(First(r, "class"), c.Class) << all;
  EXPECT_EQ(First(r, "errand"), "1") << all;
  const std::string hp = First(r, "hp");
  EXPECT_GT(std::stoi(hp), 0) << all;
  const auto& carried = r.count("carries") ? r.at("carries") : std::vector<std::string>{};
  for (const char* item : c.Kit)
    EXPECT_NE(std::find(carried.begin(), carried.end(), item), carried.end()) << item << "\n"
                                                                              << all;
  if (!c.Preset) {
    // The weakest: the attribute the class leans on at the lowest roll, nothing spent on it.
    std::istringstream attrs(First(r, "attributes"));
    int a[9] = {};
    for (int i = 1; i <= 8; ++i) attrs >> a[i];
    EXPECT_EQ(a[c.Weak], 7) << "attribute " << c.Weak << "\n" << all;
  }
}

const std::vector<const char*> kSword{"Iron Short Sword"}, kPicks{"Lock Pick"},
    kFireDart{"Scroll of Fire Dart", "Apprentice Wizard's Hat"},
    kFleshboil{"Scroll of Fleshboil", "Pilgrim's Ankh"}, kBow{"Birch Short Bow", "Arrow"};

const TCase kCases[] = {
    // The weakest of each class: the scholars with Intelligence or Wisdom at 7, the
    // others with Endurance at 7 (the fewest hit points), every attribute point on
    // Concentration.
    {"WeakestFighter", "Fighter", 0, 1, 3, 3, kSword},
    {"WeakestRogue", "Rogue", 0, 2, 3, 3, kPicks},
    {"WeakestMagickUser", "Magick User", 0, 3, 3, 5, kFireDart},
    {"WeakestHealer", "Healer", 0, 4, 4, 6, kFleshboil},
    {"WeakestRanger", "Ranger", 0, 5, 3, 3, kBow},
    // The pre-made characters, each taken with its key in the editor.
    {"PremadeFighter", "Fighter", 1, 0, 0, 0, kSword},
    {"PremadeRogue", "Rogue", 2, 0, 0, 0, kPicks},
    {"PremadeMagickUser", "Magick User", 3, 0, 0, 0, kFireDart},
    {"PremadeHealer", "Healer", 4, 0, 0, 0, kFleshboil},
    {"PremadeRanger", "Ranger", 5, 0, 0, 0, kBow},
};

class FirstHour : public ::testing::TestWithParam<TCase> {};

TEST_P(FirstHour, Played) {
  Expect_First_Hour(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Runs, FirstHour, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& i) { return i.param.Name; });

}  // namespace

}  // namespace first_hour_run_test
