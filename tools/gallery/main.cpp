// gallery QUENDRAL GAME_DIR OUT_DIR: plays the real program headless through input
// scripts and keeps one screenshot of every screen and window a player meets, as
// OUT_DIR/NAME.png (docs/input-script.md). Each run plays in GAME_DIR, the built
// working folder, with a scratch documents folder of its own; the runs are
// independent and go two at a time.
//
// The runs: from the launcher through the title, the main menu, the credits and the
// character editor into the opening; the fast launch on the world's start map for the
// HUD and every window; one run for each of the three endings; one for the level-up
// editor.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/screen_scenes.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& w) {
  std::string q = "'";
  for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gallery QUENDRAL GAME_DIR OUT_DIR\n");
    return 2;
  }
  const std::string game = fs::absolute(argv[1]).string(), work = fs::absolute(argv[2]).string(),
                    out = fs::absolute(argv[3]).string();
  std::error_code ec;
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  const std::vector<qtest::TScreenRun> runs = qtest::Screen_Runs();
  std::mutex m;
  std::vector<std::string> failures;
  std::size_t next = 0;
  auto worker = [&]() {
    for (;;) {
      std::size_t i;
      {
        std::lock_guard<std::mutex> lock(m);
        if (next >= runs.size()) return;
        i = next++;
      }
      const qtest::TScreenRun& r = runs[i];
      const std::string scratch = out + "/.run-" + r.Name;
      fs::create_directories(scratch + "/home");
      std::ofstream(scratch + "/run.txt") << r.Script;
      const std::string command =
          "cd " + Quote(work) + " && QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null" +
          (r.FastLaunch ? " QUENDRAL_FASTLAUNCH=1" : " QUENDRAL_FASTLAUNCH=0") +
          " QUENDRAL_CLOCK=" + std::to_string(r.Clock) + " QUENDRAL_SEED=3 QUENDRAL_FRAMES=" +
          std::to_string(r.Frames) + " QUENDRAL_INPUT=" + Quote(scratch + "/run.txt") +
          " QUENDRAL_HOME=" + Quote(scratch + "/home") + " QUENDRAL_SHOTS=" + Quote(out) + " " +
          Quote(game) + " > " + Quote(scratch + "/log.txt") + " 2>&1";
      const int status = std::system(command.c_str());
      std::lock_guard<std::mutex> lock(m);
      if (status != 0) failures.push_back(r.Name + " (see " + scratch + "/log.txt)");
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < 2; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  fs::remove(out + "/last.png", ec);
  for (const std::string& f : failures) std::fprintf(stderr, "gallery: the run %s failed\n", f.c_str());
  int shots = 0;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".png") ++shots;
  std::printf("gallery: %d screens in %s\n", shots, out.c_str());
  return failures.empty() ? 0 : 1;
}
