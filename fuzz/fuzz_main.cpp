// One libFuzzer program per target: QUENDRAL_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const TFuzzTarget* target = [] {
    const TFuzzTarget* t = Find_Fuzz_Target(QUENDRAL_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "no fuzz target '%s'\n", QUENDRAL_FUZZ_TARGET);
      std::abort();
    }
    return t;
  }();
  return target->Run(data, size);
}
