// The main arc of the story, played on the world's own maps as they are built: each map
// is entered with the game's loader as the story moves, items are taken out of the
// chests, caskets and piles that hold them through the container window, objects and
// doors are used through the player's object action (so their own scripts run), the
// persons are spoken to where they stand, and creatures die as they would in a fight.
// After every step the quests, the items carried and the map in play are checked, so
// that no link of the story, in the texts or on the maps, can break unnoticed.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <queue>
#include <set>

#include "../script/script_fixture.h"
#include "app/main_loop.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "script/dialogue.h"
#include "script/tree.h"
#include "support/world_fixture.h"
#include "ui/menus.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/new_game.h"
#include "world/objects.h"
#include "world/quick_travel.h"
#include "world/turn.h"

namespace main_arc_test {

namespace fs = std::filesystem;

namespace {

// Enough frames for any step: the reading windows of books and long passages, and the
// Dirachnid's drawn-out death. A step that waits for more is stuck.
constexpr int kStepFrames = 3000;

class MainArc : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string error;
    ASSERT_TRUE(Load_Creature_Table(&error)) << error;
    Sys.Quest.fill(0);
    Sys.Narrative_Exp.fill(0);
    Wire_Map_Hooks();
    game_ = std::make_unique<qtest::TScratchGame>();
    const std::string built = qtest::BinaryDir() + "/game/data/";
    for (const char* key : {"35", "34", "43", "14", "52", "51", "22", "shadowmirk_l1", "44", "to",
                            "goblin_cit_l1", "goblin_cit_l2", "bs"})
      for (const char* ext : {".map", ".ent", ".opq"}) {
        const std::string from = built + key + ext;
        ASSERT_TRUE(fs::exists(from)) << from << " is not built";
        fs::copy_file(from, game_->Data(std::string(key) + ext),
                      fs::copy_options::overwrite_existing);
      }
    // A new game with the pre-made fighter, as the fast launch starts it: the player
    // wakes on the start cell of the Vale, whose trigger tells the opening passage.
    Player = std::make_shared<TEntity>();
    Player->Alignment = 1;
    Player->Mobility = 1;
    ASSERT_EQ(Player->Load(qtest::BinaryDir() + "/game/data/" + character_, &error), 0) << error;
    Shape_Character();
    items_ = Carried();
    Ready();
    FastLaunch = 1;
    const int started = INIT_NEW_GAME();
    FastLaunch = 0;
    ASSERT_EQ(started, 0);
    ASSERT_EQ(Map_Filename, "35");
    EXPECT_EQ(Player->Tile, 17233);
    EXPECT_EQ(Sys.Narrative_Exp[2], 1);
    quests_ = Sys.Quest;
    items_ = Carried();
  }
  void TearDown() override {
    GUI_Container.reset();
    Selected_Ext_Tile.reset();
    Entity_List.clear();
    game_.reset();
    plat::UseRealClock();
    ScriptTest::TearDown();
  }

  // Before each step: every quest and every item carried are as the steps so far
  // declared (nothing changed unnoticed); then a fresh input that closes every reading
  // window the step opens ("o" is the window's key for OK and MORE), a frame limit,
  // and the virtual clock.
  void Ready() {
    Same_State();
    std::string keys;
    for (int f = 1; f < 400; f += 3) keys += std::to_string(f) + " char o\n";
    plat::ResetInput();
    Input(keys, kStepFrames);
    plat::UseVirtualClock(16);
  }

  static int Count_ID(int id) {
    int n = 0;
    for (const EntityPtr& e : Entity_List) n += e->ID == id && e->Action != ACTION_INACTIVE;
    return n;
  }
  static EntityPtr Find(int id) {
    for (const EntityPtr& e : Entity_List)
      if (e->ID == id) return e;
    return nullptr;
  }
  static int Slot_Of(const std::string& name) {
    for (int s = 1; s < INVENTORY_SLOTS; ++s)
      if (Player_Inventory[s] && Player_Inventory[s]->Description == name) return s;
    return 0;
  }
  static bool Carries(const std::string& name) { return Slot_Of(name) != 0; }
  static std::multiset<std::string> Carried() {
    std::multiset<std::string> out;
    for (int s = 1; s < INVENTORY_SLOTS; ++s)
      if (Player_Inventory[s] && !Player_Inventory[s]->Description.empty())
        out.insert(Player_Inventory[s]->Description);
    return out;
  }
  static bool Holds(const TTInfoPtr& rec, const std::string& name) {
    for (const ItemPtr& it : rec->Item)
      if (it && it->Description == name) return true;
    return false;
  }
  // The record on the map in play that holds `name` (a pile a death left behind).
  static TTInfoPtr Holding(const std::string& name) {
    for (const TTInfoPtr& rec : Ext_Tile_List)
      if (rec && Holds(rec, name)) return rec;
    return nullptr;
  }
  // The quests the last step changed, and their new states.
  void Quests(std::initializer_list<std::pair<int, int>> states) {
    for (const auto& [q, v] : states) quests_[q] = v;
    Same_Quests();
  }
  // The items the last step gave and took.
  void Items(std::initializer_list<const char*> gained,
             std::initializer_list<const char*> lost = {}) {
    for (const char* name : gained) items_.insert(name);
    for (const char* name : lost) {
      const auto it = items_.find(name);
      ASSERT_NE(it, items_.end()) << name << " was never carried";
      items_.erase(it);
    }
    Same_Items();
  }
  void Same_State() {
    Same_Quests();
    Same_Items();
  }
  void Same_Quests() {
    for (int q = 1; q < int(quests_.size()); ++q)
      EXPECT_EQ(Sys.Quest[q], quests_[q]) << "quest " << q << " on \"" << Map_Filename << "\"";
  }
  void Same_Items() {
    // Said once: a wrong item stays wrong for every later step.
    const std::multiset<std::string> carried = Carried();
    if (carried != items_) {
      std::string have, want;
      for (const std::string& n : carried) have += n + "; ";
      for (const std::string& n : items_) want += n + "; ";
      ADD_FAILURE() << "on \"" << Map_Filename << "\" the player carries " << have << "\nexpected "
                    << want;
      items_ = carried;
    }
  }

