// The player's click on a map object: reach, reading, doors, sconces, kegs and the
// rounds each outcome spends.
#include <array>

#include "items/container_window.h"
#include "objects_fixture.h"
#include "script/quests.h"
#include "support/world_fixture.h"

namespace object_action_test {

namespace {

using objtest::kHome;
using objtest::ObjectsTest;

// Signs and doors at the edges of sight (below 200) and reach (52 or less). No cell
// lies at exactly 60 or 150: 73 is the nearest past reach, 151 past 150.
struct ReachCase {
  const char* Name;
  int Offset, Distance;
  int Code;
  bool Described, TooFar, ScriptRan, Opened;
  int Rounds;
  bool Stepped = false;  // told to step up beside it
};

class ReachTest : public ObjectsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, ReadWithinSightActOnlyWithinReach) {
  const ReachCase& c = GetParam();
  const int cell = kHome + c.Offset;
  ASSERT_EQ(Distance(kHome, cell), c.Distance);
  TTInfoPtr obj = Object(cell, c.Code, 7, STATE_SHUT);
  obj->Description = "a weathered sign.";
  obj->Script = "quest 5 1";
  HL_Tile = cell;
  Obj_Action();
  EXPECT_EQ(Logged("You see a weathered sign."), c.Described);
  EXPECT_EQ(Logged("You are too far away to make out what it says. Move a little closer."),
            c.TooFar);
  EXPECT_EQ(Sys.Quest[5] != 0, c.ScriptRan);
  EXPECT_EQ(obj->State == STATE_OPEN, c.Opened);
  EXPECT_EQ(Sys.RoundCount, c.Rounds);
  // A door seen from afar says what to do with it; a sign has said all it has.
  EXPECT_EQ(Logged("It is out of reach: step up beside it to use it."), c.Stepped);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ReachTest,
    ::testing::Values(ReachCase{"SignBeside", 1, 52, TC_READABLE, true, false, true, false, 0},
                      ReachCase{"SignAt73", -201, 73, TC_READABLE, true, false, true, false, 0},
                      ReachCase{"SignAt151", -502, 151, TC_READABLE, true, false, true, false, 0},
                      ReachCase{"SignAt198", -702, 198, TC_READABLE, true, false, true, false, 0},
                      ReachCase{"SignAt208", -800, 208, TC_READABLE, false, true, false, false, 0},
                      ReachCase{"DoorAt52", -200, 52, TC_DOOR, true, false, true, true, 1},
                      ReachCase{"DoorAt73", -201, 73, TC_DOOR, true, false, false, false, 0, true},
                      ReachCase{"DoorAt147", -402, 147, TC_DOOR, true, false, false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Describing and reading are separate: a book with no description is read from afar,
// and one with a second description is not read at all.
TEST_F(ObjectsTest, ABookIsReadFromAfarWithOrWithoutADescription) {
  struct Case {
    const char *Description, *Description2;
    bool Read;
  } cases[] = {{"", "", true}, {"a book.", "", true}, {"", "Dusty pages.", false}};
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    Sys.Quest[5] = 0;
    const int cell = kHome - 502;  // 151 pixels: beyond reach, within sight
    TTInfoPtr obj = Object(cell, TC_READABLE, 7, STATE_SHUT);
    obj->Description = c.Description;
    obj->Description2 = c.Description2;
    obj->Script = "quest 5 1";
    HL_Tile = cell;
    Obj_Action();
    EXPECT_EQ(Sys.Quest[5] != 0, c.Read) << c.Description << "|" << c.Description2;
    EXPECT_EQ(Logged("Dusty pages."), !c.Read);
  }
}

TEST_F(ObjectsTest, AShutDoorOpensForOneRoundAndAnOpenOneRefusesWhenBlocked) {
  TTInfoPtr door = Object(kHome + 1, TC_DOOR, 7, STATE_SHUT);
  HL_Tile = door->Tile;
  Obj_Action();
  EXPECT_EQ(door->State, STATE_OPEN);
  EXPECT_EQ(Sys.RoundCount, 1);

  Map_Tile[door->Tile].Flag |= 1 << TFLAG_ENTITY;
  Obj_Action();
  EXPECT_EQ(door->State, STATE_OPEN);
  EXPECT_TRUE(Logged("You cannot close the door because the doorway is blocked!"));
  EXPECT_EQ(Sys.RoundCount, 1);
}

TEST_F(ObjectsTest, ADoorIsNotClosedOnThePlayerStandingInIt) {
  TTInfoPtr door = Object(kHome, TC_DOOR, 7, STATE_OPEN);
  HL_Tile = kHome;
  Obj_Action();
  EXPECT_EQ(door->State, STATE_OPEN);
  EXPECT_TRUE(Logged("You are standing in the doorway and cannot close the door!"));
  EXPECT_EQ(Sys.RoundCount, 0);
}

TEST_F(ObjectsTest, AKegIsOnlyDescribed) {
  TTInfoPtr keg = Object(kHome + 1, TC_POWDER_KEG, 9);
  keg->Description = "a powder keg.";
  keg->Script = "quest 5 1";
  HL_Tile = keg->Tile;
  Obj_Action();
  EXPECT_TRUE(Logged("You see a powder keg."));
  EXPECT_TRUE(Is_Listed(keg));
  EXPECT_EQ(Sys.Quest[5], 0);
  EXPECT_EQ(Sys.RoundCount, 0);
}

TEST_F(ObjectsTest, ATrapSprungWhileOpeningSpendsNoRoundInTheCreaturesTurn) {
  Player->RoundsPerTurn = 1;
  const int turns = Sys.TGTurns;
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 3, STATE_SHUT);
  chest->Trap = 1;
  HL_Tile = chest->Tile;
  Obj_Action();
  EXPECT_EQ(chest->Trap, 0);
  EXPECT_EQ(Played("SFX_Disarm_Fail"), 1);
  EXPECT_EQ(Sys.STAGE, STAGE_CREATURES);
  EXPECT_EQ(Sys.TGTurns, turns);
}

TEST_F(ObjectsTest, TrapThenActSpendsTwoRounds) {
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 3, STATE_SHUT);
  chest->Trap = 1;
  HL_Tile = chest->Tile;
  Obj_Action();
  EXPECT_EQ(Sys.RoundCount, 2);
  EXPECT_EQ(Sys.STAGE, STAGE_PLAYER);
}

TEST_F(ObjectsTest, ALockedChestSpendsARoundAndStaysShut) {
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 3, STATE_SHUT);
  chest->Lock = 100;  // above the pickable grades, not a slider
  HL_Tile = chest->Tile;
  Obj_Action();
  EXPECT_EQ(chest->State, STATE_SHUT);
  EXPECT_EQ(Sys.RoundCount, 1);
}

