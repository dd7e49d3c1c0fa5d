// The main menu standing, frame after frame, on the generated content: the backdrop
// scrolled twice, the firefly, the foreground twice at double size (a smooth stretch
// of 1600 x 600), the buttons and the pointer, drawn into the frame in memory as a
// window without a GPU draws it (the menu moves: no frame is skipped as a repeat).
// Counters: the median time of one frame, and the bytes of smooth stretches kept from
// one frame to the next.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "platform/audio.h"
#include "platform/gfx_internal.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "ui/menus.h"
#include "ui/pointer.h"

namespace fs = std::filesystem;

namespace {

void BM_MenuFrame(benchmark::State& state) {
  constexpr int kFrames = 60;
  const fs::path old_cwd = fs::current_path();
  fs::current_path(std::string(QUENDRAL_BINARY_DIR) + "/game");
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  plat::Harness_Reset();
  plat::Harness_Apply(cfg);
  int status = 0;
  Register_Embedded_Files();
  plat::AudioInit("null");
  if (!Startup_Check_Archive(status) || !Startup_Open_Archives()) {
    state.SkipWithError("no game folder: build the content first");
    fs::current_path(old_cwd);
    return;
  }
  plat::UseOffscreen(true);
  plat::Graphics(800, 600, 0, 0);
  Startup_Load_Fonts();
  Startup_Create_Lists();
  Init_Text_Tables();
  Startup_Load_Images(status);
  TSystem::Initialize();
  Startup_Game_Tables();
  TPointer::Create();
  const TMenuArt art = Load_Menu_Art();

  std::vector<double> frame_ms;
  for (auto _ : state) {
    state.PauseTiming();
    plat::Harness_Reset();
    cfg.MaxFrames = kFrames;
    plat::Harness_Apply(cfg);
    Menu_Art_Ahead = std::make_shared<TMenuArt>(art);  // the art as the title leaves it
    // Each frame rasterised as a window drawn in memory does (a headless run draws only
    // the frames it reads).
    if (plat::gfx::LazyFrames()) plat::gfx::BeginDeferring();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    try {
      Main_Menu();
    } catch (const plat::TQuitRequest&) {
    }
    frame_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        kFrames);
  }
  std::sort(frame_ms.begin(), frame_ms.end());
  state.counters["frame_ms"] = frame_ms.empty() ? 0 : frame_ms[frame_ms.size() / 2];
  state.counters["kept_stretch_KiB"] = double(plat::gfx::KeptStretchBytes()) / 1024.0;
  plat::Harness_Reset();
  fs::current_path(old_cwd);
}

}  // namespace

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(15);
