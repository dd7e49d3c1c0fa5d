// Runs a piece of code in a forked child under a watchdog, so that a test of code that
// could wait on a pipe forever or read a device without end fails instead of hanging the
// test program or filling the machine's memory.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace qtest {

enum class TBounded { Done, TooLong, TooMuchMemory, Crashed };

struct TBoundedRun {
  TBounded How = TBounded::Crashed;
  int Code = -1;  // what the body returned, when Done
  std::string What() const {
    switch (How) {
      case TBounded::Done:
        return "returned " + std::to_string(Code);
      case TBounded::TooLong:
        return "still running when the time was up (waiting on a pipe or reading without end)";
      case TBounded::TooMuchMemory:
        return "took far more memory than the file could need";
      case TBounded::Crashed:
        break;
    }
    return "ended abnormally";
  }
};

// The resident memory of this process in KiB, or 0 when it cannot be read.
inline long Resident_KiB() {
  std::ifstream f("/proc/self/status");
  std::string word;
  while (f >> word) {
    if (word == "VmRSS:") {
      long kib = 0;
      f >> kib;
      return kib;
    }
  }
  return 0;
}

// Runs `body` (which returns 0 to 63) in a child that is ended after `seconds`, or as
// soon as its resident memory grew by more than `growthMiB`.
inline TBoundedRun Run_Bounded(const std::function<int()>& body, int seconds = 20,
                               long growthMiB = 256) {
  constexpr int kTooLong = 100, kTooMuch = 101;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const long base = Resident_KiB();
    std::thread([=] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (Resident_KiB() - base > growthMiB * 1024) _exit(kTooMuch);
        if (std::chrono::steady_clock::now() > end) _exit(kTooLong);
      }
    }).detach();
    const int code = body();
    std::fflush(nullptr);
    _exit(code & 63);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {};
  const int code = WEXITSTATUS(status);
  if (code == kTooLong) return {TBounded::TooLong, -1};
  if (code == kTooMuch) return {TBounded::TooMuchMemory, -1};
  return {TBounded::Done, code};
}

}  // namespace qtest
