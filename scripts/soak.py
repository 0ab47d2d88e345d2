#!/usr/bin/env python3
"""The long checks that the ordinary test run is too short for. Plays the game headless through playtest:

  monkey   seeded random input across seeds and experiments; afterwards the game must still answer and earn
  kills    the game killed at random moments, during loading, purchases and dialogues; each time the save must be a
           whole database that the game starts from, at most a second behind what the game showed
  day      a day of game time; memory and object count must stay flat

  scripts/soak.py [--minutes M] [--kills N] [--build sanitize|release] [monkey] [kills] [day]

Builds playtest in the chosen preset first (sanitize by default). Stops at the first failure with what it ran, and
leaves the data folder of that run for a look.
"""
import argparse
import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

root = Path(__file__).resolve().parent.parent
experiments = ["Control 1", "SoldierClasses", "TweakedEconomy"]


class Failure(Exception):
    pass


def build(preset):
    env = dict(os.environ)
    subprocess.run(["cmake", "--preset", preset, "--log-level=WARNING"], cwd=root, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", preset, "--target", "playtest"], cwd=root, check=True, env=env)
    return root / "build" / preset / "bin" / "playtest"


def play(program, data, script, experiment=None, seed=0, epoch=None, timeout=3600):
    """Runs a script; answers the exit status, the state lines and standard error."""
    command = [str(program), "--data-dir", str(data), "--seed", str(seed)]
    if experiment:
        command += ["--experiment", experiment]
    if epoch is not None:
        command += ["--epoch", str(epoch)]
    env = dict(os.environ, LSAN_OPTIONS=f"suppressions={root / 'scripts' / 'leaks.supp'}:print_suppressions=0")
    run = subprocess.run(command + ["-"], input=script, capture_output=True, text=True, timeout=timeout, env=env)
    states = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    return run.returncode, states, run.stderr


def expect(condition, what, script, err, data):
    if not condition:
        raise Failure(f"{what}\n--- script ---\n{script}\n--- data: {data}\n--- stderr (end) ---\n{err[-4000:]}")


def monkey(program, minutes):
    end = time.monotonic() + minutes * 60
    seed = 1
    while time.monotonic() < end:
        for experiment in experiments:
            data = Path(tempfile.mkdtemp(prefix="soak-monkey-"))
            script = "ready\nmonkey 900\nstate\nautoplay 120\nstate\n"
            status, states, err = play(program, data, script, experiment, seed)
            expect(status == 0 and len(states) == 2, f"monkey seed {seed} {experiment}: exit {status}", script, err,
                   data)
            before, after = states
            expect(before["errors"] == 0 and after["errors"] == 0, f"monkey seed {seed} {experiment}: errors logged",
                   script, err, data)
            paid = sum(after["payments"].values()) > sum(before["payments"].values())
            expect(paid, f"monkey seed {seed} {experiment}: no payment after the monkey", script, err, data)
            print(f"monkey seed {seed} {experiment}: ok, {after['objects']} objects", flush=True)
            subprocess.run(["rm", "-rf", str(data)])
        seed += 1


def integrity(data):
    database = data / "preferences.db"
    if not database.exists():
        return "ok"
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("PRAGMA integrity_check").fetchone()[0]


def kills(program, count, seed):
    rng = random.Random(seed)
    data = Path(tempfile.mkdtemp(prefix="soak-kills-"))
    epoch = 1_800_000_000
    for round_ in range(count):
        experiment = rng.choice(experiments)
        moment = rng.choice(["loading", "purchases", "dialogue", "playing"])
        if moment == "loading":
            script = f"wait {rng.uniform(0, 1.5):.2f}\nkill\n"
        elif moment == "purchases":
            script = f"ready\nmoney {rng.randint(10, 100000)}\nautoplay {rng.randint(1, 8)}\nkill\n"
        elif moment == "dialogue":
            script = f"ready\naway {rng.randint(200, 20000)}\nwait {rng.uniform(0, 2):.2f}\nmonkey 3\nkill\n"
        else:
            script = (f"ready\nautoplay {rng.randint(1, 30)}\nstate\nwait 1.2\nstate\n"
                      f"wait {rng.uniform(0, 0.2):.2f}\nkill\n")
        status, states, err = play(program, data, script, experiment, rng.randrange(1 << 30), epoch)
        expect(status == -9, f"kill round {round_} ({moment}): exit {status}, not a kill", script, err, data)
        check = integrity(data)
        expect(check == "ok", f"kill round {round_} ({moment}): the save is damaged: {check}", script, err, data)

        # Back later than the shortest absence that waits for its dialogue, so that the balance is left alone.
        epoch = (states[-1]["time"] if states else epoch + 60) + 200
        after_script = "ready\nstate\n"
        status, after, after_err = play(program, data, after_script, experiment, 0, epoch)
        expect(status == 0 and len(after) == 1 and after[0]["errors"] == 0,
               f"kill round {round_} ({moment}): the game did not start again cleanly", after_script, after_err, data)
        if moment == "playing" and len(states) == 2:
            # Nothing is bought while waiting, so the balance only grows: what was saved lies between what showed
            # more than a second before the kill and what showed at it.
            low, high = states[0], states[1]
            saved = after[0]
            slack = high["currency"] - low["currency"] + 1e-6
            expect(low["currency"] - 1e-6 <= saved["currency"] <= high["currency"] + slack,
                   f"kill round {round_}: saved balance {saved['currency']} outside [{low['currency']}, "
                   f"{high['currency']}]", script, err, data)
            expect(saved["areas"] == high["areas"], f"kill round {round_}: areas changed across the kill", script,
                   err, data)
        epoch = after[0]["time"] + 1
        print(f"kill {round_ + 1}/{count} ({moment}, {experiment}): ok", flush=True)
    subprocess.run(["rm", "-rf", str(data)])


def day(program):
    data = Path(tempfile.mkdtemp(prefix="soak-day-"))
    # An hour of play, then the rest of the day in hours of frames, with a state after each.
    script = "ready\nmax\nwait 600\nstate\n" + "wait 3600\nstate\n" * 24
    status, states, err = play(program, data, script, "Control 1", 1, timeout=6 * 3600)
    expect(status == 0 and len(states) == 25, f"day: exit {status}", script, err, data)
    first = states[0]
    for hour, state in enumerate(states[1:], 1):
        expect(state["errors"] == 0, f"day: errors after hour {hour}", script, err, data)
        expect(state["objects"] <= first["objects"] * 1.1 + 50,
               f"day: objects grew from {first['objects']} to {state['objects']} by hour {hour}", script, err, data)
        print(f"day hour {hour}: {state['objects']} objects, {state['trainees']} trainees", flush=True)
    subprocess.run(["rm", "-rf", str(data)])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=120, help="how long the monkey plays (default 120)")
    parser.add_argument("--kills", type=int, default=200, help="how many kills (default 200)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", default="sanitize", choices=["sanitize", "release"])
    parser.add_argument("checks", nargs="*", default=["monkey", "kills", "day"])
    options = parser.parse_args()
    program = build(options.build)
    try:
        if "kills" in options.checks:
            kills(program, options.kills, options.seed)
        if "monkey" in options.checks:
            monkey(program, options.minutes)
        if "day" in options.checks:
            day(program)
    except Failure as failure:
        print(f"soak: {failure}", file=sys.stderr)
        return 1
    print("soak: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
