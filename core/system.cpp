// Creating the state record, opening the game's surface and ending frames.
#include "core/system.h"

#include "core/sound.h"
#include "core/volumes.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "resources/quendral_launcher.h"

void (*Frame_Overlay_Hook)() = nullptr;
void (*Light_Sconces_Hook)() = nullptr;

namespace {

struct TOptionDefault {
  const char* Label;
  int Value;
};

// Entry 0 is a placeholder, so an option's number is also its index here and in GameOption and
// OptionText.
const TOptionDefault kOptionDefaults[10] = {
    {"", 0},
    {"Tactical Grid always on?", 0},
    {"Graphics Detail Level", 0},
    {"Show Compass Directions", 0},
    {"Show Phase of Day", 1},
    {"Music Volume", 30},
    {"Atmosphere Volume", 70},
    {"Footsteps Volume", 30},
    {"Combat music during battles?", 1},
    {"Additional brightness", 0},
};

bool g_SysCreated = false;

}  // namespace

TSystem Sys;

void TSystem::New() {
  Sys = TSystem();
  Load_Combat_Music();
}

void TSystem::Apply_Config(const TVideoConfig& cfg) {
  Renderer = 2;  // only the OpenGL drawing layer exists
  BitDepth = cfg.BitDepth;
  Screen = cfg.Screen;
  RefreshHz = cfg.RefreshHz;
  // A window ignores the configured depth, whatever the file says.
  if (Screen == 2) BitDepth = 0;
}

void TSystem::Set_Option_Defaults() {
  for (int n = 1; n <= 9; ++n) {
    OptionText[n] = kOptionDefaults[n].Label;
    GameOption[n] = kOptionDefaults[n].Value;
  }
}

int TSystem::Initialize() {
  // The channel handles live in Sys, so sounds must stop before New overwrites the record. The
  // flag skips this on the first call, when no record has been made yet.
  if (g_SysCreated) Sys.Stop_Sound();
  New();
  g_SysCreated = true;
  TVideoConfig cfg;
  Read_Config(SavePath + "quendral.cfg", cfg);
  // Must follow New, which would wipe the video settings.
  Sys.Apply_Config(cfg);
  plat::Graphics(800, 600, Sys.BitDepth, Sys.RefreshHz);
  Sys.RendXmin = 1;
  Sys.RendXmax = 14;
  Sys.RendYmin = -2;
  Sys.RendYmax = 43;
  Sys.Set_Option_Defaults();
  plat::SeedRnd(uint32_t(plat::MilliSecs()));
  return 0;
}

int TSystem::Xflip() {
  if (Frame_Overlay_Hook) Frame_Overlay_Hook();
  if (RefreshHz >= 61) {
    // Caps fast displays at one frame per 16 ms, sleeping rather than spinning.
    do {
      plat::Delay(1);
    } while (plat::MilliSecs() <= LastLoop + 15);
    LastLoop = plat::MilliSecs();
  }
  plat::Flip();
  ++TGTicks;
  return 0;
}

void TSystem::Reset_For_Tests() {
  // Replaces the record without stopping sounds or loading the combat music.
  Sys = TSystem();
  g_SysCreated = false;
}
