// Creatures' steps on the grid: which cells each movement method refuses, path
// finding, doors, fleeing, and the reservations of steps in progress.
#include "creatures/movement.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "core/system.h"
#include "creatures/entity.h"
#include "platform/system.h"
#include "support/world_fixture.h"
#include "view/effects.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace movement_test {

namespace {

constexpr int HOME = 5050;  // row 50 (even), column 50

enum class Method { FromFire, Random, Towards, Away, Path };

constexpr Method kMethods[] = {Method::FromFire, Method::Random, Method::Towards, Method::Away,
                               Method::Path};

const char* Name(Method m) {
  switch (m) {
    case Method::FromFire:
      return "Move_From_Fire";
    case Method::Random:
      return "MoveRandom";
    case Method::Towards:
      return "MoveTowards";
    case Method::Away:
      return "MoveAway";
    case Method::Path:
      return "FindPath";
  }
  return "";
}

// Asks a creature at HOME to move towards the east (E is the straight way, or its
// facing), the random method as often as it takes to try every direction.
void Ask(TEntity& e, Method m) {
  switch (m) {
    case Method::FromFire:
      e.Facing = DIR_E;
      e.Move_From_Fire();
      break;
    case Method::Random:
      for (int i = 0; i < 60 && e.Action == ACTION_READY; ++i) e.MoveRandom();
      break;
    case Method::Towards:
      e.MoveTowards(HOME + 10);
      break;
    case Method::Away:
      e.MoveAway(HOME - 10);
      break;
    case Method::Path:
      e.FindPath(HOME + 10);
      break;
  }
}

// Puts a creature at the map's arrival point of a step, as the animation controller
// does when the step has been played.
void Land_Step(TEntity& e) {
  Map_Tile[e.Tile].Flag &= ~(1 << TFLAG_ENTITY);
  e.X = e.ToX;
  e.Y = e.ToY;
  e.ToX = e.ToY = 0;
  e.Tile = e.X + MAP_COLUMNS * e.Y;
  Map_Tile[e.Tile].Flag |= 1 << TFLAG_ENTITY;
  Map_Tile[e.Tile].Flag &= ~(1 << TFLAG_RESERVED);
  e.Action = ACTION_READY;
  e.Travel_Dir = 0;
  e.UpdateZones();
}

class Movement : public ::testing::Test {
 protected:
  void SetUp() override {
    qtest::Reset_World(9050);
    plat::SeedRnd(7);
  }
};

struct TCellCase {
  const char* State;
  int Flag;       // bits set on the one open cell
  int Barrier;    // its barrier
  bool Flying;    // the creature flies
  bool Steps[5];  // whether each method steps onto it, in the order of kMethods
};

std::ostream& operator<<(std::ostream& os, const TCellCase& c) {
  return os << c.State << (c.Flying ? " (flying)" : "");
}

const bool Y = true, N = false;
// clang-format off
const TCellCase CELL_CASES[] = {
    // state            flag                   barrier flying  FromFire, Random, Towards, Away, Path
    {"free",            0,                     0,      N,      {Y, Y, Y, Y, Y}},
    {"particles",       1 << TFLAG_FX,         0,      N,      {Y, Y, Y, Y, Y}},
    {"trap seen",       1 << TFLAG_TRAP_SEEN,  0,      N,      {Y, Y, Y, Y, Y}},
    {"burning",         1 << TFLAG_BURNING,    0,      N,      {Y, N, N, Y, N}},
    {"creature",        1 << TFLAG_ENTITY,     0,      N,      {N, N, N, N, N}},
    {"reserved",        1 << TFLAG_RESERVED,   0,      N,      {N, N, N, N, N}},
    {"hidden object",   1 << TFLAG_HIDE_OBJ,   0,      N,      {Y, Y, N, N, N}},
    {"projectile",      1 << TFLAG_PROJECTILE, 0,      N,      {Y, Y, N, N, N}},
    {"wall",            0,                     1,      N,      {N, N, N, N, N}},
    {"wall",            0,                     1,      Y,      {N, N, N, N, N}},
    {"player",          0,                     4,      N,      {N, N, N, N, N}},
    {"player",          0,                     4,      Y,      {N, N, N, Y, N}},
    {"water or chasm",  0,                     5,      N,      {N, N, N, N, N}},
    {"water or chasm",  0,                     5,      Y,      {Y, Y, Y, Y, Y}},
    {"barrier 2",       0,                     2,      N,      {Y, Y, N, N, N}},
    {"barrier 3",       0,                     3,      N,      {Y, Y, N, N, N}},
    {"barrier 3",       0,                     3,      Y,      {Y, Y, Y, Y, Y}},
};
// clang-format on

class CellStates : public Movement, public ::testing::WithParamInterface<TCellCase> {};

// Every method, with the east cell the only one not walled: it steps there or stays.
TEST_P(CellStates, EachMethodStepsOntoTheCellOrStays) {
  const TCellCase& c = GetParam();
  const int east = HOME + 1;
  for (std::size_t i = 0; i < std::size(kMethods); ++i) {
    const Method method = kMethods[i];
    const bool steps = c.Steps[i];
    SetUp();
    qtest::Wall_In(HOME, DIR_E);
    Map_Tile[east].Flag = c.Flag;
    Map_Tile[east].Barrier = c.Barrier;
    auto e = qtest::Hand_Made_Creature(HOME, c.Flying);
    Ask(*e, method);
    if (steps) {
      EXPECT_EQ(e->Action, ACTION_WALK) << Name(method);
      EXPECT_EQ(e->Travel_Dir, DIR_E) << Name(method);
      EXPECT_EQ(e->ToX + MAP_COLUMNS * e->ToY, east) << Name(method);
      EXPECT_TRUE(Map_Tile[east].Flag & (1 << TFLAG_RESERVED)) << Name(method);
    } else {
      EXPECT_EQ(e->Action, ACTION_READY) << Name(method);
      EXPECT_EQ(e->Travel_Dir, 0) << Name(method);
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Table, CellStates, ::testing::ValuesIn(CELL_CASES));

TEST_F(Movement, AStepSetsFacingWayBackDestinationAndReservation) {
  auto e = qtest::Hand_Made_Creature(HOME);
  e->Clear_To_Walk(DIR_SE);
  EXPECT_EQ(e->Facing, DIR_SE);
  EXPECT_EQ(e->RevDir, DIR_NW);
  EXPECT_EQ(e->ToX, 50);
  EXPECT_EQ(e->ToY, 51);
  EXPECT_EQ(e->Action, ACTION_WALK);
  EXPECT_TRUE(Map_Tile[5150].Flag & (1 << TFLAG_RESERVED));
}

TEST_F(Movement, AFigureOfFourteenFramesNeverMoves) {
  for (Method m : kMethods) {
    SetUp();
    auto e = qtest::Hand_Made_Creature(HOME);
    e->FrameCount = 14;
    Ask(*e, m);
    EXPECT_EQ(e->Action, ACTION_READY) << Name(m);
  }
}

TEST_F(Movement, EntangledIsHeldExceptWhenFindingAPath) {
  for (Method m : kMethods) {
    SetUp();
    auto e = qtest::Hand_Made_Creature(HOME);
    e->Effect[EFFECT_ENTANGLED] = 3;
    Ask(*e, m);
    EXPECT_EQ(e->Action, m == Method::Path ? ACTION_WALK : ACTION_HELD) << Name(m);
  }
}

TEST_F(Movement, TheDeadDoNotMove) {
  auto e = qtest::Hand_Made_Creature(HOME);
  e->Action = ACTION_DEAD;
  e->FindPath(HOME + 10);
  e->MoveRandom();
  EXPECT_EQ(e->Action, ACTION_DEAD);
  EXPECT_EQ(e->Travel_Dir, 0);
}

TEST_F(Movement, FindPathStaysWhenEveryNeighbourScoresAThousandOrMore) {
  auto e = qtest::Hand_Made_Creature(5010);
  e->FindPath(5099);  // 89 columns away: over 4,000 pixels
  EXPECT_EQ(e->Action, ACTION_READY);
  e->FindPath(5030);
  EXPECT_EQ(e->Action, ACTION_WALK);

  // Scores worked out by hand from the pixel distances: the best one exactly 1000 takes
  // no step, 999 does; and a way back whose distance weighs 1.44 times turns the step
  // west where any other weight would go north.
  struct Case {
    int target, rev_dir, dir;
  } cases[] = {
      {HOME - 15 - 3200, DIR_N, 0}, {HOME - 22 + 500, 0, DIR_W}, {HOME + 6 - 3800, DIR_NE, DIR_W}};
  for (const Case& c : cases) {
    SetUp();
    auto walker = qtest::Hand_Made_Creature(HOME);
    walker->RevDir = c.rev_dir;
    walker->FindPath(c.target);
    EXPECT_EQ(walker->Travel_Dir, c.dir) << c.target;
  }
}

TEST_F(Movement, FindPathTakesTheLowerDirectionOnATie) {
  // Straight north: NE and NW score alike once N is walled; N (1) is lower still.
  auto e = qtest::Hand_Made_Creature(HOME);
  e->FindPath(HOME - 2000);
  EXPECT_EQ(e->Travel_Dir, DIR_N);
  SetUp();
  e = qtest::Hand_Made_Creature(HOME);
  Map_Tile[HOME - 200].Barrier = BARRIER_SOLID;
  e->FindPath(HOME - 2000);
  EXPECT_EQ(e->Travel_Dir, DIR_NE);
}

TEST_F(Movement, FindPathOpensEveryDoorBesideItUnlockingALockedOne) {
  auto e = qtest::Hand_Made_Creature(HOME);
  e->OpenDoors = 1;
  const int doors[] = {HOME + 1, HOME - 1};
  for (int t : doors) {
    Map_Tile[t].Barrier = BARRIER_SOLID;
    Map_Tile[t].Tile_Code = TC_DOOR;
    Map_Tile[t].Obj = 101;
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = t;
    rec->State = STATE_SHUT;
    rec->Lock = t == HOME - 1 ? 40 : 0;
    Ext_Tile_List.push_back(rec);
  }
  // Someone standing in the locked doorway does not keep that door shut.
  Map_Tile[HOME - 1].Flag |= 1 << TFLAG_ENTITY;
  e->FindPath(HOME - 2000);
  for (int t : doors) {
    EXPECT_EQ(Map_Tile[t].Barrier, 0) << t;
    EXPECT_EQ(Map_Tile[t].Obj, 102) << t;
    EXPECT_EQ(TTInfo::Get(t)->State, STATE_OPEN) << t;
    EXPECT_EQ(TTInfo::Get(t)->Lock, 0) << t;
  }
}

TEST_F(Movement, ADoorWithoutRecordKeepsBlocking) {
  for (Method m : {Method::Path, Method::Away}) {
    SetUp();
    qtest::Wall_In(HOME, DIR_E);
    Map_Tile[HOME + 1].Barrier = BARRIER_SOLID;
    Map_Tile[HOME + 1].Tile_Code = TC_DOOR;
    auto e = qtest::Hand_Made_Creature(HOME);
    e->OpenDoors = 1;
    Ask(*e, m);
    EXPECT_EQ(e->Action, ACTION_READY) << Name(m);
    EXPECT_EQ(Map_Tile[HOME + 1].Barrier, BARRIER_SOLID) << Name(m);
  }
}

TEST_F(Movement, FleeingStopsShortOfTheBorderBand) {
  // From column 4 away from a cell to the east: the straight way is column 3.
  auto e = qtest::Hand_Made_Creature(5004);
  e->MoveAway(5010);
  EXPECT_EQ(e->Action, ACTION_READY);
  SetUp();
  e = qtest::Hand_Made_Creature(5006);
  e->MoveAway(5010);
  EXPECT_EQ(e->Travel_Dir, DIR_W);
}

TEST_F(Movement, MoveTowardsTakesTheWayBackOnlyStraight) {
  auto e = qtest::Hand_Made_Creature(HOME);
  e->RevDir = DIR_E;
  e->MoveTowards(HOME + 10);
  EXPECT_EQ(e->Travel_Dir, DIR_E) << "straight";
  SetUp();
  e = qtest::Hand_Made_Creature(HOME);
  qtest::Wall_In(HOME, 0);
  Map_Tile[HOME + 1].Barrier = 0;
  Map_Tile[HOME + 1].Flag = 1 << TFLAG_HIDE_OBJ;  // straight refused
  Map_Tile[Neighbour_Tile(HOME, DIR_NE)].Barrier = 0;
  Map_Tile[Neighbour_Tile(HOME, DIR_W)].Barrier = 0;
  e->RevDir = DIR_NE;
  e->MoveTowards(HOME + 10);
  EXPECT_EQ(e->Travel_Dir, DIR_W) << "the way back is left out of the scan";
}

TEST_F(Movement, AWalkerSplashesOutOfWaterAFlyerSoundsItsStep) {
  Map_Tile[HOME].Base = 125;
  auto walker = qtest::Hand_Made_Creature(HOME);
  walker->Clear_To_Walk(DIR_E);
  ASSERT_EQ(Effect_Log().size(), 1u);
  EXPECT_EQ(Effect_Log()[0].Kind, "Footsplash");
  EXPECT_EQ(Effect_Log()[0].Tile, HOME);
  EXPECT_EQ(Effect_Log()[0].Param, -1);
  SetUp();
  Map_Tile[HOME].Base = 125;
  auto flyer = qtest::Hand_Made_Creature(HOME, true);
  flyer->Clear_To_Walk(DIR_E);
  EXPECT_TRUE(Effect_Log().empty());
}

// Burning and scared, a creature is asked to flee the fire and then its enemy in one
// turn: only the first starts a step, so only one cell is reserved.
TEST_F(Movement, BurningAndScaredStartsOneStep) {
  Map_Tile[HOME].Flag |= 1 << TFLAG_BURNING;
  auto e = qtest::Hand_Made_Creature(HOME);
  e->Facing = DIR_N;
  e->Move_From_Fire();
  e->MoveAway(HOME + 3);
  int reserved = 0;
  for (const TTile& t : Map_Tile)
    if (t.Flag & (1 << TFLAG_RESERVED)) ++reserved;
  EXPECT_EQ(reserved, 1);
  EXPECT_EQ(e->Travel_Dir, DIR_N);
}

// Many creatures wander, chase, flee and land among walls for 1,000 rounds: each cell
// marked as holding a creature holds one, and each reserved cell is the destination
// of a step in progress.
TEST_F(Movement, MarksStayTrueOverAThousandRounds) {
  for (int r = 40; r < 70; ++r)
    for (int c = 40; c < 60; ++c)
      if (plat::Rand(1, 6) == 1) Map_Tile[c + 100 * r].Barrier = BARRIER_SOLID;
  for (int r = 30; r < 80; ++r)
    for (int c = 30; c < 70; ++c)
      if (r == 30 || r == 79 || c == 30 || c == 69) Map_Tile[c + 100 * r].Barrier = BARRIER_SOLID;
  std::vector<EntityPtr> all;
  for (int i = 0; i < 24; ++i) {
    const int t = 41 + (i % 12) + 100 * (42 + 2 * (i / 12));
    Map_Tile[t].Barrier = 0;
    all.push_back(qtest::Hand_Made_Creature(t, i % 5 == 0));
  }
  const int target = 55 + 100 * 60;
  for (int round = 0; round < 1000; ++round) {
    for (auto& e : all) {
      if (e->Action == ACTION_WALK) {
        if (plat::Rand(1, 3) == 1) Land_Step(*e);
        continue;
      }
      switch (plat::Rand(1, 5)) {
        case 1:
          e->MoveRandom();
          break;
        case 2:
          e->FindPath(target);
          break;
        case 3:
          e->MoveTowards(target);
          break;
        case 4:
          e->MoveAway(target);
          break;
        default:
          e->Move_From_Fire();
          break;
      }
    }
    std::set<int> standing, stepping;
    for (auto& e : all) {
      ASSERT_TRUE(standing.insert(e->Tile).second) << "two creatures on " << e->Tile;
      if (e->Action == ACTION_WALK) stepping.insert(e->ToX + MAP_COLUMNS * e->ToY);
    }
    for (int t = 3000; t < 8000; ++t) {  // the walled yard and its rows
      ASSERT_EQ((Map_Tile[t].Flag >> TFLAG_ENTITY) & 1, standing.count(t) ? 1 : 0)
          << "cell " << t << " round " << round;
      ASSERT_EQ((Map_Tile[t].Flag >> TFLAG_RESERVED) & 1, stepping.count(t) ? 1 : 0)
          << "cell " << t << " round " << round;
    }
    for (int t : stepping) ASSERT_EQ(standing.count(t), 0u) << "a step onto a creature at " << t;
  }
}

struct TSector {
  int Angle, Towards, Away;
};
class AngleSectors : public ::testing::TestWithParam<TSector> {};
TEST_P(AngleSectors, BoundsFallIntoTheirSector) {
  EXPECT_EQ(Towards_Direction(GetParam().Angle), GetParam().Towards);
  EXPECT_EQ(Away_Direction(GetParam().Angle), GetParam().Away);
}
INSTANTIATE_TEST_SUITE_P(Table, AngleSectors,
                         ::testing::Values(TSector{0, 3, 7}, TSector{11, 3, 7}, TSector{12, 4, 8},
                                           TSector{49, 4, 8}, TSector{50, 5, 1}, TSector{128, 5, 1},
                                           TSector{129, 6, 2}, TSector{166, 6, 2},
                                           TSector{167, 7, 3}, TSector{190, 7, 3},
                                           TSector{191, 8, 4}, TSector{229, 8, 4},
                                           TSector{230, 1, 5}, TSector{309, 1, 5},
                                           TSector{310, 2, 6}, TSector{347, 2, 6},
                                           TSector{348, 3, 7}, TSector{360, 3, 7}));

TEST_F(Movement, AnglesBetweenCellsFollowTheScreenAndTheViewShift) {
  EXPECT_EQ(Tile_Angle(HOME, HOME + 1), 360) << "east";
  EXPECT_EQ(Tile_Angle(HOME, HOME - 1), 180) << "west";
  EXPECT_EQ(Tile_Angle(HOME, HOME), 180) << "own cell";
  EXPECT_EQ(Towards_Direction(Tile_Angle(HOME, HOME - 400)), DIR_N);
  EXPECT_EQ(Towards_Direction(Tile_Angle(HOME, HOME + 400)), DIR_S);
  // A shift of the view to the side turns the same pair of cells.
  Sys.RendXOffset = 200;
  EXPECT_EQ(Towards_Direction(Tile_Angle(HOME, HOME + 1)), DIR_W);
}

}  // namespace

}  // namespace movement_test
