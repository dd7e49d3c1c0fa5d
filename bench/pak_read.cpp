// Reading a 20 MB archive of 500 pictures into the archive manager (opening it, and
// opening it with every item then read), against inflating the same blocks with
// nothing but zlib's uncompress; the game's own working folder; and decoding the
// game's pictures, against libpng alone.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx_internal.h"
#include "platform/graphics.h"
#include "resources/pakfile.h"

namespace {

constexpr int kItems = 500;
constexpr int kSide = 106;  // noisy opaque RGBA: about 40 KB of PNG each, 20 MB in all

struct Block {
  std::vector<uint8_t> Packed;
  std::size_t Real;
};

void Put32(std::ofstream& f, int32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  f.write(reinterpret_cast<const char*>(b), 4);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  uLongf n = compressBound(uLong(in.size()));
  std::vector<uint8_t> out(n);
  compress2(out.data(), &n, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION);
  out.resize(n);
  return out;
}

// The archive, made once per run in a scratch folder that goes when the run ends.
struct Fixture {
  std::filesystem::path Dir;
  std::vector<Block> Blocks;
  int64_t FileBytes = 0;

  Fixture() {
    Dir =
        std::filesystem::temp_directory_path() / ("quendral-pak-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    uint32_t seed = 12345;
    std::vector<uint8_t> table;
    const auto put = [&](int32_t v) {
      for (int i = 0; i < 4; ++i) table.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    for (int i = 0; i < kItems; ++i) {
      plat::PixmapPtr p = plat::CreatePixmap(kSide, kSide);
      for (uint32_t& px : p->Pixels) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        px = seed | 0xFF000000u;
      }
      auto bank = std::make_shared<plat::TBank>();
      plat::StreamPtr s = plat::CreateBankStream(bank);
      plat::SavePixmapPNG(p, *s);
      Blocks.push_back({Deflate(bank->Data), bank->Data.size()});
      put(int32_t(Blocks.back().Packed.size()));
      put(0);
      put(int32_t(Blocks.back().Real));
      put(2);
      std::string name = "picture" + std::to_string(i) + ".png";
      name.resize(TTableItem::NAME_SIZE, '\0');
      table.insert(table.end(), name.begin(), name.end());
    }
    const std::vector<uint8_t> packedTable = Deflate(table);
    std::ofstream f(Dir / "gfx.pak", std::ios::binary);
    Put32(f, PAK_MAGIC);
    Put32(f, PAK_VERSION_1_1);
    Put32(f, kItems);
    Put32(f, int32_t(packedTable.size()));
    Put32(f, int32_t(table.size()));
    f.write(reinterpret_cast<const char*>(packedTable.data()), std::streamsize(packedTable.size()));
    for (const Block& b : Blocks)
      f.write(reinterpret_cast<const char*>(b.Packed.data()), std::streamsize(b.Packed.size()));
    FileBytes = int64_t(f.tellp());
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

Fixture& Archive() {
  static Fixture fixture;
  return fixture;
}

void BM_ManagerReadsArchive(benchmark::State& state) {
  Fixture& fx = Archive();
  for (auto _ : state) {
    TPakFileManagerPtr man = TPakFileManager::Create(fx.Dir.string(), ".pak");
    if (man->Map.size() != std::size_t(kItems)) state.SkipWithError("items missing");
    benchmark::DoNotOptimize(man);
  }
  state.SetBytesProcessed(state.iterations() * fx.FileBytes);
  state.counters["archive_MB"] = double(fx.FileBytes) / 1e6;
}
BENCHMARK(BM_ManagerReadsArchive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Items inflate when first read: the same archive with every item then read once,
// which is what the floor below measures.
void BM_ManagerReadsArchiveAndEveryItem(benchmark::State& state) {
  Fixture& fx = Archive();
  for (auto _ : state) {
    TPakFileManagerPtr man = TPakFileManager::Create(fx.Dir.string(), ".pak");
    for (const auto& [key, item] : man->Map)
      if (item->Damaged()) state.SkipWithError("an item did not inflate");
    benchmark::DoNotOptimize(man);
  }
  state.SetBytesProcessed(state.iterations() * fx.FileBytes);
}
BENCHMARK(BM_ManagerReadsArchiveAndEveryItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the same blocks, already in memory, inflated by uncompress into
// buffers that are all kept until the pass ends, as the manager keeps its items.
void BM_PlainUncompress(benchmark::State& state) {
  Fixture& fx = Archive();
  for (auto _ : state) {
    std::vector<std::vector<uint8_t>> kept;
    kept.reserve(fx.Blocks.size());
    for (const Block& b : fx.Blocks) {
      kept.emplace_back(b.Real);
      uLongf n = uLongf(b.Real);
      uncompress(kept.back().data(), &n, b.Packed.data(), uLong(b.Packed.size()));
    }
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetBytesProcessed(state.iterations() * fx.FileBytes);
}
BENCHMARK(BM_PlainUncompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game's own working folder (<build>/game), as start-up opens it: its archive
// alone, its loose files alone, and both through the manager.
std::string GameFolder() {
  return std::string(QUENDRAL_BINARY_DIR) + "/game/";
}

void BM_GameArchive(benchmark::State& state) {
  for (auto _ : state) {
    TPakFileManager man;
    man.LoadPaks(GameFolder(), ".pak");
    if (man.Map.empty()) state.SkipWithError("no gfx.pak in the game folder");
    benchmark::DoNotOptimize(man.Map);
  }
}
BENCHMARK(BM_GameArchive)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GameLooseFiles(benchmark::State& state) {
  for (auto _ : state) {
    TPakFileManager man;
    man.Ext = ".pak";
    man.LoadFiles(GameFolder());
    if (man.Map.empty()) state.SkipWithError("no loose files in the game folder");
    benchmark::DoNotOptimize(man.Map);
  }
}
BENCHMARK(BM_GameLooseFiles)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GameFolderManager(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TPakFileManager::Create(GameFolder(), ".pak"));
}
BENCHMARK(BM_GameFolderManager)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Decoding every picture of the game's archive, as the loaders do.
const std::vector<std::vector<uint8_t>>& GamePictures() {
  static const std::vector<std::vector<uint8_t>> pictures = [] {
    std::vector<std::vector<uint8_t>> out;
    if (auto pak = TPakFile::Create(GameFolder() + "gfx.pak"))
      for (const TPakItemPtr& item : pak->Items) out.push_back(item->GetBinary());
    return out;
  }();
  return pictures;
}

void BM_DecodeGamePictures(benchmark::State& state) {
  const auto& pictures = GamePictures();
  if (pictures.empty()) state.SkipWithError("no gfx.pak in the game folder");
  int64_t pixels = 0;
  for (auto _ : state) {
    for (const auto& png : pictures) {
      plat::PixmapPtr p = plat::LoadPixmapPNG(png.data(), png.size());
      if (!p) state.SkipWithError("a picture did not decode");
      pixels += p ? int64_t(p->Pixels.size()) : 0;
    }
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_DecodeGamePictures)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
