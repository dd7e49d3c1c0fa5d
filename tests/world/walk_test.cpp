// The player's step: the silent refusals, the heavy pack, steering round obstacles,
// portals, and turning in place.
#include "world/walk.h"

#include <gtest/gtest.h>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/movement.h"
#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "platform/audio.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace walk_test {

namespace {

// East of this cell is simply HERE + 1, which the guard rows further down use when they mark the
// cell next to the player.
constexpr int HERE = 5050;  // row 50 (even), column 50

class Walk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  // Several tests call this again midway to start a second case, and no TearDown runs in between.
  // It must therefore clear the windows and the highlighted creature itself, or the earlier case
  // would leak into the next.
  void SetUp() override {
    qtest::Reset_World(HERE);
    plat::AudioInit("null");
    Wire_Map_Hooks();
    Map_Filename = "here";
    Map_Tile[HERE].Barrier = BARRIER_PLAYER;
    Pointer = std::make_shared<TPointer>();
    HL_Tile = 0;
    HL_Entity.reset();
    GUI_Inventory.reset();
    GUI_Mixer.reset();
    GUI_Spell.reset();
    GUI_Container.reset();
  }
  // These pointers are globals that outlive the fixture, so they are dropped here to keep a later
  // suite from finding a window still open.
  void TearDown() override {
    GUI_Inventory.reset();
    GUI_Mixer.reset();
    GUI_Spell.reset();
    GUI_Container.reset();
    HL_Entity.reset();
  }
  static int Cell(int d) { return Neighbour_Tile(HERE, d); }
  static void Point(int d) { Pointer->Angle = d; }
  // A step counts as soon as it has begun: the action and the travel direction are compared, and
  // the player's tile is not looked at.
  static bool Stepped(int d) { return Player->Action == ACTION_WALK && Player->Travel_Dir == d; }
  // Puts down both halves of a portal: the tile code on a solid cell, and the record holding the
  // map key and the target cell as text. The returned pointer shares the listed record, so a test
  // can still add a script to it.
  static TTInfoPtr Portal(int tile, const std::string& map, const std::string& cell) {
    Map_Tile[tile].Tile_Code = TC_PORTAL;
    Map_Tile[tile].Barrier = BARRIER_SOLID;
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    rec->Description = map;
    rec->Description2 = cell;
    Ext_Tile_List.push_back(rec);
    return rec;
  }
};

TEST_F(Walk, AFreeCellIsSteppedOnto) {
  for (int d = 1; d <= 8; ++d) {
    // The previous pass leaves the player walking, so each direction needs a fresh world. Point
    // comes after this call because SetUp replaces the pointer object.
    SetUp();
    Point(d);
    Walk_Function();
    EXPECT_TRUE(Stepped(d)) << d;
  }
}

