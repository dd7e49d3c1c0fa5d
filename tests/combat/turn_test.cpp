// The creatures' turn: countdowns, the window round the player, hearing, crime,
// target finding and the choice between attacking and walking.
#include "world/turn.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/effect_log_helpers.h"
#include "creatures/entity.h"
#include "platform/system.h"
#include "support/world_fixture.h"
#include "world/geometry.h"
#include "world/tile.h"

// Runs the creatures' turn over hand-placed creatures round a player at column 50, row 50, and
// checks the action, target and countdowns each one ends up with. Entity_Turn works on the whole
// of Entity_List and hands the stage back to the player, so a test that runs several turns sets
// Sys.STAGE to STAGE_CREATURES before each. A creature put in a busy action such as ACTION_HELD
// gets its countdowns but makes no choice, which lets a test look at one without the other. The
// rules for picking a target are also tried by calling Find_Target directly.
void Register_Embedded_Files();

namespace turn_test {

namespace {

using effecttest::Logged;

constexpr int PLAYER_CELL = 5050;  // column 50, row 50

class TurnTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    qtest::Reset_World(PLAYER_CELL);
    Reset_Stand_In_Log();
    plat::SeedRnd(9);
    Player->Name = "Hero";
    Player->Current_HP = Player->MAX_HP = 50;
    Player->Mobility = MOBILITY_WANDER;
    Sys.STAGE = STAGE_CREATURES;
    Sys.TGTurns = 1;
  }
  void TearDown() override {
    // Two creatures may target each other, and each link keeps its target alive. Cutting the links
    // first lets clearing the list really free them.
    for (const EntityPtr& e : Entity_List) e->Attk_Entity.reset();
    Entity_List.clear();
    Player.reset();
  }
  // Places a creature by column and row: (59, 50) is cell 5059. The defaults make a healthy melee
  // fighter that is free to walk; its Range of 60 covers the next cell or two rows, but not two
  // columns. Creatures of the same species do not normally fight each other, so tests pass another
  // species to get a rival.
  static EntityPtr Beast(int x, int y, int species = 1) {
    EntityPtr e = qtest::Hand_Made_Creature(x + y * MAP_COLUMNS);
    e->Name = "Beast";
    e->Species = species;
    e->Current_HP = e->MAX_HP = 10;
    e->Mobility = MOBILITY_WANDER;
    e->AttackMethod = ACTION_MELEE;
    e->Range = 60;
    return e;
  }
  // A short wall across the column between rows 53 and 54.
  static void Wall() {
    // Fourteen cells, columns 47 to 53 in two rows, between the player's row 50 and creatures in
    // row 56 or 58.
    for (int y = 53; y <= 54; ++y)
      for (int x = 47; x <= 53; ++x) Map_Tile[x + y * MAP_COLUMNS].Barrier = BARRIER_SOLID;
  }
};

TEST_F(TurnTest, OnlyCreaturesInsideTheWindowActButAllCountDown) {
  EntityPtr near = Beast(59, 50);  // nine columns off
  EntityPtr far = Beast(60, 50);   // ten columns off
  for (const EntityPtr& e : {near, far}) {
    e->Effect[EFFECT_STUNNED] = 5;
    e->Effect[EFFECT_OFF_BALANCE] = 2;
    // Stunned, so neither creature acts; being counted as nearby and hearing are what tell the two
    // apart.
    e->Action = ACTION_STUNNED;
  }
  // Five times the noise that is heard six rows away in the other tests, so it is the window, not
  // the distance, that keeps the far one from hearing.
  Player->NoiseRange = 5000;
  Entity_Turn();
  EXPECT_EQ(Sys.STAGE, STAGE_PLAYER);
  EXPECT_EQ(Sys.NearbyEnt, 1);
  EXPECT_EQ(near->CanHearPlayer, 1);
  EXPECT_EQ(far->CanHearPlayer, 0);
  for (const EntityPtr& e : {near, far}) {
    EXPECT_EQ(e->Effect[EFFECT_STUNNED], 4);
    EXPECT_EQ(e->Effect[EFFECT_OFF_BALANCE], 1);
  }
  near->Effect[EFFECT_STUNNED] = 0;
  near->Action = ACTION_READY;
  // Only X is changed, not Tile: the window goes by the creature's coordinates.
  near->X = 60;  // out of the window
  Sys.STAGE = STAGE_CREATURES;
  Entity_Turn();
  EXPECT_EQ(Sys.NearbyEnt, 0);
}

