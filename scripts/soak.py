#!/usr/bin/env python3
"""The long checks that the ordinary test run is too short for. Plays the game headless through playtest:

  monkey   seeded random input across seeds and experiments; afterwards the game must still answer and earn
  kills    the game killed at random moments, during loading, purchases and dialogues; each time the save must be a
           whole database that the game starts from, the state of one frame at most a second before the kill, with
           no purchase saved without its price
  saves    a truncated, noisy, missing, foreign, read-only or full-disk save, a lock that cannot be taken, every
           stored key set to bad values, the clock moved by years: the game starts, or refuses to, says what it did,
           and keeps what can be kept; damaged glyph files change nothing that is shown
  fuzz     thousands of mutated inputs for each parser of outside data (the fuzz tool), then games started on
           mutated content files and launch links, and on hostile ones (alias cycles and bombs, bad tables, options
           and clocks, a folder for a file): a clear error, never a crash or a hang
  threads  the file manager, the REST client, the execution queue and the walkable surface's bake under
           ThreadSanitizer (the threads preset)
  day      a day of game time; memory and object count must stay flat
  fresh    ./test.sh and ./play.sh on a fresh Debian 12 made with debootstrap (root only; not run by default)

  scripts/soak.py [--minutes M] [--kills N] [--build sanitize|release] [--help for the rest] [CHECK...]

Builds playtest in the chosen preset first (sanitize by default). Stops at the first failure with what it ran, and
leaves the data folder of that run for a look. Several runs can share a build: build once, then pass --no-build.
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import shutil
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


def jobs_flag():
    """Builds take two jobs, as on a machine that others share, unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise."""
    return ["-j", os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")]


def build(preset):
    env = dict(os.environ)
    subprocess.run(["cmake", "--preset", preset, "--log-level=WARNING"], cwd=root, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", preset, *jobs_flag(), "--target", "playtest"], cwd=root, check=True,
                   env=env)
    return root / "build" / preset / "bin" / "playtest"


def play(program, data, script, experiment=None, seed=0, epoch=None, timeout=3600):
    """Runs a script; answers the exit status, the state lines and standard error."""
    command = [str(program), "--data-dir", str(data), "--seed", str(seed)]
    if experiment:
        command += ["--experiment", experiment]
    if epoch is not None:
        command += ["--epoch", str(epoch)]
    env = dict(os.environ, LSAN_OPTIONS=f"suppressions={root / 'scripts' / 'leaks.supp'}:print_suppressions=0")
    run = subprocess.run(command + ["-"], input=script, capture_output=True, text=True, errors="replace",
                         timeout=timeout, env=env)
    states = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    return run.returncode, states, run.stderr


def expect(condition, what, script, err, data):
    if not condition:
        raise Failure(f"{what}\n--- script ---\n{script}\n--- data: {data}\n--- stderr (end) ---\n{err[-4000:]}")


def monkey(program, minutes, seed, chosen):
    start = time.monotonic()
    end = start + minutes * 60
    played = 0
    while time.monotonic() < end:
        for experiment in chosen:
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
            played += 900
            print(f"monkey seed {seed} {experiment}: ok, {after['objects']} objects; {played} s of monkey in "
                  f"{time.monotonic() - start:.0f} s", flush=True)
            subprocess.run(["rm", "-rf", str(data)])
        seed += 1


def integrity(data):
    database = data / "preferences.db"
    if not database.exists():
        return "ok"
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute("PRAGMA integrity_check").fetchone()[0]


upgrades = ("InputRate|InputCapacity1|InputCapacity2|Input3Rate|Input3Capacity1|Input3Modifier|Product|ProcessingRate|"
            "ProcessingCapacity1|ProcessingCapacity2|SoldierClassValue|SoldierClassRate|OutputRate|OutputCapacity1|"
            "OutputCapacity2|DeliveryRate|DeliveryCapacity1|DeliveryCapacity2")
bought = re.compile(rf"^IdleGameManager_(({upgrades})_.*|IdleGameManager_AreaUnlocked_.*)$")


def ledger(values):
    """What the save holds of the economy: the balance, and everything bought, counted in levels."""
    levels = sum(value for key, value in values.items() if bought.match(key) and isinstance(value, int))
    return float(values.get("IdleGameManager_SoftCurrency_0", "nan")), levels


def frames(seconds):
    """A state after each frame, so that the save can be matched with the frame it was taken at."""
    return "wait 0.0167\nstate\n" * round(seconds * 60)


def kills(program, count, seed):
    rng = random.Random(seed)
    data = Path(tempfile.mkdtemp(prefix="soak-kills-"))
    epoch = 1_800_000_000
    matched = bounded = 0
    for round_ in range(count):
        experiment = rng.choice(experiments)
        moment = rng.choice(["loading", "purchases", "dialogue", "playing"])
        glances = 0
        if moment == "loading":
            script = f"wait {rng.uniform(0, 1.5):.2f}\nkill\n"
        elif moment == "purchases":
            # The player buys at the start of each second; the kill comes at a random frame after.
            glances = rng.randint(1, 8)
            script = (f"ready\nmoney {rng.choice([10, 1000, 100000, 10 ** 7])}\n" + "autoplay 1\nstate\n" * glances +
                      frames(rng.uniform(0, 1.5)) + "kill\n")
        elif moment == "dialogue":
            script = f"ready\naway {rng.randint(200, 20000)}\n" + frames(rng.uniform(0, 2)) + "monkey 3\nkill\n"
        else:
            script = f"ready\nautoplay {rng.randint(1, 30)}\nstate\n" + frames(rng.uniform(1.1, 2)) + "kill\n"
        before = ledger(stored(data)) if (data / "preferences.db").exists() else (math.nan, 0)
        status, states, err = play(program, data, script, experiment, rng.randrange(1 << 30), epoch)
        expect(status == -9, f"kill round {round_} ({moment}): exit {status}, not a kill", script, err, data)
        check = integrity(data)
        expect(check == "ok", f"kill round {round_} ({moment}): the save is damaged: {check}", script, err, data)

        if states and (data / "preferences.db").exists():
            currency, levels = ledger(stored(data))
            last = states[-1]
            # The save is the state after one frame, at most a second before the kill.
            same = [state for state in states if abs(state["currency"] - currency) <= 1e-9 * max(1, abs(currency))]
            recent = [state for state in same if last["time"] - state["time"] <= 1.0 + 1 / 60 + 1e-6]
            if moment != "dialogue" and recent:
                matched += 1
                expect(all(levels - before[1] == state["purchases"] for state in recent),
                       f"kill round {round_} ({moment}): saved {levels - before[1]} purchases with the balance of a "
                       f"frame that had made {[state['purchases'] for state in recent]}", script, err, data)
            elif moment == "purchases" and glances:
                # Saved during the last second of buying, before its state: it holds that second's purchases, and
                # the balance after paying for them, no more than the state after it showed.
                bounded += 1
                glance = states[glances - 1]
                expect(levels - before[1] == glance["purchases"] and currency <= glance["currency"] + 1e-6,
                       f"kill round {round_}: saved balance {currency} with {levels - before[1]} purchases, against "
                       f"{glance['currency']} with {glance['purchases']} a frame later", script, err, data)
            elif moment == "playing":
                raise Failure(f"kill round {round_}: the saved balance {currency} is that of no frame in the last "
                              f"second\n--- script ---\n{script}\n--- data: {data}")

        # Back later than the shortest absence that waits for its dialogue, so that the balance is left alone.
        epoch = (states[-1]["time"] if states else epoch + 60) + 200
        after_script = "ready\nstate\n"
        status, after, after_err = play(program, data, after_script, experiment, 0, epoch)
        expect(status == 0 and len(after) == 1 and after[0]["errors"] == 0,
               f"kill round {round_} ({moment}): the game did not start again cleanly", after_script, after_err, data)
        epoch = after[0]["time"] + 1
        print(f"kill {round_ + 1}/{count} ({moment}, {experiment}): ok", flush=True)
    print(f"kills: {count} kills, {matched} saves matched to the frame, {bounded} bounded by the next", flush=True)
    subprocess.run(["rm", "-rf", str(data)])


def day(program, hours, played):
    """Hours of game time at full size, a state and a measure each hour: memory and object count must stay flat. Of
    each hour, `played` seconds are played frame by frame and the rest passes away from the game, whose welcome back
    is then collected."""
    data = Path(tempfile.mkdtemp(prefix="soak-day-"))
    hour_script = (f"away {3600 - played}\nautoplay 2\nwait {max(played - 2, 0)}\n" if played < 3600 else
                   "wait 3600\n") + "state\nbench 1\n"
    # The first hour settles what is made once; each later one must add nothing lasting.
    script = "ready\nmax\n" + hour_script * hours
    command = [str(program), "--data-dir", str(data), "--seed", "1", "--experiment", "Control 1", "-"]
    started = time.monotonic()
    log = data / "stderr.log"
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log.open("w"),
                               text=True, env=sanitized())
    process.stdin.write(script)
    process.stdin.close()
    first = None
    first_people = 0
    # Objects that one person may bring: the figure, its parts and what it carries.
    per_person = 30
    hour = 0
    state = None
    for line in process.stdout:
        if not line.startswith("{"):
            continue
        record = json.loads(line)
        if "objects" in record:
            state = record
            continue
        hour += 1
        expect(state and state["errors"] == 0, f"day: errors by hour {hour}", script, log.read_text(), data)
        if first is None:
            first = (state, record)
            first_people = state["civilians"] + state["trainees"]
        objects, memory = state["objects"], record["rssMiB"]
        people = state["civilians"] + state["trainees"]
        print(f"day hour {hour}: {objects} objects, {memory:.0f} MiB, {people} people, "
              f"{record['simMs']:.2f} ms a frame, {time.monotonic() - started:.0f} s", flush=True)
        # More people on the grounds bring their objects; nothing else may grow.
        allowed = first[0]["objects"] * 1.05 + 50 + per_person * max(0, people - first_people)
        expect(objects <= allowed, f"day: objects grew from {first[0]['objects']} to {objects} by hour {hour}, "
               f"with {people} people against {first_people}", script, "", data)
        expect(memory <= first[1]["rssMiB"] * 1.1 + 16,
               f"day: memory grew from {first[1]['rssMiB']:.0f} to {memory:.0f} MiB by hour {hour}", script, "", data)
    status = process.wait()
    expect(status == 0 and hour == hours, f"day: exit {status} after {hour} hours", script, log.read_text(), data)
    subprocess.run(["rm", "-rf", str(data)])

# Damaged saves ------------------------------------------------------------------------------------------------------

year = 365 * 24 * 3600
nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def stored(data):
    """The stored values, by key."""
    with sqlite3.connect(f"file:{data / 'preferences.db'}?mode=ro", uri=True) as db:
        return dict(db.execute("SELECT key, value FROM preferences"))


def bad_values(value, rng):
    """What a damaged or tampered value of this kind could be: negative, huge, not finite, of another type."""
    if isinstance(value, str):
        try:
            float(value)
            numeric = ["-1e300", "1e400", "nan", "-inf", "12abc", ""]
        except ValueError:
            numeric = ["", "\\x00\\xff", "A" * 100000, "\\u202e" * 10]
        return numeric + [rng.choice([-1, 1 << 62, math.inf, math.nan]), b"\\x01\\x02"]
    return [-1, -(1 << 31), -(1 << 62), 1 << 62, 1e308, -math.inf, math.nan, "x", "", b"\\x00"]


def store(data, changes):
    with sqlite3.connect(data / "preferences.db") as db:
        for key, value in changes.items():
            # SQLite keeps a NaN as NULL, as a damaged file would hold one.
            db.execute("INSERT OR REPLACE INTO preferences(key, value) VALUES(?, ?)",
                       (key, None if isinstance(value, float) and math.isnan(value) else value))


class Save:
    """A save made by playing, which each case copies and damages in its own way."""

    def __init__(self, program, experiment):
        self.program, self.experiment = program, experiment
        self.folder = Path(tempfile.mkdtemp(prefix="soak-save-"))
        script = "ready\nautoplay 240\nstate\n"
        status, states, err = play(program, self.folder, script, experiment, 7, 1_800_000_000)
        expect(status == 0 and states and states[-1]["errors"] == 0, f"save: making it failed ({status})", script, err,
               self.folder)
        self.state = states[-1]
        expect(len(self.state["areas"]) > 1 or self.state["level"] > 0, "save: the player got nowhere", script, err,
               self.folder)
        self.values = stored(self.folder)

    def copy(self, closed=False):
        """A copy of the folder; `closed`, as the game leaves it when it ends, without the database's empty log and
        shared memory, which a reader of the file leaves behind."""
        data = Path(tempfile.mkdtemp(prefix="soak-case-"))
        shutil.copytree(self.folder, data, dirs_exist_ok=True)
        if closed and (data / "preferences.db-wal").exists() and not (data / "preferences.db-wal").stat().st_size:
            for suffix in ("-wal", "-shm"):
                (data / f"preferences.db{suffix}").unlink(missing_ok=True)
        return data

    def resume(self, data, epoch=None, user=None, play_on=True, during=None):
        """Starts the game on the folder: it must come up, answer, earn, and end cleanly. `during` is called once the
        game has shown its first state, while it waits three seconds of real time before it plays on."""
        script = "ready\nstate\n" + ("wait 3 real\n" if during else "") + ("autoplay 60\nstate\n" if play_on else "")
        epoch = epoch or self.state["time"] + 200
        command = [str(self.program), "--data-dir", str(data), "--seed", "1", "--epoch", str(epoch),
                   "--experiment", self.experiment, "-"]
        env = dict(os.environ, LSAN_OPTIONS=f"suppressions={root / 'scripts' / 'leaks.supp'}:print_suppressions=0")
        with tempfile.TemporaryFile("w+", errors="replace") as log:
            process = subprocess.Popen((user or []) + command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=log, text=True, errors="replace", env=env)
            process.stdin.write(script)
            process.stdin.close()
            states = []
            for line in process.stdout:
                if line.startswith("{"):
                    states.append(json.loads(line))
                    if len(states) == 1 and during:
                        during()
            status = process.wait(timeout=1800)
            log.seek(0)
            err = log.read()
        expect(status == 0 and len(states) == (2 if play_on else 1), f"exit {status} with {len(states)} states", script,
               err, data)
        if play_on:
            paid = sum(states[1]["payments"].values()) > sum(states[0]["payments"].values())
            expect(paid, "no payment after the start", script, err, data)
        return states[0], err

    def kept(self, state, err, data, what, grown=False):
        """The progress of the save is there, exactly, or, after a run that played on, at least."""
        if grown:
            whole = set(self.state["areas"]) <= set(state["areas"]) and state["level"] >= self.state["level"]
        else:
            whole = state["areas"] == self.state["areas"] and state["level"] == self.state["level"]
        expect(whole, f"{what}: progress lost: areas {state['areas']}, level {state['level']}", "", err, data)

    def kept_played(self, data, what):
        """What a run saved in the folder carries the progress on, in the file and in its good copy alike."""
        state, err = self.resume(data, play_on=False)
        self.kept(state, err, data, f"{what}, then started again", grown=True)
        copy = Path(tempfile.mkdtemp(prefix="soak-case-"))
        shutil.copytree(data, copy, dirs_exist_ok=True)
        try:
            for suffix in ("", "-wal", "-shm"):
                (copy / f"preferences.db{suffix}").unlink(missing_ok=True)
            state, err = self.resume(copy, play_on=False)
            self.kept(state, err, copy, f"{what}, then started from the good copy", grown=True)
        finally:
            shutil.rmtree(copy)


def damaged_files(save):
    """Truncated and noisy files: the game says so and goes on from the good copy, or afresh when that is gone too."""
    size = (save.folder / "preferences.db").stat().st_size
    rng = random.Random(5)
    cases = [(f"truncated to {n} bytes", n, None) for n in (0, 50, 100, 4096, size - 1)]
    cases += [(f"noise over bytes {at}-{at + n}", at, n) for at, n in ((0, 100), (100, 4000), (rng.randrange(size), 64))]
    for name, at, length in cases:
        for copy_too in (False, True):
            data = save.copy()
            targets = ["preferences.db"] + (["preferences.db.backup"] if copy_too else [])
            for target in targets:
                with open(data / target, "r+b") as file:
                    if length is None:
                        file.truncate(at)
                    else:
                        file.seek(at)
                        file.write(rng.randbytes(length))
            what = f"{name}{' with its good copy' if copy_too else ''}"
            state, err = save.resume(data)
            if not copy_too:
                save.kept(state, err, data, what)
            # Damage that SQLite does not notice must have cost nothing; any other is told.
            told = "Your saved progress" in err
            expect(told or state["areas"] == save.state["areas"], f"{what}: progress lost without a word", "", err,
                   data)
            print(f"saves: {what}: ok, {'told' if told else 'nothing to tell'}, areas {state['areas']}", flush=True)
            shutil.rmtree(data)


def damaged_glyphs(save):
    """Glyph files cut short, noisy or of an older kind: the game draws again what it cannot read, and shows its
    texts exactly as it does with sound files."""
    files = sorted((save.folder / "glyphs").glob("*.glyphs"))
    expect(files, "glyphs: the save has no glyph files to damage", "", "", save.folder)
    # The same save, epoch and seed give the same picture, whether glyphs are read or drawn again.
    script = "ready\nwait 2\nshot {}\nstate\n"

    def picture(data):
        shot = data / "screen.png"
        status, states, err = play(save.program, data, script.format(shot), save.experiment, 1,
                                   save.state["time"] + 200)
        expect(status == 0 and len(states) == 1 and states[0]["errors"] == 0, f"glyphs: exit {status}",
               script.format(shot), err, data)
        return shot.read_bytes()

    data = save.copy()
    sound = picture(data)
    shutil.rmtree(data)
    rng = random.Random(13)
    cases = [("emptied", lambda size: (0, None)), ("cut to its header", lambda size: (8, None)),
             ("cut in half", lambda size: (size // 2, None)), ("cut by a byte", lambda size: (size - 1, None)),
             ("of an older kind", lambda size: (0, b"KGLYPHS2")),
             ("noise over its header", lambda size: (0, b"\xff" * 8)),
             ("noise at its start", lambda size: (8, rng.randbytes(64))),
             ("noise in its middle", lambda size: (size // 2, rng.randbytes(16))),
             ("one byte changed", lambda size: (rng.randrange(8, size), rng.randbytes(1)))]
    for name, damage in cases:
        data = save.copy()
        for file in files:
            target = data / "glyphs" / file.name
            at, noise = damage(target.stat().st_size)
            with open(target, "r+b") as opened:
                if noise is None:
                    opened.truncate(at)
                else:
                    opened.seek(at)
                    opened.write(noise)
        expect(picture(data) == sound, f"glyphs {name}: the picture differs from the one with sound glyph files", "",
               "", data)
        print(f"saves: glyph files {name}: ok, the same picture", flush=True)
        shutil.rmtree(data)


def unwritable(save):
    """A read-only file, a read-only folder and a full disk: the game goes on from what it read and says why it
    cannot save."""
    for name in ("read-only file", "read-only folder"):
        data = save.copy()
        subprocess.run(["chown", "-R", "65534:65534", str(data)], check=True)
        if name == "read-only file":
            for suffix in ("", ".backup"):
                (data / f"preferences.db{suffix}").chmod(0o444)
        else:
            subprocess.run(["chmod", "-R", "a-w", str(data)], check=True)
        state, err = save.resume(data, user=nobody)
        save.kept(state, err, data, name)
        expect("cannot be saved" in err or "cannot be written" in err, f"{name}: nothing said", "", err, data)
        print(f"saves: {name}: ok, said so", flush=True)
        subprocess.run(["chmod", "-R", "u+w", str(data)])
        shutil.rmtree(data)

    mount = Path(tempfile.mkdtemp(prefix="soak-full-"))
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs", str(mount)], check=True)
    try:
        shutil.copytree(save.folder, mount, dirs_exist_ok=True)
        # Fill what is left, and take the first change of the run with it.
        with open(mount / "filler", "wb") as filler:
            try:
                while True:
                    filler.write(b"\0" * 65536)
                    filler.flush()
            except OSError:
                pass
        state, err = save.resume(mount)
        save.kept(state, err, mount, "full disk")
        expect("disk is full" in err, "full disk: nothing said", "", err, mount)
        (mount / "filler").unlink()
        # With room again, what was played must reach the file.
        state, err = save.resume(mount, play_on=False)
        save.kept(state, err, mount, "room again")
        print("saves: full disk: ok, said so, and saved once there was room", flush=True)
    finally:
        subprocess.run(["umount", str(mount)])


def missing_file(save):
    """A missing file beside its good copy: the game goes on from the good copy."""
    data = save.copy()
    (data / "preferences.db").unlink()
    state, err = save.resume(data)
    save.kept(state, err, data, "missing file")
    expect("was missing" in err, "missing file: nothing said", "", err, data)
    save.kept_played(data, "missing file")
    print("saves: missing file: ok, went on from the good copy", flush=True)
    shutil.rmtree(data)


def foreign_files(save):
    """Valid databases that are not the game's table: the game sets them aside as they are and goes on from the good
    copy."""
    schemas = {"another table": "CREATE TABLE other(x)",
               "a column more": "CREATE TABLE preferences(key TEXT, value, extra NOT NULL)",
               "other columns": "CREATE TABLE preferences(a, b)",
               "a view": "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW preferences AS SELECT * FROM t"}
    for name, sql in schemas.items():
        data = save.copy()
        (data / "preferences.db").unlink()
        with sqlite3.connect(data / "preferences.db") as db:
            db.executescript(sql)
        db.close()
        found = (data / "preferences.db").read_bytes()
        state, err = save.resume(data)
        save.kept(state, err, data, f"foreign file, {name}")
        expect("was damaged" in err, f"foreign file, {name}: nothing said", "", err, data)
        expect((data / "preferences.db.damaged").read_bytes() == found, f"foreign file, {name}: not kept as found",
               "", err, data)
        print(f"saves: foreign file, {name}: ok, set aside", flush=True)
        shutil.rmtree(data)


def read_only_start(save):
    """A folder that cannot be written when the game starts, and can be during the run: the game goes on from the file
    and saves only that, never a fresh game over it."""
    data = save.copy(closed=True)
    subprocess.run(["chown", "-R", "65534:65534", str(data)], capture_output=True)
    data.chmod(0o555)
    # Only an ordinary user is kept out of a read-only folder.
    dropped = subprocess.run(nobody + ["true"], capture_output=True).returncode == 0
    if not dropped or subprocess.run(nobody + ["touch", str(data / "probe")], capture_output=True).returncode == 0:
        print("saves: read-only folder at the start: skipped, the privileges to make a folder read-only to the game "
              "cannot be dropped here", flush=True)
    else:
        state, err = save.resume(data, user=nobody, during=lambda: data.chmod(0o755))
        save.kept(state, err, data, "read-only folder at the start")
        expect("cannot be written" in err and "being saved again" in err,
               "read-only folder at the start: nothing said, or nothing saved", "", err, data)
        save.kept_played(data, "read-only folder at the start")
        print("saves: read-only folder at the start: ok, went on from the file and saved once it could", flush=True)
    data.chmod(0o755)
    shutil.rmtree(data)


def full_start(save):
    """A disk that is full when the game starts, and has room again during the run: as for a read-only folder."""
    mount = Path(tempfile.mkdtemp(prefix="soak-full-"))
    # Room for the save and what the game writes beside it, no more.
    size = sum(file.stat().st_size for file in save.folder.rglob("*") if file.is_file()) + (2 << 20)
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(mount)], check=True)
    try:
        data = mount / "data"
        closed = save.copy(closed=True)
        shutil.copytree(closed, data)
        shutil.rmtree(closed)
        with open(mount / "filler", "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(b"\0" * 4096)
            except OSError:
                pass
        state, err = save.resume(data, during=lambda: (mount / "filler").unlink())
        save.kept(state, err, data, "full disk at the start")
        expect("disk is full" in err and "being saved again" in err,
               "full disk at the start: nothing said, or nothing saved", "", err, data)
        save.kept_played(data, "full disk at the start")
        print("saves: full disk at the start: ok, went on from the file and saved once there was room", flush=True)
    finally:
        subprocess.run(["umount", str(mount)])
        mount.rmdir()


def lock_folder(save):
    """A lock that cannot be taken, being a folder: the game refuses to start, as a second copy does, and the file is
    untouched."""
    data = save.copy()
    (data / "preferences.lock").unlink(missing_ok=True)
    (data / "preferences.lock").mkdir()
    found = (data / "preferences.db").read_bytes()
    status, states, err = play(save.program, data, "ready\nstate\n", save.experiment)
    expect(status == 1 and not states and "Another copy of the game is already running" in err,
           f"lock that is a folder: exit {status} with {len(states)} states", "", err, data)
    expect((data / "preferences.db").read_bytes() == found, "lock that is a folder: the file changed", "", err, data)
    print("saves: lock that is a folder: ok, refused to start", flush=True)
    shutil.rmtree(data)


def bad_values_check(save, jobs, per_key=3):
    """Every stored key set to bad values, all at once for each kind of damage and one by one."""
    rng = random.Random(11)
    cases = []
    for index in range(10):
        cases.append((f"every key, bad value {index}",
                      {key: bad_values(value, rng)[index % len(bad_values(value, rng))]
                       for key, value in save.values.items()}))
    for key, value in sorted(save.values.items()):
        # All at once above; a few one by one, so that one key's damage shows on its own.
        for bad in rng.sample(bad_values(value, rng), per_key):
            cases.append((f"{key} = {bad!r:.40}", {key: bad}))

    def run(case):
        name, changes = case
        data = save.copy()
        store(data, changes)
        try:
            state, err = save.resume(data)
            if len(changes) == 1:
                # What was not touched stays.
                after = stored(data)
                lost = [key for key in save.values if key not in changes and key not in after]
                expect(not lost, f"{name}: other keys lost: {lost}", "", err, data)
        except Failure as failure:
            return name, failure
        shutil.rmtree(data)
        return name, f"ok, errors {state['errors']}, areas {len(state['areas'])}"

    failures = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for name, outcome in pool.map(run, cases):
            if isinstance(outcome, Failure):
                failures.append(f"{name}: {str(outcome).splitlines()[0]}")
                print(f"saves: {name}: FAILED: {outcome}", flush=True)
            else:
                print(f"saves: {name}: {outcome}", flush=True)
    expect(not failures, f"{len(failures)} of {len(cases)} cases of bad values failed: {failures}", "", "", "")
    print(f"saves: {len(cases)} cases of bad values: ok", flush=True)


def clock(save):
    """The clock set years back and forward: nothing lost, nothing negative, and the game goes on."""
    for name, shift in (("years back", -5 * year), ("a year back", -year), ("years forward", 5 * year),
                        ("decades forward", 40 * year)):
        data = save.copy()
        state, err = save.resume(data, epoch=save.state["time"] + shift)
        save.kept(state, err, data, name)
        expect(state["errors"] == 0, f"clock {name}: errors logged", "", err, data)
        expect(math.isfinite(state["currency"]) and state["currency"] >= 0, f"clock {name}: balance {state['currency']}",
               "", err, data)
        # Back at the right time, the game must still go on.
        again, err = save.resume(data)
        expect(math.isfinite(again["currency"]) and again["currency"] >= 0, f"clock {name}, then right: balance",
               "", err, data)
        print(f"saves: clock {name}: ok, balance {save.state['currency']:.0f} -> {state['currency']:.0f}", flush=True)
        shutil.rmtree(data)


def saves(program, jobs):
    save = Save(program, "Control 1")
    print(f"saves: made a save with {len(save.values)} keys, areas {save.state['areas']}", flush=True)
    # Each kind of trouble is tried even when another failed, so that one run shows them all.
    failures = []
    for check in (damaged_files, missing_file, foreign_files, read_only_start, full_start, lock_folder,
                  damaged_glyphs, unwritable, clock, lambda save: bad_values_check(save, jobs)):
        try:
            check(save)
        except Failure as failure:
            print(f"saves: FAILED: {failure}", flush=True)
            failures.append(str(failure).splitlines()[0])
    if failures:
        raise Failure("saves: " + "; ".join(failures))
    shutil.rmtree(save.folder)


# Mutated outside data ------------------------------------------------------------------------------------------------

fuzz_targets = ["links", "replies", "bundles", "images", "videos", "content"]
sanitizer_report = re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")


def mutate(text, rng):
    """A few byte-level changes to a text, as a damaged or tampered file would have."""
    data = bytearray(text.encode())
    for _ in range(rng.randint(1, 6)):
        at = rng.randrange(len(data) + 1)
        choice = rng.randrange(5)
        if choice == 0 and data:
            data[rng.randrange(len(data))] = rng.randrange(256)
        elif choice == 1:
            data[at:at] = rng.choice([b"\n", b": ", b"- ", b"[", b"{", b"!!", b"&a", b"*a", b"1e309", b"-1", b"\x00",
                                      b"\xff", b"\t", b"%", b"99999999999999999999"])
        elif choice == 2:
            del data[at:at + rng.randint(1, 40)]
        elif choice == 3:
            part = data[at:at + rng.randint(1, 80)]
            data[at:at] = part * rng.randint(1, 4)
        else:
            del data[at:]
    return bytes(data)


def fuzz(preset, count, seed, jobs, game_runs):
    """Thousands of mutated inputs for each parser in one program each, then whole games started on mutated content
    files and launch links, and on the hostile cases: a clear error, never a crash or a hang."""
    subprocess.run(["cmake", "--build", "--preset", preset, *jobs_flag(), "--target", "fuzz", "playtest"], cwd=root, check=True)
    program = root / "build" / preset / "bin" / "fuzz"

    def one(target):
        scratch = Path(tempfile.mkdtemp(prefix=f"soak-fuzz-{target}-"))
        started = time.monotonic()
        try:
            run = subprocess.run([str(program), target, "--seed", str(seed), "--count", str(count), "--scratch",
                                  str(scratch)], capture_output=True, text=True, errors="replace", timeout=3 * 3600,
                                 env=sanitized())
        except subprocess.TimeoutExpired:
            raise Failure(f"fuzz {target}: did not finish; the input it was on is in {scratch}")
        expect(run.returncode == 0 and not sanitizer_report.search(run.stderr),
               f"fuzz {target}: exit {run.returncode}; the input is {scratch / 'current-input'}", "", run.stderr,
               scratch)
        shutil.rmtree(scratch)
        return f"{run.stdout.strip()} in {time.monotonic() - started:.0f} s"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for line in pool.map(one, fuzz_targets):
            print(line, flush=True)

    playtest = root / "build" / preset / "bin" / "playtest"
    server = ReplyServer(program, seed)
    # The game's scenes are in samples/, beside the content.
    files = sorted(p for folder in ("content", "samples") for p in (root / folder).rglob("*")
                   if p.suffix in (".yaml", ".csv"))
    links = ["https://academy.page.link/AbCd?utm_source=promo", "kelvane-academy://open/store?class=Dojo",
             "https://user@[::1]:8443/a/../b?q=%zz#f"]
    rng = random.Random(seed)
    cases = []
    for index in range(game_runs):
        if index % 3 == 1:
            cases.append(("link", mutate(rng.choice(links), rng).decode(errors="replace").replace("\x00", ""), None))
        elif index % 3 == 2:
            cases.append(("replies", f"server {index}", None))
        else:
            file = rng.choice(files)
            cases.append(("content", file.relative_to(root), mutate(file.read_text(), rng)))

    def game(case):
        kind, what, bytes_ = case
        data = Path(tempfile.mkdtemp(prefix="soak-fuzz-game-"))
        command = [str(playtest), "--data-dir", str(data / "data"), "--seed", "1", "--epoch", "1800000000"]
        if kind == "content":
            for folder in ("content", "samples"):
                shutil.copytree(root / folder, data / folder)
            (data / what).write_bytes(bytes_)
            command += ["--content", str(data / "content")]
        elif kind == "link":
            command += [what]
        script = "ready\nautoplay 20\nstate\n"
        if kind == "replies":
            # Real time, for the replies to come.
            command += ["--setting", f"serverUrl=http://127.0.0.1:{server.port}/"]
            script = "ready\nwait 10 real\nautoplay 20\nstate\n"
        try:
            run = subprocess.run(command + ["-"], input=script, capture_output=True, text=True, timeout=900,
                                 env=sanitized(), errors="replace")
        except subprocess.TimeoutExpired:
            raise Failure(f"fuzz game {kind} {what!r}: hung; kept in {data}")
        # A broken content file may stop the game, with one clear line; a bad link never may.
        clear = run.returncode == 0 or (kind == "content" and run.returncode == 1 and
                                        run.stderr.strip().splitlines()[-1:] != [])
        expect(clear and not sanitizer_report.search(run.stderr),
               f"fuzz game {kind} {what!r}: exit {run.returncode}", script, run.stderr, data)
        shutil.rmtree(data)
        last = run.stderr.strip().splitlines()[-1] if run.returncode else "played"
        return f"fuzz game {kind} {what!r:.60}: exit {run.returncode}: {last[:160]}"

    try:
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            for line in pool.map(game, cases):
                print(line, flush=True)
    finally:
        server.close()
    print(f"fuzz: the reply server answered {server.answered} requests with mutated replies", flush=True)
    hostile(playtest, jobs)


def alias_bomb(levels=8, width=10):
    """Anchors that each repeat the one before: a few hundred bytes that would expand to width ** levels values."""
    names = [chr(ord("a") + index) for index in range(levels)]
    lines = [f"{names[0]}: &{names[0]} [{', '.join(['x'] * width)}]"]
    lines += [f"{name}: &{name} [{', '.join([f'*{before}'] * width)}]" for before, name in zip(names, names[1:])]
    return "\n".join(lines) + "\n"


def append(file, text):
    return lambda content: (content / file).write_text((content / file).read_text() + text)


def rewrite(file, pattern, replacement):
    return lambda content: (content / file).write_text(re.sub(pattern, replacement, (content / file).read_text(),
                                                              count=1, flags=re.M))


def write_bytes(file, data):
    return lambda content: (content / file).write_bytes(data)


# Inputs that were once accepted silently or ended the game badly. Each: what changes (the content, the options, the
# data folder or the script), the exit status, and what standard error says.
hostile_cases = [
    ("an alias that contains itself", append("settings.yaml", "loop: &l { me: *l }\n"), [], None, 1,
     r"settings\.yaml:\d+: expected an alias to something that does not contain"),
    ("an alias cycle in the economy", append("idle/economy.yaml", "  loop: &l [1, { me: *l }]\n"), [], None, 1,
     r"economy\.yaml:\d+: expected an alias"),
    ("an alias bomb", append("settings.yaml", alias_bomb()), [], None, 1,
     r"settings\.yaml:\d+: expected aliases that repeat fewer values"),
    ("an alias bomb in a scene", append("game.yaml", "\n" + alias_bomb()), [], None, 1, r"game\.yaml:\d+: "),
    ("nesting without end", append("settings.yaml", "deep: " + "[" * 5000 + "]" * 5000 + "\n"), [], None, 1,
     r"settings\.yaml:\d+: "),
    ("a byte that is not UTF-8 in a table", write_bytes("idle/sheets/levels.csv", b"xp,reward\n1\xe9,100\n"), [], None,
     1, r"levels\.csv:2: expected UTF-8 text"),
    ("a short table row", rewrite("idle/sheets/levels.csv", r"^10,100$", "10"), [], None, 1,
     r"levels\.csv:2: expected 2 cells, found 1"),
    ("an empty level table", write_bytes("idle/sheets/levels.csv", b"xp,reward\n"), [], None, 1,
     r"cannot start: .*no MetaDataStorageIdleLevelUp rows"),
    ("no level rows", rewrite("idle/economy.yaml", r"^  levels: .*\n", ""), [], None, 1,
     r"no MetaDataStorageIdleLevelUp rows"),
    ("no globals", rewrite("idle/economy.yaml", r"^  globals: .*\n(    .*\n)*", ""), [], None, 1,
     r"MetaDataStorageIdleGlobals"),
    ("an unknown experiment", None, ["--experiment", "nonsense"], None, 2, r"--experiment: there is no experiment"),
    ("an unknown setting", None, ["--setting", "frob=1"], None, 2, r"--setting: there is no setting frob"),
    ("a setting of the wrong kind", None, ["--setting", "dpi=abc"], None, 2, r"--setting: .*dpi.*not a number"),
    ("an epoch before the calendar", None, ["--epoch", "-1e18"], None, 2, r"--epoch"),
    ("a wait too long for the clock", None, [], "ready\nwait 1e308\nstate\n", 1, r"line 2: wait: "),
    ("an absence too long for the clock", None, [], "ready\naway 1e15\nstate\n", 1, r"line 2: away: "),
    ("a certificate file that is a folder", None,
     ["--setting", "caFile=/", "--setting", "serverUrl=https://127.0.0.1:9/"], "ready\nwait 3 real\nstate\n", 0,
     r"could not be read"),
    ("a data folder that cannot hold the game's", "data: Data", [], None, 1,
     r"cannot start: Cannot make the folder .*/Data: "),
]


def hostile(playtest, jobs):
    """Each hostile case ends as it should, with its one clear line, and neither hangs nor crashes."""
    def one(case):
        what, change, options, script, status, says = case
        scratch = Path(tempfile.mkdtemp(prefix="soak-fuzz-hostile-"))
        command = [str(playtest), "--data-dir", str(scratch / "data"), "--seed", "1"]
        if "--epoch" not in options:
            command += ["--epoch", "1800000000"]
        if change == "data: Data":
            (scratch / "data").mkdir()
            (scratch / "data" / "Data").write_text("a file where the game keeps a folder")
        elif change:
            for folder in ("content", "samples"):
                shutil.copytree(root / folder, scratch / folder)
            change(scratch / "content")
            command += ["--content", str(scratch / "content")]
        script = script or "ready\nautoplay 5\nstate\n"
        try:
            run = subprocess.run(command + options + ["-"], input=script, capture_output=True, text=True,
                                 timeout=600, env=sanitized(), errors="replace")
        except subprocess.TimeoutExpired:
            raise Failure(f"fuzz hostile: {what}: hung; kept in {scratch}")
        last = (run.stderr.strip().splitlines() or [""])[-1]
        # A failed run ends on the line that says why; a mistake in the content is logged with its place before
        # the start-up gives up.
        expect(run.returncode == status and not sanitizer_report.search(run.stderr) and
               (status == 0 or last.startswith("playtest: ")) and (says is None or re.search(says, run.stderr)),
               f"fuzz hostile: {what}: exit {run.returncode} (expected {status}); last line {last!r}", script,
               run.stderr, scratch)
        shutil.rmtree(scratch)
        return f"fuzz hostile: {what}: exit {run.returncode}: {last[:160]}"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for line in pool.map(one, hostile_cases):
            print(line, flush=True)


class ReplyServer:
    """A server on the loopback address that answers every request with a mutated reply: the list of promotions,
    the videos it names, or noise; with wrong statuses, types and lengths now and then, and slowly at times."""

    def __init__(self, fuzz_program, seed):
        import http.server
        import threading
        scratch = Path(tempfile.mkdtemp(prefix="soak-replies-"))
        subprocess.run([str(fuzz_program), "videos", "--count", "1", "--scratch", str(scratch)], check=True,
                       capture_output=True, env=sanitized())
        video = (scratch / "seed.mp4").read_bytes()
        shutil.rmtree(scratch)
        rng = random.Random(seed)
        lock = threading.Lock()
        owner = self
        self.answered = 0

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                with lock:
                    owner.answered += 1
                    base = f"http://127.0.0.1:{owner.port}"
                    if self.path.endswith(".mp4"):
                        body = video if rng.random() < 0.3 else mutate(video.decode("latin-1"), rng)
                        kind = "video/mp4"
                    else:
                        listing = json.dumps([{"creative": n, "url": f"{base}/v/{n}.mp4", "store_link": f"{base}/s/{n}",
                                               "android_bundle_id": f"com.example.game{n}", "to_app": f"GAME{n}"}
                                              for n in range(rng.randint(0, 4))])
                        body = listing.encode() if rng.random() < 0.3 else mutate(listing, rng)
                        kind = rng.choice(["application/json", "application/json; charset=utf-8", "text/plain"])
                    status = rng.choice([200] * 6 + [204, 301, 404, 500])
                    length = len(body) + rng.choice([0] * 8 + [-5, 100])
                    delay = rng.choice([0] * 8 + [0.5, 3])
                time.sleep(delay)
                try:
                    self.send_response(status)
                    self.send_header("Content-Type", kind)
                    if status == 301:
                        self.send_header("Location", f"/moved{self.path}")
                    self.send_header("Content-Length", str(max(length, 0)))
                    self.end_headers()
                    self.wfile.write(body[:max(length, 0)])
                    self.close_connection = True
                except OSError:
                    pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


# Threads -------------------------------------------------------------------------------------------------------------

def threads():
    """The file manager, the REST client with its request queue, the execution queue and the walkable surface, which
    is baked on a thread of its own, under ThreadSanitizer."""
    subprocess.run(["cmake", "--preset", "threads", "--log-level=WARNING"], cwd=root, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "threads", *jobs_flag(), "--target", "data_tests",
                    "services_tests", "framework_tests", "engine_tests"], cwd=root, check=True)
    pattern = "FileManager|CacheManager|RestManager|RequestQueue|CommandSessionManager|ExecutionQueue|Executors|" \
              "Coroutines|Http|WorkerPool|NavAgent|NavContent|NavMeshCache"
    env = dict(os.environ, TSAN_OPTIONS=f"halt_on_error=1:second_deadlock_stack=1:"
                                        f"suppressions={root / 'scripts' / 'tsan.supp'}")
    run = subprocess.run(["ctest", "--preset", "threads", "-R", pattern, "-j3", "--repeat", "until-fail:3"],
                         cwd=root, env=env, capture_output=True, text=True)
    summary = [line for line in run.stdout.splitlines() if "tests passed" in line or "Total Test time" in line]
    expect(run.returncode == 0, "threads: ThreadSanitizer found something", "", run.stdout[-6000:], root)
    print(f"threads: {' '.join(summary)}", flush=True)


# A fresh machine ----------------------------------------------------------------------------------------------------

def fresh():
    """Both commands on a fresh Debian 12 with nothing else installed: a minimal system made with debootstrap (as
    root) under the build folder, and the committed tree copied into it."""
    target = root / "build" / "fresh-debian"
    if not (target / "usr" / "bin").exists():
        subprocess.run(["debootstrap", "--variant=minbase", "bookworm", str(target)], check=True)
    shutil.copy("/etc/resolv.conf", target / "etc" / "resolv.conf")
    tree = target / "root" / "academy"
    shutil.rmtree(tree, ignore_errors=True)
    tree.mkdir(parents=True)
    archive = subprocess.run(["git", "archive", "HEAD"], cwd=root, check=True, capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", str(tree)], input=archive, check=True)
    mounts = [(["-t", "proc", "proc"], "proc"), (["--rbind", "/dev"], "dev"), (["-t", "sysfs", "sys"], "sys")]
    mounted = []
    try:
        for options, where in mounts:
            subprocess.run(["mount", *options, str(target / where)], check=True)
            mounted.append(where)
        log = root / "build" / "fresh-debian.log"
        print(f"fresh: the commands' output goes to {log}", flush=True)
        for command in ("./test.sh", "./play.sh"):
            started = time.monotonic()
            with log.open("a") as output:
                status = subprocess.run(["chroot", str(target), "/usr/bin/env", "-i", "HOME=/root",
                                         "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                                         f"CMAKE_BUILD_PARALLEL_LEVEL={jobs_flag()[1]}", "/bin/bash", "-c",
                                         f"cd /root/academy && {command}"],
                                        stdout=output, stderr=subprocess.STDOUT).returncode
            lines = [line for line in log.read_text(errors="replace").splitlines() if line.strip()]
            expect(status == 0, f"fresh: {command} failed ({status})", "", "\n".join(lines[-40:]), target)
            print(f"fresh: {command}: ok in {time.monotonic() - started:.0f} s: {lines[-1:]}", flush=True)
    finally:
        # Never left mounted: removing the build folder would then reach into the machine's own /dev.
        for where in reversed(mounted):
            subprocess.run(["umount", "-R", "-l", str(target / where)])


def sanitized():
    return dict(os.environ, LSAN_OPTIONS=f"suppressions={root / 'scripts' / 'leaks.supp'}:print_suppressions=0")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=120, help="how long the monkey plays (default 120)")
    parser.add_argument("--kills", type=int, default=200, help="how many kills (default 200)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--experiment", action="append", choices=experiments,
                        help="the monkey plays only these (default: all)")
    parser.add_argument("--build", default="sanitize", choices=["sanitize", "release"])
    parser.add_argument("--no-build", action="store_true", help="use the program already built, as when runs share it")
    parser.add_argument("--jobs", type=int, default=3, help="games run side by side where a check can (default 3)")
    parser.add_argument("--hours", type=int, default=24, help="hours of game time for the day (default 24)")
    parser.add_argument("--played", type=int, default=3600,
                        help="seconds of each hour of the day played frame by frame; the rest passes away (default all)")
    parser.add_argument("--inputs", type=int, default=5000, help="mutated inputs for each parser (default 5000)")
    parser.add_argument("--games", type=int, default=60,
                        help="games started on a mutated content file or launch link (default 60)")
    parser.add_argument("checks", nargs="*", default=["monkey", "kills", "day", "saves", "fuzz", "threads"],
                        help="which checks to run (default all but fresh)")
    options = parser.parse_args()
    try:
        if "fresh" in options.checks:
            fresh()
        if options.checks == ["fresh"]:
            print("soak: all passed")
            return 0
        program = root / "build" / options.build / "bin" / "playtest" if options.no_build else build(options.build)
        if "kills" in options.checks:
            kills(program, options.kills, options.seed)
        if "monkey" in options.checks:
            monkey(program, options.minutes, options.seed, options.experiment or experiments)
        if "saves" in options.checks:
            saves(program, options.jobs)
        if "fuzz" in options.checks:
            fuzz(options.build, options.inputs, options.seed, options.jobs, options.games)
        if "threads" in options.checks:
            threads()
        if "day" in options.checks:
            day(program, options.hours, options.played)
    except Failure as failure:
        print(f"soak: {failure}", file=sys.stderr)
        return 1
    print("soak: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
