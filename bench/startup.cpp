// Start-up to the first frame of the menu, headless, on the generated content:
// the real program is run with an input script that clicks the launcher's launch
// area and a frame limit that ends it right after the menu's first frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void BM_StartupToMenu(benchmark::State& state) {
  const std::string build = QUENDRAL_BINARY_DIR;
  const std::string work = build + "/game";
  const fs::path home = fs::temp_directory_path() / ("quendral-bench-" + std::to_string(getpid()));
  fs::create_directories(home);
  {
    std::ofstream script(home / "input.txt");
    // Frame 0 is the launcher's first frame; its launch click ends it; the menu's
    // first frame is the third Flip.
    script << "0 move 160 400\n0 down 1\n";
  }
  const std::string command = "cd '" + work + "' && QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null " +
                              "QUENDRAL_FRAMES=3 QUENDRAL_HOME='" + home.string() +
                              "' QUENDRAL_INPUT='" + (home / "input.txt").string() + "' '" + build +
                              "/quendral' >/dev/null 2>&1";
  for (auto _ : state) {
    int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not reach the menu");
      break;
    }
  }
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
  fs::remove_all(home);
}

}  // namespace

BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
