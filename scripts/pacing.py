#!/usr/bin/env python3
"""Measures the economy's pacing as an eager, sensible player meets it: playtest's autoplay from a new game, without
adverts, in each experiment's storage. Prints one table, the one in docs/tuning.md.

  scripts/pacing.py [--minutes 30] [--days 30] [--first | --long] [--progress] [--experiment NAME]...
  scripts/pacing.py --crowd MINUTES [--experiment NAME]...
  scripts/pacing.py --max [--experiment NAME]...

The first half plays without a break; the second plays five minutes every four hours until all areas are open. The
experiments run side by side, one playtest each. With --crowd it checks the academy after `max` instead, on seed 7;
with --max it measures the stations' work in the second five minutes after `max`, on seed 41.
"""
import argparse
import json
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

root = Path(__file__).resolve().parent.parent
experiments = ["Control 1", "SoldierClasses", "TweakedEconomy"]
step = 1


def playtest(preset, experiment, script, seed=None):
    program = root / "build" / preset / "bin" / "playtest"
    seeded = ["--seed", str(seed)] if seed is not None else []
    with tempfile.TemporaryDirectory(prefix="pacing-") as data:
        run = subprocess.run([str(program), "--data-dir", data, "--experiment", experiment, "--epoch", "1800000000",
                              *seeded, "-"], input=script, capture_output=True, text=True, check=True)
    return [json.loads(line) for line in run.stdout.splitlines()]


def session(preset, experiment, minutes):
    states = playtest(preset, experiment, "ready\nstate\n" + f"autoplay {step}\nstate\n" * int(minutes * 60 / step))
    start, states = states[0], states[1:]
    first = lambda test: next((step * (i + 1) for i, s in enumerate(states) if test(s)), None)
    # The states are taken after a second of play and before the next glance's purchases, so a state whose balance is
    # below the cheapest price is a moment with nothing affordable.
    longest = run = 0
    for s in states:
        short = s.get("cheapest") is not None and s["currency"] < s["cheapest"]
        run = run + step if short else 0
        longest = max(longest, run)
    affordable = lambda s: s.get("cheapest") is not None and s["currency"] >= s["cheapest"]
    return {
        "first purchase": 0 if affordable(start) else first(affordable),
        "first payment": first(lambda s: sum(s["payments"].values()) > 0),
        "second area": first(lambda s: len(s["areas"]) >= 2),
        "first regiment": first(lambda s: s["regiments"] > 0),
        "areas after 30 min": len(states[min(len(states), int(30 * 60 / step)) - 1]["areas"]),
        "longest wait": longest,
    }


