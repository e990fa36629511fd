#!/usr/bin/env python3
"""Proposes boards for a level slot and rates them by playing the real game headless.

Each candidate is drawn from a recipe (colours, widths, depths, how mixed the shelves are, which
obstacles), then solved, its first moves judged, and a number of careless (random) games played.
The best candidates are printed in the notation of levels.py, ready to be pasted there.
"""

import argparse
import json
import os
import random
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board  # noqa: E402
import solve  # noqa: E402


def Split(total, parts, cap, rng):
    """`total` split into `parts` numbers from 1 to `cap`."""
    if not parts <= total <= parts * cap:
        raise ValueError("cannot split %d into %d parts of at most %d" % (total, parts, cap))
    counts = [1] * parts
    for _ in range(total - parts):
        open_ = [i for i in range(parts) if counts[i] < cap]
        counts[rng.choice(open_)] += 1
    return counts


def Draw(recipe, rng):
    """One random stage from a recipe (see the keys below)."""
    colours = recipe["colours"]  # letter -> stickmen of that colour
    men = [c for c, n in sorted(colours.items()) for _ in range(n)]
    rng.shuffle(men)
    bw, tw = recipe["bottomWidth"], recipe["topWidth"]
    heights = Split(len(men), bw, recipe.get("stickmanRows", 5), rng)
    columns, i = [], 0
    for h in heights:
        columns.append(men[i:i + h])
        i += h

    # Items: one triple per stickman, then mixed by swapping single items between triples.
    triples = [[c] * 3 for c in men]
    rng.shuffle(triples)
    items = [c for t in triples for c in t]
    swaps = int(recipe.get("mix", 0.5) * len(items))
    for _ in range(swaps):
        a, b = rng.randrange(len(items)), rng.randrange(len(items))
        items[a], items[b] = items[b], items[a]
    shelfCount = recipe.get("shelves") or -(-len(items) // 3)
    sizes = Split(len(items), shelfCount, 3, rng)
    shelves, i = [], 0
    for n in sizes:
        shelves.append("".join(items[i:i + n]))
        i += n
    rng.shuffle(shelves)
    depths = Split(len(shelves), tw, recipe.get("shelfRows", 4), rng)
    top, i = [], 0
    for d in depths:
        top.append(shelves[i:i + d])
        i += d

    bottom = [[c for c in col] for col in columns]
    Obstacles(recipe, top, bottom, rng)
    return board.Stage(top, ["".join(col) for col in bottom])


def Obstacles(recipe, top, bottom, rng):
    """Marks chained pairs, iced and hidden stickmen, chained and hidden shelves in place."""
    plain = lambda tok: len(tok) == 1  # noqa: E731
    for _ in range(recipe.get("pairs", 0)):
        spots = [(x, y) for x in range(len(bottom) - 1) for y in range(min(len(bottom[x]), len(bottom[x + 1])))
                 if plain(bottom[x][y]) and plain(bottom[x + 1][y]) and y <= recipe.get("pairRow", 4)]
        if spots:
            x, y = rng.choice(spots)
            bottom[x][y] += ">"
            bottom[x + 1][y] += "<"
    for _ in range(recipe.get("iced", 0)):
        spots = [(x, y) for x in range(len(bottom)) for y in range(len(bottom[x]))
                 if plain(bottom[x][y]) and y <= recipe.get("iceRow", 1)]
        if spots:
            x, y = rng.choice(spots)
            bottom[x][y] += "~"
    for _ in range(recipe.get("hidden", 0)):
        spots = [(x, y) for x in range(len(bottom)) for y in range(1, len(bottom[x])) if plain(bottom[x][y])]
        if spots:
            x, y = rng.choice(spots)
            bottom[x][y] += "?"
    for _ in range(recipe.get("chainedShelves", 0)):
        spots = [(x, y) for x in range(len(top)) for y in range(len(top[x]))
                 if top[x][y][0] not in "*?" and y <= recipe.get("chainRow", 3)]
        if spots:
            x, y = rng.choice(spots)
            top[x][y] = "*" + top[x][y]
    for _ in range(recipe.get("hiddenShelves", 0)):
        spots = [(x, y) for x in range(len(top)) for y in range(1, len(top[x])) if top[x][y][0] not in "*?"]
        if spots:
            x, y = rng.choice(spots)
            top[x][y] = "?" + top[x][y]


class Rating:
    def __init__(self, stage, solved, moves, firstMoves, losingFirst, randomLost, greedyLost, playouts, coins):
        self.stage, self.solved, self.moves = stage, solved, moves
        self.firstMoves, self.losingFirst = firstMoves, losingFirst
        self.randomLost, self.greedyLost, self.playouts, self.coins = randomLost, greedyLost, playouts, coins

    def Line(self):
        return "%d taps, first moves %d (losing %d), lost: careless %d/%d, greedy %d/%d, coins %d" % (
            len(self.moves or []), self.firstMoves, self.losingFirst, self.randomLost, self.playouts,
            self.greedyLost, self.playouts, self.coins)


def Rate(cfg, number, stage, playouts, seed, coins=0, stats=True):
    """Plays one stage as level `number` through a temporary level file."""
    level = board.Level(number, "Normal", [stage])
    asset = level.Asset(board.CatalogNames(cfg.assets))
    fd, path = tempfile.mkstemp(prefix="candidate-", suffix=".json")
    with os.fdopen(fd, "w") as f:
        json.dump(asset, f)
    local = argparse.Namespace(**vars(cfg))
    local.levelFile = path
    try:
        moves, _, _, _ = solve.Solve(local, number, coins)
        if moves is None:
            return Rating(stage, False, None, 0, 0, 0, 0, 0, coins)
        firstMoves = losing = 0
        if stats:
            result = solve.FirstMoveStats(local, number, coins)
            firstMoves = len(result)
            losing = sum(1 for _, ok in result if ok is False)
        lost = solve.Playouts(local, number, coins, playouts, random.Random(seed))
        greedy = solve.Playouts(local, number, coins, playouts, random.Random(seed), greedy=True)
        return Rating(stage, True, moves, firstMoves, losing, lost, greedy, playouts, coins)
    finally:
        os.unlink(path)


def Candidate(args):
    cfg, number, recipe, seed = args
    rng = random.Random(seed)
    stage = Draw(recipe, rng)
    problems = stage.Problems()
    if problems:
        return seed, None, problems
    return seed, Rate(cfg, number, stage, recipe.get("playouts", 20), seed, recipe.get("coins", 0)), None


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--level", type=int, required=True, help="the level number the board is meant for")
    p.add_argument("--recipe", required=True, help="JSON: colours, bottomWidth, topWidth, stickmanRows, "
                                                   "shelfRows, mix, shelves, pairs, iced, hidden, "
                                                   "chainedShelves, hiddenShelves, playouts, coins")
    p.add_argument("--tries", type=int, default=30)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--want-lost", type=float, default=0.3, help="wanted share of careless games lost")
    p.add_argument("--want-greedy", type=float, default=None, help="wanted share of greedy games lost")
    p.add_argument("--want-losing-first", type=int, default=0, help="rank boards with this many losing "
                                                                      "first moves first")
    p.add_argument("--show", type=int, default=3)
    p.add_argument("--shelfcrew", default=solve.DEFAULT_SHELFCREW)
    p.add_argument("--assets", default=solve.DEFAULT_ASSETS)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--max-nodes", type=int, default=3000)
    p.add_argument("--max-seconds", type=float, default=120)
    cfg = p.parse_args()
    cfg.shelfcrew = os.path.abspath(cfg.shelfcrew)
    cfg.assets = os.path.abspath(cfg.assets)
    recipe = json.loads(cfg.recipe)
    jobs = [(cfg, cfg.level, recipe, cfg.seed * 100003 + i) for i in range(cfg.tries)]
    rated = []
    with ProcessPoolExecutor(max_workers=cfg.jobs) as pool:
        for seed, rating, problems in pool.map(Candidate, jobs):
            if rating is not None and rating.solved:
                rated.append((seed, rating))
    print("%d of %d candidates winnable" % (len(rated), cfg.tries))
    def Distance(r):
        d = abs(r.randomLost / max(r.playouts, 1) - cfg.want_lost)
        if cfg.want_greedy is not None:
            d += abs(r.greedyLost / max(r.playouts, 1) - cfg.want_greedy)
        return (r.losingFirst < cfg.want_losing_first, d)

    rated.sort(key=lambda t: Distance(t[1]))
    for seed, r in rated[:cfg.show]:
        print("# seed %d: %s" % (seed, r.Line()))
        print(board.Describe(r.stage))
    return 0


if __name__ == "__main__":
    sys.exit(main())
