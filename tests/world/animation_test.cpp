#include "world/animation.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "script/script.h"
#include "ui/messages.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/projectiles.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"
#include "world/turn.h"

namespace animation_test {

namespace {

// Holds the shared starting state and the small helpers that drive it. The helpers are static and
// work on globals, so a test may have only one scene at a time.
class AnimationTest : public ::testing::Test {
 protected:
  // Several tests call this again inside a loop to start a fresh case, with no TearDown between,
  // so it must reset by itself everything a case can change. A new piece of global state that the
  // controller touches needs its reset here, or one pass will leak into the next.
  void SetUp() override {
    Wire_Core_Hooks();  // sounds heard from where the player stands, as in play
    Sys = TSystem{};
    Sys.STAGE = STAGE_PLAYER;
    // Checks on absolute ticks count from this value: the bow's launch at t = 35 is expected at
    // tick 1035.
    Sys.TGTicks = 1000;
    Player = TEntity::New();
    Player->RoundsPerTurn = 3;  // actions never hand the turn over here
    Player->MAX_HP = Player->Current_HP = 50;
    Place_Player(50, 100);
    Player->Action = ACTION_READY;
    Entity_List.clear();
    Reset_Map_State();
    Reset_Geometry();
    // Must run before a throwing test, which writes its weapon's name straight through the slot's
    // pointer.
    Init_Player_Inventory();
    Reset_Messages();
    Reset_Sound_Effects();
    Reset_Stand_In_Log();
    Reset_Effect_Log();
    Reset_Script_Log();
    Reset_Animation();
    Projectiles_Land_At_Once = true;  // no frames are drawn here to fly them
    Projectile_List.clear();
    Casting_Spell.reset();
    Tile_Shake = {0, 0};
    Map_Filename = "10";
    Border_Map_North = Border_Map_South = Border_Map_East = Border_Map_West = "";
    // The view starts 8 columns and 18 rows before the player, here at column 42 and row 82. Tests
    // that move the player and look at the handles must keep the same offsets.
    Global_Map_HandleX = Player->X - 8;
    Global_Map_HandleY = Player->Y - 18;
  }
  void TearDown() override {
    // A landed blow makes its victim strike back: the two then hold each other.
    if (Player) Player->Attk_Entity.reset();
    for (const EntityPtr& e : Entity_List) e->Attk_Entity.reset();
    // Dropping these frees the entities only because the links between them were cut first; two
    // that still held each other would stay alive with nothing left to reach them.
    Player.reset();
    Entity_List.clear();
    Casting_Spell.reset();
    Reset_Map_State();
    Reset_Messages();
    Reset_Sound_Effects();
  }