def days_to_all(preset, experiment, days, areas, log=None):
    """The day on which the last area opens, playing five minutes every four hours; none within `days`. The script is
    fed a session at a time, so that the run ends once the academy is complete."""
    program = root / "build" / preset / "bin" / "playtest"
    with tempfile.TemporaryDirectory(prefix="pacing-") as data:
        run = subprocess.Popen([str(program), "--data-dir", data, "--experiment", experiment, "--epoch", "1800000000",
                                "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        run.stdin.write("ready\n")
        try:
            for index in range(days * 6):
                run.stdin.write("autoplay 300\nstate\naway 14100\n")
                run.stdin.flush()
                line = run.stdout.readline()
                if not line:
                    raise RuntimeError(f"{experiment}: playtest stopped in session {index + 1}")
                state = json.loads(line)
                day = round((index * 4 * 3600 + 300) / 86400, 1)
                if log:
                    print(f"{experiment}: day {day}, {len(state['areas'])} areas, {state['currency']:.4g}", file=log,
                          flush=True)
                if len(state["areas"]) >= areas:
                    return day
            return None
        finally:
            run.stdin.close()
            run.wait()


def crowd(preset, experiment, minutes, seed=7):
    """After `max`: the people on the campus two minutes on and then every half hour, the areas that have paid within
    five minutes, the regiments that graduate, the errors logged and the scene's objects, for `minutes` more."""
    states = playtest(preset, experiment, "ready\nmax\n" + "wait 60\nstate\n" * int(5 + minutes), seed)
    people = [s["civilians"] + s["trainees"] for s in states]
    marks = list(range(1, len(states), 30))
    return {
        "people at 2 min, then each half hour": ", ".join(str(people[i]) for i in marks),
        "fewest people after 5 min": min(people[4:]),
        "areas paid within 5 min": sum(1 for count in states[4]["payments"].values() if count > 0),
        "regiments graduated, last 10 min": states[-1]["regiments"] - states[-11]["regiments"],
        "regiments graduated in all": states[-1]["regiments"],
        "objects at 2 min and at the end": f"{states[1]['objects']}, {states[-1]['objects']}",
        "errors": states[-1]["errors"],
    }


def at_max(preset, experiment, seed=41):
    """After `max`: the payments, regiments and unpaid graduates of the second five minutes, and the share of the
    stations that were busy and running, sampled every 30 s."""
    states = playtest(preset, experiment, "ready\nmax\nwait 300\nstate\n" + "wait 30\nstate\n" * 10, seed)
    start, end = states[0], states[-1]
    shares = {"busy": 0.0, "running": 0.0}
    stations = 0
    for state in states[1:]:
        for area in state["stations"].values():
            stations += area["count"]
            for key in shares:
                shares[key] += area[key] * area["count"]
    return {
        "payments, second 5 min": sum(end["payments"].values()) - sum(start["payments"].values()),
        "stations busy": f"{shares['busy'] / stations:.0%}",
        "stations running": f"{shares['running'] / stations:.0%}",
        "regiments, second 5 min": end["regiments"] - start["regiments"],
        "unpaid graduates, since the start": end["unpaid"],
        "people at the end": end["civilians"] + end["trainees"],
    }


def seconds(value):
    return "never" if value is None else f"{value // 60}:{value % 60:02d}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--days", type=int, default=30)
    parser.add_argument("--areas", type=int, default=19, help="how many areas make the academy complete")
    parser.add_argument("--experiment", action="append", choices=experiments + ["Control 2"],
                        help="measure only these (repeatable)")
    parser.add_argument("--long", action="store_true", help="measure only the long run")
    parser.add_argument("--first", action="store_true", help="measure only the first half hour")
    parser.add_argument("--crowd", type=float, metavar="MINUTES",
                        help="instead, check the crowd after max and for this many minutes more")
    parser.add_argument("--max", action="store_true", help="instead, measure the stations' work after max")
    parser.add_argument("--progress", action="store_true", help="log each session of the long run")
    parser.add_argument("--build", default="release")
    options = parser.parse_args()
    # The academy at the maximum is measured on the second control, as it was first tried.
    chosen = options.experiment or (["Control 2"] + experiments[1:] if options.max else experiments)
    subprocess.run(["cmake", "--build", "--preset", options.build, "--target", "playtest"], cwd=root, check=True,
                   stdout=subprocess.DEVNULL)

    if options.crowd or options.max:
        measure = (lambda e: at_max(options.build, e)) if options.max else (
            lambda e: crowd(options.build, e, options.crowd))
        with ThreadPoolExecutor(max_workers=len(chosen)) as pool:
            rows = dict(zip(chosen, pool.map(measure, chosen)))
        print("| after max | " + " | ".join(chosen) + " |")
        print("|---|" + "---|" * len(chosen))
        for key in rows[chosen[0]]:
            print(f"| {key} | " + " | ".join(str(rows[e][key]) for e in chosen) + " |")
        return 0

    def measure(experiment):
        row = {} if options.long else session(options.build, experiment, options.minutes)
        if not options.first:
            row["all areas"] = days_to_all(options.build, experiment, options.days, options.areas,
                                           sys.stderr if options.progress else None)
        return row

    # One playtest per experiment, side by side.
    with ThreadPoolExecutor(max_workers=len(chosen)) as pool:
        rows = dict(zip(chosen, pool.map(measure, chosen)))
    print("| | " + " | ".join(chosen) + " |")
    print("|---|" + "---|" * len(chosen))
    if not options.long:
        for key in ["first purchase", "first payment", "second area", "first regiment", "longest wait"]:
            print(f"| {key} | " + " | ".join(seconds(rows[e][key]) for e in chosen) + " |")
        print("| areas after 30 min | " + " | ".join(str(rows[e]["areas after 30 min"]) for e in chosen) + " |")
    if not options.first:
        print("| all areas, 5 min every 4 h (day) | " +
              " | ".join(str(rows[e]["all areas"] or "never") for e in chosen) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
