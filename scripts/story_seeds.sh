#!/usr/bin/env bash
# Plays every class's story chain on seeds 1 to 5 (or the seeds given), each lost step
# played again at most twice from the saved game it started from, as a player reloads,
# and prints, per class and seed, the last step reached, the retries it took and whether
# an ending was reached.
#   scripts/story_seeds.sh [build-dir] [seed ...]     (JOBS: chains run at once, 5)
set -euo pipefail
build=${1:-build-test}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4 5)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

for seed in "${seeds[@]}"; do
  STORY_SEED=$seed STORY_RETRIES=2 ctest --test-dir "$build" -V -j "${JOBS:-5}" \
    -R '^WholeStory(Rogue|Ranger|MagickUser|Healer)?\.' >"$logs/$seed.log" 2>&1 || true
done

python3 - "$logs" "${seeds[@]}" <<'PY'
import re, sys, os
logs, seeds = sys.argv[1], sys.argv[2:]
classes = ["", "Rogue", "Ranger", "MagickUser", "Healer"]
table = {}
for seed in seeds:
    text = open(os.path.join(logs, seed + ".log"), errors="replace").read()
    names, passed, retries = {}, set(), {}
    for n, name, outcome in re.findall(r"Test +#(\d+): (\S+) \.+\**\s*(Passed|Failed|Not Run)", text):
        names[n] = name
        if outcome == "Passed":
            passed.add(name)
    for n, k in re.findall(r"^(\d+): retries: (\d+)", text, re.M):
        retries[n] = int(k)
    order = {}
    for n, name in sorted(names.items(), key=lambda x: int(x[0])):
        suite, step = name.split(".", 1)
        order.setdefault(suite, []).append((n, step))
    for cls in classes:
        suite = "WholeStory" + cls
        steps = order.get(suite, [])
        reached, used, ended = "-", 0, False
        for n, step in steps:
            if suite + "." + step not in passed:
                break
            reached = step
            used += retries.get(n, 0)
            ended = ended or step.endswith("Ending")
        table[(cls or "Fighter", seed)] = f"{reached} ({used} retries){' ending' if ended else ''}"
print("| class | " + " | ".join("seed " + s for s in seeds) + " |")
print("|---|" + "---|" * len(seeds))
for cls in classes:
    c = cls or "Fighter"
    print(f"| {c} | " + " | ".join(table[(c, s)] for s in seeds) + " |")
PY