  // Walks off the map in play over its edge `edge` (-1 north, -2 east, -3 south, -4
  // west) into the map beyond, as the step onto the exit line does; the arrival's
  // trigger runs.
  void Cross(int edge, const std::string& key) {
    Ready();
    static const char* const names[] = {"", "north", "east", "south", "west"};
    const std::string& beyond = edge == -1   ? Border_Map_North
                                : edge == -2 ? Border_Map_East
                                : edge == -3 ? Border_Map_South
                                             : Border_Map_West;
    ASSERT_EQ(beyond, key) << "beyond the " << names[-edge] << " edge of \"" << Map_Filename
                           << "\"";
    Go(
        [edge](int c) {
          const int x = c % MAP_COLUMNS, y = c / MAP_COLUMNS;
          return edge == -1 ? y < 4 : edge == -2 ? x > 98 : edge == -3 ? y > 196 : x < 2;
        },
        std::string("the ") + names[-edge] + " edge");
    const std::string from = Map_Filename;
    if (edge == -3 && (from == "51" || from == "52")) Parse_Script("narrative " + from, 0, 0, 1);
    Player_Port_To = edge;
    ASSERT_EQ(Load_Dungeon_Level(beyond, 1), 1) << key;
    ASSERT_EQ(Map_Filename, key);
    Player->AreaCheck();
  }
  // Touches the Wayfarer's Stone at `cell`: quick-travel place `n` is known from then on.
  void Wake_Stone(int cell, int n) {
    Act_On(cell);
    EXPECT_NE(Sys.QuickTravel & (1 << n), 0) << "the stone at " << cell << " did not wake";
  }
  // Quick travel to place `n`, on the player's turn.
  void Travel(int n) {
    Ready();
    Sys.STAGE = STAGE_PLAYER;
    Player->Action = ACTION_READY;
    QuickTravel(n);
    ASSERT_EQ(Map_Filename, QT_Places[n].Map)
        << "quick travel to place " << n << ": " << (Lines().empty() ? "" : Lines().back());
    ASSERT_EQ(Player->Tile, QT_Places[n].Cell);
  }
  // Steps into the portal on `cell` as the walk does: its record names the map and the
  // arrival; the arrival's trigger runs.
  void Through(int cell, const std::string& key, int arrival) {
    Ready();
    const TTInfoPtr portal = TTInfo::Get(cell);
    ASSERT_TRUE(portal) << "no portal at " << cell << " on \"" << Map_Filename << "\"";
    EXPECT_EQ(Map_Tile[cell].Tile_Code, TC_PORTAL);
    ASSERT_EQ(portal->Description, key);
    Go(
        [cell](int c) {
          for (int d = 1; d <= 8; ++d)
            if (Neighbour_Tile(c, d) == cell) return true;
          return false;
        },
        "the portal at " + std::to_string(cell));
    Player_Port_To = std::atoi(portal->Description2.c_str());
    ASSERT_EQ(Load_Dungeon_Level(portal->Description, 1), 1) << key;
    ASSERT_EQ(Map_Filename, key);
    ASSERT_EQ(Player->Tile, arrival);
    Player->AreaCheck();
  }
  // Walks onto `cell`: its step trigger, if any, runs.
  void Walk_To(int cell) {
    Ready();
    Go([cell](int c) { return c == cell; }, "cell " + std::to_string(cell));
    ASSERT_EQ(Player->Tile, cell);
    Player->AreaCheck();
  }
  static bool Corner_Piece(int tile) {
    const int obj = Map_Tile[tile].Obj;
    return (obj >= 211 && obj <= 214) || obj == 219 || obj == 220;
  }
  // Walks from where the player stands to the nearest cell where `fits` holds, over the
  // cells a walk can step on (shut doors and lowered portcullises bar the way; creatures
  // do not, they are fought or waited out), and stands there. Fails when the map offers
  // no way.
  template <class F>
  void Go(F fits, const std::string& what) {
    const int from = Player->Tile;
    std::vector<char> seen(MAP_CELLS, 0);
    std::deque<int> open{from};
    seen[from] = 1;
    while (!open.empty()) {
      const int c = open.front();
      open.pop_front();
      // Sight is judged on the screen, so the view follows the cell tried as it would
      // follow the player standing there.
      Global_Map_HandleX = c % MAP_COLUMNS - 8;
      Global_Map_HandleY = c / MAP_COLUMNS - 18;
      if (fits(c)) {
        Parse_Script("move_player " + std::to_string(c), 0, 0, 0);
        return;
      }
      for (int d = 1; d <= 8; ++d) {
        const int n = Neighbour_Tile(c, d);
        if (!Tile_In_Map(n) || seen[n]) continue;
        const int b = Map_Tile[n].Barrier;
        if (b != BARRIER_NONE && b != 6 && b != BARRIER_PLAYER) continue;
        if (d == 1 && (Corner_Piece(Neighbour_Tile(c, 2)) || Corner_Piece(Neighbour_Tile(c, 8))))
          continue;
        if (d == 5 && (Corner_Piece(Neighbour_Tile(c, 4)) || Corner_Piece(Neighbour_Tile(c, 6))))
          continue;
        seen[n] = 1;
        open.push_back(n);
      }
    }
    Parse_Script("move_player " + std::to_string(from), 0, 0, 0);
    FAIL() << "no way from " << from << " to " << what << " on \"" << Map_Filename << "\"";
  }
  // Walks to a cell next to `cell` from which the object on it can be used.
  void Go_By(int cell) {
    Go([cell](
           int c) { return c != cell && Distance(c, cell) <= 52 && LineOfSight(c, cell, 0) == 0; },
       "the object at " + std::to_string(cell));
  }
  // The player's action on the object at `cell`: its script runs, doors open, levers
  // turn, containers open their window.
  void Act_On(int cell) {
    Ready();
    ASSERT_TRUE(TTInfo::Get(cell)) << "no object at " << cell << " on \"" << Map_Filename << "\"";
    Go_By(cell);
    Player->Action = ACTION_READY;
    HL_Tile = cell;
    Obj_Action();
  }
  // Opens the shut door at `cell` from beside it (an open one stays as it is). A door
  // whose script starts a talk with `talker` is answered with `words`, as the talk
  // screen would; its destroy_script leaves the door plain.
  void Open_Door(int cell, int talker = 0, const std::string& words = "") {
    const TTInfoPtr door = TTInfo::Get(cell);
    ASSERT_TRUE(door) << "no door at " << cell << " on \"" << Map_Filename << "\"";
    ASSERT_EQ(Map_Tile[cell].Tile_Code, TC_DOOR);
    if (door->State != STATE_SHUT) return;
    if (talker != 0) {
      ASSERT_EQ(door->Script, "trigger_talk " + std::to_string(talker) + " ; destroy_script");
      door->Script.clear();
      std::vector<TBranch> tree;
      std::string why;
      ASSERT_EQ(Read_Tree(talker, tree, why), TTreeRead::Ok) << talker << ": " << why;
      const auto it = std::find_if(tree.begin(), tree.end(), [&](const TBranch& b) {
        return b.Response.compare(0, words.size(), words) == 0;
      });
      ASSERT_NE(it, tree.end()) << talker << " offers no \"" << words << "\"";
      if (!it->Script.empty()) Parse_Script(it->Script, 0, 0, 1);
    }
    Act_On(cell);
    ASSERT_EQ(Map_Tile[cell].Barrier, 0) << "the door at " << cell << " did not open";
  }
  // The abbey's way to the chapel: the vestibule's south door calls the knife out, who
  // is told nothing, and its north door.
  void Through_Vestibule() {
    Open_Door(9850, 88, "I have nothing to say");
    Open_Door(8650);
  }
  // Takes `name` out of the container at `cell` through its window, as a click on its
  // slot does. `picked`: the player picks its lock first (the picking scene has tests
  // of its own); a trap on it is disarmed.
  void Take(int cell, const std::string& name, bool picked = false) {
    const TTInfoPtr rec = TTInfo::Get(cell);
    ASSERT_TRUE(rec) << "no container at " << cell << " on \"" << Map_Filename << "\"";
    ASSERT_TRUE(Holds(rec, name)) << cell << " does not hold " << name;
    if (picked) rec->Lock = 0;
    if (rec->Trap > 0) Alter_Map(AM_DISARM, cell, rec);
    Act_On(cell);
    ASSERT_TRUE(GUI_Container) << "the window of " << cell << " did not open";
    ASSERT_EQ(GUI_Container->Record, rec);
    int slot = 0;
    while (slot < TTINFO_ITEMS && rec->Item[slot]->Description != name) ++slot;
    ASSERT_LT(slot, TTINFO_ITEMS);
    GUI_Container->Xfer_Item(XFER_TO_BACKPACK, slot);
    TContainer::Close();
    EXPECT_FALSE(Holds(rec, name)) << name;
    Items({name.c_str()});
  }
  // Uses a carried item (a note is read: its book and the book's hidden script).
  void Use(const std::string& name) {
    Ready();
    const int slot = Slot_Of(name);
    ASSERT_NE(slot, 0) << name << " is not carried";
    Use_Item(slot);
  }
  // Checks that person `id` stands on `cell` of the map in play.
  static void Person(int id, int cell) {
    ASSERT_EQ(Count_ID(id), 1) << id << " on \"" << Map_Filename << "\"";
    EXPECT_EQ(Find(id)->Tile, cell) << id;
  }
  // Picks the response of person `id` that begins with `words`: the person must be on
  // the map in play, the response offered in the present state, as the conversation
  // screen would offer it; its script runs.
  void Say(int id, const std::string& words) {
    Ready();
    Answer(id, words);
  }
  // The same under the input in force.
  void Answer(int id, const std::string& words) {
    ASSERT_EQ(Count_ID(id), 1) << id << " is not on \"" << Map_Filename << "\"";
    const int at = Find(id)->Tile;
    Go([at](int c) { return Distance(c, at) <= 200 && LineOfSight(c, at, 0) == 0; },
       "speaking distance of " + std::to_string(id));
    std::vector<TBranch> tree;
    std::string why;
    ASSERT_EQ(Read_Tree(id, tree, why), TTreeRead::Ok) << id << ": " << why;
    const auto it = std::find_if(tree.begin(), tree.end(), [&](const TBranch& b) {
      if (b.Response.compare(0, words.size(), words) != 0) return false;
      if (b.QuestNum_Req > 0 && Sys.Quest[b.QuestNum_Req] != b.QuestLev_Req) return false;
      if (b.QuestNum_Deny > 0 && Sys.Quest[b.QuestNum_Deny] == b.QuestLev_Deny) return false;
      return b.Item_Req.empty() || Carries(b.Item_Req);
    });
    ASSERT_NE(it, tree.end()) << id << " offers no \"" << words << "\" now";
    if (!it->Script.empty()) Parse_Script(it->Script, 0, 0, 1);
  }
  // When `id` is the giver this run kills first: it dies before the player speaks to it,
  // through the game's own death handling. Whether it was.
  bool First_Slain(int id) {
    if (slain_ != id) return false;
    Ready();
    Slay(id);
    return true;
  }
  // Larrus, laid to rest by his last words, is the body the story leaves: he lies where
  // he fell and says no more, and no blow, spell or fight of the player's lands on him or
  // pays experience.
  void Larrus_Lies_Still() {
    const EntityPtr larrus = Find(72);
    ASSERT_TRUE(larrus) << "Larrus's body is gone from \"" << Map_Filename << "\"";
    EXPECT_EQ(larrus->Tile, 11022);
    EXPECT_EQ(larrus->Action, ACTION_INACTIVE);
    Reset_Messages();
    NPC_INTERACT(larrus);
    EXPECT_TRUE(Logged("This person has died and cannot talk."));
    const int xp = Player->Current_XP;
    larrus->Trauma(30, DMG_PHYSICAL, 1);
    larrus->Trauma(30, DMG_FIRE, 1);
    AI_Attack(Player, larrus);
    EXPECT_EQ(larrus->Action, ACTION_INACTIVE);
    EXPECT_EQ(larrus->Current_HP, 0);
    EXPECT_EQ(Player->Current_XP, xp);
    EXPECT_EQ(Find(72), larrus);
  }
  // Takes `name` from the pile a death left on the map in play.
  void Take_Left(const std::string& name) {
    const TTInfoPtr pile = Holding(name);
    ASSERT_TRUE(pile) << "nothing on \"" << Map_Filename << "\" holds " << name;
    Take(pile->Tile, name);
  }
  // A creature of the map in play dies as in a fight; its death script runs.
  static void Slay(int id) {
    const EntityPtr e = Find(id);
    ASSERT_TRUE(e) << id << " is not on \"" << Map_Filename << "\"";
    e->Current_HP = 0;
    e->Death();
    EXPECT_EQ(Count_ID(id), 0) << id;
  }