  // Keeps X, Y and Tile in step, with 100 cells to a row: (50, 100) is cell 10050. It sets neither
  // the cell's barrier nor the view's handles; a test that needs those sets them itself.
  static void Place_Player(int x, int y) {
    Player->X = x;
    Player->Y = y;
    Player->Tile = x + 100 * y;
    Player->UpdateZones();
  }
  // Makes the current tick t = 0 of the action. Since Frame runs the controller before it moves
  // the clock, the first Frame after this sees t = 0 and the n-th sees t = n - 1.
  static void Start(TEntity& e, int action) {
    e.Action = action;
    e.Event_Point = Sys.TGTicks;
  }
  // One drawn frame: the controller, then the frame counter.
  static void Frame() {
    Animation_Controller();
    ++Sys.TGTicks;
  }
  // A modal screen drawing `n` frames without the controller.
  static void Pause(int n) { Sys.TGTicks += n; }
  static int Count(const std::string& what) {
    int n = 0;
    for (const TStandInCall& c : Stand_In_Log()) n += c.What == what;
    return n;
  }
  // Spell resolutions run: each opens with its "Casting " line.
  static int Resolutions() {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start of the line, so this is
    // a prefix test and a "Casting " further along does not count.
    for (const auto& line : Message_List) n += line->TextLine.rfind("Casting ", 0) == 0;
    return n;
  }
  // Returns copies in the order the calls were logged, so index 0 is the earliest.
  static std::vector<TStandInCall> Calls(const std::string& what) {
    std::vector<TStandInCall> out;
    for (const TStandInCall& c : Stand_In_Log())
      if (c.What == what) out.push_back(c);
    return out;
  }
  static bool Sound(const std::string& name) {
    for (const TSoundElement& e : SoundCache)
      if (e.file == name) return true;
    return false;
  }
  // Puts a creature on the map the way the controller expects it: the entity flag on its cell and
  // a place at the end of Entity_List. The order of creation is therefore the order in which the
  // list holds them, which the stagger and death tests rely on. Its sheet has fifteen pictures,
  // enough for the flinch and death pictures.
  static EntityPtr Creature(int x, int y) {
    EntityPtr e = TEntity::New();
    e->ID = 3;
    e->X = x;
    e->Y = y;
    e->Tile = x + 100 * y;
    e->FrameCount = 15;
    e->Action = ACTION_READY;
    e->MoveSpeed = 1.0f;
    e->AnimRate = 1;
    e->MAX_HP = e->Current_HP = 30;
    Map_Tile[e->Tile].Flag |= 1 << TFLAG_ENTITY;
    Entity_List.push_back(e);
    return e;
  }
};

// ------------------------------------------------------------------ the player

TEST_F(AnimationTest, MeleeFrameByFrameStrikesOnceAndSpendsOneRound) {
  EntityPtr rat = Creature(51, 100);
  Player->Attk_Entity = rat;
  Start(*Player, ACTION_MELEE);
  Frame();  // t = 0
  std::map<int, int> frame_at;
  for (int t = 1; t <= 42; ++t) {
    Frame();
    frame_at[t] = Player->Frame;
    // No blow after the frame of t = 20 and one after that of t = 21 pin the strike to t = 21
    // exactly; the count after the loop shows that no second one follows.
    if (t == 20) {
      EXPECT_EQ(Count("AI_Attack"), 0);
    }
    if (t == 21) {
      EXPECT_EQ(Count("AI_Attack"), 1);
    }
    if (t == 40) {
      EXPECT_EQ(Player->Action, ACTION_MELEE);
    }
  }
  EXPECT_EQ(frame_at[1], 13);
  EXPECT_EQ(frame_at[7], 13);
  EXPECT_EQ(frame_at[8], 14);
  EXPECT_EQ(frame_at[15], 15);
  EXPECT_EQ(frame_at[21], 16);
  EXPECT_EQ(frame_at[25], 17);
  EXPECT_EQ(frame_at[41], 12);
  EXPECT_TRUE(Sound("combat_miss"));
  EXPECT_EQ(Count("AI_Attack"), 1);
  EXPECT_EQ(Calls("AI_Attack")[0].At, rat.get());
  EXPECT_EQ(Player->Action, ACTION_READY);
  EXPECT_EQ(Player->ActionLastTurn, ACTION_MELEE);
  EXPECT_EQ(Sys.RoundCount, 1);
}

TEST_F(AnimationTest, ABashStrikesTheObject) {
  auto barrel = std::make_shared<TTInfo>();
  barrel->Tile = 5101;
  Selected_Ext_Tile = barrel;
  Player->Bash_Mode = 1;
  Start(*Player, ACTION_MELEE);
  // Runs t = 0 to 44, past the end of the swing, so that the shake begun by the blow has also run
  // out by the checks.
  for (int i = 0; i < 45; ++i) Frame();
  EXPECT_EQ(Player->Bash_Mode, 0);  // the blow ends the bash
  EXPECT_EQ(Count("AI_Attack"), 0);
  // The struck cell shakes on the frame of the blow and the two after it.
  EXPECT_EQ(Tile_Shake[0], 0);
}

TEST_F(AnimationTest, BowLaunchesAtT35AndEndsTwelveFramesAfterTheHit) {
  EntityPtr rat = Creature(50, 110);
  Player->Attk_Entity = rat;
  Start(*Player, ACTION_BOW);
  std::map<int, int> frame_at;
  int ended_at = -1;
  // Stops at the first frame that leaves the player ready, so ended_at is the t of that frame; -1
  // would mean the action never ended.
  for (int t = 0; t <= 60 && ended_at < 0; ++t) {
    Frame();
    frame_at[t] = Player->Frame;
    if (Player->Action == ACTION_READY) ended_at = t;
  }
  EXPECT_EQ(frame_at[1], 24);
  EXPECT_EQ(frame_at[10], 25);
  EXPECT_TRUE(Sound("SFX_Pullbow"));
  ASSERT_EQ(Count("TLinePlot"), 1);
  const TStandInCall shot = Calls("TLinePlot")[0];
  EXPECT_EQ(shot.Name, "Arrow");
  EXPECT_EQ(shot.Tile, rat->Tile);
  EXPECT_EQ(shot.Tick, 1035);
  EXPECT_EQ(Count("AI_Attack"), 1);  // the stand-in arrow lands at once
  EXPECT_EQ(ended_at, 48);           // more than 12 frames after the hit at t = 35
  EXPECT_EQ(Sys.RoundCount, 1);
  EXPECT_EQ(Player->Proj_Impact, 0);
}

TEST_F(AnimationTest, AShotWaitsForItsArrowWithoutLimitAndAnEarlyThrowShowsItsLastPictureAgain) {
  EntityPtr rat = Creature(50, 110);
  Player->Attk_Entity = rat;
  // With this off nothing marks the arrow as landed, so the shot stays pending until the test sets
  // Proj_Impact by hand.
  Projectiles_Land_At_Once = false;
  Start(*Player, ACTION_BOW);
  for (int t = 0; t <= 400; ++t) Frame();
  EXPECT_EQ(Player->Action, ACTION_BOW);
  EXPECT_EQ(Player->Frame, 26);
  Projectiles_Land_At_Once = true;
  Player->Proj_Impact = 1;  // it lands at last
  // Leaves room for the hit and the thirteen frames that follow it before the player is ready, the
  // same span as from t = 35 to t = 48 in the test above.
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(Player->Action, ACTION_READY);
  EXPECT_EQ(Count("AI_Attack"), 1);

  // A throw that lands at once shows picture 12 at the hit and 17 again at t = 30.
  Player->Attk_Tile = rat->Tile;
  Start(*Player, ACTION_RANGED);
  for (int t = 0; t <= 25; ++t) Frame();
  EXPECT_EQ(Player->Frame, 12);
  // Goes on with the same throw: the clock is not restarted, so t runs on from 25 to 30.
  for (int t = 26; t <= 30; ++t) Frame();
  EXPECT_EQ(Player->Frame, 17);
}

// A weapon's description and the name of the projectile it must launch.
struct ThrownName {
  const char* Weapon;
  const char* Shot;
};

class ThrownNameTest : public AnimationTest, public ::testing::WithParamInterface<ThrownName> {};

TEST_P(ThrownNameTest, TheProjectileIsNamedBySubstringTheLaterMatchWinning) {
  Player_Inventory[SLOT_WEAPON]->Description = GetParam().Weapon;
  Player->Attk_Tile = 5210;
  Start(*Player, ACTION_RANGED);
  // Twenty-six frames run t = 0 to 25, and a throw launches at t = 25, so one fewer would find no
  // shot.
  for (int i = 0; i < 26; ++i) Frame();
  ASSERT_EQ(Count("TLinePlot"), 1);
  EXPECT_EQ(Calls("TLinePlot")[0].Name, GetParam().Shot);
  EXPECT_EQ(Calls("TLinePlot")[0].Tile, 5210);
}

// "Demon Dart" contains two of the known words and must come out as a Dart, which fixes the order
// of the matches. "Penatrator" and "Penetrator" differ by one letter and give different shots, so
// the spelling in these rows is part of the check.
INSTANTIATE_TEST_SUITE_P(
    Names, ThrownNameTest,
    ::testing::Values(ThrownName{"Hunting Spear", "Spear"}, ThrownName{"Demon Oil II", "Demon"},
                      ThrownName{"Flask of Incinerator Fuel", "Demon"},
                      ThrownName{"Throwing Dart", "Dart"}, ThrownName{"Demon Dart", "Dart"},
                      ThrownName{"Sling Stone", "Dart"}, ThrownName{"Iron Penatrator", "Dart"},
                      ThrownName{"Iron Penetrator", "Spear"}));

TEST_F(AnimationTest, AThrowEndsTenFramesAfterItsHitAndFlasksSetFires) {
  Player_Inventory[SLOT_WEAPON]->Description = "Demon Oil III";
  for (TTile& t : Map_Tile) t.Base = 1;  // ground that burns
  Player->Attk_Tile = Player->Tile + 200;
  Start(*Player, ACTION_RANGED);
  int ended_at = -1;
  for (int t = 0; t <= 60 && ended_at < 0; ++t) {
    Frame();
    if (Player->Action == ACTION_READY) ended_at = t;
  }
  // The throw ends on the first frame more than ten after its hit: 25 + 11 = 36.
  EXPECT_EQ(ended_at, 36);  // hit at t = 25
  // Three rings of fire: all thirteen cells around the struck one.
  EXPECT_TRUE(Map_Tile[Player->Tile + 200].Flag & (1 << TFLAG_BURNING));
  EXPECT_EQ(Fire_List.size(), 13u);
  EXPECT_TRUE(Sound("SFX_Glass"));
  // The attack is resolved even though this test never gives the player a target creature, only a
  // cell.
  EXPECT_EQ(Count("AI_Attack"), 1);
}

// A struck cell and, for the five places the flask reaches, the cells that lie on the map. The
// places are the struck cell and those at -301, -298, +302 and +299 from it, that is three rows up
// or down and one column left or two right.
struct FlaskCase {
  const char* Where;
  int Tile;
  std::vector<int> Fires;   // cells of the five fire calls that happen
  std::vector<int> Blasts;  // cells of the blasts that happen
};

class FlaskTest : public AnimationTest, public ::testing::WithParamInterface<FlaskCase> {};

TEST_P(FlaskTest, IncineratorFuelLeavesOutCellsOffTheMapButKeepsItsNineFrames) {
  plat::UseOffscreen(true);
  ASSERT_TRUE(plat::Graphics(800, 600, 0, 0));
  const FlaskCase& c = GetParam();
  Player_Inventory[SLOT_WEAPON]->Description = "Flask of Incinerator Fuel";
  for (TTile& t : Map_Tile) t.Base = 1;  // ground that burns
  Player->Attk_Tile = c.Tile;
  Start(*Player, ACTION_RANGED);
  // Stops before t = 25, so that the controller's call below is the one that launches. That call
  // is made without Frame, whose own tick would add one to the measured difference.
  for (int t = 0; t < 25; ++t) Frame();
  const int before = Sys.TGTicks;
  Animation_Controller();  // t = 25: launch, the stand-in lands at once
  // Nine frames of its own and thirteen for each blast.
  EXPECT_EQ(Sys.TGTicks - before, 9 + 13 * int(c.Blasts.size()));
  std::vector<int> blasts;
  for (const TEffectCall& call : Effect_Log())
    if (call.Kind == "Blast") blasts.push_back(call.Tile);
  // Looks only for the expected cells burning; other burning cells are not ruled out. The blasts,
  // by contrast, must match in number and order.
  for (int fire : c.Fires)
    EXPECT_TRUE(Map_Tile[fire].Flag & (1 << TFLAG_BURNING)) << c.Where << " " << fire;
  EXPECT_EQ(blasts, c.Blasts) << c.Where;
  // The time of impact is taken after the explosion's frames, so the wait that ends the throw
  // counts from there and not from the launch.
  EXPECT_EQ(Player->Proj_Impact_Time, Sys.TGTicks);
  plat::ResetGraphics();
}

// A cell number alone does not show that a column was overrun. From 10000 the offset -301 gives
// 9699, which is column 99 of row 96, and from 10098 the offset -298 gives 9800, column 0 of row
// 98: both must be left out. From 19950 the two lower cells fall past row 199, and from 150 the
// two upper ones are negative.
INSTANTIATE_TEST_SUITE_P(
    Edges, FlaskTest,
    ::testing::Values(FlaskCase{"middle",
                                10050,
                                {10050, 9749, 9752, 10352, 10349},
                                {10050, 9749, 9752, 10352, 10349}},
                      FlaskCase{"column 0", 10000, {10000, 9702, 10302}, {10000, 9702, 10302}},
                      FlaskCase{"column 98", 10098, {10098, 9797, 10397}, {10098, 9797, 10397}},
                      FlaskCase{"row 199", 19950, {19950, 19649, 19652}, {19950, 19649, 19652}},
                      FlaskCase{"row 1", 150, {150, 452, 449}, {150, 452, 449}}),
    [](const auto& info) {
      std::string n = info.param.Where;
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
      // spaces must go.
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(AnimationTest, AnInterruptedCastFailsWithItsTextAndSpendsTheRound) {
  Casting_Spell = std::make_shared<TSpell>();
  Casting_Spell->Name = "Fireball";
  Casting_Spell->Realm = REALM_ELEMENTAL;
  Casting_Spell->Failure = 1;
  Start(*Player, ACTION_CAST);
  // The last pass is t = 35, the moment a cast would take effect; the failure shows there, and the
  // player is ready at once instead of waiting out the usual frames.
  for (int t = 0; t <= 35; ++t) Frame();
  EXPECT_TRUE(Sound("SFX_CAST_ELEM"));
  EXPECT_TRUE(Sound("SFX_spellfail"));
  ASSERT_FALSE(Message_List.empty());
  // New messages go to the front of the list, so this is the latest line.
  EXPECT_EQ(Message_List.front()->TextLine,
            "[Point-blank casting FAILED!] You have been interrupted while casting this spell. ");
  EXPECT_EQ(Message_List.front()->style, MSG_WHITE);
  EXPECT_EQ(Player->Action, ACTION_READY);
  EXPECT_EQ(Player->Frame, 12);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Sys.RoundCount, 1);
  EXPECT_EQ(Count("TLinePlot"), 0);
}

TEST_F(AnimationTest, ASpellAtAWalkingCreatureFliesToItsDestination) {
  EntityPtr wolf = Creature(50, 110);
  wolf->Travel_Dir = 5;
  wolf->Action = ACTION_WALK;
  wolf->ToX = 50;
  wolf->ToY = 112;
  Casting_Spell = std::make_shared<TSpell>();
  Casting_Spell->Name = "Fire Dart";
  Casting_Spell->Realm = REALM_ELEMENTAL;
  Casting_Spell->XEntity = wolf;
  Casting_Spell->XTile = wolf->Tile;
  Start(*Player, ACTION_CAST);
  // Moves the clock without running the controller, so until the call below the wolf has not taken
  // a step and still has its destination ahead of it. The spell must then aim at (50, 112), cell
  // 11250, and not at XTile, which is cell 11050.
  Pause(35);  // straight to t = 35
  Animation_Controller();
  ASSERT_EQ(Count("TLinePlot"), 1);
  EXPECT_EQ(Calls("TLinePlot")[0].Name, "FireDart");
  EXPECT_EQ(Calls("TLinePlot")[0].Tile, 50 + 100 * 112);
  EXPECT_EQ(Resolutions(), 1);
}

TEST_F(AnimationTest, ASpellWithoutProjectileTakesEffectAtOnceAndEndsTwelveFramesLater) {
  Casting_Spell = std::make_shared<TSpell>();
  Casting_Spell->Name = "Heal";
  Casting_Spell->Realm = REALM_DIVINATION;
  Start(*Player, ACTION_CAST);
  int ended_at = -1;
  for (int t = 0; t <= 60 && ended_at < 0; ++t) {
    Frame();
    if (t == 20) {
      EXPECT_EQ(Player->Frame, 21);
    }
    if (Player->Action == ACTION_READY) ended_at = t;
  }
  EXPECT_TRUE(Sound("CAST_DIV"));
  EXPECT_EQ(Resolutions(), 1);
  // The spell takes effect at t = 35, and the cast ends on the first frame more than twelve after
  // it, as a bow shot does.
  EXPECT_EQ(ended_at, 48);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Sys.RoundCount, 1);
}

TEST_F(AnimationTest, AFlinchSpendsNoRoundAndResumesAStep) {
  // Direction 0 is a player standing still, who must end ready; direction 3 is one hurt in the
  // middle of a step, who must go back to walking.
  for (int dir : {0, 3}) {
    SetUp();
    Player->Travel_Dir = dir;
    Start(*Player, ACTION_HURT);
    std::map<int, int> frame_at;
    int action_at_21 = 0;
    for (int t = 0; t <= 21; ++t) {
      if (dir != 0) MapSlideX = 0;  // hold the step back: this is about the flinch
      Frame();
      frame_at[t] = Player->Frame;
      if (t == 20) {
        EXPECT_EQ(Player->Action, ACTION_HURT);
      }
      if (t == 21) action_at_21 = Player->Action;
    }
    EXPECT_EQ(frame_at[1], 18);
    EXPECT_EQ(frame_at[8], 19);
    EXPECT_EQ(action_at_21, dir != 0 ? ACTION_WALK : ACTION_READY);
    EXPECT_EQ(Sys.RoundCount, 0);
  }
}

TEST_F(AnimationTest, StandingBreathesEveryThirtyFrames) {
  Player->Frame = 11;
  // The picture changes on ticks that leave 15 when divided by 30, whatever the action's start.
  // Tick 15 changes it, the 29 frames of ticks 16 to 44 do not, and tick 45 changes it back.
  Sys.TGTicks = 15;
  Frame();
  EXPECT_EQ(Player->Frame, 12);
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_EQ(Player->Frame, 12);
  Frame();
  EXPECT_EQ(Player->Frame, 11);
}

// ------------------------------------------------------------------ modal pauses

struct PauseCase {
  const char* Name;
  int Action;
  int PauseAt;  // t at which a modal screen draws five frames
};

class PauseTest : public AnimationTest, public ::testing::WithParamInterface<PauseCase> {};

// Each pause begins just before an event and jumps over it. For the bow the frames run to t = 32
// and the next call sees t = 38, so t = 35 never comes; the melee blow at 21 and the throw at 25
// are skipped likewise. An event tested only for its exact tick would be lost, and one without a
// guard would run twice.
TEST_P(PauseTest, EveryStepEventRunsOnceAndTheActionEnds) {
  const PauseCase& c = GetParam();
  EntityPtr rat = Creature(50, 104);
  Player->Attk_Entity = rat;
  Player->Attk_Tile = rat->Tile;
  if (c.Action == ACTION_CAST) {
    Casting_Spell = std::make_shared<TSpell>();
    Casting_Spell->Name = "Fireball";
    Casting_Spell->XTile = rat->Tile;
  }
  Start(*Player, c.Action);
  for (int t = 0; t < c.PauseAt; ++t) Frame();
  Pause(5);
  // The limit of 80 keeps an action that never ends from hanging the test; the check after the
  // loop then fails.
  for (int i = 0; i < 80 && Player->Action != ACTION_READY; ++i) Frame();
  EXPECT_EQ(Player->Action, ACTION_READY) << c.Name;
  EXPECT_EQ(Sys.RoundCount, 1) << c.Name;
  if (c.Action == ACTION_MELEE) {
    EXPECT_EQ(Count("AI_Attack"), 1) << c.Name;
  } else {
    EXPECT_EQ(Count("TLinePlot"), 1) << c.Name;
    // A spell's effect is counted by its resolutions, while an arrow or a thrown weapon ends in an
    // attack.
    EXPECT_EQ(c.Action == ACTION_CAST ? Resolutions() : Count("AI_Attack"), 1) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, PauseTest,
                         ::testing::Values(PauseCase{"bow_at_33", ACTION_BOW, 33},
                                           PauseCase{"cast_at_34", ACTION_CAST, 34},
                                           PauseCase{"melee_at_20", ACTION_MELEE, 20},
                                           PauseCase{"thrown_at_24", ACTION_RANGED, 24}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimationTest, ACreaturesShotPausedAtT29LaunchesOnceAndEnds) {
  EntityPtr archer = Creature(50, 110);
  archer->Attk_Entity = Player;
  archer->Attk_Tile = Player->Tile;
  Start(*archer, ACTION_BOW);
  // Runs t = 0 to 28; after the pause the next call sees t = 34, so the controller never sees t =
  // 29 to 33.
  for (int t = 0; t < 29; ++t) Frame();
  Pause(5);
  for (int i = 0; i < 80 && archer->Action != ACTION_READY; ++i) Frame();
  EXPECT_EQ(archer->Action, ACTION_READY);
  EXPECT_EQ(Count("TLinePlot"), 1);
  EXPECT_EQ(Count("AI_Attack"), 1);
}

// ------------------------------------------------------------------ walking

struct StepCase {
  int Dir;
  int HandleY;  // odd or even start row of the view
  int DX, DY;   // handle change
  int Frames;   // frames until arrival
};

class StepTest : public AnimationTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, TheViewSlidesAndTheHandlesMoveByTheParityOfTheRow) {
  const StepCase& c = GetParam();
  // The player stands 18 rows below the view's start, so both rows have the same parity and one DX
  // serves for both.
  Place_Player(50, c.HandleY + 18);
  Global_Map_HandleX = 42;
  Global_Map_HandleY = c.HandleY;
  // Placing the player sets no barrier, so it is set here for the step to carry from the old cell
  // to the new one.
  Map_Tile[Player->Tile].Barrier = BARRIER_PLAYER;
  const int left = Player->Tile;
  Player->Travel_Dir = c.Dir;
  Start(*Player, ACTION_WALK);
  int frames = 0;
  // Arrival is what sets Travel_Dir back to 0; the limit of 100 only stops a step that never
  // arrives.
  while (Player->Travel_Dir != 0 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, c.Frames);
  EXPECT_EQ(Global_Map_HandleX, 42 + c.DX);
  EXPECT_EQ(Global_Map_HandleY, c.HandleY + c.DY);
  EXPECT_EQ(Player->X, 50 + c.DX);
  EXPECT_EQ(Player->Y, c.HandleY + 18 + c.DY);
  EXPECT_EQ(Player->Tile, Player->X + 100 * Player->Y);
  EXPECT_EQ(Map_Tile[left].Barrier, BARRIER_NONE);
  EXPECT_EQ(Map_Tile[Player->Tile].Barrier, BARRIER_PLAYER);
  EXPECT_EQ(MapSlideX, 0.0f);
  EXPECT_EQ(MapSlideY, 0.0f);
  EXPECT_EQ(Player->Action, ACTION_READY);
  EXPECT_EQ(Player->Frame, 11);
  EXPECT_EQ(Sys.RoundCount, 1);
}

// Each of the eight directions starts once from an odd and once from an even row. Straight steps
// are the same from both, but a diagonal one moves a single row and its column depends on the
// parity: direction 2 takes (50, 99) to (51, 98), yet (50, 98) to (50, 97).
INSTANTIATE_TEST_SUITE_P(Directions, StepTest,
                         ::testing::Values(StepCase{1, 81, 0, -2, 38}, StepCase{1, 80, 0, -2, 38},
                                           StepCase{2, 81, 1, -1, 19}, StepCase{2, 80, 0, -1, 19},
                                           StepCase{3, 81, 1, 0, 38}, StepCase{3, 80, 1, 0, 38},
                                           StepCase{4, 81, 1, 1, 19}, StepCase{4, 80, 0, 1, 19},
                                           StepCase{5, 81, 0, 2, 38}, StepCase{5, 80, 0, 2, 38},
                                           StepCase{6, 81, 0, 1, 19}, StepCase{6, 80, -1, 1, 19},
                                           StepCase{7, 81, -1, 0, 38}, StepCase{7, 80, -1, 0, 38},
                                           StepCase{8, 81, 0, -1, 19},
                                           StepCase{8, 80, -1, -1, 19}));

TEST_F(AnimationTest, ArrivalOnNeedleBrushAndWaterAndAtTheSouthLineOfMap52) {
  // Needle brush hurts, water splashes with the button up.
  Place_Player(50, 100);
  const int dest = Neighbour_Tile(Player->Tile, 5);
  // Both are set on the one cell the step ends on, so a single arrival must give the wound and the
  // splash together.
  Map_Tile[dest].Obj = 96;
  Map_Tile[dest].Base = 130;
  Player->Travel_Dir = 5;
  Start(*Player, ACTION_WALK);
  for (int i = 0; i < 40 && Player->Travel_Dir != 0; ++i) Frame();
  // The damage report follows the brush's own line.
  ASSERT_GE(Message_List.size(), 2u);
  const auto brush = std::next(Message_List.begin());
  EXPECT_EQ((*brush)->TextLine, "You walked into some Needle Brush!");
  EXPECT_EQ((*brush)->style, MSG_RED);
  // The wound costs 2 or 3 of the 50 points, so only the range is checked.
  EXPECT_GE(Player->Current_HP, 47);
  EXPECT_LE(Player->Current_HP, 48);
  bool splashed = false;
  for (const TEffectCall& c : Effect_Log()) splashed |= c.Kind == "Footsplash";
  EXPECT_TRUE(splashed);

  // Beyond the south line on map "52" the narrative runs though there is no exit.
  Map_Filename = "52";
  Place_Player(50, 196);
  Global_Map_HandleX = 42;
  // Again 18 rows before the player, at 196 - 18 = 178; the step of two rows then ends on row 198.
  Global_Map_HandleY = 178;
  Player->Travel_Dir = 5;
  Start(*Player, ACTION_WALK);
  for (int i = 0; i < 40 && Player->Travel_Dir != 0; ++i) Frame();
  EXPECT_EQ(Player->Y, 198);
  ASSERT_FALSE(Script_Log().empty());
  EXPECT_EQ(Script_Log().back().Script, "narrative 52");
  EXPECT_EQ(Script_Log().back().AllowNarrative, 1);
}

// ------------------------------------------------------------------ fireflies

struct FireflyCase {
  int Cycle;
  int Outdoors;
  const char* Ambience;
  bool Expect;
};

class FireflyTest : public AnimationTest, public ::testing::WithParamInterface<FireflyCase> {};

TEST_P(FireflyTest, OnlyOnOutdoorNightsOutsideTheDesert) {
  const FireflyCase& c = GetParam();
  for (TTile& t : Map_Tile) t.Base = 5;
  Sys.Cycle = c.Cycle;
  Sys.Map_Outdoors = c.Outdoors;
  Sys.AtmosSound = c.Ambience;
  for (int i = 0; i < 300; ++i) Frame();
  int flies = 0;
  for (const TEffectCall& e : Effect_Log()) flies += e.Kind == "FireFly";
  // Only whether some appeared in the 300 frames is checked, not how many.
  EXPECT_EQ(flies > 0, c.Expect) << c.Cycle << " " << c.Ambience << " " << flies;
}

// The first four rows stand on both sides of each edge: cycles 750 and 1389 still have fireflies,
// 749 and 1390 do not. The desert is recognised under several sound names, with and without the
// extension.
INSTANTIATE_TEST_SUITE_P(Window, FireflyTest,
                         ::testing::Values(FireflyCase{749, 1, "forest_night.wav", false},
                                           FireflyCase{750, 1, "forest_night.wav", true},
                                           FireflyCase{1389, 1, "forest_night.wav", true},
                                           FireflyCase{1390, 1, "forest_night.wav", false},
                                           FireflyCase{900, 0, "forest_night.wav", false},
                                           FireflyCase{900, 1, "sfx_desert.wav", false},
                                           FireflyCase{900, 1, "atmos_desert.wav", false},
                                           FireflyCase{900, 1, "sfx_desert", false}));

// ------------------------------------------------------------------ creatures

TEST_F(AnimationTest, ThreeAttackersStartingTogetherAreStaggeredByTenFrames) {
  EntityPtr a = Creature(50, 104), b = Creature(52, 104), c = Creature(54, 104);
  for (const EntityPtr& e : {a, b, c}) {
    e->Attk_Entity = Player;
    Start(*e, ACTION_MELEE);
  }
  // All three start on the same tick, so the differences of 10 and 20 below come from the
  // controller alone. Sixty frames leave time for the last blow and for all three to be ready
  // again.
  for (int i = 0; i < 60; ++i) Frame();
  const std::vector<TStandInCall> hits = Calls("AI_Attack");
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].By, a.get());
  EXPECT_EQ(hits[1].By, b.get());
  EXPECT_EQ(hits[2].By, c.get());
  EXPECT_EQ(hits[1].Tick - hits[0].Tick, 10);
  EXPECT_EQ(hits[2].Tick - hits[0].Tick, 20);
  for (const EntityPtr& e : {a, b, c}) EXPECT_EQ(e->Action, ACTION_READY);
}

TEST_F(AnimationTest, ADyingCreatureIsRemovedAfterT23AndThePassGoesOn) {
  // The dying creature comes first in the list, so its removal happens while the pass still has
  // the other one to reach. The local pointer keeps it alive afterwards, which is why its Frame
  // and Tile can still be read.
  EntityPtr dying = Creature(50, 104), next = Creature(52, 104);
  Start(*dying, ACTION_DEAD);
  next->Attk_Entity = Player;
  Start(*next, ACTION_MELEE);
  std::map<int, int> frame_at;
  for (int t = 0; t <= 24; ++t) {
    Frame();
    if (t <= 23) frame_at[t] = dying->Frame;
  }
  EXPECT_EQ(frame_at[1], 12);
  EXPECT_EQ(frame_at[8], 13);
  EXPECT_EQ(frame_at[16], 14);
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Entity_List.front(), next);
  EXPECT_EQ(Map_Tile[dying->Tile].Flag & (1 << TFLAG_ENTITY), 0);
  EXPECT_EQ(Count("AI_Attack"), 1);  // the creature after it went on acting
}

