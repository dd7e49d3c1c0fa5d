#include "support/story_player.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <queue>
#include <set>
#include <sstream>
#include <thread>

#include "app/startup.h"
#include "app/state_report.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/spells.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/merchant.h"
#include "items/paperdoll.h"
#include "items/trade.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/tw_framework.h"
#include "script/dialogue.h"
#include "script/narrative.h"
#include "script/quests.h"
#include "support/editor_clicks.h"
#include "support/ending_pictures.h"
#include "support/map_reading.h"
#include "support/story_sight.h"
#include "support/story_tactics.h"
#include "support/test_support.h"
#include "ui/char_editor.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/range_selector.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/hud.h"
#include "view/render.h"
#include "world/camp.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/quick_travel.h"
#include "world/tile.h"

namespace qtest {

namespace fs = std::filesystem;
using namespace map_reading;
using namespace sight;

namespace {

constexpr const char* kSaves = "Quendral Book 1 Saved Games";
constexpr int kStuckFrames = 900;  // frames without a step before a walk is given up
// Near enough that the view round the hero shows it: four cells' width.
constexpr int kInView = 52 * 4;

struct TFailed {
  std::string Why;
};
struct TAbort {};    // the game ended while the script waited for its turn
struct TStopped {};  // what Until_Done waits for has come

// ---------------------------------------------------------------- reading the map

bool Roadway(int cell) {
  const int base = Map_Tile[cell].Base;
  // Road, village street, planks, paving and gravel.
  return (base >= 13 && base <= 36);
}

// The cheapest way from `from` to a cell `goal` accepts: a road cell costs 1, open
// ground 6, so the way keeps to the roads where they go, as a player keeps to them. `avoid` is
// stepped round.
std::vector<int> Route(int from, const std::function<bool(int)>& goal, int avoid = 0) {
  constexpr int kCells = 100 * 200;
  static std::vector<int> cost, came;
  cost.assign(kCells, INT32_MAX);
  came.assign(kCells, -1);
  using TEntry = std::pair<int, int>;
  std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> open;
  cost[from] = 0;
  came[from] = from;
  open.push({0, from});
  while (!open.empty()) {
    const auto [c, at] = open.top();
    open.pop();
    if (c != cost[at]) continue;
    if (goal(at)) {
      std::vector<int> path{at};
      while (path.back() != from) path.push_back(came[path.back()]);
      return {path.rbegin(), path.rend()};
    }
    for (int d = 1; d <= 8; ++d) {
      const int to = Step(at, d);
      if (!to || to == avoid || !Walkable(to)) continue;
      if (Carries_Off(to) && !goal(to)) continue;
      // A trap the player has seen is stepped round wherever there is room.
      const bool trap = Trap_Marked(to);
      const int next = c + (Roadway(to) ? 1 : 6) + (trap ? 200 : 0);
      if (cost[to] <= next) continue;
      cost[to] = next;
      came[to] = at;
      open.push({next, to});
    }
  }
  return {};
}

// Foes that shoot from where no way leads (a slime in its pool): the hero walks on past
// them rather than waiting for them.
std::vector<EntityPtr> Out_Of_Reach;
// Set while a fight walks the hero up to a foe: that walk does not start a fight of its
// own at every step.
bool Closing_In = false;
// Set while the hero fights before pitching his tent: he fights what comes at him and
// lets be what keeps away (a slime in the marsh, an archer up the road), and goes to
// camp elsewhere if it keeps the camp from being made.
bool Guarding = false;

// What the screen shows of a hero who takes no step, for the report of a stuck walk: the
// status list, the open windows and the newest lines of the log.
std::string Stuck_Scene() {
  std::string scene = " (status:";
  for (const std::string& entry : Status_List()) scene += " " + entry + ";";
  scene += " windows:";
  for (const std::string& w : Open_Windows()) scene += " " + w;
  scene += "; log:";
  for (const std::string& l : Newest_Lines(3)) scene += " | " + l;
  return scene + ")";
}

// A creature on a cell beside the hero that the screen shows and that he knows for a foe.
EntityPtr Hostile_Beside() {
  return Sides.Foe_Near(Player->Tile, kReach);
}

// The class fights with a spell: the label over the view names a quick spell.
bool Caster() {
  return !Readied_Spell_Label().Name.empty();
}

// A caster whose mana would not see the next room through: under half of it left.
bool Low_On_Mana() {
  return Caster() && Player->Current_MP * 2 < Player->MAX_MP;
}

// The centre of backpack slot `slot` in the inventory window.
void Backpack_Cell(int slot, int& x, int& y) {
  x = int(GUI_Inventory->x) + 21 + (slot - 1) % 7 * 42;
  y = int(GUI_Inventory->y) + 21 + (slot - 1) / 7 * 42;
}

int Backpack_Slot(const std::string& name) {
  for (int s = 1; s <= BACKPACK_LAST; ++s) {
    const ItemPtr& i = Player_Inventory[s];
    if (i && !i->Description.empty() && i->Description.rfind(name, 0) == 0) return s;
  }
  return 0;
}

// Overburdened, the status panel says, and no step can be taken ("Your inventory is too
// heavy"): the player drops the heaviest weapon or armour of the backpack (the piles
// emptied on the way give what the class has no use for; a magick user's arms bear
// little), one at a time until the hero walks again. False when there was nothing of the
// kind to drop.
bool Lighten_Load(TStoryPlayer& p) {
  for (int drops = 0; drops < 8 && p.Status_Shows("Overburdened"); ++drops) {
    int slot = 0;
    for (int s = 1; s <= BACKPACK_LAST; ++s) {
      const ItemPtr& i = Player_Inventory[s];
      if (i && !i->Description.empty() && i->Item_Category >= IC_WEAPON &&
          i->Item_Category <= IC_BOOTS &&
          (!slot || i->Weight > Player_Inventory[std::size_t(slot)]->Weight))
        slot = s;
    }
    if (!slot) return false;
    const std::string name = Player_Inventory[std::size_t(slot)]->Description;
    p.Until_Ready("a round to lighten the load");
    if (!GUI_Inventory) p.Type('i');
    p.Wait(4);
    if (!GUI_Inventory) return false;
    int x, y;
    Backpack_Cell(slot, x, y);
    p.Click(x, y);  // onto the pointer
    p.Wait(4);
    if (!Held_Item || Held_Item->Description != name) return false;
    // Onto the ground, on the part of the view the window leaves free; asked whether it
    // is to be lost for good: Yes.
    p.Click(GUI_Inventory->x + GUI_Inventory->WIDE < 440 ? 500 : 80, 200);
    p.Wait(6);
    p.Type('y');
    p.Wait(6);
    if (GUI_Inventory) p.Type('i');
    p.Wait(4);
    p.Fact("dropped", name);
    if (Held_Item && !Held_Item->Description.empty()) return false;
  }
  return !p.Status_Shows("Overburdened");
}

}  // namespace

// ---------------------------------------------------------------- taking turns

struct TStoryPlayer::TShared {
  std::mutex M;
  std::condition_variable CV;
  bool ScriptTurn = false, Finished = false, Quitting = false, Started = false;
  int Shown = 0;
  std::string Failure;
  std::thread Thread;
};

std::string TStoryResult::All() const {
  std::string all = "failure: " + Failure + "\n";
  for (const auto& [k, vs] : Facts)
    for (const std::string& v : vs) all += k + ": " + v + "\n";
  return all;
}

std::string TStoryResult::First(const std::string& key) const {
  const auto it = Facts.find(key);
  return it == Facts.end() || it->second.empty() ? "" : it->second.front();
}

void TStoryPlayer::Next() {
  std::unique_lock lock(shared_->M);
  shared_->ScriptTurn = false;
  shared_->CV.notify_all();
  shared_->CV.wait(lock, [this] { return shared_->ScriptTurn || shared_->Quitting; });
  if (shared_->Quitting) throw TAbort{};
  frame_ = shared_->Shown;
  lock.unlock();
  if (frame_ > frameLimit_)
    Fail("the run took more than " + std::to_string(frameLimit_) + " frames");
  if (Player && Player->Current_HP <= 0 && Sys.STAGE != 0) Fail("the character died");
  if (stop_ && stop_()) throw TStopped{};
  Watch_Step(hand_);
  Watch();
  Watch_Reading();
}

void TStoryPlayer::Wait(int frames) {
  for (int i = 0; i < frames; ++i) Next();
}

void TStoryPlayer::Until(const std::function<bool()>& done, int limit, const std::string& what) {
  for (int i = 0; !done(); ++i) {
    if (i >= limit) Fail("waited " + std::to_string(limit) + " frames for " + what);
    Next();
  }
}

void TStoryPlayer::Fail(const std::string& why) {
  throw TFailed{why};
}

void TStoryPlayer::Fact(const std::string& key, const std::string& value) {
  facts_[key].push_back(value);
}

void TStoryPlayer::Shot(const std::string& name) {
  if (shots_.empty()) return;
  fs::create_directories(shots_);
  plat::SavePixmapPNG(plat::GrabFrame(), shots_ + "/" + name_ + "_" + name + ".png");
}

// A long passage or a book opens the reading window: its button is clicked until the
// window has gone.
void TStoryPlayer::Watch_Reading() {
  static bool inside = false;
  if (inside) return;
  const std::size_t n = Readings();
  if (n == reading_) return;
  reading_ = n;
  inside = true;
  Release();
  Click(400, 435, 1, 1);
  Wait(6);
  inside = false;
}

// A spell the game refused ("This target is obscured!", told since the log held `told`
// characters): a wall stands between the caster and the foe, or the thing the pointer
// also showed over it. A step aside, to the nearest free cell from which both lines are
// clear and the foe still within the spell's reach, before the next cast.
void TStoryPlayer::Clear_The_Line(const EntityPtr& e, std::size_t told) {
  if (Log_Text.find("This target is obscured!", told) == std::string::npos) return;
  const int at = e->Tile, object = HL_Tile;
  const auto clear = [at, object](int c) {
    return !Someone_On(c) && !Carries_Off(c) &&
           Distance(c, at) <= 52 * 6 && LineOfSight(c, at, 0) == 0 &&
           (object <= 0 || LineOfSight(c, object, 0) == 0);
  };
  const int from = Player->Tile;
  const std::vector<int> way =
      Route(from, [from, &clear](int c) { return c != from && clear(c); });
  Fact("obscured", Map_Filename + " " + std::to_string(e->Tile) + " from " +
                       std::to_string(from) + ", stepped " + std::to_string(way.size() - 1));
  if (way.size() < 2 || way.size() > 4) return;
  const int to = way.back();
  Step_Toward([to](int c) { return c == to; }, 200,
              [to, &e] { return Player->Tile != to && Standing(*e); });
}

void TStoryPlayer::Step_Toward(const std::function<bool(int)>& goal, int frames,
                               const std::function<bool()>& still) {
  for (int f = 0; f < frames && still(); ++f) {
    const int now = Stepping_Into(hand_);
    if (goal(now)) break;
    const std::vector<int> way = Route(now, goal);
    if (way.size() < 2) break;
    Walk_Step(way);
    Next();
  }
  Release();
}

// ---------------------------------------------------------------- the game as seen

bool TStoryPlayer::Ready() const {
  return Player && Sys.STAGE == 1 && Player->Action == ACTION_READY && !GUI_Container;
}

void TStoryPlayer::Until_Ready(const std::string& what) {
  Until([this] { return Ready(); }, 3000, what);
}


// Only what the last frame drew: a foe beyond the view, or one the game has not drawn, is
// not known until it shows (or its blow lands, Hostile_Beside). One the hero knows nothing
// of is looked at first.
EntityPtr TStoryPlayer::Hostile_Near(int cells) {
  Look_At(Sides.To_Look_At(52 * cells, true));
  EntityPtr nearest;
  int best = 52 * cells + 1;
  for (const EntityPtr& e : Drawn_Creatures) {
    if (!e || !Standing(*e) || e == Player || !Sides.Known_Foe(e)) continue;
    if (std::find(Out_Of_Reach.begin(), Out_Of_Reach.end(), e) != Out_Of_Reach.end()) continue;
    const int d = Distance(Player->Tile, e->Tile);
    if (d < best && LineOfSight(Player->Tile, e->Tile, 0) == 0) best = d, nearest = e;
  }
  return nearest;
}

int TStoryPlayer::Drops_Seen() const {
  return int(Drops.size());
}

bool TStoryPlayer::Drop_Seen_Near(int cell) const {
  return Tile_In_Map(cell) && std::any_of(Drops.begin(), Drops.end(), [cell](int d) {
           return Distance(d, cell) <= 52 * 2;
         });
}

EntityPtr TStoryPlayer::Drawn(const std::string& name) const {
  return map_reading::Drawn_Named(name);
}

int TStoryPlayer::Last_Seen(const std::string& name) const {
  for (const auto& [e, seen] : Seen)
    if (Named(e, name) && seen.Standing) return seen.Tile;
  return -1;
}

int TStoryPlayer::Seen_Fall(const std::string& name) const {
  for (const auto& [e, seen] : Seen)
    if (Named(e, name) && !seen.Standing) return seen.Tile;
  return -1;
}

void TStoryPlayer::Forget_Sighting(int cell) {
  std::erase_if(Seen, [cell](const auto& sighting) { return sighting.second.Tile == cell; });
}

bool TStoryPlayer::Carries(const std::string& item) const {
  for (int s = 1; s < INVENTORY_SLOTS; ++s)
    if (Player_Inventory[s] && Player_Inventory[s]->Description == item) return true;
  return false;
}

bool TStoryPlayer::Logged(const std::string& words) const {
  return sight::Logged(words);
}

int TStoryPlayer::Quest(int n) const {
  if (n < 1 || n > QUEST_TOTAL || Quest_TX[std::size_t(n)].empty()) return 0;
  const std::string& text = Quest_TX[std::size_t(n)];
  if (Logged("[Quest Complete] : '" + text + "'")) return 9;
  const std::vector<std::string> journal = Journal_Entries();
  return std::find(journal.begin(), journal.end(), text) != journal.end() ? 1 : 0;
}

bool TStoryPlayer::Status_Shows(const std::string& entry) const {
  for (const std::string& shown : Status_List())
    if (shown.rfind(entry, 0) == 0) return true;
  return false;
}

bool TStoryPlayer::Stone_Found(int n) {
  // A look at the quick-travel panel: opened for it, and closed again after.
  Until_Ready("a round to look at the quick-travel panel");
  const bool open = Window_Open("quick_travel");
  if (!open) Click(690, 90);
  Wait(4);
  const bool lit = Panel_Lights(n);
  if (!open && Window_Open("quick_travel")) Click(690, 90);
  Wait(2);
  return lit;
}

bool TStoryPlayer::Knows(const std::string& spell) const {
  for (int n : Spell_Book_List(*Player))
    if (Master_Spell[std::size_t(n)] && Master_Spell[std::size_t(n)]->Name == spell) return true;
  return false;
}

// ---------------------------------------------------------------- walking

// Holds the pointer towards the next cell of `path` with the button down; the held
// button keeps the hero walking.
void TStoryPlayer::Walk_Step(const std::vector<int>& path) {
  Hold_Towards(hand_, path);
  // Someone or something stands over every place the pointer tried that way (a person
  // on the way ahead, a sign beside it): the next step goes round.
  if (hand_.Blocked > 20) sidestep_ = true;
}

// The rest of the way worked out before, while the hero keeps to it and nobody stands
// on its next cell; worked out again otherwise.
std::vector<int> TStoryPlayer::Way(int at, const std::function<bool(int)>& goal) {
  const auto here = std::find(way_.begin(), way_.end(), at);
  if (here != way_.end() && here + 1 != way_.end() && Walkable(*(here + 1)) &&
      !Someone_On(*(here + 1)))
    return {here, way_.end()};
  way_ = Route(at, goal);
  return way_;
}

int Alert();  // how near a foe stops a walk, in cells

bool TStoryPlayer::Stopped_To_Talk(std::size_t& talks) {
  if (Talk_Log().size() <= talks) return false;
  // Someone steps into the road and speaks (a toll asked, a challenge): a player answers
  // before he walks on, with the first answer offered.
  Release();
  Fact("stopped", "by a talk at cell " + std::to_string(Player->Tile) + " on map " + Map_Filename);
  Answer("someone on the road", {""});
  talks = Talk_Log().size();
  return true;
}

void TStoryPlayer::Wait_Out(int cell, bool ready) {
  // Someone who stands in the one way on (a doorway) moves on only as the rounds pass: a
  // round is passed for him, as a player waits for him to step aside. Waited for in
  // vain, the walk is stuck.
  Release();
  if (!ready || !Someone_On(cell)) return;
  Key(plat::VK_SPACE);
  Wait(10);
}

void TStoryPlayer::Walk(const std::function<bool(int)>& goal, const std::string& where) {
  if (Level_Icon_Flashing() && Ready()) Level_Up();
  way_.clear();
  sidestep_ = false;
  int lastTile = Player->Tile, lastMove = frame_, steps = 0;
  bool unloaded = false;  // a load lightened once on this walk
  int refusedAt = -1000;  // the cells walked when a camp for mana came to nothing
  const int start = frame_;
  const std::string map = Map_Filename;
  std::size_t talks = Talk_Log().size();
  for (;; Next()) {
    if (Map_Filename != map) Fail("left the map " + map + " on the way " + where);
    if (Stopped_To_Talk(talks)) {
      lastMove = frame_;
      continue;
    }
    if (GUI_Container) {
      Release();
      Key(plat::VK_ESCAPE);
      continue;
    }
    if (Player->Tile != lastTile) {
      lastTile = Player->Tile;
      lastMove = frame_;
      ++steps;
      sidestep_ = false;
    } else if (frame_ - lastMove > kStuckFrames) {
      Fail("stuck at cell " + std::to_string(Player->Tile) + " on map " + map + " on the way " +
           where + Stuck_Scene());
    }
    const bool ready = Sys.STAGE == 1 && Player->Action == ACTION_READY;
    const int at = Stepping_Into(hand_);
    if (goal(at)) {
      Release();
      if (!ready) continue;
      Fact("walked", where + ": " + std::to_string(steps) + " cells in " +
                         std::to_string(frame_ - start) + " frames");
      return;
    }
    if (!Closing_In && !Breaking_Off() && Hostile_Near(Alert())) {
      Release();
      if (ready) {
        Fight(Alert() + 1);
        lastMove = frame_;
      }
      continue;
    }
    if (ready && Status_Shows("Overburdened") && !unloaded) {
      Release();
      unloaded = true;
      Lighten_Load(*this);
      lastMove = frame_;
      continue;
    }
    // Paralysed: nothing to do but let the rounds pass until the limbs move again.
    if (ready && Paralysed()) {
      Release();
      Key(plat::VK_SPACE);
      lastMove = frame_;
      continue;
    }
    // Hurt (or a caster out of mana) with nothing about: camp, and where camping is
    // refused, try again further on. A caster whose camp was refused with her mana low
    // tries again only a good way further on: tried every few steps where the foes in view
    // keep refusing it (slimes in their pools), each try's walk to a quieter place and back
    // kept her from ever arriving.
    if (ready &&
        (Player->Current_HP * 2 < Player->MAX_HP || (Low_On_Mana() && steps - refusedAt > 30)) &&
        frame_ - triedRest_ > 400 && !Breaking_Off()) {
      Release();
      triedRest_ = frame_;
      Rest();
      if (Low_On_Mana()) refusedAt = steps;
      lastMove = frame_;
      continue;
    }
    std::vector<int> path = Way(at, goal);
    if (path.size() < 2 && Player->Action == ACTION_WALK) continue;  // known when it ends
    if (path.size() < 2)
      Fail("no way from cell " + std::to_string(at) + " on map " + map + " " + where);
    if (Someone_On(path[1]) || sidestep_) {  // someone in the way
      const std::vector<int> round = Route(at, goal, path[1]);
      if (round.size() < 2) {
        Wait_Out(path[1], ready);
        continue;
      }
      path = round;
    }
    if (Door_Shut(path[1])) {
      Release();
      if (ready) {
        int x, y;
        Centre(path[1], x, y);
        const int cell = path[1];
        Aim_Click(x, y - 10 - 12 * (aim_++ % 4), [cell] { return HL_Tile == cell; });
      }
      continue;
    }
    Walk_Step(path);
  }
}

void TStoryPlayer::Walk_To(int cell, int within, const std::string& where) {
  Walk([cell, within](int c) { return Distance(c, cell) <= 52 * within; }, where);
}

void TStoryPlayer::Walk_Off(const std::function<bool(int)>& exit, const std::string& key,
                            const std::string& where) {
  const std::string map = Map_Filename;
  way_.clear();
  sidestep_ = false;
  int lastTile = Player->Tile, lastMove = frame_;
  bool waitedOut = false;
  std::size_t talks = Talk_Log().size();
  for (;; Next()) {
    if (Stopped_To_Talk(talks)) {
      lastMove = frame_;
      continue;
    }
    if (Map_Filename == key && Ready()) {
      Release();
      return;
    }
    if (Map_Filename != map) {
      Release();
      continue;  // on the way in
    }
    if (Player->Tile != lastTile) {
      lastTile = Player->Tile;
      lastMove = frame_;
      waitedOut = false;
      sidestep_ = false;
    } else if (frame_ - lastMove > kStuckFrames) {
      Fail("stuck at cell " + std::to_string(Player->Tile) + " on map " + map + " on the way " +
           where + Stuck_Scene());
    } else if (frame_ - lastMove > kStuckFrames / 3 && !waitedOut && Ready()) {
      // Someone who stands in the way for long is waited out: a few rounds let them go.
      waitedOut = true;
      Release();
      for (int rounds = 0; rounds < 4; ++rounds) {
        Key(plat::VK_SPACE);
        Wait(12);
      }
    }
    const bool ready = Sys.STAGE == 1 && Player->Action == ACTION_READY;
    const int at = Stepping_Into(hand_);
    if (!Breaking_Off() && Hostile_Near(Alert())) {
      Release();
      if (ready) {
        Fight(Alert() + 1);
        lastMove = frame_;  // a long fight is no stuck walk
      }
      continue;
    }
    std::vector<int> path = Way(at, exit);
    if (path.size() < 2) {
      // On the way out already: the held button carries on over the edge. A step that
      // ends on the edge (one a fight took towards a foe too) loads the next map while
      // the loading plaque shows, the hero still on this one: that is waited out, and
      // a crossing that never comes is caught as a stuck walk.
      if (hand_.Held || exit(at)) continue;
      Fail("no way off map " + map + " from cell " + std::to_string(at) + " " + where);
    }
    // Someone in the way: round them, the button held on. Let go and pressed again on
    // every frame, it made a click of each and never the held press that walks, and the
    // hero stood before them for good.
    if (Someone_On(path[1]) || sidestep_) {
      const std::vector<int> round = Route(at, exit, path[1]);
      if (round.size() < 2) {
        Wait_Out(path[1], ready);
        continue;
      }
      path = round;
    }
    Walk_Step(path);
  }
}

// ---------------------------------------------------------------- fighting and healing

bool TStoryPlayer::Drink_Healing() {
  // Few hit points: the greater elixir when the wound is more than the lesser one heals,
  // so that the next blow does not find her half mended.
  if (Tactics().Greater_First && Player->MAX_HP - Player->Current_HP > 20 &&
      Drink("Healing Elixir II"))
    return true;
  return Drink("Healing Elixir");
}

// Hurt enough to drink in a fight: under the class's share of the hit points.
bool Wounded_In_Fight() {
  return Player->Current_HP * 100 < Player->MAX_HP * Tactics_Of(Player->Class).Drink_Below;
}

// The spell book's row of the spell named `name` (its realm and what it costs), or none.
SpellPtr Spell_Named(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const SpellPtr& s : Master_Spell)
    if (s && s->Name == name) return s;
  return nullptr;
}

