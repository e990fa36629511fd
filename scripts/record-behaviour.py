#!/usr/bin/env python3
"""Records what every shipped level's winning script does, to compare a refactoring against.

For each script under tests/levels/ it plays three variants headless (consent skipped, consent
answered through the dialog, colour-blind mode on), prints a `state` after every command and
keeps the save file's bytes. Two recordings of behaviour-identical builds are equal byte for byte:

    scripts/record-behaviour.py --game build/app/shelfcrew --out /tmp/before
    ... change the code, rebuild ...
    scripts/record-behaviour.py --game build/app/shelfcrew --out /tmp/after --compare /tmp/before

`--pace SECONDS` plays each script mid-motion instead: every `settle` but the last becomes
`run SECONDS`, so taps land while stickmen walk, items fly and shelves move.
"""
import argparse
import concurrent.futures
import filecmp
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def variants(lines):
    """The script as shipped, with the consent dialog answered instead, and in colour-blind mode."""
    body = [l for l in lines if l.strip() and not l.startswith("#")]
    sets = [l for l in body if l.startswith("set ")]
    rest = [l for l in body if not l.startswith("set ")]
    no_consent = [l for l in sets if not l.startswith("set privacyPolicyAccepted")]
    yield "plain", sets + rest
    yield "consent", no_consent + ["alert OK"] + rest
    yield "colorblind", sets + ["set colorBlindMode true"] + rest


def paced(commands, seconds):
    """The commands with every settle but the last replaced by a run of `seconds`."""
    if seconds is None:
        return commands
    last = max((i for i, c in enumerate(commands) if c.startswith("settle")), default=-1)
    return [f"run {seconds}" if c.startswith("settle") and i != last else c for i, c in enumerate(commands)]


def with_states(commands):
    out = []
    for c in commands:
        out.append(c)
        if not c.startswith("set "):
            out.append("state")
    return out


def play(game, script_path, name, commands, out_dir, pace):
    commands = paced(commands, pace)
    with tempfile.TemporaryDirectory(prefix="shelf-behaviour-") as data:
        script = "\n".join(with_states(commands)) + "\n"
        run = subprocess.run(
            [game, "--headless", "--script", "-", "--data-dir", data],
            input=script.encode(), capture_output=True, timeout=600,
            env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
        stem = f"{script_path.stem}.{name}"
        (out_dir / f"{stem}.out").write_bytes(
            run.stdout + f"exit {run.returncode}\n".encode() + run.stderr)
        save = pathlib.Path(data) / "save.data"
        (out_dir / f"{stem}.save").write_bytes(save.read_bytes() if save.is_file() else b"")
        return stem, run.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--game", default=str(ROOT / "build/app/shelfcrew"))
    parser.add_argument("--scripts", default=str(ROOT / "tests/levels"))
    parser.add_argument("--out", required=True, help="an empty or new folder for the recording")
    parser.add_argument("--compare", help="an earlier recording to compare with")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--pace", type=float, help="run this many seconds between taps instead of settling")
    args = parser.parse_args()

    out_dir = pathlib.Path(args.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    scripts = sorted(pathlib.Path(args.scripts).glob("level_*.txt"),
                     key=lambda p: int(re.sub(r"\D", "", p.stem) or 0))
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for path in scripts:
            lines = path.read_text().splitlines()
            for name, commands in variants(lines):
                jobs.append(pool.submit(play, args.game, path, name, commands, out_dir, args.pace))
        failed = [j.result()[0] for j in jobs if j.result()[1] != 0]
    print(f"recorded {len(jobs)} runs of {len(scripts)} scripts in {out_dir}")
    if failed:
        print("runs that did not exit 0: " + ", ".join(sorted(failed)))

    if args.compare:
        earlier = pathlib.Path(args.compare)
        cmp = filecmp.dircmp(earlier, out_dir)
        differ = sorted(cmp.diff_files + cmp.left_only + cmp.right_only)
        if differ:
            print(f"{len(differ)} files differ from {earlier}: " + ", ".join(differ[:20]))
            return 1
        print(f"identical to {earlier}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
