// The game's entry point: everything lives in quendral_core.
#include <cstdio>
#include <exception>

#include "platform/audio.h"
#include "platform/harness.h"
#include "platform/system.h"

int Quendral_Main();

int main() {
  try {
    int status = Quendral_Main();
    plat::Harness_AtExit();
    plat::AudioShutdown();
    return status;
  } catch (const plat::TQuitRequest& quit) {
    // Every way out of the game (the quit choice, closing the window, the harness's
    // frame limit) unwinds the nested loops to here.
    plat::Harness_AtExit();
    plat::AudioShutdown();
    return quit.Status;
  } catch (const std::exception& e) {
    // Nothing in the game catches an exception: its text is the whole report.
    std::fprintf(stderr, "%s\n", e.what());
    return 255;
  }
}