// The quick spell the label over the view names, and the mana to cast it once more.
bool Can_Cast() {
  const TReadiedLabel readied = Readied_Spell_Label();
  const SpellPtr s = Spell_Named(readied.Name);
  return s && s->Mana_Cost(readied.Level) <= Player->Current_MP;
}

// The highest level of spell `s` the character's skill in its realm allows, as the
// spell book shows it.
int Spell_Level_Allowed(const TSpell& s) {
  const int skill = s.Realm == REALM_DIVINATION ? Player->NET_SKILL[SKILL_ARCANE_DIVINATION]
                                                : Player->NET_SKILL[SKILL_ARCANE_ELEMENTAL];
  int level = 1;
  while (level < 5 && s.Skill_Req(level + 1) <= skill) ++level;
  return level;
}

// A bow in the hand and arrows in the quiver, or darts in the hand to throw.
bool Shoots() {
  const ItemPtr& w = Player_Inventory[SLOT_WEAPON];
  const ItemPtr& q = Player_Inventory[SLOT_QUIVER];
  if (w && !w->Description.empty() && w->Skill_Req == SKILL_WEAPON_THROWN) return w->Quantity > 0;
  return w && !w->Description.empty() && w->Skill_Req == SKILL_WEAPON_BOW && q &&
         !q->Description.empty() && q->Quantity > 0;
}