  // Runs `act` under `input` with a clock of `ms` per frame: it must end the game by
  // its own means, before the input's frame limit would.
  template <class F>
  static void Ends_The_Game(F act, const std::string& input, int cap, int ms) {
    Input(input, cap);
    plat::UseVirtualClock(ms);
    EXPECT_THROW(act(), plat::TQuitRequest);
    EXPECT_LT(plat::Harness_FrameCount(), cap) << "only the frame limit ended the game";
  }

  // From waking at the cairn to the Crux in hand, in the Brood Warren.
  void Play_To_The_Crux() {
    // "35": the kit chest and the note to self.
    const TTInfoPtr kit = TTInfo::Get(17332);
    ASSERT_TRUE(kit);
    Take(17332, "Journal Entry");
    EXPECT_TRUE(Holds(kit, "Healing Elixir I"));
    EXPECT_EQ(Map_Tile[17332].Tile_Code, TC_CONTAINER);
    EXPECT_EQ(Player_Inventory[Slot_Of("Journal Entry")]->Script, "book 1");
    Use("Journal Entry");
    Quests({{1, 1}, {21, 1}});

    // Aridell: its Wayfarer's Stone; Maddock in his house, Leurik in the chapel yard.
    Wake_Stone(4072, 1);
    Person(51, 3365);
    if (First_Slain(51)) {
      Quests({{1, 9}, {2, 1}});  // he is found, and his death points to the amulet
    } else {
      Say(51, "I found a note");
      Quests({{1, 9}, {2, 1}});
    }
    Person(67, 5978);
    if (First_Slain(67)) {
      Quests({{14, -1}});
      Take_Left("Crypt Key");
    } else {
      Say(67, "I need the key");
      Say(67, "I will bring you some whiskey");
      Quests({{14, 1}});
      Take(14644, "Bottle of Whiskey");  // the pile at the old watchtower
      EXPECT_TRUE(Holds(TTInfo::Get(14644), "Antique Sextant"));
      Say(67, "Here is your whiskey");
      Quests({{14, 9}});
      Items({"Crypt Key"}, {"Bottle of Whiskey"});
    }

    // The crypt: the key opens the door; the inner door; the casket.
    ASSERT_EQ(Map_Tile[11655].Barrier, 1);
    Act_On(11655);
    EXPECT_EQ(TTInfo::Get(11655)->Lock, 0);
    Items({}, {"Crypt Key"});
    EXPECT_EQ(Map_Tile[11655].Barrier, 0) << "the crypt door is still shut";
    Act_On(10955);
    EXPECT_EQ(Map_Tile[10955].Barrier, 0) << "the inner door is still shut";
    Take(10656, "Strange Amulet");
    Quests({{2, 9}, {3, 1}});
    EXPECT_EQ(Sys.Narrative_Exp[5], 1);
    EXPECT_TRUE(Holds(TTInfo::Get(10656), "Brass Ring"));

    // Grimmhold East: the Gatekeeper's key, the gatehouse door, the lever.
    Person(62, 3008);
    if (First_Slain(62)) {
      Take_Left("Gate Key");
    } else {
      Say(62, "Why is the gate stuck?");
      Say(62, "Give me the key");
      Quests({{6, 1}});
      Items({"Gate Key"});
    }
    for (int c : {2604, 2704, 2804}) EXPECT_EQ(Map_Tile[c].Barrier, 1) << c;
    Act_On(2410);
    EXPECT_EQ(Map_Tile[2410].Barrier, 0) << "the gatehouse door is still shut";
    Items({}, {"Gate Key"});
    Act_On(1909);
    Quests({{6, 9}});
    EXPECT_EQ(Sys.Narrative_Exp[7], 1);
    for (int c : {2604, 2704, 2804}) EXPECT_EQ(Map_Tile[c].Barrier, 0) << c;
    EXPECT_EQ(TTInfo::Get(1909)->Script, "");
    Wake_Stone(2506, 3);

    // "34", through the raised portcullis: Lilith at the heart of Tangletree.
    Cross(-4, "34");
    Wake_Stone(1896, 4);
    Person(59, 9060);
    if (First_Slain(59)) {
      // Her death settles the Order's contract and closes her own quests.
      Quests({{47, 2}, {7, -1}, {3, -1}});
    } else {
      Say(59, "I was told");
      Quests({{3, 9}, {7, 1}});
    }

    // "43": the Hive Queen's stinger.
    Cross(-1, "43");
    Wake_Stone(1814, 7);
    if (slain_ != 59) {
      Person(13, 9650);
      Slay(13);
      const TTInfoPtr stinger = Holding("Hive Queen Stinger");
      ASSERT_TRUE(stinger) << "the Hive Queen left no stinger";
      Take(stinger->Tile, "Hive Queen Stinger");
    }

    // Back to Lilith: the amulet is read.
    Cross(-3, "34");
    if (slain_ != 59) {
      Say(59, "I have the stinger");
      Quests({{7, 9}, {8, 1}});
      Items({"Amulet Passkey 15"}, {"Strange Amulet", "Hive Queen Stinger"});
      EXPECT_EQ(Sys.Narrative_Exp[70], 1);
    }

    // North by road through Bordertown and the Lower City to the Upper City: the Vault
    // Master opens deposit 15; Larrus's note.
    Cross(-2, "35");
    // The Vale as it was left: the portcullis up, the crypt open, the note taken.
    for (int c : {2604, 2704, 2804}) EXPECT_EQ(Map_Tile[c].Barrier, 0) << c;
    EXPECT_EQ(Map_Tile[11655].Barrier, 0);
    EXPECT_FALSE(Holds(TTInfo::Get(17332), "Journal Entry"));
    Cross(-1, "14");
    Wake_Stone(12042, 2);
    Cross(-1, "52");
    Cross(-1, "51");
    Person(68, 13050);
    if (First_Slain(68)) {
      // The deposit's key and note lie where he fell.
      Quests({{8, 9}, {55, 1}});
      Take_Left("Gold Goblin Key");
      Take_Left("Bloodstained Note");
    } else if (slain_ == 59) {
      // Without Lilith the Vault Master reads the amulet himself.
      Say(68, "Can this amulet open a deposit?");
      Quests({{8, 9}, {55, 1}});
      Items({"Gold Goblin Key", "Bloodstained Note", "Amulet Passkey 15"}, {"Strange Amulet"});
      EXPECT_EQ(Sys.Narrative_Exp[72], 1);
    } else {
      Say(68, "This amulet is a key");
      Quests({{8, 9}, {55, 1}});
      Items({"Gold Goblin Key", "Bloodstained Note"});
      EXPECT_EQ(Sys.Narrative_Exp[72], 1);
    }
    Use("Bloodstained Note");
    Quests({{29, 1}});
    Cross(-3, "52");
    EXPECT_EQ(Sys.Narrative_Exp[51], 1);
    Cross(-3, "14");
    EXPECT_EQ(Sys.Narrative_Exp[52], 1);

    // "43": Omar's skull from Camp Thorndike's trophy chest; Gruzz's prize.
    Travel(7);
    if (slain_ != 59) {
      EXPECT_EQ(Count_ID(13), 0) << "the Hive Queen is back";
    }
    Person(86, 15060);
    if (First_Slain(86)) {
      Quests({{29, 9}, {49, -1}});
      Take_Left("Green Goblin Key");
    } else {
      Say(86, "What is that goblin key");
      Say(86, "I will bring it");
      Quests({{49, 1}});
      Take(12884, "Giant Skull", true);
      Say(86, "I have brought");
      Quests({{49, 9}, {29, 9}});
      Items({"Green Goblin Key"}, {"Giant Skull"});
    }
    Person(61, 2470);
    if (!First_Slain(61)) {
      Say(61, "Is there anything worth finding");
      Say(61, "I will find it");
      Quests({{9, 1}});
    }

    // "44" and the Tomb of Lorus: the six sconces, the altar, the urn.
    Cross(-3, "34");
    Cross(-3, "44");
    Wake_Stone(13522, 8);
    Through(15030, "to", 18575);
    EXPECT_EQ(Sys.Narrative_Exp[29], 1);
    Player->Torches = 6;  // bought from Porter on the way
    const std::pair<int, int> sconces[] = {{14373, 18}, {13975, 18}, {14576, 18},
                                           {14374, 17}, {13976, 17}, {14577, 17}};
    for (const auto& [cell, lit] : sconces) {
      Ready();
      ASSERT_TRUE(TTInfo::Get(cell)) << cell;
      // A sconce is lit only from the sides its bracket faces.
      const std::array<int, 3> refused =
          lit == 17 ? std::array<int, 3>{3, 4, 5} : std::array<int, 3>{5, 6, 7};
      Go(
          [cell = cell, refused](int c) {
            for (int d : refused)
              if (Neighbour_Tile(c, d) == cell) return false;
            return c != cell && Distance(c, cell) <= 52 && LineOfSight(c, cell, 0) == 0;
          },
          "a side of the sconce at " + std::to_string(cell));
      HL_Tile = cell;
      Player->Action = ACTION_READY;
      Obj_Action();
      EXPECT_EQ(Map_Tile[cell].Obj_Decal, lit) << cell;
    }
    EXPECT_EQ(Player->Torches, 0);
    ASSERT_EQ(Map_Tile[13678].Barrier, 1);
    Act_On(14175);
    EXPECT_EQ(Map_Tile[13678].Barrier, 0) << "the altar opened no wall";
    EXPECT_NE(Map_Tile[13778].Light & (1 << TLIGHT_WARM), 0);
    for (const auto& [cell, lit] : sconces) EXPECT_EQ(Map_Tile[cell].Obj_Decal, lit - 2) << cell;
    EXPECT_EQ(TTInfo::Get(14175)->Script, "");
    EXPECT_EQ(Sys.Narrative_Exp[31], 1);
    Take(8080, "Red Goblin Key");
    EXPECT_TRUE(Holds(TTInfo::Get(8080), "Femur"));
    Quests({{9, 9}});
    Through(18775, "44", 15230);

    // "22": Larrus in the ferryman's hut; "shadowmirk_l1": the pact with Erubor.
    Travel(1);
    Cross(-2, "22");
    if (slain_ == 83) {
      // The abbey before the hut: Erubor dies before anyone sent the player to him.
      Through(7018, "shadowmirk_l1", 18050);
      EXPECT_EQ(Sys.Narrative_Exp[66], 1);
      Through_Vestibule();
      Person(83, 6050);
      First_Slain(83);
      Quests({{20, 9}});
      Take_Left("Blue Goblin Key");
      Through(18250, "22", 7218);
    }
    Person(72, 11022);  // two rows inside the door, so the door does not hide him
    Open_Door(11422);
    if (First_Slain(72)) {
      Quests({{21, 9}});
    } else {
      Say(72, "Larrus! Hold on");
      // Erubor already dead: his brother's errand is not given again.
      if (slain_ == 83)
        Quests({{21, 9}});
      else
        Quests({{21, 9}, {20, 1}});
      Say(72, "I will stop him");
      EXPECT_EQ(Sys.Narrative_Exp[71], 1);
      Larrus_Lies_Still();
    }
    if (slain_ != 83) {
      Through(7018, "shadowmirk_l1", 18050);
      EXPECT_EQ(Sys.Narrative_Exp[66], 1);
      Through_Vestibule();
      Person(83, 6050);
      Say(83, "I have come for the blue key");
      Say(83, "I accept");
      Quests({{20, 9}, {70, 2}});
      Items({"Blue Goblin Key"});
      Through(18250, "22", 7218);
    }

    // "44": the Four-Lock Stone takes the four keys and the slab goes.
    Cross(-4, "35");
    Travel(8);
    ASSERT_EQ(Map_Tile[5072].Barrier, 1);
    Act_On(5273);
    Quests({{55, 9}});
    Items({}, {"Gold Goblin Key", "Green Goblin Key", "Red Goblin Key", "Blue Goblin Key"});
    EXPECT_EQ(Map_Tile[5072].Barrier, 0) << "the slab still bars the gate";
    EXPECT_EQ(Map_Tile[5072].Obj, 0);
    EXPECT_EQ(TTInfo::Get(5273)->Script, "");
    EXPECT_EQ(Sys.Narrative_Exp[28], 1);

    // The Citadel: through the gate, down the stair.
    Through(4872, "goblin_cit_l1", 18050);
    EXPECT_EQ(Sys.Narrative_Exp[33], 1);
    Through(2050, "goblin_cit_l2", 2520);
    EXPECT_EQ(Sys.Narrative_Exp[36], 1);

    // Gramuk, challenged and slain, becomes the Dirachnid; its death leaves the Silver
    // Key and ends every creature of the warren.
    Person(87, 3070);
    Say(87, "I have come for the Crux");
    EXPECT_EQ(Find(87)->Alignment, 0);
    EXPECT_EQ(Sys.Narrative_Exp[73], 1);
    Slay(87);
    EXPECT_EQ(Sys.Narrative_Exp[76], 1);
    Person(17, 3070);
    Ready();
    Slay(17);
    EXPECT_EQ(Sys.Narrative_Exp[77], 1);
    EXPECT_EQ(Count_ID(9) + Count_ID(10) + Count_ID(16) + Count_ID(22), 0);
    const TTInfoPtr silver = Holding("Silver Key");
    ASSERT_TRUE(silver) << "the Dirachnid left no Silver Key";
    Take(silver->Tile, "Silver Key");

    // The Crux vault: the Silver Key opens the door; the Crux chest.
    ASSERT_EQ(Map_Tile[2782].Barrier, 1);
    Act_On(2782);
    EXPECT_EQ(Map_Tile[2782].Barrier, 0) << "the vault door is still shut";
    Items({}, {"Silver Key"});
    // The Crux chest tells what lies in it when it opens; the errand to bring the Crux
    // home begins only once the Crux is in hand, not with the goblin's page taken first.
    Act_On(2788);
    ASSERT_TRUE(GUI_Container) << "the Crux chest did not open";
    EXPECT_EQ(Sys.Narrative_Exp[38], 1);
    Same_Quests();
    const TTInfoPtr chest = TTInfo::Get(2788);
    for (const char* name : {"Portal Instructions", "Crux of Ages"}) {
      int slot = 0;
      while (slot < TTINFO_ITEMS && chest->Item[slot]->Description != name) ++slot;
      ASSERT_LT(slot, TTINFO_ITEMS) << name;
      GUI_Container->Xfer_Item(XFER_TO_BACKPACK, slot);
      Items({name});
      if (std::string(name) == "Portal Instructions") Same_Quests();
    }
    TContainer::Close();
    Quests({{56, 1}});
    EXPECT_EQ(Player->CommitedCrime, 0) << "the goblins' hoard is no one's to guard";
  }

