#!/usr/bin/env python3
"""Writes the difficulty curve's tables into the docs from the checker's own output.

usage: contentcheck WORKDIR --curve | scripts/curve_tables.py [CURVE_OUTPUT]

Reads the output of `contentcheck WORKDIR --curve` (a file, or standard input when none
or "-" is given) and rewrites, in place and only between their marker comments:
  - docs/difficulty.md: the purse table (curve:purse) and the curve table (curve:table)
    of the pre-made characters, and the same two of the characters made in the editor
    (curve:made-purse, curve:made-table);
  - docs/whole-story.md (curve:fights): in each row of a run the curve judges, the
    required fights and the five class columns, one win share per required fight.
Every other line of both docs is left as it is. A second run on the same output changes
nothing."""
import os
import re
import sys

CLASSES = ["Fighter", "Rogue", "Ranger", "Magick User", "Healer"]
# The characters made in the editor, as the curve names them.
MADE = ["Made " + c for c in CLASSES]
REST = "resting after the step"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIFFICULTY = os.path.join(ROOT, "docs", "difficulty.md")
WHOLE_STORY = os.path.join(ROOT, "docs", "whole-story.md")

CURVE = re.compile(
    r"^curve: (?P<step>.+?) \| (?P<level>\d+ \(\d+ xp\)) \| "
    r"(?P<fight>.+): (?P<foes>\d+) foes, (?P<at_once>\d+) at once(?:, (?P<beside>\d+) beside)? \| "
    r"(?P<cls>[A-Za-z ]+) lv \d+: [^|]* \| lives (?P<share>\d+\.\d %) \| (?P<verdict>.*)$")
PURSE = re.compile(
    r"^curve: purse: (?P<step>.+?) \| (?P<cls>[A-Za-z ]+) \| (?P<gold>-?\d+) gold \| "
    r"buys (?P<buys>.+?) for (?P<spent>\d+)(?: \| cannot pay for (?P<unpaid>.+))?$")
# The last line contentcheck prints once it has run every check; without it the output
# was cut short and the tables would lose rows.
VERDICT = re.compile(r"^(content OK|\d+ broken rules?)$")


class CurveError(Exception):
    pass


def read_curve(text):
    """The curve's fights and purses, in the order the checker prints them."""
    steps = []  # [{name, level, fights: [{name, foes, at_once, beside, shares{cls}}], purse{cls}}]
    by_name = {}
    finished = False
    for line in text.splitlines():
        line = line.rstrip("\r")
        if VERDICT.match(line):
            finished = True
        if not line.startswith("curve: "):
            continue
        m = PURSE.match(line)
        if m:
            step = by_name.get(m["step"])
            if step is None:
                raise CurveError(f"a purse for a step the curve has not judged: {line}")
            step["purse"][m["cls"]] = m
            continue
        m = CURVE.match(line)
        if not m:
            raise CurveError(f"not a curve line this script reads: {line}")
        step = by_name.get(m["step"])
        if step is None:
            step = {"name": m["step"], "level": m["level"], "fights": [], "purse": {}}
            by_name[m["step"]] = step
            steps.append(step)
        fight = next((f for f in step["fights"] if f["name"] == m["fight"]), None)
        if fight is None:
            fight = {"name": m["fight"], "foes": int(m["foes"]), "at_once": int(m["at_once"]),
                     "beside": int(m["beside"] or 0), "shares": {}}
            step["fights"].append(fight)
        fight["shares"][m["cls"]] = (m["share"], m["verdict"])
    if not steps:
        raise CurveError("no curve line: was contentcheck run with --curve?")
    if not finished:
        raise CurveError("contentcheck's output ends before its verdict: cut short?")
    for step in steps:
        for fight in step["fights"]:
            missing = [c for c in CLASSES + MADE if c not in fight["shares"]]
            if missing:
                raise CurveError(f"{step['name']}: {fight['name']}: no play for {', '.join(missing)}")
        missing = [c for c in CLASSES + MADE if c not in step["purse"]]
        if missing:
            raise CurveError(f"{step['name']}: no purse for {', '.join(missing)}")
    return steps


def share_cell(share, verdict):
    if verdict.startswith("not judged"):
        return f"{share} (not judged)"
    return share if verdict == "wins" else f"**{share}**"


def foes_text(fight):
    foes = f"{fight['foes']} foe" + ("" if fight["foes"] == 1 else "s")
    at_once = "all at once" if fight["at_once"] == 0 else f"{fight['at_once']} at once"
    beside = f", {fight['beside']} beside" if fight["beside"] else ""
    return f"{foes}, {at_once}{beside}"


def purse_cell(m):
    cell = f"{m['gold']}: buys {m['buys']}"
    if m["buys"] != "nothing":
        cell += f" for {m['spent']}"
    if m["unpaid"]:
        cell += f"; cannot pay for {m['unpaid']}"
    return cell


def purse_table(steps, who=CLASSES):
    """The columns are headed by the class, whoever plays it."""
    rows = ["| step | " + " | ".join(CLASSES) + " |", "|---" * (len(CLASSES) + 1) + "|"]
    for step in steps:
        rows.append(f"| {step['name']} | " +
                    " | ".join(purse_cell(step["purse"][c]) for c in who) + " |")
    return rows


def curve_table(steps, who=CLASSES):
    rows = ["| step | level | required fight | " + " | ".join(CLASSES) + " |",
            "|---" * (len(CLASSES) + 3) + "|"]
    for step in steps:
        for i, fight in enumerate(step["fights"]):
            what = fight["name"] if fight["name"] == REST else f"{fight['name']} ({foes_text(fight)})"
            head = f"| {step['name']} | {step['level']} |" if i == 0 else "|  |  |"
            rows.append(f"{head} {what} | " +
                        " | ".join(share_cell(*fight["shares"][c]) for c in who) + " |")
    return rows