// The first weapon of the backpack that the skill `skill` governs ("" when none).
std::string Backpack_Weapon(int skill) {
  for (int s = 1; s <= BACKPACK_LAST; ++s) {
    const ItemPtr& i = Player_Inventory[s];
    if (i && !i->Description.empty() && i->Item_Category == IC_WEAPON && i->Skill_Req == skill)
      return i->Description;
  }
  return "";
}

int Alert() {
  // A bow stops the walk for a foe in bowshot: the arrows it takes on its way in are
  // the ranger's best (and a spell that reaches as far, the magick user's); a blade
  // waits until it is near.
  const TTactics& t = Tactics_Of(Player->Class);
  return (t.Bow ? Shoots() : Can_Cast()) ? t.Alert_Shooting : 2;
}

// Beyond this a bombthug's death blast does not reach (two rows off, a column aside).
constexpr int kBlastReach = 74;

// A bombthug the screen shows coming, still beyond its blast and within the spell's
// reach: a magick user's first mark, since one that reaches her blows up beside her.
EntityPtr TStoryPlayer::Bombthug_To_Stop() {
  if (!Tactics().Stops_Bombthugs || !Can_Cast()) return nullptr;
  const auto bombthug = [](const EntityPtr& o) {
    return o->Name.rfind("Goblin Bombthug", 0) == 0;
  };
  std::vector<EntityPtr> unknown = Sides.To_Look_At(52 * 6, true);
  std::erase_if(unknown, [&bombthug](const EntityPtr& o) { return !bombthug(o); });
  Look_At(unknown);
  EntityPtr nearest;
  int best = 52 * 6 + 1;
  for (const EntityPtr& o : Drawn_Creatures) {
    if (!o || o == Player || !Standing(*o) || !bombthug(o) || !Sides.Known_Foe(o)) continue;
    const int d = Distance(Player->Tile, o->Tile);
    if (d > kBlastReach && d < best && LineOfSight(Player->Tile, o->Tile, 0) == 0)
      best = d, nearest = o;
  }
  return nearest;
}

void TStoryPlayer::Ready_Weapon() {
  if (!Tactics().Bow) return;
  const ItemPtr& w = Player_Inventory[SLOT_WEAPON];
  const ItemPtr& q = Player_Inventory[SLOT_QUIVER];
  const bool bow = w && !w->Description.empty() && w->Skill_Req == SKILL_WEAPON_BOW;
  const bool quiver = q && !q->Description.empty() && q->Quantity > 0;
  const bool spare = Backpack_Slot("Arrow") != 0;
  // The quiver filled again from the arrows of the backpack.
  if (!quiver && spare) Equip("Arrow", SLOT_QUIVER);
  if (bow && !quiver && !spare) {
    // A bow with no arrow left strikes nothing: the knife in its place.
    const std::string blade = Backpack_Weapon(SKILL_WEAPON_SHORT_BLADE);
    if (!blade.empty()) Equip(blade, SLOT_WEAPON);
  } else if (!bow && (quiver || spare)) {
    // Arrows at hand again: back to the bow.
    const std::string b = Backpack_Weapon(SKILL_WEAPON_BOW);
    if (!b.empty()) Equip(b, SLOT_WEAPON);
  }
}

// The log shows the hero's last blow hampered by the dark: its to-hit modifiers line
// names a target concealed by darkness, under the line of the hero's own attack.
bool Own_Blow_In_The_Dark() {
  bool dark = false;
  for (const std::string& l : Newest_Lines(8)) {
    if (l.rfind(Player->Name + " attacks", 0) == 0) return dark;
    dark = l.find("[ToHit Modifiers]") != std::string::npos &&
           l.find("concealed by") != std::string::npos;
  }
  return false;
}

// A rogue's dagger finds a foe in the dark half as often: it lights a torch for the fight
// when it carries a spare one (the last is kept for the dark places the way leads into)
// and no shield or lantern fills the other hand.
bool Light_A_Torch() {
  if (!Tactics_Of(Player->Class).Lights_Torch || Player->Torches < 2 || Torch_Burning())
    return false;
  const ItemPtr& off = Player_Inventory[SLOT_SHIELD];
  return (!off || off->Description.empty()) && Own_Blow_In_The_Dark();
}

// A few steps away from `foe`, to where it is three cells off and in a clear line of
// shot, by a way that never passes beside it or another foe in sight: false when there
// is no such way.
bool TStoryPlayer::Step_Back(const EntityPtr& foe) {
  const int at = foe->Tile;
  const auto clear = [at](int c) {
    return Distance(c, at) >= 52 * 3 && LineOfSight(c, at, 0) == 0 && !Carries_Off(c);
  };
  const std::vector<int> way = Route(Player->Tile, clear, at);
  if (way.size() < 2 || way.size() > 6) return false;
  for (std::size_t i = 1; i < way.size(); ++i) {
    // Not onto a map's edge: a step onto one is a step off the map.
    const int x = way[i] % 100, y = way[i] / 100;
    if (x < 3 || x > 96 || y < 4 || y > 195) return false;
    // Nor beside another foe the screen shows.
    if (Sides.Foe_Near(way[i], kReach)) return false;
  }
  const int goal = way.back();
  for (int f = 0; f < 200 && Player->Tile != goal; ++f) {
    const int now = Stepping_Into(hand_);
    if (now == goal) {
      Release();
      Next();
      continue;
    }
    const auto here = std::find(way.begin(), way.end(), now);
    if (here == way.end() || here + 1 == way.end()) break;
    Walk_Step({here, way.end()});
    Next();
  }
  Release();
  Fact("stepped_back", Map_Filename + " " + std::to_string(Player->Tile) + " from " + foe->Name);
  return true;
}

void TStoryPlayer::Break_Off(std::function<bool()> when) {
  breakOff_ = std::move(when);
}

bool TStoryPlayer::Breaking_Off() const {
  return breakOff_ && breakOff_();
}

