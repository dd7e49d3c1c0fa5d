#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ (libFuzzer, built with clang in build-fuzz/) on its
# seed corpus and on the inputs kept in tests/fuzz/regressions/, then prints per target
# the executions, the coverage reached and the findings.
#
#   scripts/fuzz.sh [SECONDS]        each target for SECONDS (default 300)
#   scripts/fuzz.sh --runs N         each target for N inputs (the CI smoke)
#
# FUZZ_TARGETS="png ogg" limits the run to those targets; FUZZ_PARALLEL=N runs N at
# once; FUZZ_BUILD=DIR uses a build folder configured with QUENDRAL_FUZZ=ON (./test.sh
# passes its own, whose game code already carries the fuzzer's coverage) in place of
# build-fuzz/. A crashing, leaking, hanging or memory-hungry input is written to
# build-fuzz/findings/<target>/; keep it as tests/fuzz/regressions/<target>/NAME once
# the fault is mended, so that the ordinary tests replay it. The exit status is 1 when
# any target found something.
#
# An input that runs past FUZZ_HANG_SECONDS (10), or a set-up past FUZZ_SETUP_SECONDS
# (60), is a hang, whether it loops or waits in a blocking call: the targets' own
# watchdog ends it and writes the input out (libFuzzer's timeout is off: its SIGALRM ends
# a blocking call, and the hang went unseen). Each target's whole run is also bounded
# from outside: past its time plus FUZZ_SETUP_SECONDS it is ended. The targets' scratch
# folders go when the script ends, however the targets ended.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=300)
budget=300
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs needs a count}" -max_total_time=30)
  budget=30
elif [ -n "${1:-}" ]; then
  [[ "$1" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a number" >&2; exit 2; }
  limit=(-max_total_time="$1")
  budget=$1
fi
setup=${FUZZ_SETUP_SECONDS:-60}
hang=${FUZZ_HANG_SECONDS:-10}
# libFuzzer counts its time from the program's start, the set-up included.
wall=$((budget + setup))

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; no fuzz targets built" >&2
  exit 2
fi

build=${FUZZ_BUILD:-build-fuzz}
if [ -n "${FUZZ_BUILD:-}" ]; then
  grep -q '^QUENDRAL_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null ||
    { echo "fuzz.sh: $build is not a build folder configured with QUENDRAL_FUZZ=ON" >&2; exit 2; }
else
  # The corpora are seeded from the test build's generated game when it is there,
  # so this build compiles only the loaders and the targets.
  seeds=()
  if [ -d build-test/game ] && [ -d build-test/content-gfx ] && [ -d build-test/test-data/maps ]; then
    seeds=(-DQUENDRAL_FUZZ_SEEDS_FROM="$PWD/build-test" -DQUENDRAL_CONTENT=OFF)
  else
    seeds=(-DQUENDRAL_FUZZ_SEEDS_FROM= -DQUENDRAL_CONTENT=ON)
  fi
  generator=()
  command -v ninja >/dev/null && [ ! -f "$build/Makefile" ] && generator=(-G Ninja)
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUENDRAL_FUZZ=ON -DQUENDRAL_TESTS=OFF \
    -DQUENDRAL_BENCH=OFF "${seeds[@]}" >/dev/null
fi
all_targets=$(sed -n 's/^ *set(QUENDRAL_FUZZ_TARGET_NAMES \(.*\))/\1/p' fuzz/CMakeLists.txt)
targets=${FUZZ_TARGETS:-$all_targets}
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_corpora \
  $(for t in $targets; do echo "fuzz_$t"; done) >"$build/fuzz-build.log" 2>&1 ||
  { tail -40 "$build/fuzz-build.log"; exit 2; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

run_one() {
  local t=$1
  local scratch="$scratch_root/$t" rc=0
  mkdir -p "$scratch"
  # Absolute paths: a target may change the working folder (the script line runs in
  # its scratch folder).
  local corpus="$build_abs/fuzz/corpus/$t" kept="$PWD/tests/fuzz/regressions/$t" found="$build_abs/findings/$t"
  mkdir -p "$corpus" "$found"
  local dirs=("$corpus")
  [ -d "$kept" ] && dirs+=("$kept")
  # The first folder receives the new interesting inputs; the kept ones stay as they are.
  QUENDRAL_FUZZ_SCRATCH="$scratch" QUENDRAL_FUZZ_HANG_SECONDS="$hang" \
    QUENDRAL_FUZZ_SETUP_SECONDS="$setup" \
    timeout --kill-after=10 "$wall" \
    "$build/fuzz/fuzz_$t" "${limit[@]}" -timeout=0 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$found/" "${dirs[@]}" >"$build/findings/$t.log" 2>&1 ||
    rc=$?
  # timeout's own statuses: ended by TERM, or by KILL when TERM did not end it.
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "fuzz.sh: HUNG: no end after $wall s, set-up included" >>"$build/findings/$t.log"
  fi
  rm -rf "$scratch"
}
export -f run_one
build_abs=$(cd "$build" && pwd)
shm=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=/dev/shm
scratch_root=$(mktemp -d "$shm/quendral-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch_root"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
export build build_abs limit_str="${limit[*]}" scratch_root wall hang setup
mkdir -p "$build/findings"
for t in $targets; do rm -f "$build/findings/$t"/* 2>/dev/null || true; done

if [ "${FUZZ_PARALLEL:-1}" -gt 1 ]; then
  # shellcheck disable=SC2086
  printf '%s\n' $targets | xargs -P "$FUZZ_PARALLEL" -I{} bash -c 'limit=($limit_str); run_one {}'
else
  for t in $targets; do run_one "$t"; done
fi

status=0
printf '%-10s %12s %8s %8s %9s %s\n' target executions coverage features corpus findings
for t in $targets; do
  log="$build/findings/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9A-Za-z]*\).*/\1/p' <<<"$last")
  # libFuzzer keeps an input that merely ran long (over -report_slow_units, 10 s) as
  # slow-unit-*: on a busy machine that is the machine, not a fault, and it is only
  # listed. An input past FUZZ_HANG_SECONDS leaves timeout-* and counts, as a crash does.
  n=$(find "$build/findings/$t" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$build/findings/$t" -type f -name 'slow-unit-*' | wc -l)
  # The kind of each finding as the tool that found it says it: ASan names a signal in
  # capitals (SEGV, FPE, BUS).
  kinds=$(grep -oE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer): [A-Za-z][A-Za-z_-]*|runtime error|ERROR: hang: (an input|the set-up) ran past [0-9]+ s|HUNG: no end after [0-9]+ s, set-up included|could not set up its game|out-of-memory' "$log" | sort -u | tr '\n' ';' || true)
  if [ -z "$execs" ]; then
    kinds="${kinds}did not finish;"
    n=$((n > 0 ? n : 1))
  fi
  [ "$n" -gt 0 ] && status=1
  [ "$slow" -gt 0 ] && kinds="${kinds}(${slow} slow, not counted);"
  printf '%-10s %12s %8s %8s %9s %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" \
    "$n ${kinds}"
done
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: findings are in $build/findings/ (logs: $build/findings/TARGET.log)" >&2
fi
exit "$status"
