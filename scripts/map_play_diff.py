#!/usr/bin/env python3
"""Compares two folders of compiled maps and reports any change a player's walk could
feel: the header, each cell's barrier, object, object decal and tile code, the object
records and the creatures (.ent, .opq). Ground and ground decals may differ; the count
of cells whose ground or decal changed is printed per map.

usage: scripts/map_play_diff.py BEFORE_DIR AFTER_DIR KEY..."""
import sys

CELLS = 100 * 200


def split(data):
    at = 0
    for _ in range(10):
        at = data.index(b"\r\n", at) + 2
    at += 2 + 8 * 4
    return data[:at], data[at:at + CELLS * 7], data[at + CELLS * 7:]


def main():
    before, after, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
    bad = False
    for k in keys:
        a = open(f"{before}/{k}.map", "rb").read()
        b = open(f"{after}/{k}.map", "rb").read()
        ha, ca, ra = split(a)
        hb, cb, rb = split(b)
        problems = []
        if ha != hb:
            problems.append("header")
        if ra != rb:
            problems.append("records")
        ground = decal = 0
        for i in range(CELLS):
            x, y = ca[i * 7:i * 7 + 7], cb[i * 7:i * 7 + 7]
            if x[0] != y[0] or x[3:] != y[3:]:
                problems.append(f"cell {i} barrier/object/code")
                break
            ground += x[1] != y[1]
            decal += x[2] != y[2]
        for ext in ("ent", "opq"):
            if open(f"{before}/{k}.{ext}", "rb").read() != open(f"{after}/{k}.{ext}", "rb").read():
                problems.append(ext)
        bad = bad or bool(problems)
        print(f"{k}: ground changed on {ground} cells, decal on {decal}; "
              + ("DIFFERS: " + ", ".join(problems) if problems else "play unchanged"))
    sys.exit(1 if bad else 0)


main()