void TStoryPlayer::Fight(int cells) {
  std::map<std::string, std::set<EntityPtr>> foes;  // who was fought, for the log
  int far = INT32_MAX, busy = 0, waited = 0, backed = 0, unaimed = 0;
  // A foe that no short way leads to is noted and left, so the fight goes on without it.
  const auto left_out_of_reach = [this](const EntityPtr& e, const auto& near) {
    const std::size_t way = Route(Player->Tile, near).size();
    if (way >= 2 && way <= 16) return false;
    Fact("left", "a foe out of reach at cell " + std::to_string(e->Tile));
    Out_Of_Reach.push_back(e);
    return true;
  };
  for (int rounds = 0;; ++rounds) {
    if (rounds > 400)
      Fail("a fight of more than 400 rounds at cell " + std::to_string(Player->Tile));
    Until_Ready("the player's round in a fight");
    if (Breaking_Off()) break;
    Ready_Weapon();
    EntityPtr e = Hostile_Near(cells);
    // A foe beside the hero round a corner, out of the line of sight, still strikes.
    if (!e) e = Hostile_Beside();
    if (!e) break;
    // Of the foes within reach of a blow, the most wounded by the health bar the pointer
    // last showed under each (the one struck at shows its own as the blow is aimed): blows
    // spread over several foes kill none of them.
    for (const EntityPtr& o : Drawn_Creatures)
      if (o && o != Player && Standing(*o) && Bar(o) < Bar(e) && Sides.Known_Foe(o) &&
          Distance(Player->Tile, o->Tile) <= kReach)
        e = o;
    if (const EntityPtr b = Bombthug_To_Stop()) e = b;
    foes[e->Name].insert(e);
    if (Paralysed()) {  // nothing to do but let the round pass
      Key(plat::VK_SPACE);
      Next();
      --rounds;
      continue;
    }
    // A healer mends her wounds with her spell while the mana lasts, before an elixir,
    // and keeps her skin toughened against the blows while she fights.
    if (Player->Current_HP * 2 < Player->MAX_HP && Cast_On_Self("Divine Heal")) continue;
    if (!Status_Shows("Leatherskin") && Cast_On_Self("Leatherskin")) continue;
    if (Wounded_In_Fight() && Drink_Healing()) continue;
    if (Cure_Poison(0.5)) continue;
    if (Light_A_Torch()) {
      Type('t');
      Fact("torch", "lit at cell " + std::to_string(Player->Tile));
      continue;
    }
    // Out of mana with the foe still standing: a mana potion, then the spell again.
    if (Caster() && !Can_Cast() && Drink("Mana Potion")) continue;
    const int d = Distance(Player->Tile, e->Tile);
    const bool striking = e->Action == ACTION_MELEE || e->Action == ACTION_RANGED ||
                          e->Action == ACTION_BOW || e->Action == ACTION_CAST;
    if (Tactics().Bow && Shoots() && d <= kReach && !striking && !Seen_Shooting(e) &&
        backed < 12 && Step_Back(e)) {
      // A bow loosed beside its mark flies wide: a ranger steps back out of a walker's
      // reach and shoots as it comes again.
      ++backed;
      continue;
    }
    if (Shoots() && !Can_Cast() && d <= 52 * 6 && striking && busy < 90) {
      // An arrow finds no foe in the middle of its blow or spell either: it is loosed after.
      ++busy;
      --rounds;
    } else if ((Can_Cast() || Shoots()) && d <= 52 * 6) {
      if (!Can_Cast()) busy = 0;
      const bool cast = Can_Cast();
      const std::size_t told = Log_Text.size();
      // A spell or an arrow from where the hero stands.
      if (Click_On(e, cast ? 2 : 1)) {
        unaimed = 0;
      } else if (++unaimed >= 4) {
        // The pointer finds it at none of its heights: it stands at the screen's edge,
        // under the side panel. Closer, and the screen follows.
        unaimed = 0;
        const int at = e->Tile;
        Closing_In = true;
        Walk([at](int c) { return Distance(c, at) <= 52 * 2 || Hostile_Beside(); },
             "to a foe at the screen's edge");
        Closing_In = false;
      }
      if (cast) Clear_The_Line(e, told);
    } else if (d <= kReach && striking && busy < 90) {
      // A foe in the middle of its blow or spell cannot be struck: the blow comes after.
      ++busy;
      --rounds;
    } else if (d <= kReach) {
      busy = waited = 0;
      Click_On(e);
    } else if (!Seen_Shooting(e) && Distance(Player->Tile, e->Tile) < far) {
      far = Distance(Player->Tile, e->Tile);  // it comes
      waited = 0;
      Key(plat::VK_SPACE);
    } else if (Guarding && (Seen_Shooting(e) || waited >= 3)) {
      break;  // it keeps away: the camp is made elsewhere
    } else if (Seen_Shooting(e)) {
      // An archer or a caster keeps its distance and strikes from there: go to it (not by
      // a walk, which would stop at once for the foe beside the way and fight it again
      // from here).
      far = INT32_MAX;
      const int at = e->Tile;
      const auto beside = [at](int c) { return Distance(c, at) <= kReach; };
      // One that shoots from where no way leads (a slime in its pool) is left behind.
      if (left_out_of_reach(e, beside)) {
        continue;
      } else {
        // Held on the way, as a walk is, until beside it or the foe has moved on.
        Step_Toward(beside, 120, [&e, at] { return e->Tile == at && Standing(*e); });
      }
    } else if (++waited > 3) {
      // One that keeps away without shooting (it has not seen the hero in the dark): go
      // to it, fighting nothing else on the way.
      waited = 0;
      far = INT32_MAX;
      const int at = e->Tile;
      const auto to_it = [at](int c) { return Distance(c, at) <= kReach; };
      if (left_out_of_reach(e, to_it)) continue;
      Closing_In = true;
      Walk([at](int c) { return Distance(c, at) <= kReach || Hostile_Beside(); },
           "to a foe that keeps away");
      Closing_In = false;
    } else {
      Key(plat::VK_SPACE);  // let it come
    }
    Next();
  }
  std::string against;
  for (const auto& [name, each] : foes) against += " " + name + " x" + std::to_string(each.size());
  Fact("fought", Map_Filename + " " + std::to_string(Player->Tile) + " hp " +
                     std::to_string(Player->Current_HP) + "/" + std::to_string(Player->MAX_HP) +
                     (against.empty() ? "" : "," + against) + ", hour " + Known_Hour());
  if (Level_Icon_Flashing()) Level_Up();
  // A caster camps for its mana between the rooms, as for its wounds.
  if (!Guarding && !Breaking_Off() && (Player->Current_HP * 2 < Player->MAX_HP || Low_On_Mana()))
    Rest();
}

// A cell a tent can stand on: dry, room to the east, and no creature the screen has shown
// standing within a screen's reach of it (the camp is refused while one is on the screen).
// A creature gone out of view is remembered where it was last seen; one never shown is
// met when the walk to the site brings it on screen, and the site is given up then.
bool Camp_Site(int cell) {
  const int east = cell + 1;
  if (!Tile_In_Map(cell) || !Tile_In_Map(east) || !Walkable(cell)) return false;
  // Not by the map's edges: a step onto one is a step off the map.
  if (cell % 100 < 3 || cell % 100 > 96 || cell / 100 < 4 || cell / 100 > 195) return false;
  if (Map_Tile[east].Barrier != 0 || Map_Tile[east].Obj != 0) return false;
  if (Map_Tile[cell].Base > 124 || Map_Tile[east].Base > 124) return false;
  const int x = cell % 100, y = cell / 100;
  for (const auto& [e, seen] : Seen) {
    if (!seen.Standing) continue;
    if (std::abs(seen.Tile % 100 - x) <= 10 && std::abs(seen.Tile / 100 - y) <= 24) return false;
  }
  return true;
}

void TStoryPlayer::Rest() {
  // A rest begun on the way to a foe (a walk that fights nothing on its way) fights what
  // follows it to the camp: a goblin that follows a hurt hero from camp site to camp site
  // kills him.
  struct TWalkFights {
    bool closing = Closing_In;
    TWalkFights() { Closing_In = false; }
    ~TWalkFights() { Closing_In = closing; }
  } const fights;
  if (!restless_.empty() && Map_Filename == restless_) return;
  for (int tries = 0;; ++tries) {
    // One that has followed (a goblin on the heels) is fought before the tent goes up: it
    // would strike into the camp.
    if (Hostile_Near(6) || Hostile_Beside()) {
      struct TGuard {
        TGuard() { Guarding = true; }
        ~TGuard() { Guarding = false; }
      } const guard;
      Fight(6);
    }
    // Poison works on through a camp's hours faster than rest heals: it is waited out a
    // round at a time first, with an elixir when it runs the hit points low; again
    // before each try, as a fight on the way to the camp may bring more.
    for (int rounds = 0; Status_Shows("Poisoned") && rounds < 300; ++rounds) {
      Until_Ready("a round to wait out the poison");
      if (Cure_Poison(0.25)) continue;
      if (Hostile_Near(4) || Hostile_Beside()) Fight(4);
      if (Player->Current_HP * 5 < Player->MAX_HP * 2) Drink_Healing();
      Key(plat::VK_SPACE);
      Wait(2);
    }
    Until_Ready("a round to rest in");
    // A disease slows the rest to a crawl ("You are diseased", the camp says), and a
    // caster's mana with it, and a long camp draws what roams by night: a cure carried is
    // drunk first, whatever the class.
    if (Status_Shows("Diseased")) Drink("Potion of Cure Lesser Disease");
    if (Camp_Away && (tries > 0 || !Camp_Site(Player->Tile))) {
      // Out by the way in to camp, and back; no camp is tried in here on the way.
      const std::function<void()> away = std::move(Camp_Away);
      Camp_Away = nullptr;
      restless_ = Map_Filename;
      away();
      restless_.clear();
      Camp_Away = away;
      return;
    }
    if (!Camp_Site(Player->Tile)) {
      const int from = Player->Tile;
      const std::vector<int> way =
          Route(from, [from](int c) { return Distance(c, from) <= 52 * 30 && Camp_Site(c); });
      if (way.size() >= 2 && tries < 3) {
        const int site = way.back();
        Walk([site](int c) { return c == site; }, "to a place to camp");
        Until_Ready("a round to rest in");
        if (Status_Shows("Poisoned")) continue;
      }
    }
    Type('c');
    Wait(6);
    Type('r');
    Wait(4);
    if (GUI_Camping) break;
    Fact("rest_refused", Map_Filename + " " + std::to_string(Player->Tile));
    if (tries >= 3) {
      // Refused at every site within reach: hurt below half, one drinks an elixir and
      // goes on, rather than wander on in search of a quiet place.
      if (Player->Current_HP * 2 < Player->MAX_HP) Drink_Healing();
      return;
    }
  }
  // A caster's mana comes back slowly, and the longer a camp lasts the likelier a party
  // finds it, the camp's question warns: she rests in naps of three hours by the turns
  // counted, camping again after each until she is whole.
  constexpr int kNap = 180;
  const bool naps = Tactics().Naps;
  const auto whole = [] {
    return Player->Current_HP >= Player->MAX_HP && Player->Current_MP >= Player->MAX_MP;
  };
  for (int nap = 0;; ++nap) {
    const int began = Sys.TGTurns, hp = Player->Current_HP, mana = Player->Current_MP;
    Until([&] { return !GUI_Camping || whole() || (naps && Sys.TGTurns - began >= kNap); },
          20000, "the rest to end");
    if (GUI_Camping) Key(plat::VK_ESCAPE);
    Until([] { return !GUI_Camping; }, 200, "the camp to close");
    // A nap that brought nothing back (a curse stops the healing) is not slept again.
    const bool mended = Player->Current_HP > hp || Player->Current_MP > mana;
    if (!naps || whole() || !mended || nap >= 52 || Hostile_Near(6) || Hostile_Beside()) break;
    Until_Ready("a round to camp again");
    Type('c');
    Wait(6);
    Type('r');
    Wait(4);
    if (!GUI_Camping) break;
  }
  if (Hostile_Near(6)) Fight(6);
}

// ---------------------------------------------------------------- people and things

