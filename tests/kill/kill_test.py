#!/usr/bin/env python3
"""The kill test: plays the shipped levels' winning scripts one after another on one data folder
and SIGKILLs the game at random moments, half of the kills while it writes the save file. After
every run the save file must decode, nothing may have been set aside as damaged, and the level
reached must never go back; a run that is not killed must win its level.

    python3 tests/kill/kill_test.py --kills 200 [--binary build/app/shelfcrew] [--seed 1]
"""

import argparse
import json
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The save record's members in file order; True for the int32 ones.
MEMBERS = [
    ("tutChainedShelf", False), ("tutHiddenShelf", False), ("tutHiddenStickman", False),
    ("tutIcedStickman", False), ("tutChainedStickman", False), ("tutBlue", False), ("tutYellow", False),
    ("tutPurple", False), ("tutPink", False), ("tutBrown", False), ("privacyPolicyAccepted", False),
    ("shelfGlass", False), ("cartType", True), ("directlyToSlot", False), ("collectibleItemOutline", False),
    ("flyingItemOutline", False), ("backStickmenDarkColor", False), ("backItemDarkColor", False),
    ("blackThinOutlineForEverything", False), ("cameraType", True), ("cartColor", True), ("shelfSize", True),
    ("itemType", True), ("slotCount", True), ("levelStarts", True), ("level", True), ("coins", True),
]


class Broken(Exception):
    pass


def decode_save(data):
    """The record of a save file exactly as the game writes it, decoded independently of the
    game's own decoder; Broken when any byte is not where it belongs."""
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(data):
            raise Broken("file ends at byte %d" % len(data))
        chunk = data[pos:pos + n]
        pos += n
        return chunk

    def string():
        length, shift = 0, 0
        while True:
            byte = take(1)[0]
            length |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                break
        return take(length).decode("utf-8")

    if take(17) != bytes([0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0]):
        raise Broken("bad serialisation header")
    if take(5) != bytes([12, 2, 0, 0, 0]):
        raise Broken("bad library record")
    string()
    if take(5) != bytes([5, 1, 0, 0, 0]) or string() != "StandardAssets.SaveData":
        raise Broken("bad class record")
    if struct.unpack("<i", take(4))[0] != len(MEMBERS):
        raise Broken("bad member count")
    for name, _ in MEMBERS:
        if string() != name:
            raise Broken("member %s missing" % name)
    if take(len(MEMBERS)) != bytes(len(MEMBERS)):
        raise Broken("bad binary types")
    if take(len(MEMBERS)) != bytes(8 if is_int else 1 for _, is_int in MEMBERS):
        raise Broken("bad primitive types")
    if take(4) != bytes([2, 0, 0, 0]):
        raise Broken("bad library id")
    record = {}
    for name, is_int in MEMBERS:
        if is_int:
            record[name] = struct.unpack("<i", take(4))[0]
        else:
            byte = take(1)[0]
            if byte > 1:
                raise Broken("bool %s holds %d" % (name, byte))
            record[name] = bool(byte)
    if take(1) != bytes([11]) or pos != len(data):
        raise Broken("no message end where it belongs")
    return record


def level_file_for(level, level_count, tutorials):
    """The level file the game plays when `level` levels are completed."""
    if level < level_count:
        return level + 1
    rest = [n for n in range(1, level_count + 1) if n not in tutorials]
    return rest[(level - len(tutorials)) % len(rest)]


def script_for(number):
    """A level's winning script, starting from the saved progress instead of setting it."""
    with open(os.path.join(ROOT, "tests", "levels", "level_%d.txt" % number)) as f:
        lines = [line for line in f.read().splitlines() if not line.startswith("set level ")]
    return "\n".join(["set privacyPolicyAccepted true"] + lines) + "\n"


# A save writes save.data.bak, then save.data.sum, then save.data, each through a temporary file.
SAVE_TEMPS = ("save.data.bak.tmp", "save.data.sum.tmp", "save.data.tmp")