TEST_F(TurnTest, PoisonBitesEveryThirdTurnAndAPoisonedDeathStaysDead) {
  EntityPtr e = Beast(52, 50);
  e->Action = ACTION_HELD;  // busy: only the countdowns run
  // The counter drops by one with each bite, not each turn: bites on turns 3, 6 and 9 take it from
  // 3 to 0.
  e->Effect[EFFECT_POISONED] = 3;
  int bites = 0;
  for (int turn = 1; turn <= 9; ++turn) {
    Sys.TGTurns = turn;
    const int hp = e->Current_HP;
    Sys.STAGE = STAGE_CREATURES;
    Entity_Turn();
    bites += hp != e->Current_HP;
    EXPECT_EQ(hp != e->Current_HP, turn % 3 == 0) << turn;
  }
  EXPECT_EQ(bites, 3);
  EXPECT_EQ(e->Effect[EFFECT_POISONED], 0);

  // Poisoned to death while stunned for one more turn: it dies and is removed.
  EntityPtr weak = Beast(53, 50);
  weak->Current_HP = 1;
  weak->Effect[EFFECT_POISONED] = 2;
  weak->Effect[EFFECT_STUNNED] = 1;
  weak->Action = ACTION_STUNNED;
  // A turn divisible by three, so the poison bites and takes the last hit point.
  Sys.TGTurns = 3;
  Sys.STAGE = STAGE_CREATURES;
  Entity_Turn();
  EXPECT_EQ(weak->Action, ACTION_DEAD);
  // Death stops the other countdowns. Had the stun run down to 0, the creature would have been
  // released to ACTION_READY and so come back from the dead.
  EXPECT_EQ(weak->Effect[EFFECT_STUNNED], 1);
  EXPECT_EQ(weak->Effect[EFFECT_POISONED], 1);
  // The next biting turn must leave the dead creature as it is.
  Sys.TGTurns = 6;
  Sys.STAGE = STAGE_CREATURES;
  Entity_Turn();
  EXPECT_EQ(weak->Action, ACTION_DEAD);
  EXPECT_EQ(weak->Current_HP, 0);
  weak->Death();
  EXPECT_EQ(std::count(Entity_List.begin(), Entity_List.end(), weak), 0);
}

TEST_F(TurnTest, CharmEndsByKind) {
  EntityPtr beast = Beast(52, 50);
  beast->ID = 12;
  EntityPtr person = Beast(48, 50, 2);
  person->ID = 60;
  for (const EntityPtr& e : {beast, person}) {
    // One turn left, so the charm ends in the single Entity_Turn below.
    e->Effect[EFFECT_CHARMED] = 1;
    e->Alignment = ALIGN_PEACEFUL;
    // Held, so neither picks a new target after the charm ends and the cleared links can be seen.
    e->Action = ACTION_HELD;
  }
  beast->Attk_Entity = person;
  person->Attk_Entity = beast;
  Entity_Turn();
  // The beast turns hostile again, while the person, ID 60, stays peaceful. Both forget the target
  // they had under the charm.
  EXPECT_EQ(beast->Alignment, ALIGN_HOSTILE);
  EXPECT_EQ(person->Alignment, ALIGN_PEACEFUL);
  EXPECT_EQ(beast->Attk_Entity, nullptr);
  EXPECT_EQ(person->Attk_Entity, nullptr);
  EXPECT_TRUE(Logged("Beast is no longer charmed.", MSG_YELLOW));
}

// Whether a hostile creature south of the player, facing north or south, takes the
// player as its target.
struct SightCase {
  const char* name;
  int facing, noise, hidden, id;
  bool wall;
  bool takes;
};
class SightTest : public TurnTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTest, TakesThePlayer) {
  const SightCase c = GetParam();
  // Six rows south of the player, with room for the wall in between.
  EntityPtr e = Beast(50, 56);
  e->ID = c.id;
  e->Facing = c.facing;
  e->Range = 0;  // never close enough to strike: only the choice is seen
  Player->NoiseRange = c.noise;
  Player->FLAG_HIDDEN = c.hidden;
  if (c.wall) Wall();
  Entity_Turn();
  EXPECT_EQ(e->Attk_Entity == Player, c.takes) << c.name;
}

// Sight or hearing is enough with a clear line, but the wall stops both from giving a target even
// when the creature faces a noisy player. The last two rows differ only in the ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, SightTest,
    ::testing::Values(SightCase{"facing away, silent", 5, 0, 0, 1, false, false},
                      SightCase{"facing the player", 1, 0, 0, 1, false, true},
                      SightCase{"facing away, heard", 5, 1000, 0, 1, false, true},
                      SightCase{"behind a wall", 1, 1000, 0, 1, true, false},
                      SightCase{"hidden", 1, 0, 1, 1, false, false},
                      SightCase{"hidden, the eye", 1, 0, 1, 15, false, true}));

