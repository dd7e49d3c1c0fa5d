// One libFuzzer program per target: QUENDRAL_FUZZ_TARGET names it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz/fuzz_targets.h"

namespace {

const TFuzzTarget& Target() {
  static const TFuzzTarget* target = [] {
    const TFuzzTarget* t = Find_Fuzz_Target(QUENDRAL_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "no fuzz target '%s'\n", QUENDRAL_FUZZ_TARGET);
      std::abort();
    }
    return t;
  }();
  return *target;
}

// What runs now, for the watchdog: the set-up, or an input. libFuzzer's own timeout
// works by SIGALRM, and the signal ends a blocking call (a sleep, an open or read of a
// pipe) that would otherwise hang: the call fails, the input is over, and the hang is
// never seen. The watchdog is a thread and sends no signal; it only looks at the clock.
struct TUnit {
  std::mutex Lock;  // the watchdog keeps it from its report to the exit: the input stays
  const uint8_t* Data = nullptr;
  std::size_t Size = 0;
  bool Running = false;
  bool SettingUp = false;
  int Seconds = 0;  // how long it may run
  std::chrono::steady_clock::time_point Start;
};
TUnit& Unit() {
  static TUnit* u = new TUnit;  // never destroyed: the watchdog outlives exit handlers
  return *u;
}
int g_HangSeconds = 0;  // how long an input may run; 0: no watchdog

// Once the set-up or an input has run past its time, writes the input beside the
// other findings (as libFuzzer's -artifact_prefix says) and ends the program.
void Watch(std::string prefix) {
  TUnit& u = Unit();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    u.Lock.lock();
    if (!u.Running ||
        std::chrono::steady_clock::now() - u.Start < std::chrono::seconds(u.Seconds)) {
      u.Lock.unlock();
      continue;
    }
    if (u.SettingUp) {
      std::fprintf(stderr, "==%d== ERROR: hang: the set-up ran past %d s\n", int(getpid()),
                   u.Seconds);
      std::fflush(stderr);
      _exit(70);
    }
    uint64_t h = 1469598103934665603ull;  // FNV-1a: a name that differs by input
    for (std::size_t i = 0; i < u.Size; ++i) h = (h ^ u.Data[i]) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "timeout-%016llx", static_cast<unsigned long long>(h));
    const std::string path = prefix + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      if (u.Size) std::fwrite(u.Data, 1, u.Size, f);
      std::fclose(f);
    }
    std::fprintf(stderr,
                 "==%d== ERROR: hang: an input ran past %d s (a blocking call or a loop that "
                 "does not end)\nartifact_prefix='%s'; Test unit written to %s\n",
                 int(getpid()), u.Seconds, prefix.c_str(), path.c_str());
    std::fflush(stderr);
    _exit(70);
  }
}

}  // namespace

// The game the targets past a loader play in is made here, before libFuzzer starts
// timing inputs: made inside the first input, it took tens of seconds on a busy machine
// and that input was reported slow or hung. The set-up moves into the targets' scratch
// folder before libFuzzer reads its folders: give them as absolute paths (fuzz.sh does).
// QUENDRAL_FUZZ_HANG_SECONDS starts the watchdog (give libFuzzer -timeout=0 with it): an
// input may run that long, the set-up QUENDRAL_FUZZ_SETUP_SECONDS (default 60).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TUnit& u = Unit();
  const char* hang = std::getenv("QUENDRAL_FUZZ_HANG_SECONDS");
  if (hang && std::atoi(hang) > 0) {
    g_HangSeconds = std::atoi(hang);
    const char* setup = std::getenv("QUENDRAL_FUZZ_SETUP_SECONDS");
    std::string prefix;
    for (int i = 1; i < *argc; ++i)
      if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) prefix = (*argv)[i] + 17;
    std::lock_guard<std::mutex> lock(u.Lock);
    u.Seconds = setup && std::atoi(setup) > 0 ? std::atoi(setup) : 60;
    u.SettingUp = u.Running = true;
    u.Start = std::chrono::steady_clock::now();
    std::thread(Watch, prefix).detach();
  }
  const TFuzzTarget& t = Target();
  if (t.Ready && !t.Ready()) {
    std::fprintf(stderr, "fuzz target '%s' could not set up its game\n", t.Name);
    std::abort();
  }
  std::lock_guard<std::mutex> lock(u.Lock);
  u.SettingUp = u.Running = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TUnit& u = Unit();
  {
    std::lock_guard<std::mutex> lock(u.Lock);
    u.Data = data;
    u.Size = size;
    u.Start = std::chrono::steady_clock::now();
    u.Seconds = g_HangSeconds;
    u.Running = g_HangSeconds > 0;
  }
  const int result = Target().Run(data, size);
  std::lock_guard<std::mutex> lock(u.Lock);
  u.Running = false;
  return result;
}