def saving(folder):
    try:
        return any(name.startswith(SAVE_TEMPS) for name in os.listdir(folder))
    except FileNotFoundError:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=50, help="how many runs to kill (default 50)")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "shelfcrew"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--data-dir", help="the data folder (default: a fresh temporary one, removed after)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    folder = args.data_dir or tempfile.mkdtemp(prefix="shelfcrew-kill-")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(ROOT, "assets", "GameSettings.json")) as f:
        tutorials = json.load(f)["tutorialLevels"]
    level_count = 0
    while os.path.exists(os.path.join(ROOT, "assets", "Levels", "Level %d.json" % (level_count + 1))):
        level_count += 1

    kills = kills_saving = wins = runs = 0
    reached = 0
    durations = [0.05]
    save_path = os.path.join(folder, "save.data")
    try:
        while kills < args.kills:
            number = level_file_for(reached, level_count, tutorials)
            at_saving = rng.random() < 0.5
            nth_save = rng.randrange(3)  # the tutorial's save, the win's, or a later one
            delay = rng.uniform(0, sorted(durations)[len(durations) // 2] * 1.2)
            start = time.monotonic()
            game = subprocess.Popen([args.binary, "--headless", "--assets", os.path.join(ROOT, "assets"),
                                     "--data-dir", folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL)
            game.stdin.write(script_for(number).encode())
            game.stdin.close()
            killed = False
            saves_seen, was_saving = 0, saving(folder)
            while game.poll() is None:
                elapsed = time.monotonic() - start
                now_saving = at_saving and saving(folder)
                if now_saving and not was_saving:
                    saves_seen += 1
                was_saving = now_saving
                if (now_saving and saves_seen > nth_save) or (not at_saving and elapsed >= delay):
                    if at_saving:
                        time.sleep(rng.uniform(0, 0.002))
                    game.send_signal(signal.SIGKILL)
                    killed = True
                    break
                if not at_saving:
                    time.sleep(min(0.0005, max(0.0, delay - elapsed)))
            out = game.stdout.read()
            code = game.wait()
            runs += 1
            killed = killed and code == -signal.SIGKILL
            if killed:
                kills += 1
                kills_saving += at_saving
            else:
                durations.append(time.monotonic() - start)

            where = "run %d (level file %d, %s)" % (runs, number, "killed" if killed else "not killed")
            damaged = [n for n in os.listdir(folder) if ".corrupt" in n]
            if damaged:
                raise Broken("%s: the game set aside %s" % (where, ", ".join(damaged)))
            if not os.path.exists(save_path):
                if reached > 0:
                    raise Broken("%s: save.data is gone after level %d was saved" % (where, reached))
                continue
            with open(save_path, "rb") as f:
                try:
                    record = decode_save(f.read())
                except Broken as fault:
                    raise Broken("%s: save.data does not decode: %s" % (where, fault))
            if record["level"] < reached:
                raise Broken("%s: progress went back from %d to %d" % (where, reached, record["level"]))
            if not killed:
                if code != 0:
                    raise Broken("%s: the game exited with %d" % (where, code))
                if saving(folder):
                    raise Broken("%s: a temporary save file was left behind" % where)
                states = [json.loads(line) for line in out.decode().splitlines() if line.startswith("{")]
                if not states or states[-1]["result"] != "win" or record["level"] != reached + 1:
                    raise Broken("%s: the level was not won and saved" % where)
                wins += 1
            reached = record["level"]
    except Broken as fault:
        print("kill test FAILED: %s (data folder kept: %s)" % (fault, folder), file=sys.stderr)
        return 1
    leftovers = [n for n in os.listdir(folder) if n.startswith(SAVE_TEMPS)]
    print("kill test passed: %d runs, %d killed (%d while saving), %d levels won, level %d reached%s"
          % (runs, kills, kills_saving, wins, reached,
             "; %d temporary file(s) of the last kill await the next start" % len(leftovers) if leftovers else ""))
    if not args.data_dir:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