// A lit sconce gives its torch from any side but the three its decal faces away from;
// no round is spent.
TEST_F(ObjectsTest, ASconceRefusesTheSidesItsDecalFacesAwayFrom) {
  struct Facing {
    int Decal;
    std::array<int, 3> Refused;
  };
  for (const Facing& f : {Facing{17, {3, 4, 5}}, Facing{18, {5, 6, 7}}}) {
    for (int d = 1; d <= 8; ++d) {
      SCOPED_TRACE("decal " + std::to_string(f.Decal) + " side " + std::to_string(d));
      Reset_Map_State();
      for (TTile& t : Map_Tile) t.Base = 1;
      Reset_Messages();
      Player->Torches = 0;
      const int cell = Player->AreaTile[d];
      TTInfoPtr sconce = Object(cell, TC_SCONCE, 4);
      Map_Tile[cell].Obj_Decal = f.Decal;
      HL_Tile = cell;
      Obj_Action();
      const bool refused = std::find(f.Refused.begin(), f.Refused.end(), d) != f.Refused.end();
      EXPECT_EQ(Player->Torches, refused ? 0 : 1);
      EXPECT_EQ(Logged("Torch added to inventory."), !refused);
      EXPECT_EQ(Sys.RoundCount, 0);
    }
  }
}

// The three quest hooks, each on its own map and cell only.
struct HookCase {
  const char* Name;
  const char* Map;
  int Tile, Quest;
  bool Finishes;
};