EntityPtr TStoryPlayer::Look_For(const TPerson& who) {
  const std::string name = who.Name;
  if (const EntityPtr e = Drawn(name)) return e;
  // Where the screen last showed them, then where they keep. Not there, a player walks
  // round the place and looks: stood on a place a few cells off it each way, the view
  // (five cells either side, three times as many rows above and below) takes in as far as
  // one who keeps there wanders. (Looked at from the near side of each, short of it by
  // as much as the view is wide, the far end of the wandering went unseen.) Glimpsed on
  // the way, they are gone after where the screen showed them.
  std::vector<int> places;
  if (Last_Seen(name) >= 0) places.push_back(Last_Seen(name));
  places.push_back(who.Home);
  const std::size_t round = places.size();
  constexpr int kRound = 7;
  for (const int d : {kRound, -kRound, 100 * kRound, -100 * kRound})
    if (Tile_In_Map(who.Home + d) && map_reading::Walkable(who.Home + d))
      places.push_back(who.Home + d);
  constexpr std::size_t kLooks = 12;
  for (std::size_t k = 0; k < places.size() && k < kLooks; ++k) {
    const int place = places[k];
    const auto sees = [place](int c) {
      return Distance(c, place) <= kInView && LineOfSight(c, place, 0) == 0;
    };
    const auto on = [place](int c) { return Distance(c, place) <= 52; };
    // (Where no way leads onto a place round about, it is looked at from as near as one goes.)
    if (k >= round && !Route(Player->Tile, on).empty())
      Walk(on, "round where " + name + " keeps");
    else
      Walk(sees, "to where " + name + " keeps");
    Until_Ready("a look round for " + name);
    if (const EntityPtr e = Drawn(name)) return e;
    const int glimpsed = Last_Seen(name);
    if (glimpsed >= 0 && std::find(places.begin(), places.end(), glimpsed) == places.end())
      places.insert(places.begin() + std::ptrdiff_t(k) + 1, glimpsed);
  }
  Fail(name + " is nowhere near cell " + std::to_string(who.Home) + " on map " + Map_Filename);
}

void TStoryPlayer::Talk(const TPerson& who, const std::vector<std::string>& wanted) {
  const std::string name = who.Name;
  const std::size_t seen = Talk_Log().size();
  for (int tries = 0; Talk_Log().size() == seen; ++tries) {
    if (tries > 12) Fail(name + " would not talk");
    // People wander: walk up to where they stand now.
    const int him = Look_For(who)->Tile;
    Walk([him](int c) { return Distance(c, him) <= 104 && LineOfSight(c, him, 0) == 0; },
         "to " + name);
    Until_Ready("a round to talk in");
    if (const EntityPtr e = Drawn(name)) Click_On(e);
    Wait(6);
  }
  Answer(name, wanted);
}

void TStoryPlayer::Use_Object(int cell, const std::string& what) {
  Walk([cell](int c) { return c != cell && Distance(c, cell) <= 60; }, "to " + what);
  for (int tries = 0; tries < 16; ++tries) {
    if (Hostile_Near(3)) {
      Fight(3);
      // The fight may have ended in a camp away from here.
      Walk([cell](int c) { return c != cell && Distance(c, cell) <= 60; }, "back to " + what);
    }
    Until_Ready("a round to use " + what);
    int x, y;
    Centre(cell, x, y);
    const int before = Sys.TGTurns;
    const bool open = bool(GUI_Container);
    const std::size_t boxes = Box_Log().size();
    const std::string lastBox = boxes ? Box_Log().back() : "";
    static const int dx[] = {0, -8, 8, 0}, dy[] = {-8, -18, -18, -28};
    const int k = aim_++ % 4;
    Aim_Click(x + dx[k], y + dy[k], [cell] { return HL_Tile == cell; });
    Wait(6);
    // A trap the player has spotted is asked about before the lid lifts (the box names
    // the trap and the chance): a player tries to disarm it, and a failed try springs it
    // and goes on.
    const bool boxed = Box_Log().size() != boxes || (boxes && Box_Log().back() != lastBox);
    const bool asked =
        boxed && Box_Log().back().find("This object is trapped!") != std::string::npos;
    if (asked && !GUI_Container && Sys.TGTurns == before) {
      Type('y');
      Until([&] { return bool(GUI_Container) || Sys.TGTurns != before || Ready(); }, 400,
            "the trap of " + what + " to be tried");
      Wait(6);
    }
    if (GUI_Container && !open) return;
    if (Sys.TGTurns != before) return;
  }
  Fail("could not use " + what + " at cell " + std::to_string(cell));
}

void TStoryPlayer::Take_All() {
  auto carried = [] {
    int n = Player->Gold;
    for (int s = 1; s < INVENTORY_SLOTS; ++s)
      if (Player_Inventory[s] && !Player_Inventory[s]->Description.empty())
        n += Player_Inventory[s]->Quantity;
    return n;
  };
  const int before = carried();
  for (int tries = 0; tries < 4 && GUI_Container && carried() == before; ++tries) {
    Click(GUI_Container->x + 208, GUI_Container->y + 29, 1, 1);
    Wait(8);
  }
  if (GUI_Container) Key(plat::VK_ESCAPE);
  Wait(4);
}

bool TStoryPlayer::Take_Dropped(const std::string& item, int fell) {
  std::vector<int> piles;
  const auto add = [&piles](int c) {
    if (Tile_In_Map(c) && std::find(piles.begin(), piles.end(), c) == piles.end())
      piles.push_back(c);
  };
  for (auto d = Drops.rbegin(); d != Drops.rend(); ++d) add(*d);
  if (Tile_In_Map(fell)) {
    std::vector<int> round;
    for (int c = 0; c < 100 * 200; ++c)
      if (Distance(c, fell) <= 52 * 2) round.push_back(c);
    std::stable_sort(round.begin(), round.end(),
                     [fell](int a, int b) { return Distance(a, fell) < Distance(b, fell); });
    for (int c : round) add(c);
  }
  for (int c : piles) {
    if (Carries(item)) break;
    const int code = Map_Tile[c].Tile_Code;
    if (code != TC_ITEM && code != TC_LOOT) continue;
    Use_Object_Until(c, "the pile at cell " + std::to_string(c),
                     [] { return bool(GUI_Container); });
    if (GUI_Container) Take_All();
  }
  return Carries(item);
}

// The flashing level icon opens the editor for the new level: the attribute points go
// to what the class fights with, the skill points to its best skill, then Done.
void TStoryPlayer::Level_Up() {
  for (int levels = 0; Level_Icon_Flashing() && levels < 6; ++levels) {
    Until_Ready("a round to level up in");
    Click(686, 52);
    Wait(10);
    if (!Window_Open("editor")) {
      Fact("level_icon_refused", std::to_string(Player->Current_Level));
      return;
    }
    Wait(20);
    const int attribute = Tactics().Feed;
    for (int i = 0; i < 20 && Player->Available_Attribute_Points > 0; ++i) {
      Click(editor_clicks::Attribute_Plus(attribute).X, editor_clicks::Attribute_Plus(attribute).Y);
      Wait(2);
    }
    // A rogue's points pick locks until most locks give way (at 15 the hardest grades
    // still open more often than not), then sharpen the blade in its hand.
    const int locks = Tactics().Locks_Then_Blade;
    const int blade =
        locks > 0 && Player->SKILL[SKILL_PICK_LOCKS] >= locks ? SKILL_WEAPON_SHORT_BLADE : 0;
    for (int i = 0; i < 10 && Player->Available_Skill_Points > 0; ++i) {
      int best = -1, level = -1;
      for (int r = 0; r < 9 && r < Editor.KnownCount; ++r) {
        const int skill = Editor.KnownList[std::size_t(r + Editor.KnownTop)];
        if (skill > 0 && Player->SKILL[std::size_t(skill)] > level)
          best = r, level = Player->SKILL[std::size_t(skill)];
        if (blade != 0 && skill == blade) {
          best = r;
          break;
        }
      }
      if (best < 0) break;
      const int before = Player->Available_Skill_Points;
      Click(editor_clicks::Known_Skills_Row(best).X, editor_clicks::Known_Skills_Row(best).Y);
      Wait(2);
      if (Player->Available_Skill_Points == before) break;
    }
    Click(editor_clicks::kDone.X, editor_clicks::kDone.Y, 1, 1);
    Wait(8);
    for (int answer = 0; Window_Open("editor") && answer < 10; ++answer) {
      Type(answer % 2 ? 'y' : 's');
      Wait(8);
    }
    if (Window_Open("editor")) Fail("the editor of the new level would not close");
    Until_Ready("the game after the new level");
    Fact("levelled", std::to_string(Player->Current_Level));
  }
  // The skill gained may allow the quick spell a level higher: readied again at it.
  const TReadiedLabel readied = Readied_Spell_Label();
  if (const SpellPtr s = Spell_Named(readied.Name); s && Spell_Level_Allowed(*s) > readied.Level)
    Ready_Spell(readied.Name);
  // A healer's spells on herself, each in a quick slot of its own, likewise; then her
  // attack spell is the quick spell again.
  if (readied.Name.empty() || !Tactics().Heals_Self) return;
  for (const char* own : {"Divine Heal", "Leatherskin"}) {
    const int at = Slot_Of(own);
    const SpellPtr s = Spell_Named(own);
    if (at < 0 || !s || Spell_Level_Allowed(*s) <= slots_[std::size_t(at)].Level) continue;
    const int attack = chosen_;
    Ready_Spell(own, at);
    Choose_Slot(attack);
    Wait(2);
  }
}

void TStoryPlayer::Quick_Save() {
  if (Level_Icon_Flashing()) Level_Up();
  Until_Ready("a round to save in");
  Key(plat::VK_F2);
  Wait(20);
}

// ---------------------------------------------------------------- the later steps

const TTactics& TStoryPlayer::Tactics() const {
  return Tactics_Of(Player->Class);
}

void TStoryPlayer::Wield(const std::string& item) {
  if (Player_Inventory[SLOT_WEAPON] && !Player_Inventory[SLOT_WEAPON]->Description.empty()) {
    Fact("wields", Player_Inventory[SLOT_WEAPON]->Description);
    return;
  }
  if (!Backpack_Slot(item)) {
    Fact("wields", "nothing: no " + item);
    return;
  }
  Equip(item, SLOT_WEAPON);
  Fact("wields", item);
}

namespace {
bool Tune_Heard(const char* name) {
  for (const plat::TAudioLogEntry& e : plat::AudioLog())
    if (e.Name.find(name) != std::string::npos) return true;
  return false;
}
}  // namespace

bool TStoryPlayer::Box_Shown(const std::string& words) const {
  for (const std::string& box : Box_Log())
    if (box.find(words) != std::string::npos) return true;
  return false;
}

bool TStoryPlayer::Ending_Shown(TEnding ending) const {
  const bool good = Tune_Heard("quendral_theme.ogg"), dark = Tune_Heard("insanity.ogg");
  // The box that names the Destroyer, over the game before his ending, is what tells his
  // screen from the dark one's: both play the same tune.
  const bool rampage = Box_Shown("title Destroyer");
  switch (ending) {
    case TEnding::Good:
      return good && !dark;
    case TEnding::Dark:
      return dark && !good && !rampage;
    case TEnding::Destroyer:
      return dark && !good && rampage;
  }
  return false;
}