struct TGuard {
  const char* What;
  // A plain function pointer takes only lambdas without captures, so a guard can change nothing
  // but global state.
  void (*Set)();
};
class SilentGuards : public Walk, public ::testing::WithParamInterface<TGuard> {};
TEST_P(SilentGuards, NothingHappensAndNothingIsSaid) {
  Point(DIR_E);
  GetParam().Set();
  // Read after the guard is set, because the busy guard changes the action itself; the test is
  // that the walk leaves it as it found it.
  const int action = Player->Action;
  Walk_Function();
  EXPECT_EQ(Player->Action, action);
  EXPECT_EQ(Player->Travel_Dir, 0);
  // A blocked step would still turn the player, so a facing of 0 shows that the refusal comes
  // before any steering.
  EXPECT_EQ(Player->Facing, 0);
  EXPECT_TRUE(Message_List.empty());
}
INSTANTIATE_TEST_SUITE_P(
    Table, SilentGuards,
    ::testing::Values(
        TGuard{"attack key held", [] { Sys.ForceAttack = 1; }},
        TGuard{"object 3 under the pointer",
               [] {
                 // Cell 6000 lies far from the pointed neighbour, so the refusal can only come
                 // from the object under the pointer and not from the way ahead.
                 HL_Tile = 6000;
                 Map_Tile[6000].Obj = 3;
               }},
        TGuard{"player busy", [] { Player->Action = ACTION_MELEE; }},
        TGuard{"backpack open", [] { GUI_Inventory = std::make_shared<TInventory>(); }},
        TGuard{"mixer open", [] { GUI_Mixer = std::make_shared<TMixer>(); }},
        TGuard{"spell book dragged",
               [] {
                 GUI_Spell = std::make_shared<TSpell_Selector>();
                 GUI_Spell->Bite = 1;
               }},
        TGuard{"creature under the pointer", [] { HL_Entity = TEntity::New(); }},
        TGuard{"creature on the cell", [] { Map_Tile[HERE + 1].Flag = 1 << TFLAG_ENTITY; }},
        TGuard{"a step in progress onto the cell",
               [] { Map_Tile[HERE + 1].Flag = 1 << TFLAG_RESERVED; }}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name: "attack key
      // held" becomes attack_key_held.
      std::string n = info.param.What;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(Walk, AnOpenSpellBookNotBeingDraggedDoesNotStopTheStep) {
  GUI_Spell = std::make_shared<TSpell_Selector>();
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_E));
}

TEST_F(Walk, TooHeavyToMoveSaysSoOnceAndEndsContinuousWalking) {
  Player->FLAG_OVERBURD = 1;
  Sys.ConstWalk = 1;
  Pointer->M1 = MOUSE_HELD;
  Point(DIR_E);
  Walk_Function();
  ASSERT_EQ(Message_List.size(), 1u);
  EXPECT_EQ(Message_List.front()->TextLine, "Your inventory is too heavy...you cannot move!");
  EXPECT_EQ(Message_List.front()->style, MSG_YELLOW);
  EXPECT_EQ(Player->Frame, 2);
  EXPECT_EQ(Player->Action, ACTION_READY);
  // The walking mode and the held button are both ended, 1 to 0 and MOUSE_HELD to MOUSE_UP, so
  // neither is left to ask for another step.
  EXPECT_EQ(Sys.ConstWalk, 0);
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
}

// Unlike the backpack and the mixer, which refuse the step, these two give way to it.
TEST_F(Walk, AStepClosesTheContainerAndTheQuickTravelMenu) {
  GUI_Container = std::make_shared<TContainer>();
  Sys.QTMenu = 1;
  Point(DIR_E);
  Walk_Function();
  EXPECT_EQ(GUI_Container, nullptr);
  EXPECT_EQ(Sys.QTMenu, 0);
}

// The pointed cell blocked: the two cells beside it are tried in order and the later
// free one wins; with neither free the player only turns.
struct TDivertCase {
  int Pointed, First, Second;
};
// For pointed 3 the sides are 2 and 4: both free gives 4, only 2 free gives 2, and neither gives a
// turn to 3.
class Diverting : public Walk, public ::testing::WithParamInterface<TDivertCase> {};
TEST_P(Diverting, TheSecondFreeSideWinsElseTheFirstElseATurn) {
  const TDivertCase& c = GetParam();
  EXPECT_EQ(Divert_Directions(c.Pointed).First, c.First);
  EXPECT_EQ(Divert_Directions(c.Pointed).Second, c.Second);
  struct {
    bool FirstFree, SecondFree;
    int Expected;  // 0: turns towards the pointed cell
  } layouts[] = {
      {true, true, c.Second}, {true, false, c.First}, {false, true, c.Second}, {false, false, 0}};
  for (const auto& l : layouts) {
    SetUp();
    qtest::Wall_In(HERE, 0);
    // The sides are opened after the walling, which would otherwise close them again.
    if (l.FirstFree) Map_Tile[Cell(c.First)].Barrier = 0;
    if (l.SecondFree) Map_Tile[Cell(c.Second)].Barrier = 0;
    Point(c.Pointed);
    Walk_Function();
    if (l.Expected) {
      EXPECT_TRUE(Stepped(l.Expected)) << l.FirstFree << l.SecondFree;
    } else {
      EXPECT_EQ(Player->Action, ACTION_READY);
      EXPECT_EQ(Player->Facing, c.Pointed);
      EXPECT_EQ(Player->Frame, 12);
    }
  }
}
// Directions form a ring, so 1 has 8 and 2 beside it. The order within a row matters: 8 lists 1
// before 7, so 7 wins when both are free.
INSTANTIATE_TEST_SUITE_P(Table, Diverting,
                         ::testing::Values(TDivertCase{1, 8, 2}, TDivertCase{2, 1, 3},
                                           TDivertCase{3, 2, 4}, TDivertCase{4, 3, 5},
                                           TDivertCase{5, 4, 6}, TDivertCase{6, 5, 7},
                                           TDivertCase{7, 6, 8}, TDivertCase{8, 1, 7}));

