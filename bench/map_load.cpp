// Entering each of the world's maps through the game's own level loader, from the
// built working folder, named by its key. Entering a map makes its creatures; the cost
// is mostly decoding the sprite sheets the map needs that the map left did not use.
// A creature's sheet is decoded when it is first drawn, so the benchmarks marked "view"
// also decode the sheets of the creatures the first frame shows.
//   BM_LoadMap/KEY        entering KEY again from KEY
//   BM_EnterMap/FROM>KEY  entering KEY from FROM over an edge or through a portal (view)
//   BM_EnterCold/KEY      entering KEY with no sheet decoded (the first map of a game,
//                         or quick travel from a map sharing no creature with KEY)
//   BM_EnterColdView/KEY  the same, with the view's sheets
//   BM_ReadMap/KEY        only the map's three files read and checked
// Time is the wall clock: on a core shared with other work it takes in their turns on
// the core too (the loader runs alone in its process and does not wait on the disk), so
// an entry slow in Time alone is busy neighbours; compare CPU. `faults` counts the pages
// an entry had to be given afresh: a large block allocated and freed on every entry is
// either reused or faulted in again depending on what the benchmarks before it left
// free, so it makes the figure depend on the order they run in.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/system.h"
#include "core/volumes.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "platform/audio.h"
#include "resources/archives.h"
#include "ui/messages.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kWork = std::string(QUENDRAL_BINARY_DIR) + "/game";

// The game as the map loader needs it: tables, null audio, a save folder of its own,
// the working folder as the current folder.
bool Set_Up() {
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready = 0;
  Register_Embedded_Files();
  if (!Load_Item_Sheet()) return false;
  plat::AudioInit("null");
  static const TScratchFolder save("quendral-map-load");
  fs::create_directories(save.Path / "tmp");
  SavePath = save.Path.string() + "/";
  GFXpath = std::string(QUENDRAL_BINARY_DIR) + "/content-gfx/";
  std::error_code ec;
  fs::current_path(kWork, ec);
  if (ec) return false;
  Wire_Map_Hooks();
  Wire_Core_Hooks();
  Player = TEntity::New();
  Init_Player_Inventory();
  // The view window the game opens with.
  Sys.RendXmin = 1;
  Sys.RendXmax = 14;
  Sys.RendYmin = -2;
  Sys.RendYmax = 43;
  ready = 1;
  return true;
}

// The pages this thread has been given since it started (minor page faults).
long Faults() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return r.ru_minflt;
}

