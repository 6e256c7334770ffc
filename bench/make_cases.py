#!/usr/bin/env python3
"""Writes a seeded file of random cases in script form: one character per key
wait, one line per answer. The keys of the logo page and of the first
prompt, then per case the temperature,
pressure and gravity lines and the key that closes the report; a last
temperature of 0 ends the run.

Usage: make_cases.py COUNT [SEED] > cases
"""
import random
import sys


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 200000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = random.Random(seed)
    keys = "abcdefghijklmnopqrstuvwxyz "
    out = [rng.choice(keys), rng.choice(keys)]
    for _ in range(count):
        # 40 to 300 deg F with gravities 0.55 to 0.85 keeps Tr within
        # 1.13 to 2.23, and 50 to 6000 psia spans every pressure band.
        temperature = rng.uniform(40.0, 300.0)
        pressure = rng.uniform(50.0, 6000.0)
        gravity = rng.uniform(0.55, 0.85)
        out.append(f"{temperature:.1f}\n{pressure:.1f}\n{gravity:.3f}\n")
        out.append(rng.choice(keys))
    out.append("0\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