void TStoryPlayer::Watch_Ending(TEnding ending, int frames) {
  Release();
  Until([] { return Tune_Heard("quendral_theme.ogg") || Tune_Heard("insanity.ogg"); }, 600,
        "the ending screen");
  if (!Ending_Shown(ending)) Fail("another ending's screen showed");
  Fact("ending_frame", std::to_string(frame_));
  Wait(frames);
  // The ending's own closing words, faded in at the top (the good one) or risen from
  // the bottom edge (the dark ones), where a player reads them; the destroyer's screen
  // counts the time in its corner.
  const plat::PixmapPtr shot = plat::GrabFrame();
  const plat::PixmapPtr words =
      Picture(ending == TEnding::Good ? "endtext_good1.png" : "endtext1.png");
  if (!shot || !words) Fail("no frame or no ending's words to read");
  const TFound found = Find_Text(*shot, *words, 40);
  Fact("ending_words",
       std::to_string(int(found.Agree * 100)) + " % at row " + std::to_string(found.Top));
  if (found.Agree < 0.9) Fail("the ending's closing words did not show");
  if (ending != TEnding::Good && (Clock_Pixels(*shot) > 20) != (ending == TEnding::Destroyer))
    Fail(ending == TEnding::Destroyer ? "the destroyer's ending shows no clock"
                                      : "the dark ending shows the destroyer's clock");
}

void TStoryPlayer::Take_Portal(int cell, const std::string& key, const std::string& what) {
  // A portal is taken by stepping into it from a cell beside it.
  Walk([cell](int c) { return c != cell && Direction(c, cell) != 0; }, "to " + what);
  static const int radius[] = {160, 130, 100, 190};
  for (int tries = 0; tries < 12 && Map_Filename != key; ++tries) {
    if (Hostile_Near(3)) Fight(3);
    Until_Ready("a round to take " + what);
    const int d = Direction(Player->Tile, cell);
    if (d == 0) {
      Walk([cell](int c) { return c != cell && Direction(c, cell) != 0; }, "to " + what);
      continue;
    }
    // Held, as walking is: the step into the portal comes of the held button.
    int x, y;
    Pointer_Towards(d, radius[tries % 4], x, y);
    Click(x, y, 1, 6);
    for (int i = 0; i < 60 && Map_Filename != key; ++i) Next();
  }
  if (Map_Filename != key) Fail("the portal " + what + " did not lead to map " + key);
  Until_Ready("the arrival through " + what);
}

void TStoryPlayer::Until_Done(const std::function<void()>& act, const std::function<bool()>& done) {
  stop_ = done;
  try {
    if (!done()) act();
  } catch (const TStopped&) {
  }
  stop_ = nullptr;
  Release();
}

bool TStoryPlayer::Quick_Travel(int n) {
  const std::string map = Map_Filename;
  const int cell = Player->Tile;
  Until_Ready("a round to travel in");
  if (!Window_Open("quick_travel")) Click(690, 90);
  Wait(4);
  // A stone not found yet: its row is dark on the panel, which is closed again.
  if (!Panel_Lights(n)) {
    if (Window_Open("quick_travel")) Click(690, 90);
    Wait(2);
    return false;
  }
  static const int rows[8] = {101, 123, 145, 167, 189, 211, 233, 255};
  Click(690, rows[n - 1] + 10);
  for (int i = 0; i < 120 && Map_Filename == map && Player->Tile == cell; ++i) Next();
  Until_Ready("the arrival by quick travel");
  const bool went = Map_Filename != map || Player->Tile != cell;
  Fact("quick_travel", std::to_string(n) + (went ? " to " + Map_Filename : " refused"));
  return went;
}

void TStoryPlayer::Strike(const std::string& name) {
  for (int tries = 0; tries < 40 && Seen_Fall(name) < 0; ++tries) {
    const EntityPtr who = Drawn(name);
    if (!who) {
      const int seen = Last_Seen(name);
      if (seen < 0) Fail("no " + name + " in sight to strike");
      Walk_To(seen, 1, "to where " + name + " was last seen");
      Forget_Sighting(seen);
      continue;
    }
    const int him = who->Tile;
    if (Distance(Player->Tile, him) > kReach) {
      Walk([him](int c) { return Distance(c, him) <= kReach; }, "to " + name);
      continue;
    }
    Force_Blow(who);
  }
  if (Seen_Fall(name) < 0) Fail("could not strike " + name + " down");
}

void TStoryPlayer::Force_Blow(const EntityPtr& who) {
  Until_Ready("a round to strike in");
  if (Distance(Player->Tile, who->Tile) > kReach && !Can_Cast()) {
    Key(plat::VK_SPACE);  // let it come
    Wait(2);
    return;
  }
  Forcing = true;
  plat::InjectKey(plat::VK_LSHIFT, true);
  Next();
  Click_On(who, Can_Cast() ? 2 : 1);
  plat::InjectKey(plat::VK_LSHIFT, false);
  Next();
  Forcing = false;
  Wait(19);
}

void TStoryPlayer::Answer(const std::string& who, const std::vector<std::string>& wanted) {
  // A talk goes on the same way whether a click began it or the game did (a door, a
  // trigger).
  std::vector<std::string> used;
  for (int statements = 0; statements < 40; ++statements) {
    // The portraits slide in; the rows hold still once they are in place.
    Wait(8);
    if (Talk_Log().empty()) return;
    const TTalkFrame f = Talk_Log().back();
    std::string said;
    for (const std::string& l : f.Statement) said += l + " ";
    Fact("heard", who + ": " + said);
    if (f.End) {
      Click(399, 438);
      Wait(6);
      return;
    }
    int pick = -1;
    for (const std::string& w : wanted) {
      for (std::size_t i = 0; i < f.Responses.size() && pick < 0; ++i)
        if (f.Responses[i].find(w) != std::string::npos &&
            std::count(used.begin(), used.end(), f.Responses[i]) < 2)
          pick = int(i);
      if (pick >= 0) break;
    }
    if (pick < 0)
      for (std::size_t i = 0; i < f.Responses.size() && pick < 0; ++i)
        if (f.Responses[i].find("Farewell") != std::string::npos ||
            f.Responses[i].find("Goodbye") != std::string::npos ||
            f.Responses[i].find("[BACK]") != std::string::npos)
          pick = int(i);
    if (pick < 0) pick = int(f.Responses.size()) - 1;
    if (pick < 0) return;
    used.push_back(f.Responses[pick]);
    Fact("said", who + ": " + f.Responses[pick]);
    const std::size_t before = Talk_Log().size();
    Click(400, f.RowTops[pick] + 7);
    Wait(4);
    // The talk is over when no frame of it has been drawn since the click.
    const std::size_t n = Talk_Log().size();
    Wait(4);
    if (Talk_Log().size() == n && n <= before + 8) return;
  }
  Fail("a talk with " + who + " that never ended");
}

// ---------------------------------------------------------------- the run

void Console(TStoryPlayer& p, const std::string& command) {
  const auto chord = [&p] {  // Right Shift + K + F9
    for (int vk : {0xA1, 0x4B, 0x78}) plat::InjectKey(vk, true);
    p.Next();
    for (int vk : {0xA1, 0x4B, 0x78}) plat::InjectKey(vk, false);
    p.Wait(4);
  };
  chord();
  p.Key(192);
  for (char ch : command) p.Type(ch);
  p.Type(13);
  p.Wait(4);
  chord();
  p.Wait(20);
}

TStoryResult Play_Story(const TStoryRun& run, const TStoryScript& script) {
  TempDir work, home;
  Make_World_Folder(work.Path());
  const fs::path data = fs::path(WorkDir()) / "data";
  if (!run.Premade.empty())
    fs::copy_file(data / run.Premade, work / "data/fighter", fs::copy_options::overwrite_existing);
  if (!run.LoadFrom.empty()) fs::copy(run.LoadFrom, home / kSaves, fs::copy_options::recursive);
  const std::string result = work / "result.txt";
  const char* shots = std::getenv("STORY_SHOTS");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.Path().c_str()) != 0) _exit(3);
    setenv("QUENDRAL_VIDEO", "offscreen", 1);
    setenv("QUENDRAL_AUDIO", "null", 1);
    setenv("QUENDRAL_FASTLAUNCH", run.Premade.empty() ? "0" : "1", 1);
    setenv("QUENDRAL_CLOCK", "40", 1);
    setenv("QUENDRAL_SEED", std::to_string(run.Seed).c_str(), 1);
    setenv("QUENDRAL_HOME", home.Path().c_str(), 1);
    for (const char* v : {"QUENDRAL_FRAMES", "QUENDRAL_INPUT", "QUENDRAL_SHOTS", "QUENDRAL_STATE",
                          "QUENDRAL_INCBIN_DIR"})
      unsetenv(v);
    TStoryPlayer player;
    TStoryPlayer::TShared shared;
    player.shared_ = &shared;
    player.name_ = run.Name;
    player.shots_ = shots ? shots : "";
    player.frameLimit_ = run.FrameLimit;
    const bool load = !run.LoadFrom.empty(), made = !run.Made.Class.empty();
    auto body = [&] {
      {
        std::unique_lock lock(shared.M);
        shared.CV.wait(lock, [&] { return shared.ScriptTurn || shared.Quitting; });
        if (shared.Quitting) return;
        player.frame_ = shared.Shown;
      }
      try {
        player.Click(165, 400);  // the launcher
        if (load) {
          player.Until([] { return Menu_Depth >= 1; }, 3000, "the main menu");
          player.Wait(20);
          player.Click(400, 417);  // Load Game
          player.Wait(10);
          player.Click(400, 205, 1, 8);  // the QuickSave row
        } else if (made) {
          player.Until([] { return Menu_Depth >= 1; }, 3000, "the main menu");
          player.Wait(20);
          player.Make_Character(run.Made);
        }
        player.Until([&] { return player.Ready() && Sys.TGTurns >= 1; }, 3000, "the game");
        player.Wait(10);
        if (made) {
          // What the editor made, as the stats window shows it, for the test to judge.
          std::string attributes, skills;
          for (int a = 1; a <= 8; ++a)
            attributes += (a > 1 ? " " : "") + std::to_string(Player->ATTRIBUTE[std::size_t(a)]);
          for (int s = 1; s <= SKILL_TOTAL; ++s)
            if (Player->SKILL[std::size_t(s)] > 0)
              skills += (skills.empty() ? "" : " ") + std::to_string(s) + ":" +
                        std::to_string(Player->SKILL[std::size_t(s)]);
          player.Fact("made_class", Player->Class);
          player.Fact("made_name", Player->Name);
          player.Fact("made_origin", Player->Origin + ", " + Player->Axiom);
          player.Fact("made_attributes", attributes);
          player.Fact("made_skills", skills);
          player.Fact("made_points", std::to_string(Player->Available_Attribute_Points) + " " +
                                         std::to_string(Player->Available_Skill_Points));
          player.Fact("made_map", Map_Filename);
        }
        script(player);
        player.Release();
        player.Fact("end", Map_Filename + " " + std::to_string(Player->Tile));
      } catch (const TFailed& f) {
        shared.Failure = f.Why.empty() ? "failed" : f.Why;
        if (Player)
          player.Fact("end", Map_Filename + " " + std::to_string(Player->Tile) + " hp " +
                                 std::to_string(Player->Current_HP));
      } catch (const TAbort&) {
        shared.Failure = "the game ended before the script";
      }
      player.Fact("frames", std::to_string(player.frame_));
      try {
        player.Shot("end");
      } catch (...) {
      }
      std::unique_lock lock(shared.M);
      shared.Finished = true;
      shared.ScriptTurn = false;
      shared.CV.notify_all();
    };
    plat::Harness_SetFlipObserver([&](int shown) {
      std::unique_lock lock(shared.M);
      if (shared.Finished) throw plat::TQuitRequest(0);
      if (!shared.Started) {
        shared.Started = true;
        shared.Thread = std::thread(body);
      }
      shared.Shown = shown;
      shared.ScriptTurn = true;
      shared.CV.notify_all();
      shared.CV.wait(lock, [&] { return !shared.ScriptTurn; });
      if (shared.Finished) throw plat::TQuitRequest(0);
    });
    std::string stopped;
    try {
      Quendral_Main();
    } catch (const plat::TQuitRequest&) {
    } catch (const std::exception& e) {
      stopped = e.what();
    }
    {
      std::unique_lock lock(shared.M);
      shared.Quitting = true;
      shared.CV.notify_all();
    }
    if (shared.Thread.joinable()) shared.Thread.join();
    if (shared.Failure.empty() && !stopped.empty())
      shared.Failure = "the program stopped: " + stopped;
    if (shared.Failure.empty() && !shared.Finished) shared.Failure = "the program ended first";
    std::ofstream out(result);
    out << "failure: " << shared.Failure << "\n";
    for (const auto& [k, vs] : player.facts_)
      for (const std::string& v : vs) out << k << ": " << v << "\n";
    out.close();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  TStoryResult r;
  std::istringstream in(ReadTextFile(result));
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find(": ");
    if (at == std::string::npos) continue;
    const std::string k = line.substr(0, at), v = line.substr(at + 2);
    if (k == "failure")
      r.Failure = v;
    else
      r.Facts[k].push_back(v);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    r.Failure += " (the run ended abnormally, status " + std::to_string(status) + ")";
  if (r.Failure.empty() && !run.SaveTo.empty()) {
    fs::remove_all(run.SaveTo);
    fs::create_directories(fs::path(run.SaveTo).parent_path());
    fs::copy(home / kSaves, run.SaveTo, fs::copy_options::recursive);
  }
  return r;
}

