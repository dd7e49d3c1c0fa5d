#!/usr/bin/env bash
# Plays every class's story chain on seeds 1 to 5 (or the seeds given), the pre-made
# characters' and those made in the editor (STORY_CHAINS: "premade" or "made" for only
# those), each lost step
# played again at most twice from the saved game it started from, as a player reloads,
# and prints, per class and seed, the furthest step reached, the retries it took and the
# endings reached. A step runs whenever the step whose saved game it starts from passed
# (the dark road from the Crux, whatever became of the destroyer's ending).
#   scripts/story_seeds.sh [build-dir] [seed ...]     (JOBS: chains run at once, 5)
set -euo pipefail
build=${1:-build-test}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4 5)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

case ${STORY_CHAINS:-all} in
  premade) chains='(Rogue|Ranger|MagickUser|Healer)?' ;;
  made) chains='Made(Fighter|Rogue|Ranger|MagickUser|Healer)' ;;
  *) chains='(Made)?(Fighter|Rogue|Ranger|MagickUser|Healer)?' ;;
esac
for seed in "${seeds[@]}"; do
  STORY_SEED=$seed ctest --test-dir "$build" -V -j "${JOBS:-5}" \
    -R "^WholeStory$chains\\." >"$logs/$seed.log" 2>&1 || true
done

python3 - "$logs" "${STORY_CHAINS:-all}" "${seeds[@]}" <<'PY'
import re, sys, os
logs, chains, seeds = sys.argv[1], sys.argv[2], sys.argv[3:]
premade = ["", "Rogue", "Ranger", "MagickUser", "Healer"]
made = ["MadeFighter", "MadeRogue", "MadeRanger", "MadeMagickUser", "MadeHealer"]
classes = premade if chains == "premade" else made if chains == "made" else premade + made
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
        # CTest runs a step only when the one it starts from passed, so every step that
        # passed was reached; the furthest is the last of them on the way to the first
        # ending, and the endings reached are named after it.
        reached, used, endings, branched = "-", 0, [], False
        for n, step in steps:
            branched = branched or step.endswith("Ending")
            if suite + "." + step not in passed:
                continue
            used += retries.get(n, 0)
            if step.endswith("Ending"):
                endings.append(step[: -len("Ending")])
            elif not branched:
                reached = step
        table[(cls or "Fighter", seed)] = (f"{reached} ({used} retries)"
                                           + (" endings " + " ".join(endings) if endings else ""))
print("| class | " + " | ".join("seed " + s for s in seeds) + " |")
print("|---|" + "---|" * len(seeds))
for cls in classes:
    c = cls or "Fighter"
    print(f"| {c} | " + " | ".join(table[(c, s)] for s in seeds) + " |")
PY