// The north cell is free throughout, so it is the corner object that turns the step aside, not a
// blocked target.
TEST_F(Walk, CornerPiecesLeaveNoGapToSqueezeThrough) {
  // An object 212 on the north-east cell: a step north goes north-west instead.
  Map_Tile[Cell(DIR_NE)].Obj = 212;
  Map_Tile[Cell(DIR_NE)].Barrier = BARRIER_SOLID;
  Point(DIR_N);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_NW));
  // With the north-west cell walled too, the north cell itself is taken.
  SetUp();
  Map_Tile[Cell(DIR_NE)].Obj = 212;
  Map_Tile[Cell(DIR_NE)].Barrier = BARRIER_SOLID;
  Map_Tile[Cell(DIR_NW)].Barrier = BARRIER_SOLID;
  Point(DIR_N);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_N));
  // South has the same rule; east and west have none.
  SetUp();
  Map_Tile[Cell(DIR_SW)].Obj = 220;
  Map_Tile[Cell(DIR_SW)].Barrier = BARRIER_SOLID;
  Point(DIR_S);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_SE));
  SetUp();
  // Only the objects are set and the barriers stay clear, yet the step goes straight on.
  Map_Tile[Cell(DIR_NE)].Obj = 214;
  Map_Tile[Cell(DIR_SE)].Obj = 219;
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_E));
}

TEST_F(Walk, ABarrierSixIsDivertedFromButSteppedOntoWhenNothingElseIsFree) {
  Map_Tile[Cell(DIR_E)].Barrier = 6;
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_SE));
  SetUp();
  // With the sides walled the barrier 6 cell is entered, where a solid one would leave the player
  // merely turning.
  qtest::Wall_In(HERE, DIR_E);
  Map_Tile[Cell(DIR_E)].Barrier = 6;
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_E));
}

TEST_F(Walk, LeavingWaterSplashesOnTheCellLeft) {
  Map_Tile[HERE].Base = 125;
  Point(DIR_E);
  Walk_Function();
  ASSERT_EQ(Effect_Log().size(), 1u);
  EXPECT_EQ(Effect_Log()[0].Kind, "Footsplash");
  EXPECT_EQ(Effect_Log()[0].Tile, HERE);
  EXPECT_EQ(Effect_Log()[0].Param, -1);
  SetUp();
  // Base 124 is the neighbouring value that must stay dry, which pins the lower edge of the water
  // range at 125.
  Map_Tile[HERE].Base = 124;
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Effect_Log().empty());
}

class Portals : public Walk {
 protected:
  // Adds a blank map on disk for portals to load. Its start, column 40 of row 60, is cell 60 * 100
  // + 40 = 6040.
  void SetUp() override {
    Walk::SetUp();
    TMapData d;
    d.Header.Key = "beyond";
    d.Header.Name = "Beyond";
    d.Header.Start_Column = 40;
    d.Header.Start_Row = 60;
    d.Cells.assign(MAP_CELLS, TMapCell{});
    std::string error;
    ASSERT_TRUE(Write_Map_Data(game_.Path() + "/data/", d, error)) << error;
  }
  // As a member it is built before SetUp writes the map into its folder, and it lasts until the
  // test is over.
  qtest::TScratchGame game_;
};