TEST_F(AnimationTest, ASmallSheetKeepsItsPictureThroughFlinchStunAndDeath) {
  for (int action : {ACTION_HURT, ACTION_STUNNED, ACTION_DEAD}) {
    SetUp();
    EntityPtr e = Creature(50, 104);
    // Ten pictures do not reach 12 to 14, which the death test above sees on a sheet of fifteen,
    // so the creature must keep the picture it has.
    e->FrameCount = 10;
    e->Frame = 4;
    e->Hit_RecoveryTime = 10;
    // On the beat of the breathing test the picture would change at ticks 1005 and 1035. Sixteen
    // frames from here cover 1016 to 1031, between the two, and also stop before a dying creature
    // is removed.
    Sys.TGTicks = 1016;  // no breathing picture falls in the frames below
    Start(*e, action);
    for (int t = 0; t < 16; ++t) Frame();
    EXPECT_EQ(e->Frame, 4) << action;
  }
}

TEST_F(AnimationTest, TheBombthugWoundsItselfYetItsFirstSwingStillShows) {
  EntityPtr bomb = Creature(50, 104);
  bomb->ID = 19;
  bomb->Current_HP = 20;
  bomb->SND_ATTACK = "goblin_cry";
  bomb->Attk_Entity = Player;
  Start(*bomb, ACTION_MELEE);
  Frame();  // t = 0: the wound
  EXPECT_EQ(bomb->Action, ACTION_DEAD);
  EXPECT_EQ(bomb->Frame, 0);
  // Started on a later frame: its t = 1 picture plays on the call that kills it.
  SetUp();
  bomb = Creature(50, 104);
  bomb->ID = 19;
  bomb->Current_HP = 10;
  bomb->Attk_Entity = Player;
  Start(*bomb, ACTION_MELEE);
  // Steps over t = 0 without running the controller, so that the first call sees t = 1 and has
  // both the picture and the wound to deal with.
  ++Sys.TGTicks;
  Frame();  // t = 1
  EXPECT_EQ(bomb->Action, ACTION_DEAD);
  EXPECT_EQ(bomb->Frame, 9);
}

