// Start-up to the first frame of the main menu, on the generated content and the real
// clock. The whole program is run headless: the launcher's launch click, Esc as soon as
// the title sequence can see it (its second frame: it forgets the keys held before it
// starts), and a frame limit that ends the run right after the menu's first frame. The
// time is also given less the waits the start-up keeps on purpose (the title's 1,000 ms
// pause and the two 100 ms waits of emptying the working folder). A second measure times
// each start-up step in-process.
#include "app/startup.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/system.h"
#include "core/text_tables.h"
#include "core/volumes.h"
#include "items/item_sheet.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/quendral_launcher.h"
#include "ui/menus.h"
#include "ui/pointer.h"
#include "world/game_end.h"

namespace fs = std::filesystem;

namespace {

constexpr double kWaitsMs = 1000 + 2 * 100;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupToMenu(benchmark::State& state) {
  const std::string build = QUENDRAL_BINARY_DIR;
  const std::string work = build + "/game";
  const fs::path home = fs::temp_directory_path() / ("quendral-bench-" + std::to_string(getpid()));
  fs::create_directories(home);
  {
    std::ofstream script(home / "input.txt");
    // Frame 0 is the launcher's, ended by its click; 1 and 2 are the title's (Esc seen
    // in the second), 3 its closing frame, 4 the menu's first.
    script << "0 move 160 400\n0 down 1\n2 key 27\n3 keyup 27\n";
  }
  const std::string command = "cd '" + work + "' && QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null " +
                              "QUENDRAL_FRAMES=5 QUENDRAL_HOME='" + home.string() +
                              "' QUENDRAL_INPUT='" + (home / "input.txt").string() + "' '" + build +
                              "/quendral' >/dev/null 2>&1";
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    times.push_back(Ms(std::chrono::steady_clock::now() - t0));
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not reach the menu");
      break;
    }
  }
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["median_ms"] = Median(times);
  state.counters["beyond_waits_ms"] = Median(times) - kWaitsMs;
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
  fs::remove_all(home);
}

// The start-up steps in their order, each timed, from the first to the menu's first
// frame, with the launcher clicked and the title skipped as in the whole run.
void BM_StartupSteps(benchmark::State& state) {
  const fs::path home =
      fs::temp_directory_path() / ("quendral-bench-steps-" + std::to_string(getpid()));
  fs::create_directories(home);
  const fs::path old_cwd = fs::current_path();
  fs::current_path(std::string(QUENDRAL_BINARY_DIR) + "/game");
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = 5;
  std::vector<std::pair<std::string, std::vector<double>>> steps;
  auto step = [&](std::size_t& n, const char* name, const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ms = Ms(std::chrono::steady_clock::now() - t0);
    if (n == steps.size()) steps.push_back({name, {}});
    steps[n++].second.push_back(ms);
  };
  int status = 0;
  for (auto _ : state) {
    plat::Harness_Reset();
    plat::Harness_Apply(cfg);
    plat::Harness_LoadScript("0 move 160 400\n0 down 1\n2 key 27\n3 keyup 27\n");
    std::size_t n = 0;
    step(n, "embedded_files", [] { Register_Embedded_Files(); });
    step(n, "audio", [] { plat::AudioInit("null"); });
    step(n, "archives", [&] {
      Startup_Check_Archive(status);
      Startup_Open_Archives();
    });
    step(n, "fonts", [] { Startup_Load_Fonts(); });
    step(n, "lists", [] { Startup_Create_Lists(); });
    step(n, "text_tables", [] { Init_Text_Tables(); });
    step(n, "item_sheet", [] { Load_Item_Sheet(); });
    step(n, "images", [&] { Startup_Load_Images(status); });
    step(n, "save_folder", [&] { Startup_Save_Folder(home.string(), status); });
    step(n, "launcher", [] { Launcher(SavePath, 1); });
    step(n, "system", [] { TSystem::Initialize(); });
    step(n, "game_tables", [] { Startup_Game_Tables(); });
    step(n, "pointer", [] { TPointer::Create(); });
    step(n, "tmp_cache_with_waits", [] { Clear_TMP_Cache(); });
    step(n, "title_skipped_with_its_pause", [] { Intro(); });
    step(n, "menu_first_frame", [] {
      try {
        Main_Menu();
      } catch (const plat::TQuitRequest&) {
      }
    });
  }
  for (const auto& [name, times] : steps) state.counters[name + "_ms"] = Median(times);
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
  plat::Harness_Reset();
  fs::current_path(old_cwd);
  fs::remove_all(home);
}

}  // namespace

BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_StartupSteps)->Unit(benchmark::kMillisecond)->Iterations(5);