// Reports the pages given per timed entry; `faults` holds their sum.
void Report_Faults(benchmark::State& state, long faults) {
  state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

void BM_LoadMap(benchmark::State& state, const std::string& key) {
  if (!Set_Up()) {
    state.SkipWithError("the game's tables or working folder are missing");
    return;
  }
  const long before = Faults();
  for (auto _ : state) {
    if (Load_Dungeon_Level(key, 0) != 1) {
      state.SkipWithError(("map " + key + " does not load").c_str());
      break;
    }
    Entity_List.clear();
    Message_List.clear();
  }
  Report_Faults(state, Faults() - before);
}

// What the first frame after entering adds: the sheets of the creatures on the cells
// the renderer walks.
void Decode_View_Sheets() {
  for (const EntityPtr& e : Entity_List) {
    const int c = e->X - Global_Map_HandleX, r = e->Y - Global_Map_HandleY;
    if (c >= Sys.RendXmin - 3 && c <= Sys.RendXmax + 3 && r >= Sys.RendYmin - 2 &&
        r <= Sys.RendYmax + 2)
      benchmark::DoNotOptimize(Entity_Sheet(e->GFX));
  }
}

// Entering `key` after entering `from` untimed: the sheets both maps use stay decoded.
void BM_EnterMap(benchmark::State& state, const std::string& from, const std::string& key) {
  if (!Set_Up()) {
    state.SkipWithError("the game's tables or working folder are missing");
    return;
  }
  long faults = 0, mark = Faults();
  for (auto _ : state) {
    state.PauseTiming();
    faults += Faults() - mark;
    const bool left = Load_Dungeon_Level(from, 0) == 1;
    mark = Faults();
    state.ResumeTiming();
    if (!left || Load_Dungeon_Level(key, 0) != 1) {
      state.SkipWithError(("map " + from + " or " + key + " does not load").c_str());
      break;
    }
    Decode_View_Sheets();
  }
  Report_Faults(state, faults + Faults() - mark);
  Entity_List.clear();
  Message_List.clear();
}

// Entering `key` with every sheet released untimed first: the worst case.
void BM_EnterCold(benchmark::State& state, const std::string& key, bool view) {
  if (!Set_Up()) {
    state.SkipWithError("the game's tables or working folder are missing");
    return;
  }
  long faults = 0, mark = Faults();
  for (auto _ : state) {
    state.PauseTiming();
    faults += Faults() - mark;
    Entity_List.clear();
    Release_Entity_Sprites();
    mark = Faults();
    state.ResumeTiming();
    if (Load_Dungeon_Level(key, 0) != 1) {
      state.SkipWithError(("map " + key + " does not load").c_str());
      break;
    }
    if (view) Decode_View_Sheets();
  }
  Report_Faults(state, faults + Faults() - mark);
  Entity_List.clear();
  Message_List.clear();
}

// The maps reachable from `key` over its edges and through its portals, read through
// the game's own loader.
std::set<std::string> Ways_Out(const std::string& key, const std::set<std::string>& world) {
  std::set<std::string> out;
  if (!Set_Up() || Load_Dungeon_Level(key, 0) != 1) return out;
  for (const std::string* edge :
       {&Border_Map_North, &Border_Map_East, &Border_Map_South, &Border_Map_West})
    out.insert(*edge);
  for (const TTInfoPtr& rec : Ext_Tile_List)
    if (rec && Tile_In_Map(rec->Tile) && Map_Tile[rec->Tile].Tile_Code == TC_PORTAL)
      out.insert(rec->Description);
  std::set<std::string> known;
  for (const std::string& k : out)
    if (k != key && world.count(k)) known.insert(k);
  Entity_List.clear();
  Message_List.clear();
  return known;
}

// Only the map's three files read and checked (no creatures made, no sheets decoded):
// how much of entering a map is the map itself.
void BM_ReadMap(benchmark::State& state, const std::string& key) {
  for (auto _ : state) {
    TMapData data;
    std::string error;
    if (!Load_Map_Data(kWork + "/data/", key, TMapVariant::Data, data, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(data.Cells.data());
  }
}

}  // namespace

// Registered in main, not during static start-up: finding the links between maps
// enters each map through the game, whose globals must be built by then.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> keys;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kWork + "/data", ec))
    if (e.path().extension() == ".map") keys.push_back(e.path().stem().string());
  std::sort(keys.begin(), keys.end());
  const auto each = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
  };
  for (const std::string& key : keys)
    each(benchmark::RegisterBenchmark(("BM_LoadMap/" + key).c_str(), BM_LoadMap, key));
  const std::set<std::string> world(keys.begin(), keys.end());
  std::vector<std::pair<std::string, std::string>> links;  // (to, from)
  for (const std::string& from : keys)
    for (const std::string& to : Ways_Out(from, world)) links.emplace_back(to, from);
  std::sort(links.begin(), links.end());
  for (const auto& [to, from] : links)
    each(benchmark::RegisterBenchmark(("BM_EnterMap/" + from + ">" + to).c_str(), BM_EnterMap, from,
                                      to));
  for (const std::string& key : keys)
    each(benchmark::RegisterBenchmark(("BM_EnterCold/" + key).c_str(), BM_EnterCold, key, false));
  for (const std::string& key : keys)
    each(
        benchmark::RegisterBenchmark(("BM_EnterColdView/" + key).c_str(), BM_EnterCold, key, true));
  for (const std::string& key : keys)
    each(benchmark::RegisterBenchmark(("BM_ReadMap/" + key).c_str(), BM_ReadMap, key));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