class HookTest : public ObjectsTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookTest, AQuestHookFinishesItsQuestOnItsOwnMapOnly) {
  const HookCase& c = GetParam();
  Map_Filename = c.Map;
  Place_Player(c.Tile - 1);
  Sys.Quest[c.Quest] = 1;
  Object(c.Tile, TC_CONTAINER, 3, STATE_SHUT);
  HL_Tile = c.Tile;
  Obj_Action();
  EXPECT_EQ(Sys.Quest[c.Quest], c.Finishes ? QUEST_DONE : 1);
}

INSTANTIATE_TEST_SUITE_P(Maps, HookTest,
                         ::testing::Values(HookCase{"Abandoned34", "34", 6958, 23, true},
                                           HookCase{"SliderTo", "to", 3472, 52, true},
                                           HookCase{"Citadel", "goblin_cit_l1", 6742, 59, true},
                                           HookCase{"OtherMap", "10", 3472, 52, false},
                                           HookCase{"OtherCell", "to", 3474, 52, false},
                                           HookCase{"CitadelCellOn34", "34", 6742, 59, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The slider lock at the quest cell of map "to": the knob dragged to its far end picks
// pin 200; OK spans x 277..395 and Cancel 405..523 at y 355..385.
struct SliderCase {
  const char* Name;
  const char* Map;
  int Value;
  bool Cancel;
  bool Opens, Wrong, Blasts;
};

class SliderLockTest : public ObjectsTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderLockTest, OnlyTheRightPinOpensAndAWrongOneBlastsOnItsOwnMapOnly) {
  const SliderCase& c = GetParam();
  Map_Filename = c.Map;
  Place_Player(3471);
  TTInfoPtr chest = Object(3472, TC_CONTAINER, 3, STATE_SHUT);
  chest->Lock = LOCK_SLIDER;
  chest->Value = c.Value;
  HL_Tile = 3472;
  Script(std::string("1 move 285 298\n2 down 1\n3 move 330 298\n4 move 420 298\n"
                     "5 move 560 298\n6 up 1\n") +
             (c.Cancel ? "7 move 460 370\n" : "7 move 330 370\n") + "8 down 1\n9 up 1",
         400);
  Obj_Action();
  EXPECT_EQ(Logged("Unlocked!"), c.Opens);
  // The blast strikes the locked chest itself and may break it open.
  if (!c.Blasts) {
    EXPECT_EQ(chest->Lock == 0, c.Opens);
    EXPECT_EQ(chest->State, c.Opens ? STATE_OPEN : STATE_SHUT);
  }
  EXPECT_EQ(Logged("You've selected the wrong locking pin."), c.Wrong);
  EXPECT_EQ(Effects("Blast", 3472), c.Blasts ? 1 : 0);
  EXPECT_EQ(Sys.RoundCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pins, SliderLockTest,
    ::testing::Values(SliderCase{"RightPin", "to", 200, false, true, false, false},
                      SliderCase{"WrongPinOnTo", "to", 37, false, false, true, true},
                      SliderCase{"WrongPinElsewhere", "10", 37, false, false, true, false},
                      SliderCase{"CancelWithPinZero", "to", 0, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The disarming scene on a trap of kind 1 (chance 4 x Skullduggery - 1): a sure
// success gains nothing, a chance of 0 always fails, and a lucky 39 gains 100 - 78.
struct DisarmCase {
  const char* Name;
  int Skill;
  bool Disarmed;
  int Experience;
};

class DisarmTest : public ObjectsTest, public ::testing::WithParamInterface<DisarmCase> {};

TEST_P(DisarmTest, TheRollDecidesOnceAndExperienceFallsWithTheChance) {
  const DisarmCase& c = GetParam();
  Player->NET_SKILL[SKILL_SKULLDUGGERY] = c.Skill;
  for (int seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    plat::SeedRnd(seed);
    Reset_Messages();
    Player->Current_XP = 0;
    TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 3, STATE_SHUT);
    chest->Trap = 1;
    Selected_Ext_Tile = chest;
    EXPECT_EQ(Disarm_Game(), OBJ_STEP_ACT);
    const bool disarmed = Logged("Trap Disarmed!");
    EXPECT_EQ(chest->Trap == 0, disarmed);
    EXPECT_EQ(Logged("FAILED!"), !disarmed);
    if (c.Skill == 10 && !disarmed) continue;  // the one chance left to the seed
    EXPECT_EQ(disarmed, c.Disarmed);
    EXPECT_EQ(Player->Current_XP, disarmed ? c.Experience : 0);
    return;
  }
  ADD_FAILURE() << "no seed disarmed the trap";
}

INSTANTIATE_TEST_SUITE_P(Chances, DisarmTest,
                         ::testing::Values(DisarmCase{"Sure", 26, true, 0},
                                           DisarmCase{"None", 0, false, 0},
                                           DisarmCase{"Lucky39", 10, true, 22}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A script that loads another map ends the action: the hidden trap stays put and the
// chest is neither opened nor charged a round.
TEST_F(ObjectsTest, AScriptThatLoadsAMapEndsTheAction) {
  qtest::TScratchGame game;
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 7, STATE_SHUT);
  chest->Trap = 1;
  chest->Script = "map_port fixture";
  HL_Tile = chest->Tile;
  Obj_Action();
  EXPECT_EQ(Map_Filename, "fixture");
  EXPECT_EQ(Selected_Ext_Tile, nullptr);
  EXPECT_EQ(chest->Trap, 1);
  EXPECT_EQ(chest->State, STATE_SHUT);
  EXPECT_EQ(Played("SFX_Disarm_Fail"), 0);
  EXPECT_EQ(Played("SFX_Chest_Open"), 0);
  EXPECT_EQ(GUI_Container, nullptr);
}

// Traps seen and unseen, with and without locks: who springs, who opens and the rounds
// spent. The disarm chance is 4 x Skullduggery - 1 for a Stinger Dart: 103 with 26.
// The slider script drags the knob to pin 200 and presses OK.
constexpr const char* kSlider200 =
    "3 move 285 298\n4 down 1\n5 move 330 298\n6 move 420 298\n7 move 560 298\n8 up 1\n"
    "9 move 330 370\n10 down 1\n11 up 1\n";

struct DiscoveryCase {
  const char* Name;
  int Discovered, Lock, Skull;
  const char* Answer;  // the disarm question's answer, "" none asked
  bool Slider;
  bool Opened, Disarmed, Failed;
  int Sprung, Rounds;
};

class DiscoveryTest : public ObjectsTest, public ::testing::WithParamInterface<DiscoveryCase> {};

TEST_P(DiscoveryTest, TheTrapSpringsOrIsDisarmedAndTheRoundsFollow) {
  const DiscoveryCase& c = GetParam();
  Player->NET_SKILL[SKILL_SKULLDUGGERY] = c.Skull;
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 7, STATE_SHUT);
  chest->Trap = 1;
  chest->Discovered = c.Discovered;
  chest->Lock = c.Slider ? LOCK_SLIDER : c.Lock;
  chest->Value = 200;
  HL_Tile = chest->Tile;
  std::string script = *c.Answer ? std::string("1 char ") + c.Answer + "\n" : "";
  if (c.Slider) script += kSlider200;
  Script(script.empty() ? "0 move 1 1" : script, 400);
  Obj_Action();
  EXPECT_EQ(chest->State == STATE_OPEN, c.Opened);
  EXPECT_EQ(Logged("Trap Disarmed!"), c.Disarmed);
  EXPECT_EQ(Logged("FAILED!"), c.Failed);
  EXPECT_EQ(Count_Logged("A trap has been sprung! [Stinger Dart]"), c.Sprung);
  EXPECT_EQ(chest->Trap, c.Sprung || c.Disarmed ? 0 : 1);
  EXPECT_EQ(Logged("Unlocked!"), c.Slider);
  EXPECT_EQ(Sys.RoundCount, c.Rounds);
}

INSTANTIATE_TEST_SUITE_P(
    States, DiscoveryTest,
    ::testing::Values(
        DiscoveryCase{"HiddenOpen", 0, 0, 26, "", false, true, false, false, 1, 2},
        DiscoveryCase{"HiddenLocked", 0, 100, 26, "", false, false, false, false, 1, 2},
        DiscoveryCase{"KnownDeclined", 1, 0, 26, "27", false, false, false, false, 0, 0},
        DiscoveryCase{"KnownDeclinedByNo", 1, 0, 26, "n", false, false, false, false, 0, 0},
        DiscoveryCase{"KnownDeclinedRightPin", 1, 0, 26, "27", true, true, false, false, 1, 2},
        DiscoveryCase{"KnownAcceptedRightPin", 1, 0, 0, "y", true, true, false, false, 1, 2},
        DiscoveryCase{"KnownDisarmed", 1, 0, 26, "y", false, true, true, false, 0, 1},
        DiscoveryCase{"KnownDisarmedLocked", 1, 100, 26, "y", false, false, true, false, 0, 1},
        DiscoveryCase{"KnownFailed", 1, 0, 0, "y", false, true, false, true, 1, 2},
        DiscoveryCase{"KnownFailedLocked", 1, 100, 0, "y", false, false, false, true, 1, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

// Remains off the remains decals may carry disease (1 in 15); on decals 62 and 63
// never.
TEST_F(ObjectsTest, RemainsCarryDiseaseOnlyOffTheRemainsDecals) {
  for (const int decal : {19, 62, 63}) {
    int diseased = 0;
    for (int seed = 1; seed <= 150; ++seed) {
      plat::SeedRnd(seed);
      Reset_Messages();
      Reset_Windows();
      Ext_Tile_List.clear();
      Sys.STAGE = STAGE_PLAYER;
      Sys.RoundCount = 0;
      TTInfoPtr bones = Object(kHome + 1, TC_REMAINS, 0);
      Map_Tile[kHome + 1].Base_Decal = decal;
      HL_Tile = bones->Tile;
      Obj_Action();
      diseased += Logged("This corpse is rife with disease!");
      ASSERT_NE(GUI_Container, nullptr);
      ASSERT_EQ(Sys.RoundCount, 1);
    }
    SCOPED_TRACE(decal);
    if (decal == 19) {
      EXPECT_GT(diseased, 2);
      EXPECT_LT(diseased, 25);
    } else {
      EXPECT_EQ(diseased, 0);
    }
  }
}

// The window opens over piles, remains and chests only while the player is ready or
// flinching; the chest's lid opens either way.
struct WindowCase {
  const char* Name;
  int Code, Obj, State;
};

class WindowTest : public ObjectsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, OpensOnlyWhileReadyOrHurt) {
  const WindowCase& c = GetParam();
  for (const int action : {ACTION_READY, ACTION_HURT, ACTION_WALK, ACTION_MELEE, ACTION_CAST}) {
    SCOPED_TRACE(action);
    Reset_Windows();
    Ext_Tile_List.clear();
    Sys.STAGE = STAGE_PLAYER;
    Sys.RoundCount = 0;
    TTInfoPtr obj = Object(kHome + 1, c.Code, c.Obj, c.State);
    Map_Tile[kHome + 1].Base_Decal = 62;
    Player->Action = action;
    HL_Tile = obj->Tile;
    Obj_Action();
    const bool allowed = action == ACTION_READY || action == ACTION_HURT;
    EXPECT_EQ(GUI_Container != nullptr, allowed);
    EXPECT_EQ(Sys.RoundCount, 1);
    if (c.Code == TC_CONTAINER && c.State == STATE_SHUT) {
      EXPECT_EQ(obj->State, STATE_OPEN);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowTest,
    ::testing::Values(WindowCase{"Loot", TC_LOOT, 0, 0}, WindowCase{"Pile", TC_ITEM, 20, 0},
                      WindowCase{"RockPile", TC_ITEM, 170, 0},
                      WindowCase{"Remains", TC_REMAINS, 0, 0},
                      WindowCase{"ShutChest", TC_CONTAINER, 7, STATE_SHUT},
                      WindowCase{"BrokenChest", TC_CONTAINER, 6, STATE_BROKEN}),
    [](const auto& info) { return std::string(info.param.Name); });

// A pile on an image above 160 opens the rock window, any other the chest window.
bool Same_Picture(const plat::ImagePtr& a, const plat::ImagePtr& b) {
  if (!a || !b || a->Frames.empty() || b->Frames.empty()) return false;
  if (a->Width != b->Width || a->Height != b->Height) return false;
  for (int y = 0; y < a->Height; ++y)
    for (int x = 0; x < a->Width; ++x)
      if (a->Frames[0]->ReadPixel(x, y) != b->Frames[0]->ReadPixel(x, y)) return false;
  return true;
}

TEST_F(ObjectsTest, APileAbove160OpensTheRockWindow) {
  const plat::ImagePtr rock = plat::LoadImage(GFXpath + "container_rock.png");
  const plat::ImagePtr chest = plat::LoadImage(GFXpath + "container_chest.png");
  ASSERT_FALSE(Same_Picture(rock, chest));
  for (const int image : {160, 161}) {
    Reset_Windows();
    Ext_Tile_List.clear();
    TTInfoPtr pile = Object(kHome + 1, TC_ITEM, image);
    HL_Tile = pile->Tile;
    Obj_Action();
    ASSERT_NE(GUI_Container, nullptr);
    EXPECT_TRUE(Same_Picture(GUI_Container->Container_Window, image > 160 ? rock : chest)) << image;
  }
}

// Developer mode opens every lock within reach with its notice; a hidden trap still
// springs.
TEST_F(ObjectsTest, DeveloperModeUnlocksButTheTrapStillSprings) {
  Sys.DEVHELP = 1;
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 7, STATE_SHUT);
  chest->Lock = 60;
  chest->Trap = 1;
  HL_Tile = chest->Tile;
  Obj_Action();
  Sys.DEVHELP = 0;
  EXPECT_TRUE(Logged("Developer Mode LOCKED OBJECT UNLOCKED!"));
  EXPECT_EQ(chest->Lock, 0);
  EXPECT_EQ(Count_Logged("A trap has been sprung! [Stinger Dart]"), 1);
  EXPECT_EQ(chest->State, STATE_OPEN);
  EXPECT_EQ(Sys.RoundCount, 2);
}

// A locked door without lockpicks: the latch, the grade text and one round.
TEST_F(ObjectsTest, ALockedDoorWithoutPicksIsExaminedForOneRound) {
  TTInfoPtr door = Object(kHome + 1, TC_DOOR, 7, STATE_SHUT);
  door->Lock = 12;
  HL_Tile = door->Tile;
  Obj_Action();
  EXPECT_EQ(Played("SFX_Container_Latch"), 1);
  EXPECT_TRUE(Logged("[LOCKED] It looks like a simple, iron notched-bolt lock."));
  EXPECT_EQ(door->State, STATE_SHUT);
  EXPECT_EQ(Sys.RoundCount, 1);
}

// An empty sconce takes a torch only when one is carried; no round either way.
TEST_F(ObjectsTest, AnEmptySconceTakesACarriedTorch) {
  TTInfoPtr sconce = Object(Player->AreaTile[1], TC_SCONCE, 4);
  Map_Tile[sconce->Tile].Obj_Decal = 16;
  HL_Tile = sconce->Tile;
  Player->Torches = 0;
  Obj_Action();
  EXPECT_EQ(Map_Tile[sconce->Tile].Obj_Decal, 16);
  EXPECT_TRUE(Log().empty());
  Player->Torches = 2;
  Obj_Action();
  EXPECT_EQ(Map_Tile[sconce->Tile].Obj_Decal, 18);
  EXPECT_TRUE(Map_Tile[sconce->Tile].Light & (1 << TLIGHT_WARM));
  EXPECT_EQ(Player->Torches, 1);
  EXPECT_TRUE(Logged("A torch was removed from your inventory and placed in the sconce."));
  EXPECT_EQ(Sys.RoundCount, 0);
}

// A shut chest opens with its window; clicked again it shuts and the window closes.
TEST_F(ObjectsTest, AnOpenChestShutsAndItsWindowCloses) {
  TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 7, STATE_SHUT);
  HL_Tile = chest->Tile;
  Obj_Action();
  ASSERT_NE(GUI_Container, nullptr);
  EXPECT_EQ(chest->State, STATE_OPEN);
  Obj_Action();
  EXPECT_EQ(GUI_Container, nullptr);
  EXPECT_EQ(chest->State, STATE_SHUT);
  EXPECT_EQ(Map_Tile[chest->Tile].Obj, 7);
  EXPECT_EQ(Sys.RoundCount, 2);
}

}  // namespace

}  // namespace object_action_test
