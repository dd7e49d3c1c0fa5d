// System services: clock, notices, ending the program, one random generator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace plat {

// Keeps large freed blocks in the process for reuse instead of handing each back to the
// system at once: pictures, decoding buffers and the renderer's scratch surfaces are
// made and freed by the megabyte, and fetching fresh pages for each was a good part of
// start-up. Called once, first thing.
void ReuseFreedMemory();

// The millisecond clock. Real by default; a virtual clock (tests, QUENDRAL_CLOCK)
// advances only when told (per Flip and by Delay).
int MilliSecs();
void Delay(int ms);
void UseVirtualClock(int msPerFlip, int startMs = 0);
void UseRealClock();
bool ClockIsVirtual();
void AdvanceClock(int ms);  // virtual clock only
int ClockStepPerFlip();     // 0 for the real clock

std::string CurrentDate();  // "%d %b %Y"
std::string CurrentTime();  // "%H:%M:%S"

// A system notice: the standard error stream and, with a display, a message box.
void Notify(const std::string& text, bool serious = false);

// Thrown by End() and by a quit request from any depth; caught in main.
class TQuitRequest : public std::exception {
 public:
  explicit TQuitRequest(int status = 0) : Status(status) {}
  const char* what() const noexcept override { return "quit"; }
  int Status;
};
[[noreturn]] void End(int status = 0);

// The one random generator (fixed algorithm, seedable).
void SeedRnd(uint32_t seed);
uint32_t RndSeed();
// A fixed seed (tests, QUENDRAL_SEED): seeds now, and while it is in force every
// SeedRnd restarts the sequence from it instead of taking the game's seed.
void FixRndSeed(uint32_t seed);
void ReleaseRndSeed();
bool RndSeedFixed();
// A whole number from low to high, both included, in either order.
int Rand(int low, int high);
int Rand(int high);  // 1..high
// A real number from the smaller bound up to, not including, the larger.
double Rnd(double low = 0.0, double high = 1.0);
uint32_t RandRaw();

// Reads an environment variable ("" when unset).
std::string GetEnv(const char* name);

// Bytes of memory the program holds now (resident), and the most it has held; 0 where
// the system does not tell.
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();

}  // namespace plat
