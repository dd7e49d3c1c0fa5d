#!/usr/bin/env bash
# Fails when a layer's objects use a name that only a layer above it defines: what the
# linker resolves, however the source wrote the declaration (a variable declared
# `extern` in a namespace, at block scope, behind an attribute or over two lines, a
# function declared in a source file, extern "C"...). A weak definition below that a
# layer above overrides with a strong one is such a use too: the lower layer's calls run
# the upper layer's code.
#
#   layer_symbols.sh NM OBJECTS
#
# OBJECTS lists one object file a line as "LEVEL LAYER PATH": a layer may use what its
# own level and the levels below define, never what only a higher level defines.
# Prints each such use: the name, the objects that use it and the layers that define it.
set -euo pipefail
export LC_ALL=C
nm=${1:?layer_symbols.sh NM OBJECTS}
list=${2:?layer_symbols.sh NM OBJECTS}
[ -r "$list" ] || { echo "layer_symbols.sh: cannot read $list" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "PATH<tab>LEVEL<tab>LAYER" for each object; a path may hold spaces.
awk 'NF >= 3 { level = $1; layer = $2; sub(/^[^ ]+ +[^ ]+ +/, ""); print $0 "\t" level "\t" layer }' \
  "$list" > "$scratch/objects"
[ -s "$scratch/objects" ] || { echo "layer_symbols.sh: no objects listed in $list" >&2; exit 2; }
while IFS=$'\t' read -r object _; do
  [ -f "$object" ] || { echo "layer_symbols.sh: $object is missing (build first)" >&2; exit 2; }
done < "$scratch/objects"

# Two runs of nm over every object: the external names each defines, and those it leaves
# to the linker. -A -P: "PATH: NAME TYPE ...".
cut -f1 "$scratch/objects" | xargs -d '\n' "$nm" -A -P -g --defined-only > "$scratch/defined"
cut -f1 "$scratch/objects" | xargs -d '\n' "$nm" -A -P -g --undefined-only > "$scratch/used"

awk -F'\t' '
  FILENAME == ARGV[1] { level[$1] = $2 + 0; layer[$1] = $3; next }
  {
    at = index($0, ": ")
    if (!at) next
    file = substr($0, 1, at - 1)
    split(substr($0, at + 2), f, " ")
    if (!(file in level) || length(f[2]) != 1) next
    name = f[1]
    if (FILENAME == ARGV[2]) {
      # A weak definition (W, V) gives way at link time to a strong one anywhere.
      if (f[2] == "W" || f[2] == "V") {
        if (!(name in weak_low) || level[file] < weak_low[name]) weak_low[name] = level[file]
        n = ++weaks
        weak_name[n] = name
        weak_file[n] = file
        if (index(" " weak_owners[name] " ", " " layer[file] "/ ") == 0)
          weak_owners[name] = weak_owners[name] (weak_owners[name] == "" ? "" : " ") layer[file] "/"
      } else {
        if (!(name in strong_low) || level[file] < strong_low[name]) strong_low[name] = level[file]
        if (index(" " owners[name] " ", " " layer[file] "/ ") == 0)
          owners[name] = owners[name] (owners[name] == "" ? "" : " ") layer[file] "/"
      }
    } else {
      n = ++uses
      use_name[n] = name
      use_file[n] = file
    }
  }
  function shown(file) {
    sub(/.*\.dir\//, "", file)
    sub(/^\.\//, "", file)
    return file
  }
  END {
    # What the linker takes for a name: the strong definition where there is one.
    for (name in weak_low) if (!(name in strong_low)) {
      lowest[name] = weak_low[name]
      owners[name] = weak_owners[name]
    }
    for (name in strong_low) lowest[name] = strong_low[name]
    for (n = 1; n <= uses; ++n) {
      name = use_name[n]
      file = use_file[n]
      if (!(name in lowest) || lowest[name] <= level[file]) continue
      print name "\tused by " shown(file) "\tdefined only in " owners[name]
    }
    # A weak default below that a layer above overrides: the lower layer runs the upper
    # layer'"'"'s code under its own name.
    for (n = 1; n <= weaks; ++n) {
      name = weak_name[n]
      file = weak_file[n]
      if (!(name in strong_low) || strong_low[name] <= level[file]) continue
      print name "\tdefaulted weakly by " shown(file) "\toverridden in " owners[name]
    }
  }' "$scratch/objects" "$scratch/defined" "$scratch/used" | sort -u > "$scratch/found"

if [ -s "$scratch/found" ]; then
  # One line a name: the objects that use it, and where it is defined.
  awk -F'\t' '{ users[$1] = users[$1] (users[$1] == "" ? "" : ", ") $2; owners[$1] = $3 }
              END { for (n in users) print n "\t" users[n] "\t" owners[n] }' "$scratch/found" |
    while IFS=$'\t' read -r name users owners; do
      printf '%s: %s, %s\n' "$(printf '%s\n' "$name" | c++filt)" \
        "$users" "$owners"
    done | sort
  echo "a layer uses what only a layer above it defines (lines above)" >&2
  exit 1
fi
echo "no layer uses what only a layer above it defines"
