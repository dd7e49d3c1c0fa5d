#!/usr/bin/env python3
"""Fills with undergrowth the walkable cells of an outdoor map where nothing of the hero
would show: the cells that `contentcheck --hidden` lists as hiding 90 % of him or more.
A cell is filled only when the walk round it stays joined (its open neighbours still
reach each other close by, by steps across cell edges), so every place reached before is
reached after; made ways, cells
with a tile code or beside one, creatures' cells, the start and the bands along the
edges, where the player arrives from the next map, stay open. Where such a cell stays
open, the tree hiding most of him becomes a shrub. Prints, for each map, the `cells`
statements to add to its source.

usage: contentcheck GAME --hidden | scripts/undergrowth.py MAPDIR QMAPDIR [--shrubs] KEY...
(--shrubs: no undergrowth, only shrubs, so that no walk on the maps changes)"""
import re
import sys

CELLS, COLUMNS, ROWS = 100 * 200, 100, 200
NOTHING_SHOWS = 90


def split(data):
    at = 0
    for _ in range(10):
        at = data.index(b"\r\n", at) + 2
    at += 2 + 8 * 4
    return data[at:at + CELLS * 7]


def step(cell, d):
    """The neighbour in screen direction 1..8 (1 up, clockwise), or -1 off the map."""
    c, r = cell % COLUMNS, cell // COLUMNS
    odd = r % 2
    dc, dr = {1: (0, -2), 2: (odd, -1), 3: (1, 0), 4: (odd, 1), 5: (0, 2),
              6: (odd - 1, 1), 7: (-1, 0), 8: (odd - 1, -1)}[d]
    c, r = c + dc, r + dr
    return c + r * COLUMNS if 0 <= c < COLUMNS and 0 <= r < ROWS else -1


def joined_without(cell, barrier, reach=8):
    """Whether the open neighbours of `cell` reach each other with `cell` closed, by
    steps across cell edges within `reach` columns and twice as many rows of it."""
    ring = [n for n in (step(cell, d) for d in range(1, 9)) if n >= 0 and barrier[n] == 0]
    if len(ring) <= 1:
        return True
    c0, r0 = cell % COLUMNS, cell // COLUMNS
    seen, queue = {ring[0]}, [ring[0]]
    want = set(ring[1:])
    while queue and want:
        t = queue.pop()
        for d in (2, 4, 6, 8):
            n = step(t, d)
            if n < 0 or n == cell or n in seen or barrier[n]:
                continue
            if abs(n % COLUMNS - c0) > reach or abs(n // COLUMNS - r0) > 2 * reach:
                continue
            seen.add(n)
            want.discard(n)
            queue.append(n)
    return not want


def made_way(base, barrier):
    made = 13 <= base <= 54 or 61 <= base <= 72
    return made or (125 <= base <= 148 and barrier == 0)


def main():
    mapdir, qmapdir, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
    shrubs_only = "--shrubs" in keys
    keys = [k for k in keys if k != "--shrubs"]
    hidden, covers = {}, {}
    for line in sys.stdin:
        f = line.split()
        if len(f) == 5 and f[0] == "hidden:" and int(f[3]) >= NOTHING_SHOWS:
            hidden.setdefault(f[1], []).append(int(f[2]))
            covers.setdefault(f[1], []).append((int(f[2]), int(f[4])))
    for key in keys:
        raw = split(open(f"{mapdir}/{key}.map", "rb").read())
        barrier = [raw[i * 7] for i in range(CELLS)]
        base = [raw[i * 7 + 1] for i in range(CELLS)]
        code = [raw[i * 7 + 6] for i in range(CELLS)]
        source = open(f"{qmapdir}/{key}.qmap").read()
        keep = set()
        # The sides that lead on to another map, where the player arrives along the edge.
        sides = set()
        for m in re.finditer(r"^((?:(?:north|east|south|west)(?: +[^ \n]+)? *)+)$", source, re.M):
            words = m.group(1).split()
            sides.update(w for k, w in enumerate(words)
                         if w in ("north", "east", "south", "west") and k + 1 < len(words)
                         and words[k + 1] not in ("north", "east", "south", "west"))
        for m in re.finditer(r"^(?:creature \d+|start) (\d+) (\d+)", source, re.M):
            keep.add(int(m.group(1)) + COLUMNS * int(m.group(2)))
        for i in range(CELLS):
            if code[i]:
                keep.add(i)
                keep.update(n for n in (step(i, d) for d in range(1, 9)) if n >= 0)
        filled = []
        # Filling a cell can leave a neighbour at the end of a pocket, free to fill next.
        changed = not shrubs_only
        while changed:
            changed = False
            for i in sorted(hidden.get(key, [])):
                c, r = i % COLUMNS, i // COLUMNS
                if i in keep or barrier[i] or made_way(base[i], barrier[i]):
                    continue
                if ((c < 4 and "west" in sides) or (c > COLUMNS - 4 and "east" in sides) or
                        (r < 8 and "north" in sides) or (r > ROWS - 9 and "south" in sides)):
                    continue
                if not joined_without(i, barrier):
                    continue
                barrier[i] = 1
                filled.append(i)
                changed = True
        filled.sort()
        # Where the cell must stay open, the tree hiding most of him becomes a shrub: the
        # wood keeps its barrier, the crown goes.
        obj = [raw[i * 7 + 3] | raw[i * 7 + 4] << 8 for i in range(CELLS)]
        shrubs = sorted({w for i, w in covers.get(key, []) if i not in filled and
                         251 <= obj[w] <= 255 and not code[w]})
        print(f"# {key}: {len(filled)} of {len(hidden.get(key, []))} cells filled, "
              f"{len(shrubs)} trees made shrubs")
        for name, cells in (("undergrowth", filled), ("shrub", shrubs)):
            for k in range(0, len(cells), 12):
                print(f"cells {name} " +
                      " ".join(f"{i % COLUMNS} {i // COLUMNS}" for i in cells[k:k + 12]))


main()
