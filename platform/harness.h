// The headless harness: environment switches that let tests and bug reports drive
// the real program (QUENDRAL_VIDEO, _INPUT, _FRAMES, _SHOTS, _CLOCK, _SEED, _HOME,
// _AUDIO, _AUDIO_LOG, _STATE, _KEYREPEAT), and the same seams in-process.
#pragma once
#include <functional>
#include <string>

namespace plat {

struct THarnessConfig {
  bool Offscreen = false;   // QUENDRAL_VIDEO=offscreen
  std::string InputScript;  // QUENDRAL_INPUT
  int MaxFrames = 0;        // QUENDRAL_FRAMES (0: no limit)
  std::string ShotsDir;     // QUENDRAL_SHOTS
  int ClockStep = 0;        // QUENDRAL_CLOCK (0: real clock)
  bool HaveSeed = false;    // QUENDRAL_SEED given
  unsigned Seed = 0;
  std::string Home;         // QUENDRAL_HOME
  std::string AudioDriver;  // QUENDRAL_AUDIO
  std::string AudioLog;     // QUENDRAL_AUDIO_LOG
  std::string StateFile;    // QUENDRAL_STATE: the state report written at exit
  // QUENDRAL_KEYREPEAT: a key the script holds repeats as a keyboard's does, from this
  // many frames after its press on every frame (a tap of a frame or two never repeats);
  // 0: no repeat.
  int KeyRepeat = 6;
};

// Reads the environment once and applies clock, seed, audio log, screenshot folder
// and input script; a bad value or a bad script throws std::runtime_error with the reason.
void Harness_Init();
// The same without the environment (tests): applies the given switches.
void Harness_Apply(const THarnessConfig& cfg);
// The switches in force; before Harness_Init, those of the environment.
const THarnessConfig& Harness_Config();
// Loads an input script from text (tests) or a file; false with a reason on bad input.
bool Harness_LoadScript(const std::string& text, std::string* error = nullptr);
bool Harness_LoadScriptFile(const std::string& path, std::string* error = nullptr);
// Called by Flip after a frame was shown. Frames are numbered by the calls of Flip,
// from 0. The events of frame F are applied before the pass that ends in Flip F
// (frame 0's when the script is loaded); this call writes the screenshots of the
// frame just shown, advances the virtual clock by its step, applies the next
// frame's events and, once QUENDRAL_FRAMES flips are done, throws TQuitRequest(0).
// The harness keeps its own count; frameIndex is informative.
void Harness_OnFlip(int frameIndex);
// Calls of Flip seen since start (or Harness_Reset): the number of the frame being made.
int Harness_FrameCount();
// Writes the last frame as "last.png" when QUENDRAL_SHOTS is set, and the state
// report into QUENDRAL_STATE's file when it is set (at exit).
void Harness_AtExit();
// The game's state report (plain text); the harness writes it at exit and for every
// script line "FRAME state NAME" (as NAME + ".txt" beside the QUENDRAL_STATE file).
void Harness_SetStateWriter(std::function<std::string()> writer);
// Tests: called by every Flip with the number of the frame just shown, before its
// screenshots are written and the next frame's events applied (what a frame drew,
// taken from the recording surface). Kept by Harness_Reset, like the state writer.
void Harness_SetFlipObserver(std::function<void(int)> observer);
// Forgets the script, the frame count and the switches; real clock, free seed,
// device input.
void Harness_Reset();

}  // namespace plat