TEST_F(TurnTest, BehindAWallAHeardPlayerIsFollowedByPath) {
  EntityPtr e = Beast(50, 56);
  Wall();
  Player->NoiseRange = 1000;
  Entity_Turn();
  // Hearing through the wall gives no target, yet the creature still sets out towards the sound.
  EXPECT_EQ(e->Attk_Entity, nullptr);
  EXPECT_EQ(e->CanHearPlayer, 1);
  EXPECT_EQ(e->Action, ACTION_WALK);
}

TEST_F(TurnTest, NearerCreatureOfAnotherKindIsPreferred) {
  // Eight rows from the player, whom it faces, and four from the other creature behind its back:
  // the nearer one wins all the same.
  EntityPtr e = Beast(50, 58);
  e->Facing = 1;
  EntityPtr other = Beast(50, 62, 2);
  // With no reach, the other creature cannot strike and disturb the result.
  other->Range = 0;
  const int to_player = Distance(e->Tile, Player->Tile);
  const int to_other = Distance(e->Tile, other->Tile);
  // Guards the premise: if the distances came out the other way round, the checks below would
  // prove nothing.
  ASSERT_LT(to_other, to_player);
  e->Range = 0;
  Entity_Turn();
  EXPECT_EQ(e->Attk_Entity, other);
  EXPECT_EQ(e->Attk_Range, to_other);
}

TEST_F(TurnTest, FindTargetPassOverRules) {
  // The searcher is of species 1, so other_species 1 means its own kind. It passes over its own
  // kind unless charmed, an angered one passes over the peaceful, and two peaceful ones leave each
  // other alone.
  struct Case {
    const char* name;
    int searcher_align, other_align, other_species, charmed;
    bool takes;
  } cases[] = {
      {"same kind", ALIGN_HOSTILE, ALIGN_HOSTILE, 1, 0, false},
      {"same kind, charmed", ALIGN_PEACEFUL, ALIGN_HOSTILE, 1, 5, true},
      {"other kind", ALIGN_HOSTILE, ALIGN_HOSTILE, 2, 0, true},
      {"angered at a peaceful", ALIGN_ANGERED, ALIGN_PEACEFUL, 2, 0, false},
      {"both peaceful", ALIGN_PEACEFUL, ALIGN_PEACEFUL, 2, 0, false},
      {"peaceful at a hostile", ALIGN_PEACEFUL, ALIGN_HOSTILE, 2, 0, true},
  };
  for (const auto& c : cases) {
    Entity_List.clear();
    // Thirty columns and rows from the player, so the two creatures are near only each other.
    EntityPtr e = Beast(20, 20);
    e->Alignment = c.searcher_align;
    e->Effect[EFFECT_CHARMED] = c.charmed;
    EntityPtr o = Beast(22, 20, c.other_species);
    o->Alignment = c.other_align;
    e->Find_Target();
    EXPECT_EQ(e->Attk_Entity == o, c.takes) << c.name;
  }
  // Too few frames to look about: no target at all.
  Entity_List.clear();
  EntityPtr e = Beast(20, 20);
  e->FrameCount = 2;
  Beast(22, 20, 2);
  e->Find_Target();
  EXPECT_EQ(e->Attk_Entity, nullptr);
}

TEST_F(TurnTest, MeleeReachStartsTheAttackAndTwoCellsWalk) {
  struct Case {
    int x, y;
    bool strikes;
  } cases[] = {{51, 50, true}, {50, 51, true}, {50, 52, true}, {52, 50, false}, {50, 54, false}};
  for (const auto& c : cases) {
    Entity_List.clear();
    // Wipes the cells as well as the list, so no mark of the last case's creature blocks or hides
    // anything.
    Map_Tile = {};
    EntityPtr e = Beast(c.x, c.y);
    e->Attk_Entity = Player;
    // A tick that is easy to recognise: an attack must stamp it on both the creature and
    // Sys.LastEntTick.
    Sys.TGTicks = 300;
    Sys.STAGE = STAGE_CREATURES;
    Entity_Turn();
    const int d = Distance(e->Tile, Player->Tile);
    EXPECT_EQ(e->Action == ACTION_MELEE, c.strikes) << d;
    if (c.strikes) {
      EXPECT_EQ(e->Attk_Tile, PLAYER_CELL);
      EXPECT_EQ(e->Event_Point, 300);
      EXPECT_EQ(Sys.LastEntTick, 300);
    } else {
      EXPECT_EQ(e->Action, ACTION_WALK) << d;
    }
  }
}

