#!/usr/bin/env python3
"""A seeded table of random cases for veldran --table: a header line, then
COUNT rows of temperature (deg F), pressure (psia) and gravity, over the same
ranges as make_cases.py: 40 to 300 deg F, 50 to 6000 psia, gravity 0.55 to
0.85. With --extra, the same rows as a field file has them: four more
columns around the three (a well, a date, a field and a quoted note with a
comma in it), which table mode carries through.
Usage: make_table.py COUNT [SEED] [--extra]"""
import random
import sys


def main():
    arguments = [a for a in sys.argv[1:] if a != "--extra"]
    extra = "--extra" in sys.argv[1:]
    count = int(arguments[0])
    rng = random.Random(int(arguments[1]) if len(arguments) > 1 else 1)
    if extra:
        out = ["Well,Date,temperature_f,pressure_psia,gravity,Field,Note\n"]
    else:
        out = ["temperature_f,pressure_psia,gravity\n"]
    for i in range(count):
        row = f"{rng.uniform(40, 300):.1f},{rng.uniform(50, 6000):.1f},{rng.uniform(0.55, 0.85):.3f}"
        if extra:
            row = f'KH-{i:07d},2026-11-02,{row},North,"choke 32/64, test"'
        out.append(row + "\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