// ---------------------------------------------------------------- the classes' ways

void TStoryPlayer::Use_Item(const std::string& name) {
  const int slot = Backpack_Slot(name);
  if (!slot) Fail("no " + name + " in the backpack");
  Until_Ready("a round to use " + name);
  if (!GUI_Inventory) Type('i');
  Wait(4);
  if (!GUI_Inventory) Fail("the inventory would not open");
  int x, y;
  Backpack_Cell(slot, x, y);
  Click(x, y, 2);
  Wait(8);
  if (GUI_Inventory) Type('i');
  Wait(4);
  Fact("used", name);
}

void TStoryPlayer::Equip(const std::string& item, int slot) {
  const ItemPtr& now = Player_Inventory[std::size_t(slot)];
  if (now && now->Description == item) return;
  const int from = Backpack_Slot(item);
  if (!from) Fail("no " + item + " in the backpack to equip");
  Until_Ready("a round to equip " + item);
  if (!GUI_Inventory) Type('i');
  Wait(2);
  if (!GUI_Paperdoll) Type('e');
  Wait(4);
  if (!GUI_Inventory || !GUI_Paperdoll) Fail("the inventory and equipment would not open");
  int x, y;
  Backpack_Cell(from, x, y);
  Click(x, y, 1);  // onto the pointer
  Wait(4);
  // A foe's blow that lands meanwhile keeps the click from counting: clicked again
  // when the round is the hero's once more.
  const auto held = [&item] { return Held_Item && Held_Item->Description == item; };
  for (int tries = 0; tries < 4 && held(); ++tries) {
    if (tries > 0) Until_Ready("a round to equip " + item);
    for (const TSlotLayout& cell : Slot_Layout)
      if (cell.slot == slot) {
        Click(int(float(cell.x) + GUI_Paperdoll->x) + 21,
              int(float(cell.y) + GUI_Paperdoll->y) + 21);
        Wait(4);
      }
  }
  for (int tries = 0; tries < 4 && Held_Item && !Held_Item->Description.empty(); ++tries) {
    // What was worn there, into the backpack.
    if (tries > 0) Until_Ready("a round to put back what was worn");
    Backpack_Cell(from, x, y);
    Click(x, y, 1);
    Wait(4);
  }
  if (GUI_Inventory) Type('i');
  Wait(2);
  if (GUI_Paperdoll) Type('e');
  Wait(4);
  const ItemPtr& worn = Player_Inventory[std::size_t(slot)];
  if (!worn || worn->Description != item) Fail("could not equip the " + item);
  Fact("equipped", item);
}

void TStoryPlayer::Ready_Spell(const std::string& name, int slot) {
  int known = 0, row = -1, spell = 0;
  for (int n : Spell_Book_List(*Player)) {
    if (Master_Spell[std::size_t(n)] && Master_Spell[std::size_t(n)]->Name == name)
      row = known, spell = n;
    ++known;
  }
  if (row < 0) Fail("the spell " + name + " is not known");
  if (row >= 8) Fail("the spell " + name + " lies below the book's first page");
  const int level = Spell_Level_Allowed(*Master_Spell[std::size_t(spell)]);
  Until_Ready("a round to open the spell book");
  Type('m');
  Wait(10);
  // The book stands at (261, 155): the known spells' rows from y 212, the five levels
  // in a row at y 385, the readying button at (321, 435) with the quick spell's key held.
  Click(361, 212 + 15 * row);
  Wait(3);
  Click(281 + 46 * (level - 1), 385);
  Wait(3);
  plat::InjectKey('1' + slot, true);
  Wait(2);
  Click(321, 435);
  Wait(2);
  plat::InjectKey('1' + slot, false);
  Wait(3);
  if (GUI_Spell) Type('m');  // the readying closes it
  Wait(6);
  Until_Ready("the book to close");
  // The slot chosen, the label over the view names what it holds.
  Choose_Slot(slot);
  const TSlotKnown& now = slots_[std::size_t(slot)];
  if (now.Spell != name || now.Level != level) Fail("could not ready " + name);
  Wait(2);
  Fact("readied", name + " " + std::to_string(level));
}

void TStoryPlayer::Choose_Slot(int slot) {
  if (slot < 0 || slot >= READIED_SLOTS) return;
  Type(slot == 9 ? '0' : '1' + slot);
  chosen_ = slot;
  const TReadiedLabel label = Readied_Spell_Label();
  slots_[std::size_t(slot)] = {true, label.Name, label.Level};
}

int TStoryPlayer::Known_Slot(const std::string& spell) const {
  for (std::size_t q = 0; q < slots_.size(); ++q)
    if (slots_[q].Known && slots_[q].Spell == spell) return int(q);
  return -1;
}

int TStoryPlayer::Look_For_Spell(const std::string& spell) {
  // A spell the book does not list was readied in no slot.
  if (!Knows(spell)) return -1;
  for (std::size_t q = 0; q < slots_.size(); ++q) {
    if (slots_[q].Known) continue;
    Choose_Slot(int(q));
    if (slots_[q].Spell == spell) return int(q);
  }
  return -1;
}

int TStoryPlayer::Slot_Of(const std::string& spell) {
  if (const int q = Known_Slot(spell); q >= 0) return q;
  // What the label names before the looking: in a game just loaded no key has chosen a
  // slot yet, and the one chosen again is the first seen to hold that.
  const std::string before = Readied_Spell_Label().Name;
  int back = chosen_;
  const int q = Look_For_Spell(spell);
  if (back < 0) back = Known_Slot(before);
  if (back >= 0 && back != chosen_) Choose_Slot(back);
  return q;
}

bool TStoryPlayer::Choose_Spell(const std::string& spell) {
  const int q = Known_Slot(spell);
  if (q >= 0) Choose_Slot(q);
  return q >= 0 || Look_For_Spell(spell) >= 0;
}

bool TStoryPlayer::Cast_On_Self(const std::string& spell) {
  if (!Tactics().Heals_Self) return false;
  const int slot = Slot_Of(spell), attack = chosen_;
  if (slot < 0) return false;
  const SpellPtr own = Spell_Named(spell);
  if (!own || own->Mana_Cost(slots_[std::size_t(slot)].Level) > Player->Current_MP) return false;
  const int hp = Player->Current_HP, mana = Player->Current_MP;
  Until_Ready("a round to cast " + spell + " in");
  Choose_Slot(slot);
  // A spell on herself: a right click on the map where she stands.
  int x, y;
  Centre(Player->Tile, x, y);
  Click(x, y - 20, 2);
  for (int f = 0; f < 60 && Player->Current_MP == mana; ++f) Next();
  Until_Ready("the cast of " + spell + " to end");
  Choose_Slot(attack);
  Wait(2);
  Fact("cast_on_self", spell + ": hp " + std::to_string(hp) + "->" +
                           std::to_string(Player->Current_HP) + ", mana " + std::to_string(mana) +
                           "->" + std::to_string(Player->Current_MP));
  return Player->Current_MP < mana;
}

// ---------------------------------------------------------------- buying and curing

int TStoryPlayer::Count(const std::string& item) const {
  // Torches are carried as a count, the one the torch button shows.
  if (item == "Torch") return Player->Torches;
  int n = 0;
  for (int s = 1; s < INVENTORY_SLOTS; ++s) {
    const ItemPtr& i = Player_Inventory[s];
    if (i && i->Description == item) n += std::max(i->Quantity, 1);
  }
  return n;
}