TEST_F(TurnTest, NoAttackMethodStartsNothing) {
  EntityPtr e = Beast(51, 50);
  // In reach and with a target, but with no way to attack, the creature stays ready instead of
  // entering action 0.
  e->AttackMethod = 0;
  e->Attk_Entity = Player;
  Entity_Turn();
  EXPECT_EQ(e->Action, ACTION_READY);
}

TEST_F(TurnTest, LostAndSilentTargetIsDroppedOnTheSeventhTurn) {
  EntityPtr e = Beast(50, 58);
  Wall();
  e->Attk_Entity = Player;
  for (int turn = 1; turn <= 7; ++turn) {
    // The walk begun last turn would leave the creature busy, so it is made ready to choose again.
    e->Action = ACTION_READY;
    Sys.STAGE = STAGE_CREATURES;
    Entity_Turn();
    // The target is kept on turns 1 to 6 and must be gone on turn 7, no sooner.
    EXPECT_EQ(e->Attk_Entity == nullptr, turn == 7) << turn;
  }
}

TEST_F(TurnTest, CrimeSeenAngersAndCrimeHeardIsOnlyReported) {
  // The seer has a clear view along the player's row; the hearer stands behind the wall and has
  // only the noise to go by.
  EntityPtr seer = Beast(52, 50, 2);
  seer->ID = 60;
  seer->Name = "Ned";
  seer->Alignment = ALIGN_PEACEFUL;
  seer->Mobility = MOBILITY_STATIONARY;
  EntityPtr hearer = Beast(50, 56, 3);
  hearer->ID = 61;
  hearer->Name = "Bo";
  hearer->Alignment = ALIGN_PEACEFUL;
  Wall();
  Player->CommitedCrime = 1;
  Player->NoiseRange = 1000;
  Entity_Turn();
  EXPECT_EQ(seer->Alignment, ALIGN_ANGERED);
  // Anger also sets a stationary creature free to move, so that it can go after the player.
  EXPECT_EQ(seer->Mobility, MOBILITY_WANDER);
  EXPECT_TRUE(Logged("Ned has witnessed you commit a crime!", MSG_RED));
  EXPECT_EQ(hearer->Alignment, ALIGN_PEACEFUL);
  EXPECT_TRUE(Logged("Bo has heard a crime being committed!", MSG_RED));
}

TEST_F(TurnTest, FarFromHomeWalksBack) {
  EntityPtr e = Beast(45, 50);
  e->Alignment = ALIGN_PEACEFUL;
  // Cell 3045, twenty rows north of where it stands. Being peaceful, it has no quarrel with the
  // player to keep it from going home.
  e->HomeTile = 45 + 30 * MAP_COLUMNS;
  ASSERT_GT(Distance(e->Tile, e->HomeTile), 500);
  Entity_Turn();
  EXPECT_EQ(e->IsTrackingHome, 1);
  EXPECT_EQ(e->Action, ACTION_WALK);
}

TEST_F(TurnTest, LinksToDeadOrRemovedTargetsAreCleared) {
  EntityPtr a = Beast(52, 50);
  EntityPtr b = Beast(54, 50, 2);
  a->Attk_Entity = b;
  b->Action = ACTION_DEAD;
  // A busy creature makes no choices, so the link must be cleared even when no new target is
  // sought.
  a->Action = ACTION_HELD;
  Entity_Turn();
  EXPECT_EQ(a->Attk_Entity, nullptr);
}

// A hold or stun that runs out while the creature is stepping leaves the step alone:
// its arrival frees the reserved cell. Only a held or stunned creature is released.
TEST_F(TurnTest, AHoldOrStunRunningOutMidStepKeepsTheStep) {
  struct Case {
    int effect, action, after;
  } cases[] = {{EFFECT_ENTANGLED, ACTION_WALK, ACTION_WALK},
               {EFFECT_STUNNED, ACTION_WALK, ACTION_WALK},
               {EFFECT_ENTANGLED, ACTION_HELD, ACTION_READY},
               {EFFECT_STUNNED, ACTION_STUNNED, ACTION_READY}};
  for (const Case& c : cases) {
    EntityPtr e = Beast(60, 50);  // outside the window: only the countdowns run
    // One round left, so the effect reaches 0 in this turn and its ending meets the action set on
    // the next line.
    e->Effect[c.effect] = 1;
    e->Action = c.action;
    Sys.STAGE = STAGE_CREATURES;
    Entity_Turn();
    EXPECT_EQ(e->Effect[c.effect], 0);
    EXPECT_EQ(e->Action, c.after) << c.effect << " " << c.action;
    Entity_List.clear();
  }
}

}  // namespace

}  // namespace turn_test
