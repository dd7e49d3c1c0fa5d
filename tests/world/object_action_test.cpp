// The player's click on a map object: reach, reading, doors, sconces, kegs and the
// rounds each outcome spends.
#include <array>

#include "objects_fixture.h"
#include "script/quests.h"

namespace {

using objtest::kHome;
using objtest::ObjectsTest;

// Cells on the player's row are 52 apart.
struct ReachCase {
  const char* Name;
  int Offset;
  bool Described, TooFar, Read;
};

class ReachTest : public ObjectsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, ASignIsReadWithin200AndOnlyDescribedOtherwise) {
  const ReachCase& c = GetParam();
  TTInfoPtr sign = Object(kHome + c.Offset, TC_READABLE, 5);
  sign->Description = "a weathered sign.";
  HL_Tile = sign->Tile;
  Obj_Action();
  EXPECT_EQ(Logged("You see a weathered sign."), c.Described);
  EXPECT_EQ(Logged("You are too far away to make out what it says."), c.TooFar);
  EXPECT_EQ(Logged("Time has erased what was once written here."), c.Read);
  EXPECT_EQ(Sys.RoundCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, ReachTest,
                         ::testing::Values(ReachCase{"Beside", 1, true, false, true},
                                           ReachCase{"At104", 2, true, false, true},
                                           ReachCase{"At208", 4, false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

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

struct HookCase {
  const char* Map;
  int Quest;
  int After;
};

class HookTest : public ObjectsTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookTest, AQuestHookFinishesItsQuestOnItsOwnMapOnly) {
  const HookCase& c = GetParam();
  Map_Filename = c.Map;
  Place_Player(3471);
  Sys.Quest[52] = 1;
  Object(3472, TC_CONTAINER, 3, STATE_SHUT);
  HL_Tile = 3472;
  Obj_Action();
  EXPECT_EQ(Sys.Quest[52], c.After);
}

INSTANTIATE_TEST_SUITE_P(Maps, HookTest,
                         ::testing::Values(HookCase{"to", 52, QUEST_DONE}, HookCase{"10", 52, 1}),
                         [](const auto& info) { return std::string(info.param.Map); });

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

}  // namespace
