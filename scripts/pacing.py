#!/usr/bin/env python3
"""Measures the economy's pacing as an eager, sensible player meets it: playtest's autoplay from a new game, without
adverts, in each experiment's storage. Prints one table, the one in docs/tuning.md.

  scripts/pacing.py [--minutes 30] [--days 30] [--build release]

The first half plays without a break; the second plays five minutes every four hours until all areas are open.
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

root = Path(__file__).resolve().parent.parent
experiments = ["Control 1", "SoldierClasses", "TweakedEconomy"]
step = 1


def playtest(preset, experiment, script):
    program = root / "build" / preset / "bin" / "playtest"
    with tempfile.TemporaryDirectory(prefix="pacing-") as data:
        run = subprocess.run([str(program), "--data-dir", data, "--experiment", experiment, "--epoch", "1800000000",
                              "-"], input=script, capture_output=True, text=True, check=True)
    return [json.loads(line) for line in run.stdout.splitlines()]


def session(preset, experiment, minutes):
    steps = int(minutes * 60 / step)
    states = playtest(preset, experiment, "ready\n" + f"autoplay {step}\nstate\n" * steps)
    first = lambda test: next((step * (i + 1) for i, s in enumerate(states) if test(s)), None)
    # The states are taken after a second of play and before the next glance's purchases, so a state whose balance is
    # below the cheapest price is a moment with nothing affordable.
    longest = run = 0
    for s in states:
        short = s.get("cheapest") is not None and s["currency"] < s["cheapest"]
        run = run + step if short else 0
        longest = max(longest, run)
    return {
        "first payment": first(lambda s: sum(s["payments"].values()) > 0),
        "second area": first(lambda s: len(s["areas"]) >= 2),
        "first regiment": first(lambda s: s["regiments"] > 0),
        "areas after 30 min": len(states[min(len(states), int(30 * 60 / step)) - 1]["areas"]),
        "longest wait": longest,
    }


def days_to_all(preset, experiment, days, areas):
    script = "ready\n" + "autoplay 300\nstate\naway 14100\n" * (days * 6)
    for index, state in enumerate(playtest(preset, experiment, script)):
        if len(state["areas"]) >= areas:
            return round((index * 4 * 3600 + 300) / 86400, 1)
    return None


def seconds(value):
    return "never" if value is None else f"{value // 60}:{value % 60:02d}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--days", type=int, default=30)
    parser.add_argument("--areas", type=int, default=19, help="how many areas make the academy complete")
    parser.add_argument("--build", default="release")
    options = parser.parse_args()
    subprocess.run(["cmake", "--build", "--preset", options.build, "--target", "playtest"], cwd=root, check=True,
                   stdout=subprocess.DEVNULL)
    rows = {experiment: session(options.build, experiment, options.minutes) for experiment in experiments}
    for experiment in experiments:
        rows[experiment]["all areas, 5 min every 4 h"] = days_to_all(options.build, experiment, options.days,
                                                                     options.areas)
    print("| | " + " | ".join(experiments) + " |")
    print("|---|" + "---|" * len(experiments))
    for key in ["first payment", "second area", "first regiment", "longest wait"]:
        print(f"| {key} | " + " | ".join(seconds(rows[e][key]) for e in experiments) + " |")
    print("| areas after 30 min | " + " | ".join(str(rows[e]["areas after 30 min"]) for e in experiments) + " |")
    print("| all areas, 5 min every 4 h (day) | " +
          " | ".join(str(rows[e]["all areas, 5 min every 4 h"] or "never") for e in experiments) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