  // Through the goblins' portal into the Crux Hall; the Crux on the Pedestal of Ages.
  void Set_The_Crux() {
    Through(7048, "bs", 10354);
    EXPECT_EQ(Sys.Narrative_Exp[40], 1);
    Person(90, 9630);
    EXPECT_EQ(Count_ID(89), 0);
    Say(90, "I am $");
    EXPECT_EQ(Sys.Narrative_Exp[75], 1);
    ASSERT_EQ(Map_Tile[9950].Obj, 150);
    Act_On(9950);
    Quests({{56, 9}, {57, 0}});
    Items({}, {"Crux of Ages"});
    EXPECT_EQ(Sys.Narrative_Exp[41], 1);
    EXPECT_EQ(Map_Tile[9950].Obj, 151);
    EXPECT_EQ(Count_ID(90), 0);
    Person(89, 10229);
    // The goblins' pad home has gone dead.
    Walk_To(10154);
    EXPECT_EQ(Map_Filename, "bs");
    EXPECT_TRUE(Logged("This portal has become inactive."));
  }

  // Changes the loaded character before the game starts.
  virtual void Shape_Character() {}

  std::unique_ptr<qtest::TScratchGame> game_;
  std::string character_ = "fighter";  // the pre-made file the game starts with
  int slain_ = 0;  // the giver killed before the player speaks to it; 0: none
  decltype(TSystem::Quest) quests_{};
  std::multiset<std::string> items_;
};

