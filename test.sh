#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test, then the fuzz smoke.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs=$(nproc)
# -O1 and line tables only: what the sanitizers need for readable reports, at a
# fraction of the compile time of full optimisation and debug information. The map
# atlas and the gallery of screens are for people to look at: no test reads them.
# The compiler stays the system's own: contentgen's pictures differ from one compiler
# to another, and the tests measure them.
generator=()
command -v ninja >/dev/null && [ ! -f build-test/Makefile ] && generator=(-G Ninja)
echo "== configure"
cmake -S . -B build-test "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRAL_SANITIZE=ON \
  -DQUENDRAL_SHEETS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  >/dev/null
echo "== build"
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
echo "== tests"
# The timeout only catches a hang: on two busy cores the longest test has taken 290 s.
(cd build-test && ctest --output-on-failure -j "$jobs" --timeout 600)

# The fuzz smoke: every fuzz target for a fixed number of inputs on its corpus and
# its kept regression inputs, when clang is there to build them (build-fuzz/), as many
# targets at once as there are cores.
if command -v clang++ >/dev/null; then
  echo "== fuzz smoke"
  FUZZ_BUILD_JOBS=$jobs FUZZ_PARALLEL=$jobs bash scripts/fuzz.sh --runs "${QUENDRAL_FUZZ_RUNS:-2000}"
else
  echo "clang++ not installed: fuzz smoke skipped"
fi
