#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs=$(nproc)
# -O1 and line tables only: what the sanitizers need for readable reports, at a
# fraction of the compile time of full optimisation and debug information.
generator=()
command -v ninja >/dev/null && [ ! -f build-test/Makefile ] && generator=(-G Ninja)
cmake -S . -B build-test "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRAL_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  >/dev/null
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
cd build-test
ctest --output-on-failure -j "$jobs" --timeout 300

# The fuzz smoke: every fuzz target for a fixed number of inputs on its corpus and
# its kept regression inputs, when clang is there to build them (build-fuzz/).
cd ..
if command -v clang++ >/dev/null; then
  FUZZ_BUILD_JOBS=$jobs bash scripts/fuzz.sh --runs "${QUENDRAL_FUZZ_RUNS:-2000}"
else
  echo "clang++ not installed: fuzz smoke skipped"
fi
