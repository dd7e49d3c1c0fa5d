// One libFuzzer program per target: QUENDRAL_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>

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

}  // namespace

// The game the targets past a loader play in is made here, before libFuzzer starts
// timing inputs: made inside the first input, it took tens of seconds on a busy machine
// and that input was reported slow or hung. The set-up moves into the targets' scratch
// folder before libFuzzer reads its folders: give them as absolute paths (fuzz.sh does).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const TFuzzTarget& t = Target();
  if (t.Ready && !t.Ready()) {
    std::fprintf(stderr, "fuzz target '%s' could not set up its game\n", t.Name);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return Target().Run(data, size);
}
