// Entering each of the world's maps through the game's own level loader, from the
// built working folder: one benchmark per map, named by its key. Entering a map makes
// its creatures, whose sprite sheets are decoded afresh for each map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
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
#include "world/level.h"
#include "world/mapfile.h"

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
  const fs::path save =
      fs::temp_directory_path() / ("quendral-map-load-" + std::to_string(getpid()));
  fs::create_directories(save / "tmp");
  SavePath = save.string() + "/";
  GFXpath = std::string(QUENDRAL_BINARY_DIR) + "/content-gfx/";
  std::error_code ec;
  fs::current_path(kWork, ec);
  if (ec) return false;
  Wire_Map_Hooks();
  Player = TEntity::New();
  Init_Player_Inventory();
  ready = 1;
  return true;
}

void BM_LoadMap(benchmark::State& state, const std::string& key) {
  if (!Set_Up()) {
    state.SkipWithError("the game's tables or working folder are missing");
    return;
  }
  for (auto _ : state) {
    if (Load_Dungeon_Level(key, 0) != 1) {
      state.SkipWithError(("map " + key + " does not load").c_str());
      break;
    }
    Entity_List.clear();
    Message_List.clear();
  }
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

// One benchmark per map of the working folder's data/.
const int kRegistered = [] {
  std::vector<std::string> keys;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kWork + "/data", ec))
    if (e.path().extension() == ".map") keys.push_back(e.path().stem().string());
  std::sort(keys.begin(), keys.end());
  for (const std::string& key : keys)
    benchmark::RegisterBenchmark(("BM_LoadMap/" + key).c_str(), BM_LoadMap, key)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  for (const std::string& key : keys)
    benchmark::RegisterBenchmark(("BM_ReadMap/" + key).c_str(), BM_ReadMap, key)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  return int(keys.size());
}();

}  // namespace
