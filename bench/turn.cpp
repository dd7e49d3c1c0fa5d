// The game logic of one whole turn on a full map with 60 creatures in the player's
// window, all acting: the player's straight step frame by frame, the creatures' turn,
// the end of the turn, and the frames until every creature's walk or blow is over.
// Nothing is drawn: the benchmark advances the frame counter itself.
#include "world/turn.h"

#include <benchmark/benchmark.h>

#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "world/animation.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace {

constexpr int kCreatures = 60;

void Setup_Map() {
  Sys = TSystem{};
  Sys.STAGE = STAGE_PLAYER;
  Sys.GameOption[7] = 50;
  Reset_Map_State();
  for (int i = 0; i < MAP_CELLS; ++i) Map_Tile[i].Base = 1 + i % 140;
  Init_Player_Inventory();
  Player = TEntity::New();
  Player->RoundsPerTurn = 1;
  Player->X = 50;
  Player->Y = 100;
  Player->Tile = 50 + 100 * 100;
  Player->MAX_HP = Player->Current_HP = 1000;
  Player->UpdateZones();
  Player->Action = ACTION_READY;
  Global_Map_HandleX = Player->X - 8;
  Global_Map_HandleY = Player->Y - 18;
  Entity_List.clear();
  for (int i = 0; i < kCreatures; ++i) {
    EntityPtr e = TEntity::New();
    e->ID = 3;
    e->X = 44 + i % 12;
    e->Y = 86 + (i / 12) * 6;
    e->Tile = e->X + 100 * e->Y;
    e->FrameCount = 15;
    e->MoveSpeed = 1.0f;
    e->AnimRate = 2;
    e->MAX_HP = e->Current_HP = 1000;
    e->Action = ACTION_READY;
    Entity_List.push_back(e);
  }
}

// What the creatures' turn starts: every other creature a step south, the others a blow
// (thirty attackers starting together are staggered ten frames apart, so the turn's
// frames run to about 350).
void Start_Creature_Actions() {
  int i = 0;
  for (const EntityPtr& e : Entity_List) {
    e->Event_Point = Sys.TGTicks;
    if (i++ % 2 == 0) {
      e->Action = ACTION_WALK;
      e->ToX = e->X;
      e->ToY = e->Y + 2;
      e->Travel_Dir = 5;
    } else {
      e->Action = ACTION_MELEE;
      e->Attk_Entity = Player;
      e->Attk_Tile = Player->Tile;
    }
  }
}

// Puts the walkers back where they started.
void Return_Walkers() {
  int i = 0;
  for (const EntityPtr& e : Entity_List) {
    Map_Tile[e->Tile].Flag = 0;
    if (i++ % 2 == 0) e->Y -= 2;
    e->Tile = e->X + 100 * e->Y;
  }
}

bool All_Ready() {
  if (Player->Action != ACTION_READY) return false;
  for (const EntityPtr& e : Entity_List)
    if (e->Action != ACTION_READY) return false;
  return true;
}

void One_Turn() {
  // The player's step east (38 frames), ending with Advance_Stage.
  Player->Travel_Dir = 3;
  Player->Action = ACTION_WALK;
  Player->Event_Point = Sys.TGTicks;
  while (Sys.STAGE == STAGE_PLAYER) {
    Animation_Controller();
    ++Sys.TGTicks;
  }
  Start_Creature_Actions();
  Entity_Turn();  // hands the turn back; Advance_Stage runs EndOfTurn
  while (!All_Ready()) {
    Animation_Controller();
    ++Sys.TGTicks;
  }
  // Back to the start, so every turn is the same.
  Map_Tile[Player->Tile].Barrier = 0;
  Player->X = 50;
  Player->Y = 100;
  Player->Tile = 50 + 100 * 100;
  Global_Map_HandleX = Player->X - 8;
  Global_Map_HandleY = Player->Y - 18;
  Player->UpdateZones();
  Return_Walkers();
}

void BM_WholeTurn(benchmark::State& state) {
  Setup_Map();
  Reset_Stand_In_Log();
  const int start = Sys.TGTicks;
  for (auto _ : state) One_Turn();
  state.counters["frames_per_turn"] = double(Sys.TGTicks - start) / double(state.iterations());
  Player.reset();
  Entity_List.clear();
}
BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// One frame of the controller with 60 creatures in the middle of their actions.
void BM_ControllerFrame(benchmark::State& state) {
  Setup_Map();
  Start_Creature_Actions();
  for (auto _ : state) {
    Animation_Controller();
    ++Sys.TGTicks;
    if (All_Ready()) {
      state.PauseTiming();
      Return_Walkers();
      Start_Creature_Actions();
      state.ResumeTiming();
    }
  }
  Player.reset();
  Entity_List.clear();
}
BENCHMARK(BM_ControllerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