TEST_F(AnimationTest, ALateArrowHitsOnceItsOwnTargetWhenItLands) {
  EntityPtr archer = Creature(50, 110), first = Creature(50, 120), second = Creature(60, 120);
  archer->Attk_Entity = first;
  archer->Attk_Tile = first->Tile;
  archer->ID = 10;                   // an archer, whose arrow flies
  Projectiles_Land_At_Once = false;  // this arrow flies long
  Start(*archer, ACTION_BOW);
  for (int t = 0; t <= 55; ++t) Frame();
  Projectiles_Land_At_Once = true;
  EXPECT_EQ(Projectile_List.size(), 1u);
  // Unlike the player, who holds the bow until the arrow lands, a creature is ready again while
  // its arrow still flies.
  EXPECT_EQ(archer->Action, ACTION_READY);
  EXPECT_EQ(Count("AI_Attack"), 0);
  // The archer picks a new target; then the old arrow lands.
  archer->Attk_Entity = second;
  archer->Proj_Impact = 1;
  Frame();
  ASSERT_EQ(Count("AI_Attack"), 1);
  // The target is the one the arrow was shot at, not the one the archer has chosen since.
  EXPECT_EQ(Calls("AI_Attack")[0].At, first.get());
  EXPECT_EQ(archer->Proj_Impact, 0);
  // The next shot starts with nothing pending and hits its own target once.
  Start(*archer, ACTION_BOW);
  // Attk_Tile still names the first target's cell here, yet the blow must go to the creature in
  // Attk_Entity.
  for (int t = 0; t <= 55; ++t) Frame();
  ASSERT_EQ(Count("AI_Attack"), 2);
  EXPECT_EQ(Calls("AI_Attack")[1].At, second.get());
}

