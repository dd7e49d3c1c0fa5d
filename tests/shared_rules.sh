#!/usr/bin/env bash
# shared_rules.sh BUILD: in a build folder configured with the Makefiles generator, finds
# every custom command that more than one target carries, and fails when two of those
# targets can be built at the same time (neither depends on the other, directly or
# through others). Makefiles run such a command once in each target, at once, and the
# runs trample on the same files; Ninja runs it once, so a Ninja build never shows it.
# A target carries a command when it depends on one of its outputs, so every target that
# needs another target's files must depend on that target (add_dependencies).
set -euo pipefail
build=${1:?usage: shared_rules.sh BUILD}
[ -f "$build/CMakeFiles/Makefile2" ] ||
  { echo "shared_rules.sh: $build is not a build folder of the Makefiles generator" >&2; exit 2; }
cd "$build"
mapfile -t makes < <(find . -path '*/CMakeFiles/*.dir/build.make' | sed 's|^\./||' | sort)
[ ${#makes[@]} -gt 0 ] || { echo "shared_rules.sh: no target in $build" >&2; exit 2; }

awk '
  # Makefile2: "A.dir/all: B.dir/all" says target A is built after target B.
  FILENAME ~ /Makefile2$/ {
    if ($0 ~ /^[^#\t].*\.dir\/all: .*\.dir\/all$/) {
      split($0, p, ": ")
      a = p[1]; b = p[2]
      sub(/\/all$/, "", a); sub(/\/all$/, "", b)
      edges[a] = edges[a] " " b
    }
    next
  }
  # A build.make: a custom command is a rule whose recipe announces itself in bold blue
  # (its comment, or "Generating ..." when it has none); the rule names its first output.
  FNR == 1 { target = FILENAME; sub(/\/build\.make$/, "", target); rule = "" }
  /^[^#\t].*:/ { rule = $0; sub(/:.*/, "", rule); next }
  /^\t.*cmake_echo_color.*--blue --bold/ {
    if (rule != "" && index(seen[rule], "|" target "|") == 0) {
      seen[rule] = seen[rule] "|" target "|"
      carriers[rule] = carriers[rule] " " target
    }
  }
  function reaches(from, to,    n, i, list, k) {
    if (from == to) return 1
    k = from SUBSEP to
    if (k in memo) return memo[k]
    memo[k] = 0
    n = split(edges[from], list, " ")
    for (i = 1; i <= n; i++)
      if (reaches(list[i], to)) { memo[k] = 1; return 1 }
    return 0
  }
  END {
    bad = 0
    for (out in carriers) {
      n = split(carriers[out], t, " ")
      for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
          if (!reaches(t[i], t[j]) && !reaches(t[j], t[i])) {
            printf "%s: made by the rule in both %s and %s, which may run at the same time\n",
                   out, t[i], t[j]
            bad = 1
          }
    }
    exit bad
  }
' CMakeFiles/Makefile2 "${makes[@]}" || {
  echo "shared_rules.sh: a custom command runs in targets built side by side: let each target that needs its outputs depend on the target that makes them (add_dependencies)" >&2
  exit 1
}
echo "shared_rules.sh: ${#makes[@]} targets, no custom command run by two at once"
