#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test, then the fuzz smoke. The story's chains but the fighter's (WholeStoryRogue.*,
# WholeStoryRanger.* ...) run in the optimised build ./run.sh plays (build-release/): they
# are most of the tests' time, spent drawing frames, which the sanitizers make two and a
# half times as long; the fighter's chain and every other run of the real game still go
# through the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs=$(nproc)
# With clang the game's code also carries the fuzzer's coverage, so that the fuzz
# targets link against the objects the tests use instead of a second build of the
# whole game; clang also compiles it in less time. Without clang: gcc, and no fuzz
# smoke. The content comes out the same from either compiler (tools/contentgen/rng.h).
cc=gcc cxx=g++ fuzz=OFF
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  cc=clang cxx=clang++ fuzz=ON
fi
cxx_path=$(command -v "$cxx")
if [ -f build-test/CMakeCache.txt ] &&
   ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx_path" build-test/CMakeCache.txt; then
  echo "build-test/ was configured for another compiler: configuring it anew"
  rm -rf build-test/CMakeCache.txt build-test/CMakeFiles
fi
# -O1 and line tables only: what the sanitizers need for readable reports, at a
# fraction of the compile time of full optimisation and debug information. The map
# atlas and the gallery of screens are for people to look at: no test reads them.
generator=()
command -v ninja >/dev/null && [ ! -f build-test/Makefile ] && generator=(-G Ninja)
echo "== configure ($cxx)"
CC=$cc CXX=$cxx cmake -S . -B build-test "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUENDRAL_SANITIZE=ON -DQUENDRAL_FUZZ=$fuzz -DQUENDRAL_SHEETS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  >/dev/null
echo "== build"
cmake --build build-test -j "$jobs"
# The optimised build: ./run.sh's own (scripts/build_release.sh: the default generator,
# Release, the system's compiler), with the story's test program in it. Its game, tools
# and working folder are those ./run.sh builds and plays, made once for both.
optimised='^WholeStory[A-Z][A-Za-z]*\.'
echo "== optimised build"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_TESTS=ON -DQUENDRAL_BENCH=OFF \
  >/dev/null
cmake --build build-release -j "$jobs" --target test_wholestory
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
echo "== tests"
# The timeout only catches a hang: on two busy cores the longest test has taken 290 s.
(cd build-test && ctest --output-on-failure -j "$jobs" --timeout 600 -E "$optimised")
echo "== story chains, optimised"
(cd build-release && ctest --output-on-failure -j "$jobs" --timeout 600 -R "$optimised")

# The fuzz smoke: every fuzz target for a fixed number of inputs on its corpus and
# its kept regression inputs, built above, as many targets at once as there are cores.
if [ "$fuzz" = ON ]; then
  echo "== fuzz smoke"
  FUZZ_BUILD=build-test FUZZ_BUILD_JOBS=$jobs FUZZ_PARALLEL=$jobs \
    bash scripts/fuzz.sh --runs "${QUENDRAL_FUZZ_RUNS:-2000}"
else
  echo "clang++ not installed: fuzz smoke skipped"
fi
