#!/usr/bin/env python3
"""Finds a winning tap sequence for a level by playing the real game headless, and replays saved ones.

A search node is the settled board after a list of moves; each move is `tap X Y` (or `tap-slot I` to
buy the locked slot) followed by `settle`. Going deeper feeds the next move to a running game;
backtracking starts a fresh game and replays the prefix.
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_SHELFCREW = os.path.join(REPO, "build-levels", "app", "shelfcrew")
DEFAULT_ASSETS = os.path.join(REPO, "assets")
DEFAULT_SCRIPTS = os.path.join(REPO, "tests", "levels")
# The integration test boots with this seed; solving with the same one keeps every replay identical.
SEED = 7
LOCKED_SLOT_COST = 50


class GameError(RuntimeError):
    pass


class Game:
    """One headless game process that plays a level from the start."""

    def __init__(self, cfg, level, coins, moves=()):
        self.cfg = cfg
        self.dataDir = tempfile.mkdtemp(prefix="shelfcrew-solve-")
        args = [cfg.shelfcrew, "--headless", "--script", "-", "--assets", cfg.assets,
                "--data-dir", self.dataDir, "--seed", str(SEED)]
        if getattr(cfg, "levelFile", None):
            args += ["--level-file", cfg.levelFile]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.moves = []
        lines = ["set privacyPolicyAccepted true", "set level %d" % (level - 1)]
        if coins:
            lines.append("set coins %d" % coins)
        self._send(lines)
        for move in moves:
            self._send([move, "settle"])
            self.moves.append(move)
        self.state = self.State()

    def _send(self, lines):
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines))
            self.proc.stdin.flush()
        except BrokenPipeError as e:
            raise GameError("the game stopped: %s" % e) from e

    def State(self):
        self._send(["state"])
        line = self.proc.stdout.readline()
        if not line:
            raise GameError("the game ended without a state line (exit code %s)" % self.proc.poll())
        return json.loads(line)

    def Play(self, move):
        self._send([move, "settle"])
        self.moves.append(move)
        self.state = self.State()
        return self.state

    def Close(self):
        try:
            self._send(["quit"])
            self.proc.stdin.close()
        except (GameError, OSError, ValueError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dataDir, ignore_errors=True)


# ---------------------------------------------------------------------------------------------
# Reading a settled board


def FreeSlots(state):
    return sum(1 for s in state["slots"] if s["active"] and s["stickman"] is None)


def FrontShelves(state):
    """Front, unchained shelves ordered as a stickman visits them (by column)."""
    front = [s for s in state["shelves"] if s["y"] <= 0 and not s["chained"] and not s["done"]]
    return sorted(front, key=lambda s: s["x"])


def Available(state, color):
    return sum(s["items"].count(color) for s in FrontShelves(state))


def Key(state):
    """What decides the rest of the game once the board has settled."""
    grid = tuple(sorted((g["x"], g["y"], g["color"], g["hidden"], g["iced"], g["ice"] if g["iced"] else 0,
                         g["chain"]) for g in state["grid"]))
    shelves = tuple(sorted((s["x"], s["y"], tuple(s["items"]), s["chained"],
                            s["chainCount"] if s["chained"] else 0, s["hidden"]) for s in state["shelves"]))
    slots = tuple((s["active"], None if s["stickman"] is None else (s["stickman"]["color"], s["stickman"]["items"]))
                  for s in state["slots"])
    canBuy = state["coins"] >= LOCKED_SLOT_COST
    return grid, shelves, slots, canBuy


def Tappable(state):
    """Front-row stickmen the tap rules accept, as (stickman, partner or None)."""
    free = FreeSlots(state)
    if free == 0:
        return []
    cells = {(g["x"], g["y"]): g for g in state["grid"]}
    out = []
    for g in state["grid"]:
        if g["y"] != 0 or g["hidden"] or g["iced"]:
            continue
        partner = None
        if g["chain"] != "NONE":
            if free < 2:
                continue
            partner = cells.get((g["x"] + (1 if g["chain"] == "RIGHT" else -1), 0))
            # One tap takes the pair; tapping its left member is enough.
            if g["chain"] == "LEFT" and partner is not None:
                continue
        out.append((g, partner))
    return out


def TakeFrom(shelves, color, quota):
    """Simulates one stickman taking up to `quota` items; returns (taken, emptied columns)."""
    taken, emptied = 0, []
    for s in shelves:
        if taken >= quota:
            break
        if color not in s["items"]:
            continue
        left = []
        for item in s["items"]:
            if item == color and taken < quota:
                taken += 1
            else:
                left.append(item)
        s["items"] = left
        if not left:
            emptied.append(s["x"])
    return taken, emptied


def Score(state, stickman, partner):
    """Move ordering: finishing a stickman at once first, then unblocking others, slot cost last."""
    shelves = [dict(s, items=list(s["items"])) for s in FrontShelves(state)]
    waiting = [s["stickman"]["color"] for s in state["slots"] if s["stickman"] is not None]
    behind = {}
    for s in state["shelves"]:
        if s["y"] == 1:
            behind[s["x"]] = s
    score = 0.0
    free = FreeSlots(state)
    for g in ([stickman] + ([partner] if partner else [])):
        taken, emptied = TakeFrom(shelves, g["color"], 3)
        if taken == 3:
            score += 100
        else:
            score += 15 * taken - 40.0 / max(free, 1)
        for x in emptied:
            nxt = behind.get(x)
            if nxt is not None and not nxt["chained"]:
                score += 12 * sum(1 for c in nxt["items"] if c in waiting or c == g["color"])
        # The stickman stepping up behind it: is its colour waiting on the front shelves?
        for h in state["grid"]:
            if h["x"] == g["x"] and h["y"] == 1 and not h["hidden"]:
                score += 4 * min(3, Available(state, h["color"]))
    # Taps also count down chained front shelves and iced front stickmen.
    if any(s["chained"] and s["y"] <= 0 for s in state["shelves"]):
        score += 3
    if any(h["iced"] and h["y"] == 0 for h in state["grid"]):
        score += 3
    if partner is not None:
        score -= 10
    return score


def Moves(state):
    scored = [(Score(state, g, p), "tap %d %d" % (g["x"], g["y"])) for g, p in Tappable(state)]
    scored.sort(key=lambda t: -t[0])
    moves = [m for _, m in scored]
    for s in state["slots"]:
        if not s["active"] and state["coins"] >= s["cost"] > 0:
            # Buying is worth a try when slots run short; otherwise only as a last resort.
            if FreeSlots(state) <= 1:
                moves.insert(0, "tap-slot %d" % s["index"])
            else:
                moves.append("tap-slot %d" % s["index"])
            break
    return moves


# ---------------------------------------------------------------------------------------------
# Search


class Search:
    def __init__(self, cfg, level, coins):
        self.cfg, self.level, self.coins = cfg, level, coins
        self.dead = set()
        self.nodes = 0
        self.started = time.time()
        self.game = None

    def Out(self):
        return self.nodes >= self.cfg.max_nodes or time.time() - self.started > self.cfg.max_seconds

    def Child(self, path, move):
        """The settled state after path + [move], reusing the running game when it stands at path."""
        self.nodes += 1
        if self.game is None or self.game.moves != list(path):
            if self.game is not None:
                self.game.Close()
            self.game = Game(self.cfg, self.level, self.coins, path)
        return self.game.Play(move)

    def Root(self, prefix=()):
        if self.game is not None:
            self.game.Close()
        self.game = Game(self.cfg, self.level, self.coins, prefix)
        return self.game.state

    def Dfs(self, state, path):
        """A winning move list from `state`, or None. Marks fully explored losing states."""
        if state["result"] == "win":
            return list(path)
        if state["result"] == "lose":
            return None
        key = Key(state)
        if key in self.dead:
            return None
        moves = Moves(state)
        complete = True
        for move in moves:
            if self.Out():
                complete = False
                break
            child = self.Child(path, move)
            if Key(child) == key and child["result"] == "none":
                continue  # the tap was refused; nothing changed
            found = self.Dfs(child, path + [move])
            if found is not None:
                return found
        if complete and not self.Out():
            self.dead.add(key)
        return None

    def Close(self):
        if self.game is not None:
            self.game.Close()
            self.game = None


def Solve(cfg, level, coins, prefix=()):
    """A winning move list (starting with `prefix`), the games played, the seconds taken, and
    whether a limit cut the search short."""
    search = Search(cfg, level, coins)
    try:
        root = search.Root(prefix)
        if not root["grid"]:
            raise GameError("level %d built no stickmen (is the level file valid?)" % level)
        found = search.Dfs(root, list(prefix))
        return found, search.nodes, time.time() - search.started, search.Out()
    finally:
        search.Close()


def FirstMoveStats(cfg, level, coins):
    """For every first move: does any win follow it? Returns [(move, True/False/None)]."""
    search = Search(cfg, level, coins)
    out = []
    try:
        root = search.Root()
        for move in Moves(root):
            child = search.Child([], move)
            before = search.nodes
            search.started = time.time()
            found = search.Dfs(child, [move])
            if found is not None:
                out.append((move, True))
            elif search.Out():
                out.append((move, None))
            else:
                out.append((move, False))
            search.nodes = before
        return out
    finally:
        search.Close()


def Playouts(cfg, level, coins, count, rng, greedy=False):
    """Plays `count` games without looking ahead; returns how many were lost.

    A careless player taps any tappable stickman; a greedy one taps one that can take the most
    items at once (ties broken at random).
    """
    lost = 0
    for _ in range(count):
        game = Game(cfg, level, coins)
        try:
            state = game.state
            while state["result"] == "none":
                options = Tappable(state)
                if not options:
                    break  # nothing can be tapped and the game has not ended: stuck
                if greedy:
                    gain = lambda o: sum(min(3, Available(state, g["color"])) for g in o if g)  # noqa: E731
                    best = max(gain(o) for o in options)
                    options = [o for o in options if gain(o) == best]
                g, _ = rng.choice(options)
                state = game.Play("tap %d %d" % (g["x"], g["y"]))
            lost += state["result"] != "win"
        finally:
            game.Close()
    return lost


# ---------------------------------------------------------------------------------------------
# Scripts


def ScriptPath(cfg, level):
    return os.path.join(cfg.scripts, "level_%d.txt" % level)


def WriteScript(cfg, level, coins, moves):
    lines = ["# Level %d: a winning order of taps, found by tools/levels/solve.py" % level,
             "set privacyPolicyAccepted true",
             "set level %d" % (level - 1)]
    if coins:
        lines.append("set coins %d" % coins)
    for move in moves:
        lines += [move, "settle"]
    lines += ["settle", "state"]
    os.makedirs(cfg.scripts, exist_ok=True)
    with open(ScriptPath(cfg, level), "w") as f:
        f.write("\n".join(lines) + "\n")


def Replay(cfg, path):
    """Runs a script file through the game; returns the last state line's result."""
    data = tempfile.mkdtemp(prefix="shelfcrew-check-")
    try:
        with open(path) as f:
            run = subprocess.run([cfg.shelfcrew, "--headless", "--script", "-", "--assets", cfg.assets,
                                  "--data-dir", data, "--seed", str(SEED)], stdin=f, capture_output=True,
                                 text=True, timeout=300)
        states = [l for l in run.stdout.splitlines() if l.startswith("{")]
        if run.returncode != 0 or not states:
            return "error: exit %d %s" % (run.returncode, run.stderr.strip().splitlines()[-1:] or "")
        return json.loads(states[-1])["result"]
    finally:
        shutil.rmtree(data, ignore_errors=True)


