#!/usr/bin/env bash
# Runs .ci/run as CI does and reports how long each stage took: configure, the
# sanitizer build, the tests, the fuzz build and the fuzz smoke, then the slowest tests.
# Every output line is kept with its time in ci-time.log (CI_TIME_LOG to move it).
# For a figure CI would see, run it in a fresh clone, without ccache, pinned to the
# cores to be measured:
#
#   CCACHE_DISABLE=1 taskset -c 0,1 scripts/ci_time.sh
set -uo pipefail
cd "$(dirname "$0")/.."
log=${CI_TIME_LOG:-$PWD/ci-time.log}
start=$EPOCHREALTIME
/usr/bin/time -o "$log.cpu" -f '%U %S' .ci/run 2>&1 |
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$log"
status=${PIPESTATUS[0]}
end=$EPOCHREALTIME
fuzz_built=""
[ -f build-fuzz/fuzz-build.log ] && fuzz_built=$(stat -c %.6Y build-fuzz/fuzz-build.log)

# The stages are told apart by the lines "== STAGE" that test.sh prints; an older
# test.sh without them by the first line each stage prints: ninja's first step,
# CTest's header and its closing total.
awk -v start="$start" -v end="$end" -v fuzz_built="$fuzz_built" -v status="$status" '
  function mmss(s) { return sprintf("%3d min %04.1f s", int(s / 60), s - 60 * int(s / 60)) }
  $2 == "==" { n++; at[n] = $1; name[n] = substr($0, index($0, "== ") + 3); next }
  !build && $2 ~ /^\[[0-9]+\/[0-9]+\]/ { build = $1 }
  !tests && $2 == "Test" && $3 == "project" { tests = $1 }
  tests && !fuzz && /Total Test time/ { fuzz = $1 }
  END {
    if (n) {
      printf "%-16s %s\n", "set-up", mmss(at[1] - start)
      for (i = 1; i <= n; i++) printf "%-16s %s\n", name[i], mmss((i < n ? at[i + 1] : end) - at[i])
    } else {
      if (!build) build = start; if (!tests) tests = end; if (!fuzz) fuzz = end
      printf "%-16s %s\n", "configure", mmss(build - start)
      printf "%-16s %s\n", "build", mmss(tests - build)
      printf "%-16s %s\n", "tests", mmss(fuzz - tests)
      if (fuzz_built != "" && fuzz_built > fuzz && fuzz_built < end) {
        printf "%-16s %s\n", "fuzz build", mmss(fuzz_built - fuzz)
        printf "%-16s %s\n", "fuzz smoke", mmss(end - fuzz_built)
      } else {
        printf "%-16s %s\n", "fuzz", mmss(end - fuzz)
      }
    }
    printf "%-16s %s   (exit status %d)\n", "total", mmss(end - start), status
  }' "$log"
awk 'NF == 2 { printf "CPU time of the run: user %.0f s, system %.0f s\n", $1, $2 }' "$log.cpu"
echo "slowest tests:"
grep -E 'Test +#[0-9]+: .* sec$' "$log" | sed -E 's/^[0-9.]+ +//' |
  awk '{ print $(NF-1), $0 }' | sort -rn | head -"${CI_TIME_SLOWEST:-10}" | cut -d' ' -f2-
exit "$status"