// Any person who hands over what the main arc needs, or sends the player on, may be
// angered and killed before the player speaks to them: the story still reaches its end.
class MainArcGiverSlain : public MainArc, public ::testing::WithParamInterface<int> {};

TEST_P(MainArcGiverSlain, StillReachesTheGoodEnding) {
  slain_ = GetParam();
  Play_To_The_Crux();
  Set_The_Crux();
  Say(89, "What happens now?");
  Ends_The_Game([&] { Answer(89, "It is over"); }, "", 600, 1000);
}

// Maddock, Leurik, the Gatekeeper, Lilith, the Vault Master, Omar, Gruzz, Larrus, Erubor.
INSTANTIATE_TEST_SUITE_P(Givers, MainArcGiverSlain,
                         ::testing::Values(51, 67, 62, 59, 68, 86, 61, 72, 83));

// Every item the story needs, taken into the hand and dropped on the map: the drop is
// refused and it stays in the hand. A fresh copy asks "Are you sure?"; a copy that still
// carries the unique grade (one made before its row was graded for the story) asks
// KEEP or DROP, and DROP is refused the same way. The crucible is the one unique item
// whose DROP throws it away.
TEST_F(MainArc, StoryItemsStayInTheHand) {
  // The main arc's items, the side errands' and the notes that open quests.
  std::vector<std::string> names = {
      "Strange Amulet",     "Amulet Passkey 15",  "Crypt Key",
      "Gate Key",           "Storage Key",        "Gold Goblin Key",
      "Green Goblin Key",   "Red Goblin Key",     "Blue Goblin Key",
      "Silver Key",         "Hive Queen Stinger", "Bloodstained Note",
      "Crux of Ages",       "Giant Skull",        "Hive Larvae",
      "Brass Locket",       "Bar of Mithril",     "The Greatest Ranger",
      "Burley Acorn",       "Antique Sextant",    "Potion of Absolute Restoration",
      "Purest Water",       "Divine Ore",         "Letter to Penelope",
      "Incriminating Letter", "Secrets of Transference Circuits"};
  std::set<std::string> quest_items;
  for (int r = 2; r <= Total_Items; ++r)
    if (Master_Item[r] && Master_Item[r]->Item_Category == IC_QUEST &&
        Master_Item[r]->Description != "Ceramic Crucible")
      quest_items.insert(Master_Item[r]->Description);
  // The arc's three quest items are quest items of the sheet; every other is tried too.
  for (const char* arc : {"Crux of Ages", "Giant Skull", "Hive Larvae"})
    EXPECT_TRUE(quest_items.count(arc)) << arc;
  for (const std::string& q : quest_items)
    if (std::find(names.begin(), names.end(), q) == names.end()) names.push_back(q);
  for (const std::string& name : names)
    for (const bool unique : {false, true}) {
      SCOPED_TRACE(name + (unique ? " (unique copy)" : ""));
      Held_Item = TItem::Forge_Item(name, 0);
      ASSERT_TRUE(Held_Item && Held_Item->Description == name);
      if (unique) Held_Item->Rarity = RARITY_UNIQUE;
      Reset_Messages();
      plat::ResetInput();
      Input(unique ? "1 char d\n" : "1 char y\n", 50);
      HL_Tile = 0;
      HL_Entity.reset();
      Map_Click();
      ASSERT_TRUE(Held_Item) << "left the hand";
      EXPECT_EQ(Held_Item->Description, name);
      EXPECT_TRUE(Logged("you are suddenly compelled to hang on to it"));
      Held_Item.reset();
    }
}

