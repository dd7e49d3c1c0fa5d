// The creatures' turn for 60 creatures in the player's window on a walled map, every
// one of them seeking a target (finding one, then walking or starting a blow), against
// the floor of the sight and distance checks that target finding must make.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "world/geometry.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

constexpr int kCreatures = 60;

struct Saved {
  std::vector<TEntity> creatures;
  TEntity player;
  std::array<TTile, MAP_CELLS> map;
};

void Setup_Map() {
  Sys = TSystem{};
  Reset_Map_State();
  for (int i = 0; i < MAP_CELLS; ++i) Map_Tile[i].Base = 1 + i % 140;
  // Short walls scattered over the map: sight lines and paths have to work round them.
  for (int y = 4; y < 196; y += 7)
    for (int x = (y * 3) % 11; x < 96; x += 13)
      for (int k = 0; k < 4; ++k) Map_Tile[x + k + y * 100].Barrier = BARRIER_SOLID;
  Init_Player_Inventory();
  Player = TEntity::New();
  Player->X = 50;
  Player->Y = 100;
  Player->Tile = 50 + 100 * 100;
  Map_Tile[Player->Tile].Barrier = 0;
  Player->MAX_HP = Player->Current_HP = 1000;
  Player->Mobility = MOBILITY_WANDER;
  Player->Action = ACTION_READY;
  Player->UpdateZones();
  Entity_List.clear();
  for (int i = 0; i < kCreatures; ++i) {
    EntityPtr e = TEntity::New();
    e->ID = 3;
    e->Species = i + 1;  // every other creature is fair game
    e->X = 42 + (i % 12) * 1 + (i / 12) % 2;
    e->Y = 76 + (i / 12) * 10 + (i % 3);
    e->Tile = e->HomeTile = e->X + 100 * e->Y;
    Map_Tile[e->Tile].Barrier = 0;
    Map_Tile[e->Tile].Flag |= 1 << TFLAG_ENTITY;
    e->FrameCount = 15;
    e->Facing = 1 + i % 8;
    e->MoveSpeed = 1.0f;
    e->MAX_HP = e->Current_HP = 1000;
    e->Mobility = MOBILITY_WANDER;
    e->AttackMethod = ACTION_MELEE;
    e->Range = 60;
    e->Action = ACTION_READY;
    e->UpdateZones();
    Entity_List.push_back(e);
  }
}

Saved Save() {
  Saved s;
  for (const EntityPtr& e : Entity_List) s.creatures.push_back(*e);
  s.player = *Player;
  s.map = Map_Tile;
  return s;
}

void Restore(const Saved& s) {
  int i = 0;
  for (const EntityPtr& e : Entity_List) *e = s.creatures[i++];
  *Player = s.player;
  Map_Tile = s.map;
  Sys.STAGE = STAGE_CREATURES;
}

void BM_CreatureTurn(benchmark::State& state) {
  Setup_Map();
  const Saved saved = Save();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(saved);
    state.ResumeTiming();
    Entity_Turn();
  }
  for (const EntityPtr& e : Entity_List) e->Attk_Entity.reset();
  Entity_List.clear();
  Player.reset();
}
BENCHMARK(BM_CreatureTurn)->Unit(benchmark::kMicrosecond);

// The floor: the 60 x 61 distance and sight checks of target finding, and nothing else.
void BM_TargetChecksFloor(benchmark::State& state) {
  Setup_Map();
  std::vector<int> cells;
  for (const EntityPtr& e : Entity_List) cells.push_back(e->Tile);
  for (auto _ : state) {
    int sum = 0;
    for (const int from : cells) {
      sum += Distance(from, Player->Tile) + LineOfSight(from, Player->Tile, 0);
      for (const int to : cells) sum += Distance(from, to) + LineOfSight(from, to, 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  Entity_List.clear();
  Player.reset();
}
BENCHMARK(BM_TargetChecksFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
