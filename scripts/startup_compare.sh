#!/usr/bin/env bash
# Start-up of two revisions side by side, on one core:
#
#   scripts/startup_compare.sh OLD_REV NEW_REV [ROUNDS] [CORE]
#
# Each revision is checked out into a scratch folder (git worktree), built in Release
# with the benchmarks and without the tests, and its bench_startup run ROUNDS times
# (default 5), the two taking turns on the same core (default 2) so that whatever
# else loads the machine weighs on both alike. Printed: for each revision, the
# median over the rounds of every start-up step (BM_StartupSteps) and of the whole
# run to the menu's first frame (BM_StartupToMenu: median_ms and beyond_waits_ms).
set -euo pipefail
old=${1:?usage: startup_compare.sh OLD_REV NEW_REV [ROUNDS] [CORE]}
new=${2:?usage: startup_compare.sh OLD_REV NEW_REV [ROUNDS] [CORE]}
rounds=${3:-5}
core=${4:-2}
repo=$(git rev-parse --show-toplevel)
work=$(mktemp -d /tmp/startup-compare.XXXXXX)
cleanup() {
  for tag in old new; do
    [[ -d $work/src-$tag ]] && git -C "$repo" worktree remove --force "$work/src-$tag" || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
[[ -f /etc/profile.d/ccache-q.sh ]] && source /etc/profile.d/ccache-q.sh

build() {
  local tag=$1 rev=$2
  git -C "$repo" worktree add --detach "$work/src-$tag" "$rev" > /dev/null
  cmake -S "$work/src-$tag" -B "$work/build-$tag" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUENDRAL_TESTS=OFF -DQUENDRAL_BENCH=ON > "$work/cmake-$tag.log"
  cmake --build "$work/build-$tag" -j4 --target quendral bench_startup working_folder \
    > "$work/build-$tag.log"
  echo "built $tag: $(git -C "$repo" rev-parse --short "$rev")" >&2
}
build old "$old"
build new "$new"

# One line per counter and round: TAG NAME VALUE.
run() {
  local tag=$1
  taskset -c "$core" "$work/build-$tag/bench/bench_startup" --benchmark_format=json 2> /dev/null |
    python3 -c '
import json, sys
tag = sys.argv[1]
for b in json.load(sys.stdin)["benchmarks"]:
    for k, v in b.items():
        if k.endswith("_ms") or k == "peak_rss_MiB":
            kind = "menu" if b["name"].startswith("BM_StartupToMenu") else "step"
            print(tag, kind + ":" + k, v)
' "$tag" >> "$work/results.txt"
}
for ((r = 1; r <= rounds; ++r)); do
  if ((r % 2)); then run old; run new; else run new; run old; fi
  echo "round $r of $rounds done" >&2
done

python3 - "$work/results.txt" "$old" "$new" << 'EOF'
import collections, statistics, sys
values = collections.defaultdict(list)
for line in open(sys.argv[1]):
    tag, name, v = line.split()
    values[(tag, name)].append(float(v))
names = sorted({n for _, n in values}, key=lambda n: (not n.startswith("menu"), n))
print(f"{'median over rounds (ms)':44} {'old ' + sys.argv[2][:10]:>16} {'new ' + sys.argv[3][:10]:>16}")
for n in names:
    o = statistics.median(values[("old", n)]) if values[("old", n)] else float("nan")
    w = statistics.median(values[("new", n)]) if values[("new", n)] else float("nan")
    print(f"{n:44} {o:16.2f} {w:16.2f}")
EOF
