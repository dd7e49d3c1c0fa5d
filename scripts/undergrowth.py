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

With --streets it closes instead the streets (cells of street or any made way but a road)
that hide half of him or more behind a house: a roof, a wall or a tower standing one or
two rows in front, whose picture covers the cell's ground too. Such a cell becomes part
of the house's back yard (`yard`: closed, nothing on it), or undergrowth where a closed
bare cell would be joined into the wall beside it; a tree in front of a street becomes
a shrub. The same cells as above stay open.

usage: contentcheck GAME --hidden | scripts/undergrowth.py MAPDIR QMAPDIR [--shrubs|--streets] KEY...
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


def open_sides(source):
    """The sides that lead on to another map, where the player arrives along the edge."""
    sides = set()
    for m in re.finditer(r"^((?:(?:north|east|south|west)(?: +[^ \n]+)? *)+)$", source, re.M):
        words = m.group(1).split()
        sides.update(w for k, w in enumerate(words)
                     if w in ("north", "east", "south", "west") and k + 1 < len(words)
                     and words[k + 1] not in ("north", "east", "south", "west"))
    return sides


def at_open_side(cell, sides):
    c, r = cell % COLUMNS, cell // COLUMNS
    return ((c < 4 and "west" in sides) or (c > COLUMNS - 4 and "east" in sides) or
            (r < 8 and "north" in sides) or (r > ROWS - 9 and "south" in sides))


def kept(source, code):
    """The cells that stay open: creatures' places, the start, and the cells with a tile
    code and those beside them."""
    keep = set()
    for m in re.finditer(r"^(?:creature \d+|start) (\d+) (\d+)", source, re.M):
        keep.add(int(m.group(1)) + COLUMNS * int(m.group(2)))
    for i in range(CELLS):
        if code[i]:
            keep.add(i)
            keep.update(n for n in (step(i, d) for d in range(1, 9)) if n >= 0)
    return keep


def yards(key, raw, barrier, base, code, qmapdir, hidden, covers):
    source = open(f"{qmapdir}/{key}.qmap").read()
    sides, keep = open_sides(source), kept(source, code)
    obj = [raw[i * 7 + 3] | raw[i * 7 + 4] << 8 for i in range(CELLS)]
    cover = dict(covers.get(key, []))
    yard, growth, shrubs = [], [], set()
    changed = True
    while changed:
        changed = False
        for i in sorted(hidden.get(key, [])):
            w = cover[i]
            if i in keep or barrier[i] or not street(base[i], barrier[i]) or at_open_side(i, sides):
                continue
            if 251 <= obj[w] <= 255:
                if not code[w]:
                    shrubs.add(w)
                continue
            if not house(obj[w]) or not 1 <= w // COLUMNS - i // COLUMNS <= 2:
                continue
            if not joined_without(i, barrier):
                continue
            barrier[i] = 1
            walls = [obj[n] in WALL_PIECES if n >= 0 else False
                     for n in (step(i, d) for d in (8, 2, 6, 4))]
            (growth if (walls[0] and walls[1]) or (walls[2] and walls[3]) else yard).append(i)
            changed = True
    print(f"# {key}: {len(yard)} yard cells, {len(growth)} undergrowth, {len(shrubs)} shrubs")
    for name, cells in (("yard", sorted(yard)), ("undergrowth", sorted(growth)),
                        ("shrub", sorted(shrubs))):
        for k in range(0, len(cells), 12):
            print(f"cells {name} " +
                  " ".join(f"{i % COLUMNS} {i // COLUMNS}" for i in cells[k:k + 12]))


def made_way(base, barrier):
    made = 13 <= base <= 54 or 61 <= base <= 72
    return made or (125 <= base <= 148 and barrier == 0)


# The wall pieces of every material (tools/mapc/wall_pieces.h): a closed cell with
# nothing on it between two of them in a row is joined into the wall.
WALL_PIECES = {123, 116, 117, 118, 169, 130, 135, 144, 149, 111, 112, 113, 114, 115, 155, 156,
               171, 179, 180, 181, 183, 173, 174, 196, 197, 165, 166, 167, 199, 200, 202, 203, 204}
HALF_HIDDEN = 50


def street(base, barrier):
    """A made way one may close: roads (base 21-28) must stay open all along."""
    return made_way(base, barrier) and not 21 <= base <= 28 and barrier == 0


def house(obj):
    """A picture of a building: anything but trees, cliffs and small things of strip A."""
    return obj > 100 and not 251 <= obj <= 255 and not 161 <= obj <= 164


def main():
    mapdir, qmapdir, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
    shrubs_only = "--shrubs" in keys
    streets = "--streets" in keys
    keys = [k for k in keys if k not in ("--shrubs", "--streets")]
    hidden, covers = {}, {}
    for line in sys.stdin:
        f = line.split()
        if len(f) == 5 and f[0] == "hidden:" and int(f[3]) >= (HALF_HIDDEN if streets else NOTHING_SHOWS):
            hidden.setdefault(f[1], []).append(int(f[2]))
            covers.setdefault(f[1], []).append((int(f[2]), int(f[4])))
    for key in keys:
        raw = split(open(f"{mapdir}/{key}.map", "rb").read())
        barrier = [raw[i * 7] for i in range(CELLS)]
        base = [raw[i * 7 + 1] for i in range(CELLS)]
        code = [raw[i * 7 + 6] for i in range(CELLS)]
        if streets:
            yards(key, raw, barrier, base, code, qmapdir, hidden, covers)
            continue
        source = open(f"{qmapdir}/{key}.qmap").read()
        sides = open_sides(source)
        keep = kept(source, code)
        filled = []
        # Filling a cell can leave a neighbour at the end of a pocket, free to fill next.
        changed = not shrubs_only
        while changed:
            changed = False
            for i in sorted(hidden.get(key, [])):
                c, r = i % COLUMNS, i // COLUMNS
                if i in keep or barrier[i] or made_way(base[i], barrier[i]):
                    continue
                if at_open_side(i, sides):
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