// ---- the first road ------------------------------------------------------------------

struct TWalker {
  const char* file;  // the pre-made character
  bool weakest;      // remade with the lowest roll the editor allows, no points spent
};

// A new character of each class walks from the cairn up the road to Aridell's square,
// through the game's own turns: each step is the walk the mouse starts, the creatures
// take their turns between, and whatever hostile creature stands next to the player is
// struck. Every one arrives alive.
class FirstRoad : public MainArc, public ::testing::WithParamInterface<TWalker> {
 public:
  FirstRoad() { character_ = GetParam().file; }

 protected:
  void Shape_Character() override {
    if (!GetParam().weakest) return;
    // Seven, the lowest a die of the editor gives, in every attribute (Intelligence too,
    // too little to read the class's scroll), and a bare hand.
    for (int a = 1; a < ATTRIBUTE_SLOTS; ++a) Player->ATTRIBUTE[a] = 7;
    Player->GROSS_HP = 2 * 7 + 7;
    Player->GROSS_MP = 2 * 7 + 7;
    Player_Inventory[76] = TItem::New();
    Player->Update_Stats();
    Player->Current_HP = Player->MAX_HP;
  }

  void TearDown() override {
    // A fight leaves the player and its foe aiming at each other.
    for (const EntityPtr& e : Entity_List) e->Attk_Entity.reset();
    if (Player) Player->Attk_Entity.reset();
    MainArc::TearDown();
  }
  static bool Flagged(int cell, int bit) { return (Map_Tile[cell].Flag & (1 << bit)) != 0; }
  static bool In_Square(int c) {
    const int x = c % MAP_COLUMNS, y = c / MAP_COLUMNS;
    return x >= 71 && x <= 80 && y >= 42 && y <= 56;
  }
  // The cheapest way from the player to the square, the road's cells cheaper than the
  // heath beside them; cells where a creature stands are gone round.
  static std::vector<int> Road_Path() {
    std::vector<int> cost(MAP_CELLS, 1 << 30), from(MAP_CELLS, -1);
    using TNode = std::pair<int, int>;
    std::priority_queue<TNode, std::vector<TNode>, std::greater<>> open;
    cost[Player->Tile] = 0;
    open.push({0, Player->Tile});
    int end = -1;
    while (!open.empty()) {
      const auto [k, c] = open.top();
      open.pop();
      if (k != cost[c]) continue;
      if (In_Square(c) && Map_Tile[c].Barrier == BARRIER_NONE) {
        end = c;
        break;
      }
      for (int d = 1; d <= 8; ++d) {
        const int n = Neighbour_Tile(c, d);
        if (!Tile_In_Map(n)) continue;
        const TTile& t = Map_Tile[n];
        if ((t.Barrier != BARRIER_NONE && t.Barrier != 6) || t.Tile_Code == TC_PORTAL) continue;
        if (Flagged(n, TFLAG_ENTITY)) continue;
        if (d == 1 && (Corner_Piece(Neighbour_Tile(c, 2)) || Corner_Piece(Neighbour_Tile(c, 8))))
          continue;
        if (d == 5 && (Corner_Piece(Neighbour_Tile(c, 4)) || Corner_Piece(Neighbour_Tile(c, 6))))
          continue;
        const int step = t.Base >= 21 && t.Base <= 28 ? 1 : 4;
        if (k + step < cost[n]) {
          cost[n] = k + step;
          from[n] = c;
          open.push({k + step, n});
        }
      }
    }
    std::vector<int> path;
    if (end == -1) return path;
    for (int c = end; c != -1; c = from[c]) path.push_back(c);
    std::reverse(path.begin(), path.end());
    return path;  // from the player's own cell
  }
  // A creature hostile to the player on a cell next to it.
  static EntityPtr Foe_Beside() {
    for (const EntityPtr& e : Entity_List) {
      if (e->Action == ACTION_DEAD || e->Action == ACTION_INACTIVE || e->Current_HP <= 0)
        continue;
      if (e->Alignment != ALIGN_HOSTILE && e->Alignment != ALIGN_ANGERED) continue;
      for (int d = 1; d <= 8; ++d)
        if (Neighbour_Tile(Player->Tile, d) == e->Tile) return e;
    }
    return nullptr;
  }
};