TEST_F(AnimationTest, WalkingCreaturesArriveAndSpringTrapsUnlessTheyFly) {
  for (int flying : {0, 1}) {
    SetUp();
    EntityPtr e = Creature(50, 104);
    const int dest = 50 + 100 * 106;
    e->ToX = 50;
    e->ToY = 106;
    e->Travel_Dir = 5;
    // Stands for the claim on the cell that a walker holds during its step; arrival must replace
    // it with the entity flag.
    Map_Tile[dest].Flag |= 1 << TFLAG_RESERVED;
    Map_Tile[dest].Tile_Code = TC_STEP_TRIGGER;
    Map_Tile[dest].Base = 130;
    auto trap = std::make_shared<TTInfo>();
    trap->Tile = dest;
    trap->Trap = 2;
    Ext_Tile_List.push_back(trap);
    e->IsFlying = flying;
    Start(*e, ACTION_WALK);
    int frames = 0;
    while (e->Action == ACTION_WALK && frames < 60) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 26) << flying;
    EXPECT_EQ(e->Tile, dest);
    EXPECT_EQ(e->ToX, 0);
    EXPECT_NE(Map_Tile[dest].Flag & (1 << TFLAG_ENTITY), 0);
    EXPECT_EQ(Map_Tile[dest].Flag & (1 << TFLAG_RESERVED), 0);
    EXPECT_EQ(Map_Tile[50 + 100 * 104].Flag & (1 << TFLAG_ENTITY), 0);
    EXPECT_EQ(trap->Trap == 0, flying == 0) << flying;  // the stand-in trap removes itself
    // The walker's arrival leaves an entry in the effect log, the flyer's none.
    EXPECT_EQ(Effect_Log().empty(), flying == 1) << flying;
  }
}

