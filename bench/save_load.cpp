// Saving and loading a game that has been far: eight visited maps full of objects and
// creatures and three merchants' stock files in the working folder. Each measure also
// copies the same folder with CopyDir in the same run and reports its time against it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "resources/archives.h"
#include "ui/messages.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/mapfile.h"
#include "world/save.h"
#include "world/tile.h"

namespace fs = std::filesystem;

namespace {

// Times Save_Game and Load_Slot from samples of its own and publishes their medians as counters
// beside that of a plain folder copy. Both benchmarks call Game first: it builds the played game
// on the first call, only returns its root later, and sets SavePath, which the paths after it
// need. They share that one game and slot 1, but the loading benchmark fills the slot itself, so
// it can run alone. The copy is timed after the loop, on the folder as the measured calls left it.
constexpr int kMaps = 8;

// Every cell covered, an object record every 60 cells with eight items, 60 creatures.
TMapData Full_Map(const std::string& key) {
  TMapData d;
  d.Variant = TMapVariant::Data;
  d.Header.Key = key;
  d.Header.Name = "Field " + key;
  d.Header.Parallax = "EMPTY";
  d.Header.Start_Column = 50;
  d.Header.Start_Row = 100;
  d.Header.Outdoors = 1;
  d.Cells.assign(MAP_CELLS, TMapCell{});
  for (int c = 0; c < MAP_CELLS; ++c) {
    d.Cells[c].Base = 10 + c % 50;
    d.Cells[c].Base_Decal = c % 7;
  }
  for (int c = 205; c < MAP_CELLS - 200; c += 60) {
    if (c % MAP_COLUMNS == 0 || c % MAP_COLUMNS == 99) continue;
    d.Cells[c].Obj = 11;
    d.Cells[c].Tile_Code = 3;
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = c;
    rec->Description = "Chest " + std::to_string(c);
    // The reference matters: each slot of the record gets an item of its own, where a loop by
    // value would fill copies and leave the chest empty.
    for (auto& slot : rec->Item) {
      slot = std::make_shared<TItem>();
      slot->Description = "Torch";
      slot->Quantity = 1;
    }
    d.Records.push_back(rec);
  }
  for (int n = 0; n < 60; ++n) {
    TEntityRecord r;
    r.ID = 1 + n % 2;
    r.X = 5 + n % 90;
    r.Y = 5 + 3 * n;
    r.Facing = 1 + n % 8;
    // Rows go up by three, so no two creatures share a cell: n = 59 gives X 64, Y 182 and the home
    // tile 64 + 182 * MAP_COLUMNS.
    r.HomeTile = r.X + MAP_COLUMNS * r.Y;
    d.Creatures.push_back(r);
  }
  return d;
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 30 samples take index 15, the sixteenth smallest. No samples give 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The bench's folder in the temporary folder, removed when the program ends.
struct TBenchFolder {
  std::string Path;
  // An empty Path means no folder was set up, so nothing is removed. The error_code overloads keep
  // a failed step from throwing out of the destructor.
  ~TBenchFolder() {
    if (Path.empty()) return;
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(ec), ec);  // the folder is the working folder
    fs::remove_all(Path, ec);
  }
};

// The game, made once: the working folder, the eight maps visited, the stock files.
const std::string& Game() {
  static TBenchFolder folder;
  // Runs once, however many benchmarks call Game; if it throws, root stays unset and the next call
  // starts again from the top.
  static const std::string root = [] {
    const std::string dir =
        (fs::temp_directory_path() / ("quendral-bench-save-" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    folder.Path = dir;
    fs::create_directories(dir + "/data");
    fs::create_directories(dir + "/save/tmp");
    for (int k = 1; k <= SAVE_SLOTS; ++k)
      fs::create_directories(dir + "/save/slot" + std::to_string(k));
    fs::current_path(dir);
    // The closing slash is needed, as "tmp" and "slot1" are appended directly.
    SavePath = dir + "/save/";
    Register_Embedded_Files();
    GFXpath = std::string(QUENDRAL_BINARY_DIR) + "/content-gfx/";
    plat::AudioInit("null");
    Wire_Map_Hooks();
    Wire_Core_Hooks();
    Init_Player_Inventory();
    Player = TEntity::New();
    Player->Name = "Tamsin";
    Player->Class = "Fighter";
    Player->Alignment = ALIGN_PEACEFUL;
    Player->GROSS_HP = Player->MAX_HP = Player->Current_HP = 30;
    for (int m = 0; m < kMaps; ++m) {
      const std::string key = "field" + std::to_string(m);
      std::string error;
      if (!Write_Map_Data(dir + "/data/", Full_Map(key), error)) throw std::runtime_error(error);
      if (Load_Dungeon_Level(key, m == 0 ? 0 : 1) != 1)
        throw std::runtime_error("cannot enter " + key);
    }
    for (const char* merchant : {"erik.mer", "siam.mer", "porter.mer"}) {
      std::ofstream f(SavePath + "tmp/" + merchant, std::ios::binary);
      f << std::string(20000, 's');
    }
    Sys.TotalSecs = 5400;
    return dir;
  }();
  return root;
}

// The median time of copying `folder` with CopyDir, 15 times.
double Copy_Median(const std::string& folder) {
  std::vector<double> times;
  const std::string copy = Game() + "/copy";
  for (int i = 0; i < 15; ++i) {
    // The last copy goes before the clock starts, so every sample writes to a folder that is not
    // there and no deletion is counted.
    fs::remove_all(copy);
    const auto t0 = std::chrono::steady_clock::now();
    plat::CopyDir(folder, copy);
    times.push_back(Ms(std::chrono::steady_clock::now() - t0));
  }
  fs::remove_all(copy);
  return Median(times);
}

void BM_QuickSave(benchmark::State& state) {
  Game();
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Save_Game(1);
    times.push_back(Ms(std::chrono::steady_clock::now() - t0));
    // Cleared after the sample is taken, so median_ms leaves it out, though the library's own time
    // includes it.
    Message_List.clear();
  }
  const double copy = Copy_Median(SavePath + "tmp");
  state.counters["median_ms"] = Median(times);
  state.counters["copydir_ms"] = copy;
  state.counters["ratio"] = Median(times) / copy;
}

void BM_LoadSlot(benchmark::State& state) {
  Game();
  if (!Save_Slot(1, "QuickSave")) {
    state.SkipWithError("the game could not be saved");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!Load_Slot(1)) {
      state.SkipWithError("the slot could not be loaded");
      // SkipWithError does not end a range-for loop by itself; leaving here also keeps the failed
      // load out of the samples.
      break;
    }
    times.push_back(Ms(std::chrono::steady_clock::now() - t0));
    Message_List.clear();
  }
  const double copy = Copy_Median(SavePath + "slot1");
  state.counters["median_ms"] = Median(times);
  state.counters["per_map_ms"] = Median(times) / kMaps;
  state.counters["copydir_ms"] = copy;
  state.counters["ratio"] = Median(times) / copy;
}

}  // namespace

BENCHMARK(BM_QuickSave)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond)->Iterations(30);