TEST_P(FirstRoad, EveryClassReachesAridellAlive) {
  // The kit chest: a weapon for a hand that holds none.
  const TTInfoPtr kit = TTInfo::Get(17332);
  ASSERT_TRUE(kit);
  for (int slot : {5, 6}) {
    const ItemPtr it = kit->Item[slot];
    if (!it || it->Item_Category != IC_WEAPON || !Player_Inventory[76]->Description.empty())
      continue;
    Player_Inventory[76] = it;
    kit->Item[slot] = TItem::New();
  }
  Player->Update_Stats();
  const int hp = Player->Current_HP;
  ASSERT_GT(hp, 0);

  Input("", 400000);
  plat::UseVirtualClock(16);
  Sys.STAGE = STAGE_PLAYER;
  Player->Action = ACTION_READY;
  std::vector<int> path = Road_Path();
  ASSERT_FALSE(path.empty()) << "no way from the cairn to the square";
  std::size_t next = 0;
  int lowest = hp, struck = 0, passes = 0;
  while (!In_Square(Player->Tile)) {
    ASSERT_GT(Player->Current_HP, 0) << GetParam().file << " died at " << Player->Tile << " after "
                                     << struck << " blows of its own";
    ASSERT_LT(++passes, 300000) << "stuck at " << Player->Tile;
    lowest = std::min(lowest, Player->Current_HP);
    if (Sys.STAGE == STAGE_PLAYER && Player->Action == ACTION_READY && !GUI_Container) {
      if (const EntityPtr foe = Foe_Beside()) {
        // Refused while the foe is still in its own blow: tried again on the next pass,
        // as a player clicks again.
        if (Player->Attack_INIT(foe) != 0 || Player->Action != ACTION_READY) ++struck;
      } else {
        while (next < path.size() && path[next] != Player->Tile) ++next;
        if (next + 1 >= path.size()) {
          // Pushed off the way, or at its end outside the square: a new way from here.
          path = Road_Path();
          next = 0;
          ASSERT_GE(path.size(), 2u) << "no way on from " << Player->Tile;
        } else {
          const int to = path[next + 1];
          int dir = 0;
          for (int d = 1; d <= 8; ++d)
            if (Neighbour_Tile(Player->Tile, d) == to) dir = d;
          if (dir == 0 || Flagged(to, TFLAG_ENTITY) || Flagged(to, TFLAG_RESERVED)) {
            path = Road_Path();  // someone stands in the way
            next = 0;
          } else {
            Player->Travel_Dir = dir;
            Player->Action = ACTION_WALK;
          }
        }
      }
    }
    Main_Loop_Pass();
  }
  EXPECT_GT(Player->Current_HP, 0);
  RecordProperty("lowest_hp", lowest);
  RecordProperty("blows", struck);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, FirstRoad,
    ::testing::Values(TWalker{"fighter", false}, TWalker{"rogue", false},
                      TWalker{"magick", false}, TWalker{"healer", false},
                      TWalker{"ranger", false}, TWalker{"magick", true}),
    [](const ::testing::TestParamInfo<TWalker>& info) {
      return std::string(info.param.file) + (info.param.weakest ? "_weakest" : "");
    });