TEST_F(AnimationTest, AWalkWithoutADestinationEndsInPlace) {
  EntityPtr e = Creature(50, 104);
  e->Travel_Dir = 0;
  Start(*e, ACTION_WALK);
  Frame();
  EXPECT_EQ(e->Action, ACTION_READY);
  EXPECT_EQ(e->Tile, 50 + 100 * 104);
  EXPECT_NE(Map_Tile[e->Tile].Flag & (1 << TFLAG_ENTITY), 0);
  // With no destination set ToX and ToY are 0, which would work out as cell 0; the creature must
  // not be moved or flagged there.
  EXPECT_EQ(Map_Tile[0].Flag, 0);
  // With a destination it completes at once on the next call.
  e->ToX = 51;
  e->ToY = 104;
  Start(*e, ACTION_WALK);
  Frame();
  EXPECT_EQ(e->Tile, 51 + 100 * 104);
}

TEST_F(AnimationTest, SlowWalkersChangePictureByTheirRateAndARateOfZeroCountsAsOne) {
  struct {
    int Rate;
    // A rate of 2 changes the picture on every second frame and one of 4 on every fourth, so 8
    // frames give 4 and 2 changes. A rate of 1 gives none here, and 0 must give the same.
    int Changes;  // picture changes in 8 frames
  } cases[] = {{0, 0}, {1, 0}, {2, 4}, {4, 2}};
  for (const auto& c : cases) {
    SetUp();
    EntityPtr e = Creature(50, 104);
    e->MoveSpeed = 0.1f;
    e->AnimRate = c.Rate;
    e->ToX = 50;
    e->ToY = 106;
    e->Travel_Dir = 5;
    e->Frame = 2;
    Start(*e, ACTION_WALK);
    int changes = 0;
    for (int i = 0; i < 8; ++i) {
      const int before = e->Frame;
      Frame();
      changes += e->Frame != before;
    }
    EXPECT_EQ(changes, c.Changes) << c.Rate;
  }
}

TEST_F(AnimationTest, AStruckCellShakesForThreeFrames) {
  // Holds the cell and the tick of the blow. The frames at ticks 1000, 1001 and 1002 keep it, and
  // the one at 1003 clears it.
  Tile_Shake = {5101, Sys.TGTicks};
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Tile_Shake[0], 5101);
  Frame();
  EXPECT_EQ(Tile_Shake[0], 0);
}

}  // namespace

}  // namespace animation_test
