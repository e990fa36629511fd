"""The compact board notation the level table is written in, and its conversion to a level asset.

Shelves are given per column, front row first; a shelf is a string of colour letters, one per item,
optionally prefixed by `*` (chained) or `?` (hidden). Stickmen are given per column, front row first,
as letters each optionally followed by `~` (iced), `?` (hidden), `>` (chained to the right-hand
neighbour) or `<` (chained to the left-hand one).
"""

import json
import os
import re

LETTERS = {
    "R": "RED", "O": "ORANGE", "Y": "YELLOW", "G": "GREEN", "B": "BLUE", "P": "PURPLE",
    "K": "PINK", "N": "BROWN", "D": "DARKBLUE", "E": "DARKGREEN",
}
COLOURS = {name: letter for letter, name in LETTERS.items()}
STICKMAN = re.compile(r"([A-Z])([~?<>]*)")


class Stage:
    def __init__(self, top, bottom):
        self.top = list(top)  # top[x][y] -> shelf string
        self.bottom = list(bottom)  # bottom[x] -> stickman tokens, front first

    def Shelves(self):
        out = []
        for x, column in enumerate(self.top):
            for y, text in enumerate(column):
                chain = text.startswith("*")
                hidden = text.startswith("?")
                items = text.lstrip("*?")
                out.append({"x": x, "y": y, "chain": chain, "hidden": hidden,
                            "items": [LETTERS[c] for c in items]})
        return out

    def Stickmen(self):
        out = []
        for x, column in enumerate(self.bottom):
            tokens = STICKMAN.findall(column.replace(" ", ""))
            if "".join(a + b for a, b in tokens) != column.replace(" ", ""):
                raise ValueError("bad stickman column %r" % column)
            for y, (letter, marks) in enumerate(tokens):
                chain = "RIGHT" if ">" in marks else "LEFT" if "<" in marks else "NONE"
                out.append({"x": x, "y": y, "color": LETTERS[letter], "ice": "~" in marks,
                            "hidden": "?" in marks, "chain": chain})
        return out

    def Problems(self):
        """Authoring mistakes the game's own validator would also refuse, found early."""
        problems = []
        items, men = {}, {}
        for s in self.Shelves():
            if not 1 <= len(s["items"]) <= 3:
                problems.append("shelf (%d, %d) holds %d items" % (s["x"], s["y"], len(s["items"])))
            for c in s["items"]:
                items[c] = items.get(c, 0) + 1
        cells = {}
        for m in self.Stickmen():
            men[m["color"]] = men.get(m["color"], 0) + 1
            cells[(m["x"], m["y"])] = m
        for c in set(items) | set(men):
            if items.get(c, 0) != 3 * men.get(c, 0):
                problems.append("%s: %d items for %d stickmen" % (c, items.get(c, 0), men.get(c, 0)))
        for (x, y), m in cells.items():
            if m["chain"] == "RIGHT":
                other = cells.get((x + 1, y))
                if other is None or other["chain"] != "LEFT":
                    problems.append("stickman (%d, %d) is chained right to nobody" % (x, y))
            if m["chain"] == "LEFT":
                other = cells.get((x - 1, y))
                if other is None or other["chain"] != "RIGHT":
                    problems.append("stickman (%d, %d) is chained left to nobody" % (x, y))
        return problems

    def Asset(self, names):
        shelves = []
        for s in self.Shelves():
            entry = {"coor": {"x": s["x"], "y": s["y"]}}
            if s["chain"]:
                entry["chain"] = True
            if s["hidden"]:
                entry["hidden"] = True
            # Neighbouring shelves show different goods of the same colour.
            entry["items"] = [names[c][(s["x"] + s["y"]) % len(names[c])] for c in s["items"]]
            shelves.append(entry)
        stickmen = []
        for m in sorted(self.Stickmen(), key=lambda m: (m["y"], m["x"])):
            entry = {"coor": {"x": m["x"], "y": m["y"]}, "color": m["color"]}
            if m["hidden"]:
                entry["hidden"] = True
            if m["ice"]:
                entry["ice"] = True
            if m["chain"] != "NONE":
                entry["chain"] = m["chain"]
            stickmen.append(entry)
        return {"topWidth": len(self.top), "bottomWidth": len(self.bottom),
                "topList": shelves, "bottomList": stickmen}


class Level:
    def __init__(self, number, difficulty, stages, note=""):
        self.number = number
        self.difficulty = difficulty
        self.stages = stages
        self.note = note

    def Asset(self, names):
        return {"levelDifficulty": self.difficulty, "stages": [s.Asset(names) for s in self.stages]}


def CatalogNames(assets):
    with open(os.path.join(assets, "ItemDatas.json")) as f:
        catalog = json.load(f)
    names = {}
    for item in catalog["AllItems"]:
        names.setdefault(item["color"], []).append(item["name"])
    return names


def Dump(asset):
    """One shelf or stickman per line: readable diffs, compact files."""
    lines = ["{", '  "levelDifficulty": %s,' % json.dumps(asset["levelDifficulty"]), '  "stages": [']
    for i, stage in enumerate(asset["stages"]):
        lines.append("    {")
        lines.append('      "topWidth": %d,' % stage["topWidth"])
        lines.append('      "bottomWidth": %d,' % stage["bottomWidth"])
        for key in ("topList", "bottomList"):
            lines.append('      "%s": [' % key)
            entries = stage[key]
            for k, e in enumerate(entries):
                text = json.dumps(e, separators=(", ", ": "))
                lines.append("        " + text + ("," if k + 1 < len(entries) else ""))
            lines.append("      ]" + ("," if key == "topList" else ""))
        lines.append("    }" + ("," if i + 1 < len(asset["stages"]) else ""))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def Describe(stage):
    """The compact notation of a stage, for printing candidates."""
    return "Stage(top=%r,\n      bottom=%r)" % ([list(c) for c in stage.top], list(stage.bottom))