TEST_F(MainArc, GoodEnding) {
  Play_To_The_Crux();
  Set_The_Crux();
  // The good ending runs its pictures and music, then ends by itself.
  Say(89, "What happens now?");
  Ends_The_Game([&] { Answer(89, "It is over"); }, "", 600, 1000);
  EXPECT_GE(Played("quendral_theme"), 1);
}

TEST_F(MainArc, DestroyerEnding) {
  Play_To_The_Crux();
  Set_The_Crux();
  Ready();
  Slay(89);  // its script: quest 57 2, then the guards come
  Quests({{57, 2}});
  const int posts[] = {10734, 11035, 11235, 11434, 11431, 11432, 11332, 11533,
                       11436, 11535, 11635, 11834, 12134, 12035, 11735, 11536};
  std::vector<EntityPtr> guards;
  for (int c : posts)
    for (const EntityPtr& e : Entity_List)
      if (e->ID == 23 && e->Tile == c) guards.push_back(e);
  ASSERT_EQ(guards.size(), 16u);
  for (int g = 0; g < 15; ++g) guards[g]->Death();
  Quests({{60, 15}});
  EXPECT_EQ(Count_ID(23), 1);
  // Enter answers the message of the rampage, and a key ends the pictures.
  Ends_The_Game([&] { guards[15]->Death(); }, "2 char 13\n60 char 13\n", 200, 16);
  Quests({{60, 16}});
  EXPECT_EQ(Played("insanity"), 1);
}

// The Chancellor struck down before the Crux is set: the pedestal refuses it from then
// on, and the goblins' pad still leads back. The Crux is carried up and out of the
// Citadel, along the coast to Shadowmirk, and given to the Umbral Mirror.
TEST_F(MainArc, DarkEnding) {
  Play_To_The_Crux();
  Through(7048, "bs", 10354);
  Ready();
  Slay(90);  // its script: quest 57 3
  Quests({{57, 3}});
  Act_On(9950);
  Items({});  // the Crux is kept
  EXPECT_EQ(Map_Tile[9950].Obj, 150);
  EXPECT_EQ(Count_ID(89), 0);
  // Beside the crystal shard the player learns what was done.
  Ready();
  Go_By(10048);
  Player->AreaCheck();
  EXPECT_EQ(Sys.Narrative_Exp[42], 1);
  EXPECT_EQ(TTInfo::Get(10048)->Script, "");
  Walk_To(10154);
  ASSERT_EQ(Map_Filename, "goblin_cit_l2");
  EXPECT_EQ(Player->Tile, 7248);
  Through(2320, "goblin_cit_l1", 2250);
  Through(18250, "44", 5272);
  EXPECT_EQ(Map_Tile[5072].Barrier, 0) << "the slab is back on the stored map";
  EXPECT_EQ(TTInfo::Get(5273)->Script, "");
  Cross(-1, "34");
  Cross(-2, "35");
  Cross(-2, "22");
  Through(7018, "shadowmirk_l1", 18050);
  Through_Vestibule();
  // "Step back" keeps the Crux; "d" answers "Do it".
  ASSERT_TRUE(Carries("Crux of Ages"));
  Go_By(5250);
  HL_Tile = 5250;
  Input("1 char s\n", 50);
  plat::UseVirtualClock(16);
  Obj_Action();
  EXPECT_TRUE(Carries("Crux of Ages"));
  HL_Tile = 5250;
  Player->Action = ACTION_READY;
  Ends_The_Game(Obj_Action, "1 char d\n150 char 13\n", 400, 16);
  EXPECT_FALSE(Carries("Crux of Ages"));
  EXPECT_GE(Played("insanity"), 1);
}

// Michael's potion drunk on the way instead of delivered: the errand is struck from the
// journal, and Oswell hands over his cellar key all the same, once.
TEST_F(MainArc, MichaelsPotionDrunkOnTheWay) {
  Person(52, 5580);
  Say(52, "Is there anything I can do");
  Say(52, "I will take it to him");
  Quests({{18, 1}});
  Items({"Potion of Absolute Restoration"});
  Player->Current_HP -= 10;  // a full player cannot drink it
  Use("Potion of Absolute Restoration");
  EXPECT_EQ(Player->Current_HP, Player->MAX_HP);
  Quests({{18, -1}});
  Items({"Empty Flask"}, {"Potion of Absolute Restoration"});
  Cross(-1, "14");
  Person(58, 13431);
  Say(58, "Brother Michael sent you a potion");
  Quests({{73, 2}});
  Items({"Storage Key"});
  ASSERT_EQ(Map_Tile[13535].Barrier, 1);
  Act_On(13535);
  EXPECT_EQ(Map_Tile[13535].Barrier, 0) << "the cellar door is still shut";
  Items({}, {"Storage Key"});
}

// Defying Erubor instead: he and his acolytes turn on the player, and his death drops
// the Blue key, which the pact would have given.
TEST_F(MainArc, DefyingErubor) {
  Take(17332, "Journal Entry");
  Use("Journal Entry");
  Quests({{1, 1}, {21, 1}});
  Cross(-2, "22");
  Open_Door(11422);
  Say(72, "Larrus! Hold on");
  Quests({{21, 9}, {20, 1}});
  Through(7018, "shadowmirk_l1", 18050);
  Through_Vestibule();
  Say(83, "I have come for the blue key");
  Say(83, "Never.");
  Quests({{20, 9}, {70, 0}});
  Items({});  // no key without the pact
  EXPECT_EQ(Find(83)->Alignment, 0);
  for (const EntityPtr& e : Entity_List) {
    if (e->ID == 84) {
      EXPECT_EQ(e->Alignment, 0);
    }
  }
  Ready();
  Slay(83);
  const TTInfoPtr key = Holding("Blue Goblin Key");
  ASSERT_TRUE(key) << "Erubor left no Blue key";
  Take(key->Tile, "Blue Goblin Key");
  Quests({});
}

}  // namespace

}  // namespace main_arc_test
