// The headless harness: environment switches that let tests and bug reports drive
// the real program (QUENDRAL_VIDEO, _INPUT, _FRAMES, _SHOTS, _CLOCK, _SEED, _HOME,
// _AUDIO, _AUDIO_LOG), and the same seams in-process.
#pragma once
#include <string>

namespace plat {

struct THarnessConfig {
  bool Offscreen = false;    // QUENDRAL_VIDEO=offscreen
  std::string InputScript;   // QUENDRAL_INPUT
  int MaxFrames = 0;         // QUENDRAL_FRAMES (0: no limit)
  std::string ShotsDir;      // QUENDRAL_SHOTS
  int ClockStep = 0;         // QUENDRAL_CLOCK (0: real clock)
  bool HaveSeed = false;     // QUENDRAL_SEED given
  unsigned Seed = 0;
  std::string Home;          // QUENDRAL_HOME
  std::string AudioDriver;   // QUENDRAL_AUDIO
  std::string AudioLog;      // QUENDRAL_AUDIO_LOG
};

// Reads the environment once and applies clock, seed, audio log and video mode.
void Harness_Init();
const THarnessConfig& Harness_Config();
// Loads an input script from text (tests) or a file; false with a reason on bad input.
bool Harness_LoadScript(const std::string& text, std::string* error = nullptr);
bool Harness_LoadScriptFile(const std::string& path, std::string* error = nullptr);
// Called by Flip after a frame was shown: feeds this frame's scripted events,
// writes requested screenshots, advances the virtual clock, ends at the frame limit.
void Harness_OnFlip(int frameIndex);
// Writes the last frame when QUENDRAL_SHOTS is set (at exit).
void Harness_AtExit();
void Harness_Reset();

}  // namespace plat