TEST_F(Portals, APortalLoadsItsMapOnItsCellAndPassesATurn) {
  Portal(Cell(DIR_E), "beyond", "1520")->Script = "sound (SFX_Door)";
  Point(DIR_E);
  const int turns = Sys.TGTurns;
  Walk_Function();
  EXPECT_EQ(Map_Filename, "beyond");
  EXPECT_EQ(Player->Tile, 1520);
  EXPECT_EQ(Sys.TGTurns, turns + 1);
  EXPECT_EQ(Player_Port_To, 0);
  ASSERT_FALSE(Script_Log().empty());
  EXPECT_EQ(Script_Log().front().Script, "sound (SFX_Door)");
  // The script is logged with the cell the player left from, not with the portal's cell or the
  // arrival cell.
  EXPECT_EQ(Script_Log().front().Tile, HERE);
  EXPECT_EQ(Script_Log().front().AllowNarrative, 0);
}

TEST_F(Portals, APortalWithoutATargetCellUsesTheMapsOwnPlace) {
  Portal(Cell(DIR_E), "beyond", "");
  Point(DIR_E);
  Walk_Function();
  EXPECT_EQ(Player->Tile, 6040);
}

TEST_F(Portals, APortalToNowhereOrOffTheGridMovesNothingAndPassesNoTurn) {
  // The first number is one past the last cell, 19999; the second does not even fit a 32-bit
  // integer, so the conversion has to cope with overflow too.
  for (const char* cell : {"20000", "99999999999"}) {
    SetUp();
    Portal(Cell(DIR_E), "beyond", cell);
    Point(DIR_E);
    Walk_Function();
    EXPECT_EQ(Map_Filename, "here") << cell;
    EXPECT_EQ(Player->Tile, HERE) << cell;
    EXPECT_EQ(Sys.TGTurns, 0) << cell;
    EXPECT_EQ(Player_Port_To, 0) << cell;
    EXPECT_EQ(Message_List.front()->style, MSG_RED) << cell;
  }
  SetUp();
  // Here the target cell is valid and the map is missing, so the load itself fails and the player
  // must stay on the old map.
  Portal(Cell(DIR_E), "nowhere", "1520");
  Point(DIR_E);
  Walk_Function();
  EXPECT_EQ(Map_Filename, "here");
  EXPECT_EQ(Sys.TGTurns, 0);
  EXPECT_EQ(Message_List.front()->TextLine, "Critical error... 'nowhere.map' was not found!");
}

TEST_F(Portals, APortalCellWithoutItsRecordIsAnOrdinaryBlockedCell) {
  // The tile code is set by hand instead of through Portal, so no record exists to say where it
  // leads.
  Map_Tile[Cell(DIR_E)].Tile_Code = TC_PORTAL;
  Map_Tile[Cell(DIR_E)].Barrier = BARRIER_SOLID;
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_SE)) << "diverted";
  SetUp();
  qtest::Wall_In(HERE, 0);
  Map_Tile[Cell(DIR_E)].Tile_Code = TC_PORTAL;
  Point(DIR_E);
  Walk_Function();
  EXPECT_EQ(Player->Facing, DIR_E) << "turned";
  EXPECT_EQ(Map_Filename, "here");
}

TEST_F(Portals, AWalkablePortalCellIsJustACell) {
  Portal(Cell(DIR_E), "beyond", "1520");
  // Portal made the cell solid; clearing that afterwards shows that a portal acts only when its
  // cell blocks the step.
  Map_Tile[Cell(DIR_E)].Barrier = 0;
  Point(DIR_E);
  Walk_Function();
  EXPECT_TRUE(Stepped(DIR_E));
  EXPECT_EQ(Map_Filename, "here");
}

}  // namespace

}  // namespace walk_test