def between(lines, tag, path):
    """The index of the begin marker of TAG and of its end marker."""
    begin = [i for i, l in enumerate(lines) if l.startswith(f"<!-- curve:{tag}:begin")]
    end = [i for i, l in enumerate(lines) if l.startswith(f"<!-- curve:{tag}:end")]
    if len(begin) != 1 or len(end) != 1 or begin[0] > end[0]:
        raise CurveError(f"{path}: wants one <!-- curve:{tag}:begin --> before one "
                         f"<!-- curve:{tag}:end -->")
    return begin[0], end[0]


def write_difficulty(steps, path):
    lines = open(path, encoding="utf-8").read().split("\n")
    for tag, table in (("purse", purse_table(steps)), ("table", curve_table(steps)),
                       ("made-purse", purse_table(steps, MADE)),
                       ("made-table", curve_table(steps, MADE))):
        b, e = between(lines, tag, path)
        lines[b + 1:e] = table
    return "\n".join(lines)


def cells(row):
    return [c.strip() for c in row.strip().strip("|").split("|")]


def fight_key(name):
    """A fight's name as a row and the curve both spell it ("tomb: entrance hall" and
    "tomb entrance hall" are one fight)."""
    return " ".join(re.sub(r"[:,]", " ", name).lower().split())


def row_fights(cell):
    """The names of the fights a row's required-fights cell lists."""
    names = []
    for entry in cell.split("<br>"):
        m = re.match(r"^(.*?): \d+ foes?\b", entry.strip())
        if m:
            names.append(fight_key(m.group(1)))
    return names


def write_whole_story(steps, path):
    lines = open(path, encoding="utf-8").read().split("\n")
    b, e = between(lines, "fights", path)
    header = None
    rows = {}  # line index -> cells
    for i in range(b + 1, e):
        if not lines[i].startswith("|"):
            header = None
            continue
        c = cells(lines[i])
        if header is None:
            header = c
            if header[-len(CLASSES):] != CLASSES or "required fights" not in header:
                raise CurveError(f"{path}:{i + 1}: a table without the class columns")
            fights_col = header.index("required fights")
            level_col = header.index("level")
            continue
        if set(lines[i].replace("|", "").strip()) <= set("-: "):
            continue
        if len(c) != len(header):
            raise CurveError(f"{path}:{i + 1}: {len(c)} cells where the header has {len(header)}")
        rows[i] = (c, fights_col, level_col)
    # Each fight of the curve goes to the row that names it; a fight no row names yet to
    # the row of the fight before it in its step, or after it for the first (a company
    # added to a step, fights judged together, a fight renamed). A fight with no foe left,
    # and the rest after a step, are no required fight.
    placed = {i: [] for i in rows}
    for step in steps:
        fights = [f for f in step["fights"] if f["name"] != REST and f["foes"] > 0]
        at = []
        for fight in fights:
            named = [i for i, (c, col, _) in rows.items() if fight_key(fight["name"]) in row_fights(c[col])]
            if len(named) > 1:
                raise CurveError(f"{step['name']}: {fight['name']}: named by {len(named)} rows")
            at.append(named[0] if named else None)
        for k in range(len(at)):
            if at[k] is None:
                at[k] = next((a for a in reversed(at[:k]) if a is not None), None)
        for k in reversed(range(len(at))):
            if at[k] is None:
                at[k] = next((a for a in at[k + 1:] if a is not None), None)
        for fight, row in zip(fights, at):
            if row is None:
                raise CurveError(f"{step['name']}: no row of {path} names a fight of it; name "
                                 "one in its row's required fights")
            placed[row].append(dict(fight, level=step["level"]))
    for i, (c, col, lcol) in rows.items():
        fights = placed[i]
        if row_fights(c[col]) and not fights:
            raise CurveError(f"{path}:{i + 1}: names fights the curve no longer judges")
        if fights:
            c[col] = "<br>".join(f"{f['name']}: {foes_text(f)}" for f in fights)
            # The experience the curve plays the step at, where the row's run is at the
            # curve's level (a fight the curve judges in the step before, as the way down
            # to the Spire's portal, leaves the run's own level as it is); what the row says
            # after it (the story's own share, a quest counted early) is kept.
            level, xp = re.match(r"(\d+) \((\d+) xp\)", fights[0]["level"]).groups()
            if c[lcol].startswith(level + " ("):
                c[lcol] = re.sub(r"^\d+ \([\d,]+ xp", f"{level} ({int(xp):,} xp", c[lcol])
        for k, cls in enumerate(CLASSES):
            c[len(c) - len(CLASSES) + k] = "<br>".join(share_cell(*f["shares"][cls]) for f in fights)
        # A row the curve leaves as it was keeps its spelling to the byte.
        if c != cells(lines[i]):
            lines[i] = "| " + " | ".join(c) + " |"
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    if len(args) > 1 or (args and args[0] in ("-h", "--help")):
        print(__doc__)
        return 2
    source = sys.stdin if not args or args[0] == "-" else open(args[0], encoding="utf-8")
    try:
        steps = read_curve(source.read())
        out = {DIFFICULTY: write_difficulty(steps, DIFFICULTY),
               WHOLE_STORY: write_whole_story(steps, WHOLE_STORY)}
    except CurveError as err:
        print(f"curve_tables: {err}", file=sys.stderr)
        return 1
    # Both docs are worked out before either is written, so a fault leaves both as they were.
    for path, text in out.items():
        if open(path, encoding="utf-8").read() != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"curve_tables: wrote {os.path.relpath(path, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
