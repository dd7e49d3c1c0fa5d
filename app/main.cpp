// The game's entry point: everything lives in quendral_core.
#include <cstdio>
#include <exception>

#include "platform/system.h"

int Quendral_Main();

int main() {
  try {
    return Quendral_Main();
  } catch (const plat::TQuitRequest& quit) {
    return quit.Status;
  } catch (const std::exception& e) {
    // Nothing in the game catches an exception: its text is the whole report.
    std::fprintf(stderr, "%s\n", e.what());
    return 255;
  }
}
