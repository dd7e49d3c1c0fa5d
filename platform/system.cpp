#include "platform/system.h"

#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/harness.h"

namespace plat {

namespace {

// ---- Clock ----

struct TClockState {
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  bool Virtual = false;
  int64_t VirtualMs = 0;
  int Step = 0;
};

TClockState& Clock() {
  static TClockState c;
  return c;
}

// ---- Random: PCG32 (XSH RR), a fixed algorithm so a seed means the same game everywhere ----

struct TRandomState {
  TRandomState();
  uint64_t State = 0;
  uint64_t Inc = 0;
  uint32_t Seed = 0;
  bool Fixed = false;
};

uint32_t Step(TRandomState& r) {
  uint64_t old = r.State;
  r.State = old * 6364136223846793005ULL + r.Inc;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Reseed(TRandomState& r, uint32_t seed) {
  r.Seed = seed;
  r.State = 0;
  r.Inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  Step(r);
  r.State += seed;
  Step(r);
}

TRandomState::TRandomState() {
  Reseed(*this, 0x1234);
}

TRandomState& Random() {
  static TRandomState r;
  return r;
}

// An unbiased draw from 0 to range - 1 (range from 1 to 2^32).
uint32_t Below(uint64_t range) {
  if (range >= (uint64_t(1) << 32)) return RandRaw();
  uint32_t bound = uint32_t(range);
  uint32_t threshold = uint32_t(-bound) % bound;
  for (;;) {
    uint32_t x = RandRaw();
    if (x >= threshold) return x % bound;
  }
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The calendar time for date stamps. Under a virtual clock the stamps follow it from
// a fixed day, so a replayed session writes the same saved games.
std::tm Now() {
  std::tm out{};
  if (Clock().Virtual) {
    std::time_t t = std::time_t(946684800) + std::time_t(Clock().VirtualMs / 1000);  // 1 Jan 2000
    gmtime_r(&t, &out);
  } else {
    std::time_t t = std::time(nullptr);
    localtime_r(&t, &out);
  }
  return out;
}

}  // namespace

// ---- Clock ----

void ReuseFreedMemory() {
  // Blocks up to 64 MiB come from the heap, and the heap keeps up to 512 MiB free.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

int MilliSecs() {
  auto& c = Clock();
  if (c.Virtual) return int(c.VirtualMs);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  c.Start);
  return int(ms.count());
}

void Delay(int ms) {
  if (ms <= 0) return;
  if (Clock().Virtual) {
    AdvanceClock(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(int msPerFlip, int startMs) {
  auto& c = Clock();
  c.Virtual = true;
  c.VirtualMs = startMs;
  c.Step = msPerFlip > 0 ? msPerFlip : 0;
}

void UseRealClock() {
  auto& c = Clock();
  c.Virtual = false;
  c.Step = 0;
}

bool ClockIsVirtual() {
  return Clock().Virtual;
}

void AdvanceClock(int ms) {
  auto& c = Clock();
  if (c.Virtual && ms > 0) c.VirtualMs += ms;
}

int ClockStepPerFlip() {
  return Clock().Virtual ? Clock().Step : 0;
}

std::string CurrentDate() {
  std::tm t = Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %s %04d", t.tm_mday, kMonths[t.tm_mon % 12],
                t.tm_year + 1900);
  return buf;
}

std::string CurrentTime() {
  std::tm t = Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

// ---- Notices and ending ----

void Notify(const std::string& text, bool serious) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  // A box only with a display: SDL video up on a real driver, not a headless run.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || Harness_Config().Offscreen) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) == "dummy" || std::string(driver) == "offscreen") return;
  SDL_Window* owner = SDL_GetKeyboardFocus();
  const char* title = owner ? SDL_GetWindowTitle(owner) : "";
  SDL_ShowSimpleMessageBox(serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title,
                           text.c_str(), owner);
}

void End(int status) {
  throw TQuitRequest(status);
}

// ---- Random ----

void SeedRnd(uint32_t seed) {
  TRandomState& st = Random();
  // While a fixed seed is in force (tests, QUENDRAL_SEED) every seeding restarts
  // the fixed sequence, so a run does not depend on the clock.
  Reseed(st, st.Fixed ? st.Seed : seed);
}

uint32_t RndSeed() {
  return Random().Seed;
}

void FixRndSeed(uint32_t seed) {
  TRandomState& st = Random();
  st.Fixed = true;
  Reseed(st, seed);
}

void ReleaseRndSeed() {
  Random().Fixed = false;
}

bool RndSeedFixed() {
  return Random().Fixed;
}

uint32_t RandRaw() {
  return Step(Random());
}

int Rand(int low, int high) {
  if (high < low) std::swap(low, high);
  uint64_t range = uint64_t(int64_t(high) - int64_t(low)) + 1;
  return int(int64_t(low) + int64_t(Below(range)));
}

int Rand(int high) {
  return Rand(1, high);
}

double Rnd(double low, double high) {
  if (high < low) std::swap(low, high);
  // 53 random bits: a real from 0 up to, not including, 1.
  uint64_t bits = (uint64_t(RandRaw()) << 21) ^ (uint64_t(RandRaw()) >> 11);
  double unit = double(bits & ((uint64_t(1) << 53) - 1)) / double(uint64_t(1) << 53);
  double v = low + unit * (high - low);
  return v < high ? v : low;  // rounding must not reach the excluded bound
}

namespace {

// A "Vm...:  N kB" line of the process status.
std::size_t Status_Kb(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  std::size_t kb = 0;
  const std::size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) {
      kb = std::size_t(std::strtoull(line + n, nullptr, 10));
      break;
    }
  std::fclose(f);
  return kb;
}

}  // namespace

std::size_t ResidentBytes() {
  return Status_Kb("VmRSS:") * 1024;
}

std::size_t PeakResidentBytes() {
  return Status_Kb("VmHWM:") * 1024;
}

std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace plat