def LevelNumbers(cfg):
    folder = os.path.join(cfg.assets, "Levels")
    numbers = []
    for name in os.listdir(folder):
        m = re.fullmatch(r"Level (\d+)\.json", name)
        if m:
            numbers.append(int(m.group(1)))
    return sorted(numbers)


def CoinsFor(level, mode):
    """Coins a script may start with: none, or what a player who never spent has earned by then."""
    if mode == "none":
        return 0
    if mode == "earned":
        return 5 * (level - 1)
    return int(mode)


def SolveOne(cfg, level):
    attempts = [CoinsFor(level, cfg.coins)] if cfg.coins != "auto" else [0]
    if cfg.coins == "auto" and CoinsFor(level, "earned") >= LOCKED_SLOT_COST:
        attempts.append(CoinsFor(level, "earned"))
    lines = []
    for coins in attempts:
        prefix = ["tap-slot %d" % s for s in cfg.buy] if coins >= LOCKED_SLOT_COST * len(cfg.buy) else []
        moves, nodes, seconds, out = Solve(cfg, level, coins, prefix)
        note = "coins %d, %d nodes, %.1f s" % (coins, nodes, seconds)
        if moves is not None:
            WriteScript(cfg, level, coins, moves)
            lines.append("level %d: solved in %d taps (%s) -> %s" % (level, len(moves), note,
                                                                     os.path.relpath(ScriptPath(cfg, level))))
            if cfg.stats:
                lines.append(StatsLine(cfg, level, coins))
            return level, True, lines
        lines.append("level %d: %s (%s)" % (level, "search limit reached" if out else "no win exists", note))
    return level, False, lines


