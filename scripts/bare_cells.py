#!/usr/bin/env python3
"""Puts something on each closed cell that `contentcheck` reports as showing its ground with
nothing on it (a wall nobody sees): on a street, paving or planks a crate, a barrel, sacks
or a bucket; on the grounds of the open country a shrub. Prints, for each map, the
`cells` statements to add at the end of its source.

usage: contentcheck GAME | scripts/bare_cells.py MAPDIR KEY..."""
import re
import sys

CELLS = 100 * 200


def bases(path):
    data = open(path, "rb").read()
    at = 0
    for _ in range(10):
        at = data.index(b"\r\n", at) + 2
    at += 2 + 8 * 4
    raw = data[at:at + CELLS * 7]
    return [raw[i * 7 + 1] for i in range(CELLS)]


def made_way(base):
    return 13 <= base <= 54 or 61 <= base <= 72


def main():
    mapdir, keys = sys.argv[1], sys.argv[2:]
    bare = {}
    for line in sys.stdin:
        m = re.search(r'map "([^"]+)" cell (\d+) \(\d+,\d+\): nothing stands on this closed cell', line)
        if m:
            bare.setdefault(m.group(1), []).append(int(m.group(2)))
    for key in keys:
        base = bases(f"{mapdir}/{key}.map")
        cells = sorted(bare.get(key, []))
        clutter = [i for i in cells if made_way(base[i])]
        shrubs = [i for i in cells if not made_way(base[i])]
        print(f"# {key}: {len(clutter)} cells of clutter, {len(shrubs)} shrubs")
        for name, group in (("clutter", clutter), ("hedge", shrubs)):
            for k in range(0, len(group), 12):
                print(f"cells {name} " + " ".join(f"{i % 100} {i // 100}" for i in group[k:k + 12]))


main()
