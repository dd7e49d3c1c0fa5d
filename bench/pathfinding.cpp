// Creatures finding their way on a full map: walls, doors, water and burning cells,
// 60 creatures each walking towards a cell 15 columns away until it arrives or has
// taken 30 steps (each step landed at once), and one call of every movement method
// for all 60.
#include <benchmark/benchmark.h>

#include <vector>

#include "creatures/entity.h"
#include "platform/system.h"
#include "world/tile.h"

namespace {

// The benchmark names below carry this count too (BM_SixtyPaths, the _x60 names), so they change
// together.
constexpr int CREATURES = 60;

// The pattern every pass starts from: Fresh_World copies it into the game's globals and nothing
// writes to it once built. Starts and Targets are both indexed by creature.
struct TBenchWorld {
  std::array<TTile, MAP_CELLS> Cells{};
  std::list<TTInfoPtr> Records;
  std::vector<int> Starts, Targets;
};

const TBenchWorld& World() {
  // Built on the first call, which both benchmarks make through Fresh_World with the clock
  // stopped; later calls only return it.
  static const TBenchWorld w = [] {
    TBenchWorld b;
    plat::SeedRnd(12345);
    for (int t = 0; t < MAP_CELLS; ++t) {
      TTile& c = b.Cells[t];
      const int col = t % MAP_COLUMNS, row = t / MAP_COLUMNS;
      // Every cell draws one roll, the border included, read in bands: 1 to 12 wall, 13 to 16
      // water, 17 and 18 fire, 19 and 20 a shut door, locked only on 20.
      const int roll = plat::Rand(1, 100);
      if (col == 0 || col == 99 || row < 2 || row > 197 || roll <= 12) {
        c.Barrier = BARRIER_SOLID;
      } else if (roll <= 16) {
        c.Base = 125;
        c.Barrier = 5;
      } else if (roll <= 18) {
        c.Flag = 1 << TFLAG_BURNING;
      } else if (roll <= 20) {
        c.Barrier = BARRIER_SOLID;
        c.Tile_Code = TC_DOOR;
        c.Obj = 101;
        auto rec = std::make_shared<TTInfo>();
        rec->Tile = t;
        rec->State = STATE_SHUT;
        rec->Lock = roll == 20 ? 30 : 0;
        b.Records.push_back(rec);
      }
    }
    for (int i = 0; i < CREATURES; ++i) {
      // Six creatures to a row of the grid: number 59 starts at column 70, row 173, and heads for
      // column 85. Starts lie 12 columns apart and targets 15 further on, so no target is another
      // creature's start.
      const int col = 10 + (i % 6) * 12, row = 20 + (i / 6) * 17;
      const int start = col + MAP_COLUMNS * row;
      // Clears whatever the roll put under the creature. The target keeps its roll and may be a
      // wall, so some walks end without arriving.
      b.Cells[start] = TTile{};
      b.Starts.push_back(start);
      b.Targets.push_back(start + 15);
    }
    return b;
  }();
  return w;
}

std::vector<EntityPtr> Fresh_World() {
  const TBenchWorld& w = World();
  Map_Tile = w.Cells;
  Ext_Tile_List.clear();
  // Each record is copied, not just its pointer, so a door changed in one pass is back as built in
  // the next.
  for (const auto& r : w.Records) Ext_Tile_List.push_back(std::make_shared<TTInfo>(*r));
  std::vector<EntityPtr> all;
  for (int i = 0; i < CREATURES; ++i) {
    auto e = TEntity::New();
    e->FrameCount = 15;
    e->Action = ACTION_READY;
    e->OpenDoors = i % 2;
    e->IsFlying = i % 7 == 0;
    e->Tile = e->HomeTile = w.Starts[i];
    e->X = e->Tile % MAP_COLUMNS;
    e->Y = e->Tile / MAP_COLUMNS;
    e->UpdateZones();
    Map_Tile[e->Tile].Flag |= 1 << TFLAG_ENTITY;
    all.push_back(e);
  }
  return all;
}

// Finishes a step at once, without its frames of animation. The old cell's mark goes before Tile
// changes, and ToX and ToY are read before they are zeroed; otherwise the wrong cell would be
// marked.
void Land(TEntity& e) {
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

// All 60 creatures walk their paths: up to 30 steps each, until they arrive.
void BM_SixtyPaths(benchmark::State& state) {
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<EntityPtr> all = Fresh_World();
    state.ResumeTiming();
    // One creature finishes its whole walk before the next begins, so later ones meet the earlier
    // ones where they stopped.
    for (int i = 0; i < CREATURES; ++i) {
      TEntity& e = *all[i];
      const int target = World().Targets[i];
      for (int n = 0; n < 30 && e.Tile != target; ++n) {
        e.FindPath(target);
        // With no step begun there is no destination for Land to use.
        if (e.Action != ACTION_WALK) break;
        Land(e);
        ++steps;
      }
    }
    benchmark::DoNotOptimize(steps);
  }
  state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SixtyPaths)->Unit(benchmark::kMicrosecond);

// One call of a movement method for each of the 60 creatures (no step landed).
template <int Method>
void BM_OneCallEach(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<EntityPtr> all = Fresh_World();
    state.ResumeTiming();
    for (int i = 0; i < CREATURES; ++i) {
      TEntity& e = *all[i];
      const int target = World().Targets[i];
      // Method is fixed at compile time, so choosing the call adds no work that varies between the
      // benchmarks.
      switch (Method) {
        case 0:
          e.FindPath(target);
          break;
        case 1:
          e.MoveTowards(target);
          break;
        case 2:
          e.MoveAway(target);
          break;
        case 3:
          e.MoveRandom();
          break;
        default:
          e.Move_From_Fire();
          break;
      }
    }
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK_TEMPLATE(BM_OneCallEach, 0)->Name("FindPath_x60")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneCallEach, 1)->Name("MoveTowards_x60")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneCallEach, 2)->Name("MoveAway_x60")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneCallEach, 3)->Name("MoveRandom_x60")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneCallEach, 4)->Name("Move_From_Fire_x60")->Unit(benchmark::kMicrosecond);

}  // namespace
