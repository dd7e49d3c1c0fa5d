#!/usr/bin/env bash
# Runs .ci/run as CI does and reports each stage it announces ("== STAGE": the build of
# ./run.sh, the headless start, configure, the sanitizer build, the optimised build, the
# tests, the optimised story chains, the fuzz smoke) with its time, the processor time
# its processes took and the machine's load average when it began; then the slowest tests.
# Every output line is kept with its time in ci-time.log (CI_TIME_LOG to move it).
# For a figure CI would see, run it in a fresh clone, without ccache, pinned to the
# cores to be measured:
#
#   CCACHE_DISABLE=1 taskset -c 0,1 scripts/ci_time.sh
#
# On a shared machine the wall times grow with the load; the processor time does not
# (much), and a stage that keeps both cores busy takes about half of it on two quiet ones.
set -uo pipefail
cd "$(dirname "$0")/.."
log=${CI_TIME_LOG:-$PWD/ci-time.log}
hz=$(getconf CLK_TCK)

# Processor seconds taken so far by .ci/run (process $1) and the processes under it: those
# alive, with what each of them has reaped (a finished command's time goes to the one
# that waited for it).
tree_cpu() {
  cat /proc/[0-9]*/stat 2>/dev/null | awk -v root="$1" -v hz="$hz" '
    {
      pid = $1; rest = $0; sub(/^.*\) /, "", rest); split(rest, f, " ")
      parent[pid] = f[2]; ticks[pid] = f[12] + f[13] + f[14] + f[15]
    }
    END {
      for (p in parent) {
        for (q = p; q != "" && q > 1 && q != root; q = parent[q]) {}
        if (q != "" && q == root) sum += ticks[p]
      }
      printf "%.1f\n", sum / hz
    }'
}

start=$EPOCHREALTIME
rm -f "$log.pid"
/usr/bin/time -o "$log.cpu" -f '%U %S' bash -c 'echo $$ >"$1"; exec .ci/run' - "$log.pid" 2>&1 |
  while IFS= read -r line; do
    now=$EPOCHREALTIME
    if [[ $line == "== "* ]]; then
      printf '%s @cpu %s %s\n' "$now" "$(tree_cpu "$(cat "$log.pid")")" "$(cut -d' ' -f1 /proc/loadavg)"
    fi
    printf '%s %s\n' "$now" "$line"
  done >"$log"
status=${PIPESTATUS[0]}
end=$EPOCHREALTIME
read -r user system <"$log.cpu" 2>/dev/null || { user=0; system=0; }

awk -v start="$start" -v end="$end" -v status="$status" -v total_cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" '
  function mmss(s) { return sprintf("%3d min %04.1f s", int(s / 60), s - 60 * int(s / 60)) }
  $2 == "@cpu" { mark_cpu = $3; mark_load = $4; next }
  $2 == "==" {
    n++; at[n] = $1; cpu[n] = mark_cpu; load[n] = mark_load
    name[n] = substr($0, index($0, "== ") + 3); next
  }
  END {
    printf "%-28s %16s %10s %6s\n", "stage", "time", "CPU", "load"
    if (n) printf "%-28s %s %8.0f s\n", "set-up", mmss(at[1] - start), cpu[1]
    for (i = 1; i <= n; i++) {
      c = (i < n ? cpu[i + 1] : total_cpu) - cpu[i]
      printf "%-28s %s %8.0f s %6s\n", name[i], mmss((i < n ? at[i + 1] : end) - at[i]), c, load[i]
    }
    printf "%-28s %s %8.0f s   (exit status %d)\n", "total", mmss(end - start), total_cpu, status
  }' "$log"
echo "slowest tests:"
grep -E 'Test +#[0-9]+: .* sec$' "$log" | sed -E 's/^[0-9.]+ +//' |
  awk '{ print $(NF-1), $0 }' | sort -rn | head -"${CI_TIME_SLOWEST:-10}" | cut -d' ' -f2-
exit "$status"
