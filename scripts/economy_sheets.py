#!/usr/bin/env python3
"""Writes the economy's upgrade sheets under content/idle/sheets from the few parameters below.

  scripts/economy_sheets.py

Every cost grows geometrically from a first price. An area's pay grows a little each level and doubles (or more) at
milestones; its upgrades' prices, and the area's own price, scale with the area's multipliers in economy.yaml. The bus
and the gates serve every area at once, so their prices climb faster: each of them is the bottleneck for a while, and
then an area is again. Each sheet's first row keeps the price of a first purchase that a new game can afford at once.
Edit a parameter, run this, then measure with scripts/pacing.py.
"""
import math
from pathlib import Path

# Product (an area's pay per trainee): price, growth a level, pay, growth a level, and the milestones, in displayed
# levels, at which pay is multiplied by `step`.
PRODUCT = dict(levels=150, cost=20, growth=1.13, value=50, valueGrowth=1.055, step=2,
               milestones=[10, 25, 50, 75, 100, 125, 150])
# The tweaked economy: cheaper first levels, and pay that climbs more steeply, by three at each milestone.
PRODUCT_TWEAKED = dict(levels=150, cost=15, growth=1.14, value=60, valueGrowth=1.035, step=3,
                       milestones=[10, 25, 50, 75, 100, 125, 150])
# Processing rate (an area's seconds a trainee): price, growth, first time and its factor a level, and the first
# speed that the menu shows. A station rests 3 s after each run and its next trainee walks in from the line, so a run
# much shorter than 4 s would leave the stations standing more than they work.
PROCESSING_RATE = dict(levels=60, cost=50, growth=1.15, time=4.8, factor=0.99691, shown=0.17)
PROCESSING_RATE_TWEAKED = dict(levels=60, cost=40, growth=1.15, time=4.0, factor=0.99691, shown=0.2)
# An area's stations and its line's places; each area caps them with processingCapacity1Max and
# processingCapacity2Max. A place is held from the moment a trainee chooses the area, so the far areas need lines
# long enough for those still on their way.
PROCESSING_CAPACITY1 = dict(levels=8, cost=200, growth=2.2)
PROCESSING_CAPACITY2 = dict(levels=12, cost=300, growth=2.4)
# The bus: how often it comes and how many it brings; past `steadyLevels` each level adds `step` passengers, so that
# at the last levels the bus brings as many people as every station can train.
INPUT_RATE = dict(levels=50, cost=40, growth=1.55, time=6, factor=0.96, shown=0.12)
INPUT_CAPACITY = dict(levels=45, cost=80, growth=1.95, steadyLevels=30, step=6)
# With soldier classes a trainee trains along its route, two to five times, so the bus stops at the steady levels.
INPUT_CAPACITY_CLASSES = dict(levels=30, cost=80, growth=1.95)
# The gates: the price of each further gate, and how much dearer each gate's own upgrades are than the first's.
GATES = dict(count=8, cost=500, growth=8, upgradeGrowth=3)
GATE_RATE = dict(levels=40, cost=30, growth=1.35, time=3, factor=0.955, shown=0.25)
GATE_CAPACITY = dict(levels=8, cost=60, growth=3)
# The soldier classes' value bonus (a step a level) and rate (a factor on an activity's time a level).
CLASS_VALUE = dict(levels=15, cost=1000, growth=2.2, step=0.1)
CLASS_RATE = dict(levels=15, cost=1000, growth=2.2, factor=0.9)

sheets = Path(__file__).resolve().parent.parent / "content" / "idle" / "sheets"


def number(value):
    """Four significant figures, written without an exponent."""
    if value == 0:
        return "0"
    digits = max(0, 3 - int(math.floor(math.log10(abs(value)))))
    text = f"{round(value, digits):.{digits}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def price(table, level):
    return float(number(table["cost"] * table["growth"] ** level))


def write(name, header, rows):
    lines = [",".join(header)] + [",".join(number(cell) if isinstance(cell, float) else str(cell) for cell in row)
                                  for row in rows]
    (sheets / f"{name}.csv").write_text("\n".join(lines) + "\n")


def product(name, table):
    rows, value = [], float(table["value"])
    milestones = table["milestones"]
    for level in range(table["levels"]):
        display = level + 1
        if level:
            value *= table["valueGrowth"] * (table["step"] if display in milestones else 1)
        # The last level reaches the last milestone: it stays the one to aim for, so that the bar stands nearly full
        # and no level beyond the table is promised.
        final = display >= milestones[-1]
        last = max([1] + [m for m in milestones if m < display or (m == display and not final)])
        following = min([m for m in milestones if m > display] or [milestones[-1]])
        rows.append([price(table, level), display, float(number(value)), value / table["value"], following, last])
    write(name, ["cost", "display", "value", "displayMultiplier", "nextMilestone", "lastMilestone"], rows)


def rate(name, table):
    rows = []
    for level in range(table["levels"]):
        time = table["time"] * table["factor"] ** level
        # The multiplier is the speed that the menu shows, in proportion to 1 / time.
        rows.append([price(table, level), level + 1, table["shown"] * table["time"] / time, time])
    write(name, ["cost", "display", "multiplier", "time"], rows)


def capacity(name, table):
    steady, step = table.get("steadyLevels", table["levels"]), table.get("step", 1)
    amount = lambda level: level + 1 if level < steady else steady + step * (level + 1 - steady)
    write(name, ["cost", "display", "amount"], [[price(table, level), level + 1, amount(level)]
                                                 for level in range(table["levels"])])


def main():
    product("product", PRODUCT)
    product("product_tweaked", PRODUCT_TWEAKED)
    rate("processing_rate", PROCESSING_RATE)
    rate("processing_rate_tweaked", PROCESSING_RATE_TWEAKED)
    capacity("processing_capacity1", PROCESSING_CAPACITY1)
    capacity("processing_capacity2", PROCESSING_CAPACITY2)
    rate("input_rate", INPUT_RATE)
    capacity("input_capacity1", INPUT_CAPACITY)
    capacity("input_capacity1_classes", INPUT_CAPACITY_CLASSES)
    rate("gate_rate", GATE_RATE)
    capacity("gate_capacity", GATE_CAPACITY)
    gates = GATES
    write("gates", ["id", "cost", "display", "inputRateCost", "inputCapacityCost"],
          [[f"Gate_{gate + 1:02d}", float(number(gates["cost"] * gates["growth"] ** gate)), gate + 1,
            float(gates["upgradeGrowth"] ** gate), float(gates["upgradeGrowth"] ** gate)]
           for gate in range(gates["count"])])
    write("class_value", ["cost", "display", "multiplier"],
          [[price(CLASS_VALUE, level), level + 1, 1 + CLASS_VALUE["step"] * level]
           for level in range(CLASS_VALUE["levels"])])
    write("class_rate", ["cost", "display", "multiplier"],
          [[price(CLASS_RATE, level), level + 1, float(number(CLASS_RATE["factor"] ** level))]
           for level in range(CLASS_RATE["levels"])])


if __name__ == "__main__":
    main()