def StatsLine(cfg, level, coins):
    stats = FirstMoveStats(cfg, level, coins)
    losing = [m for m, ok in stats if ok is False]
    unknown = [m for m, ok in stats if ok is None]
    text = "  first moves: %d, losing: %d %s" % (len(stats), len(losing), losing)
    if unknown:
        text += ", undecided: %s" % unknown
    if cfg.playouts:
        careless = Playouts(cfg, level, coins, cfg.playouts, random.Random(level))
        greedy = Playouts(cfg, level, coins, cfg.playouts, random.Random(level), greedy=True)
        text += "; lost without looking ahead: careless %d/%d, greedy %d/%d" % (
            careless, cfg.playouts, greedy, cfg.playouts)
    return text


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--level", type=int, action="append", help="level number (repeatable)")
    p.add_argument("--all", action="store_true", help="every level from 2 on (level 1's script is hand-made)")
    p.add_argument("--check", action="store_true", help="replay the saved scripts and report win/lose")
    p.add_argument("--stats", action="store_true", help="after solving, count the first moves that cannot win")
    p.add_argument("--playouts", type=int, default=0,
                   help="with --stats: also play this many careless and greedy games")
    p.add_argument("--shelfcrew", default=DEFAULT_SHELFCREW, help="the game program")
    p.add_argument("--assets", default=DEFAULT_ASSETS, help="the assets folder")
    p.add_argument("--scripts", default=DEFAULT_SCRIPTS, help="where level_N.txt scripts go")
    p.add_argument("--coins", default="auto",
                   help="starting coins: auto (none, then what a player has earned if that fails), none, "
                        "earned, or a number")
    p.add_argument("--buy", type=int, action="append", default=[],
                   help="open with buying this locked slot (when the coins allow)")
    p.add_argument("--max-nodes", type=int, default=20000, help="games played per search")
    p.add_argument("--max-seconds", type=float, default=600, help="time per search")
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    cfg = p.parse_args()
    cfg.shelfcrew = os.path.abspath(cfg.shelfcrew)
    cfg.assets = os.path.abspath(cfg.assets)
    cfg.scripts = os.path.abspath(cfg.scripts)
    if not os.access(cfg.shelfcrew, os.X_OK):
        p.error("no game program at %s (build it, or pass --shelfcrew)" % cfg.shelfcrew)

    available = LevelNumbers(cfg)
    if cfg.level:
        levels = cfg.level
    elif cfg.all or cfg.check:
        levels = [n for n in available if cfg.check or n >= 2]
    else:
        p.error("give --level N, --all or --check")
    missing = [n for n in levels if n not in available]
    if missing:
        p.error("no level file for %s" % missing)

    if cfg.check:
        bad = 0
        for n in levels:
            path = ScriptPath(cfg, n)
            result = Replay(cfg, path) if os.path.exists(path) else "no script"
            bad += result != "win"
            print("level %d: %s" % (n, result), flush=True)
        print("%d of %d scripts win" % (len(levels) - bad, len(levels)))
        return 1 if bad else 0

    failed = []
    with ProcessPoolExecutor(max_workers=min(cfg.jobs, len(levels))) as pool:
        for level, ok, lines in pool.map(SolveOne, [cfg] * len(levels), levels):
            for line in lines:
                print(line, flush=True)
            if not ok:
                failed.append(level)
    if failed:
        print("unsolved: %s" % failed)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