void TStoryPlayer::Buy(const TPerson& who, const std::string& ask,
                       const std::vector<std::pair<std::string, int>>& wares) {
  Talk(who, {ask});
  Until([] { return Window_Open("trade") && Merchant; }, 300,
        "the trade of " + std::string(who.Name));
  Wait(6);
  for (const auto& [name, want] : wares) {
    int bought = 0;
    for (int tries = 0; bought < want && tries < 2 * want + 2; ++tries) {
      int slot = 0;
      for (int s = 1; s <= MERCHANT_LAST && !slot; ++s)
        if (Merchant->item[s] && Merchant->item[s]->Description == name) slot = s;
      if (!slot) break;
      const ItemPtr it = Merchant->item[slot];
      const int price = std::max(Player_Pays(*it), 1);
      const int stack = it->Quantity > 1 ? it->Quantity : 1;
      const int k = std::min({want - bought, Player->Gold / price, stack});
      if (k <= 0) break;
      const int before = Count(name);
      Click(int(Trade_TrdX) + 42 * ((slot - 1) % 7) + 21,
            int(Trade_TrdY) + 42 * ((slot - 1) / 7) + 21);
      Wait(4);
      if (stack > 1) {
        // The slider: the knob is dragged to the count, then O for OK.
        int offset = 0;
        while (offset < 230 && Range_Value(offset, stack) < k) ++offset;
        Move(285, 298);
        Next();
        plat::InjectMouseButton(1, true);
        Wait(2);
        Move(285 + offset, 298);
        Wait(2);
        plat::InjectMouseButton(1, false);
        Wait(2);
        Key('O');
        Wait(4);
      }
      Type('y');  // the price: Yes
      Wait(6);
      const int got = Count(name) - before;
      bought += got;
      Fact("bought", name + " x" + std::to_string(got) + " at " + std::to_string(price) +
                         ", gold left " + std::to_string(Player->Gold));
      if (got <= 0) break;
    }
  }
  Click(397, 431);  // Done
  Until([] { return !Window_Open("trade"); }, 200, "the trade to close");
  // The talk goes on after the trade: take leave.
  for (int tries = 0; tries < 4; ++tries) {
    const std::size_t seen = Talk_Log().size();
    Wait(12);
    if (Talk_Log().size() == seen) return;
    const TTalkFrame f = Talk_Log().back();
    int pick = -1;
    for (std::size_t i = 0; i < f.Responses.size() && pick < 0; ++i)
      if (f.Responses[i].find("Farewell") != std::string::npos ||
          f.Responses[i].find("Goodbye") != std::string::npos)
        pick = int(i);
    if (f.End) {
      Click(399, 438);
    } else {
      if (pick < 0) pick = int(f.Responses.size()) - 1;
      if (pick < 0 || std::size_t(pick) >= f.RowTops.size())
        Fail("no way out of the talk after the trade");
      Click(400, f.RowTops[std::size_t(pick)] + 7);
    }
    Wait(6);
  }
}

bool TStoryPlayer::Drink(const std::string& name) {
  // A paralysed hand opens no backpack.
  if (!Backpack_Slot(name) || Paralysed()) return false;
  const int hp = Player->Current_HP;
  const bool poisoned = Status_Shows("Poisoned");
  Use_Item(name);
  Fact("drank", name + ": hp " + std::to_string(hp) + "->" + std::to_string(Player->Current_HP) +
                    (poisoned ? Status_Shows("Poisoned") ? ", still poisoned" : ", poison cured"
                              : ""));
  return true;
}

bool TStoryPlayer::Cure_Poison(double share) {
  // How much poison is in the blood no screen tells: the status list says poisoned, the
  // hit points fall, and the log warns of a dose that would kill ("mortally poisoned",
  // since the last serum).
  if (!Status_Shows("Poisoned")) return false;
  const bool mortal = sight::Logged("is mortally poisoned", curedAt_);
  if (!mortal && Player->Current_HP >= (1 - share) * Player->MAX_HP) return false;
  if (!Drink("Detox Serum")) return false;
  curedAt_ = Log_Text.size();
  return true;
}

void TStoryPlayer::Wait_For_Day() {
  // Dusk falls at turn 700 of the day's 1,440; a fight and the walk to it want a few
  // hundred turns of light.
  auto late = [] { return Known_Minute() >= 450; };
  for (int tries = 0; tries < 6; ++tries) {
    Rest();
    if (!late()) break;
    Until_Ready("a round to camp in");
    Type('c');
    Wait(6);
    Type('r');
    Wait(4);
    if (!GUI_Camping) {
      Fact("rest_refused", Map_Filename + " " + std::to_string(Player->Tile) + " for the night");
      continue;
    }
    Until([&] { return !GUI_Camping || !late(); }, 3000, "the morning");
    if (GUI_Camping) Key(plat::VK_ESCAPE);
    Until([] { return !GUI_Camping; }, 200, "the camp to close");
    if (Hostile_Near(6)) Fight(6);
  }
  Fact("morning", Map_Filename + " hour " + Known_Hour() + ", hp " +
                      std::to_string(Player->Current_HP));
}

void TStoryPlayer::Clear(int cells, const std::string& where) {
  int chased = 0;  // steps after foes that keep out of reach
  for (int rounds = 0;; ++rounds) {
    if (rounds > 400) Fail("could not clear " + where);
    Until_Ready("a round to clear " + where);
    Ready_Weapon();
    const EntityPtr e = Hostile_Near(cells);
    if (!e) break;
    // Struck, shot or cast at as the fights do.
    const int d = Distance(Player->Tile, e->Tile);
    const bool cast = Can_Cast() && d <= 52 * 6;
    if (cast || d <= kReach || (Shoots() && d <= 52 * 6)) {
      if (Wounded_In_Fight() && Drink_Healing()) continue;
      const std::size_t told = Log_Text.size();
      Click_On(e, cast ? 2 : 1);
      if (cast) Clear_The_Line(e, told);
      Next();
      continue;
    }
    // One that flees, or has not noticed the character, does not come: a step towards
    // it, and one that keeps out of reach for long is let go.
    if (++chased > 40) {
      Fact("let_go", where + ": " + e->Name);
      break;
    }
    const int at = e->Tile;
    const std::vector<int> way = Route(Player->Tile, [at](int c) { return Distance(c, at) <= 52; });
    if (way.size() < 2) {
      Key(plat::VK_SPACE);
      continue;
    }
    const int from = Player->Tile;
    for (int f = 0; f < 120 && Player->Tile == from; ++f) {
      Walk_Step(way);
      Next();
    }
    Release();
  }
  if (Level_Icon_Flashing()) Level_Up();
  Fact("cleared",
       where + " hp " + std::to_string(Player->Current_HP) + "/" + std::to_string(Player->MAX_HP));
}

// ---------------------------------------------------------------- acts of the keys' road

void TStoryPlayer::Light_Sconce(int cell) {
  // A sconce takes its torch only from the sides its cup faces, and the small cup on the
  // pillar hardly shows which those are: the torch is offered from the nearest free side,
  // and where it is not taken (the torch button counts no fewer), from the next.
  std::vector<int> refused;
  auto side = [cell, &refused](int c) {
    // The hero's own cell counts as taken: it is free for this.
    if (Direction(c, cell) == 0 || c == cell || (c != Player->Tile && !Walkable(c))) return false;
    return std::find(refused.begin(), refused.end(), c) == refused.end();
  };
  const std::string what = "the sconce at cell " + std::to_string(cell);
  const std::size_t told = Log_Text.size();
  const auto lit = [told] {
    return Log_Text.find("placed in the sconce", told) != std::string::npos;
  };
  for (int tries = 0; tries < 12; ++tries) {
    if (Player->Torches < 1) Fail("no torch left for " + what);
    if (!side(Player->Tile)) {
      // The nearest free cell beside it, walked to exactly.
      // A cell level with it or behind it first: from in front, the hero's own figure
      // stands between the pointer and the cup.
      int best = 0, bestScore = 0;
      for (int d = 1; d <= 8; ++d) {
        const int c = Neighbour_Tile(cell, d);
        if (!Tile_In_Map(c) || !side(c) || Someone_On(c)) continue;
        const int score = Distance(Player->Tile, c) + (c / 100 > cell / 100 ? 10000 : 0);
        if (!best || score < bestScore) best = c, bestScore = score;
      }
      if (!best) Fail("no free side to light " + what + " from");
      Walk([best](int c) { return c == best; }, "to " + what);
    }
    if (Hostile_Near(1)) Fight(1);
    Until_Ready("a round to light " + what);
    const int torches = Player->Torches;
    // The cup is a small figure on the pillar, about a pillar's half-height up: it is
    // found by pointing over that part of the pillar.
    int x, y;
    Centre(cell, x, y);
    bool clicked = false;
    for (int ddy = -32; ddy >= -44 && !clicked; ddy -= 3)
      for (int ddx = 0; ddx <= 12 && !clicked; ddx = ddx <= 0 ? 3 - ddx : -ddx) {
        Aim_Click(x + ddx, y + ddy, [cell] { return HL_Tile == cell; });
        clicked = HL_Tile == cell;
      }
    for (int ddy = -29; ddy <= -20 && !clicked; ddy += 3)
      for (int ddx = 0; ddx <= 12 && !clicked; ddx = ddx <= 0 ? 3 - ddx : -ddx) {
        Aim_Click(x + ddx, y + ddy, [cell] { return HL_Tile == cell; });
        clicked = HL_Tile == cell;
      }
    Wait(6);
    if (Player->Torches < torches && lit()) {
      Fact("lit", std::to_string(cell));
      return;
    }
    refused.push_back(Player->Tile);
  }
  Fail("could not light " + what);
}

void TStoryPlayer::Answer_Box(int ch) {
  Type(ch);
  Wait(4);
}

void TStoryPlayer::Use_Object_Until(int cell, const std::string& what,
                                    const std::function<bool()>& done, int answer) {
  const int code = Map_Tile[cell].Tile_Code;
  const bool pile = code == TC_ITEM || code == TC_LOOT;
  for (int tries = 0, waited = 0; tries < 16 && !done(); ++tries) {
    if (Distance(Player->Tile, cell) > 60 || Player->Tile == cell)
      Walk([cell](int c) { return c != cell && Distance(c, cell) <= 60; }, "to " + what);
    // Only a foe beside the hero is fought here: one seen through a wall cannot come.
    if (Hostile_Near(1)) Fight(1);
    Until_Ready("a round to use " + what);
    // Someone who stands on a pile (a giant wandering by) hides it from the pointer: the
    // rounds pass until he has moved off it.
    if (pile && Someone_On(cell) && waited < 40) {
      ++waited;
      --tries;
      Key(plat::VK_SPACE);
      Wait(6);
      continue;
    }
    int x, y;
    Centre(cell, x, y);
    static const int dx[] = {0, -8, 8, 0}, dy[] = {-8, -18, -18, -28};
    const int k = aim_++ % 4;
    Aim_Click(x + dx[k], y + dy[k], [cell] { return HL_Tile == cell; });
    Wait(6);
    if (answer) Answer_Box(answer);
    for (int i = 0; i < 60 && !done(); ++i) Next();
  }
  if (!done()) Fail("could not use " + what + " at cell " + std::to_string(cell));
}

void TStoryPlayer::Answer_Talk(std::size_t seen, const std::string& who,
                              const std::vector<std::string>& wanted) {
  Release();
  Until([seen] { return Talk_Log().size() > seen; }, 900, who + " to speak");
  Answer(who, wanted);
}

}  // namespace qtest
