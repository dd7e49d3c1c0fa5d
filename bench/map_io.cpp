// Reading and writing a full visited map: 20,000 cells, 300 object records with eight
// items each, 60 creatures.
#include <benchmark/benchmark.h>

#include "items/item.h"
#include "platform/filesys.h"
#include "world/mapfile.h"

namespace {

// Builds the map in memory without touching the disk. The name "bench" and the Tmp variant are
// what BM_ReadMap asks for when it loads the file, so they must change together.
TMapData Full_Map() {
  TMapData d;
  d.Variant = TMapVariant::Tmp;
  // The values are matched to the header's fields by position, so a field added or moved in
  // TMapHeader shifts those after it.
  d.Header = TMapHeader{"bench",
                        "Bench Vale",
                        "a.ogg",
                        "b.ogg",
                        "n",
                        "e",
                        "s",
                        "w",
                        "EMPTY",
                        "atmos.wav",
                        33,
                        172,
                        1,
                        0xC8BEAA,
                        0,
                        0,
                        0,
                        17233,
                        MAP_NO_PLAYER_CELL,
                        MAP_NO_PLAYER_CELL};
  d.Cells.resize(MAP_CELLS);
  for (int i = 0; i < MAP_CELLS; ++i) {
    // Different remainders keep neighbouring cells unlike each other; cell 100 gets 1, 101, 40,
    // 200, 5 and 22.
    d.Cells[i] = TMapCell{i % 3, 81 + i % 40, i % 60, (i * 7) % 250, i % 19, i % 26};
  }
  for (int r = 0; r < 300; ++r) {
    auto rec = std::make_shared<TTInfo>();
    // Steps of 61 give each record its own cell; the last is 100 + 299 * 61 = 18339, still inside
    // the map.
    rec->Tile = 100 + r * 61;
    rec->Description = "Oak Chest";
    rec->Condition = 40;
    rec->State = 1;
    rec->Script = "no_crime";
    for (int s = 0; s < TTINFO_ITEMS; ++s) {
      // Every place gets an item object, but only the first four are filled in; the rest keep
      // their default values.
      rec->Item[s] = std::make_shared<TItem>();
      if (s < 4) {
        rec->Item[s]->Description = "Healing Elixir I";
        rec->Item[s]->Item_Category = IC_POTION;
        rec->Item[s]->Quantity = 2;
        rec->Item[s]->Script = "heal 20";
      }
    }
    d.Records.push_back(rec);
  }
  for (int c = 0; c < 60; ++c) {
    TEntityRecord e;
    e.ID = 1 + c % 40;
    e.X = 10 + c;
    e.Y = 20 + c * 2;
    e.Facing = 4;
    e.Current_HP = 30;
    // A cell number is x + 100 * y: the last creature, at 69 and 138, has home cell 13869.
    e.HomeTile = e.X + 100 * e.Y;
    d.Creatures.push_back(e);
  }
  return d;
}

std::string Scratch() {
  const std::string dir = std::string(QUENDRAL_BINARY_DIR) + "/bench-scratch/";
  plat::CreateDir(dir, true);
  return dir;
}

// The map is built once, outside the timing, and each pass writes it again to the same folder.
void BM_WriteMap(benchmark::State& state) {
  const TMapData map = Full_Map();
  const std::string dir = Scratch();
  std::string error;
  for (auto _ : state) {
    if (!Write_Map_Data(dir, map, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_WriteMap)->Unit(benchmark::kMillisecond);

// Writes the map itself first, so it does not depend on BM_WriteMap having run.
void BM_ReadMap(benchmark::State& state) {
  const std::string dir = Scratch();
  std::string error;
  if (!Write_Map_Data(dir, Full_Map(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    // A new map for each pass, so nothing is carried over from the last load; making and freeing
    // it is part of the time.
    TMapData map;
    if (!Load_Map_Data(dir, "bench", TMapVariant::Tmp, map, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_ReadMap)->Unit(benchmark::kMillisecond);

// Times the two encoders alone, with no files written, to set beside BM_WriteMap.
void BM_EncodeMap(benchmark::State& state) {
  const TMapData map = Full_Map();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Encode_Map_File(map));
    benchmark::DoNotOptimize(Encode_Ent_File(map));
  }
}
BENCHMARK(BM_EncodeMap)->Unit(benchmark::kMillisecond);

}  // namespace
