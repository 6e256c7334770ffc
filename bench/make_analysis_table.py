#!/usr/bin/env python3
"""A seeded table of field rows, each with a lab analysis of its own, for
veldran --table with --reference aga8 or gerg: a header line, then COUNT
rows of a well, temperature (deg F), pressure (psia) and seven component
columns in mol % (methane the rest of 100, so every sum is whole), inside
DETAIL's normal range (40 to 140 deg F, 100 to 1700 psia, methane from
about 80 %), so that every row is computed by the equation and none is
refused. No two rows have the same gas.
Usage: make_analysis_table.py COUNT [SEED]"""
import random
import sys


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    out = ["Well,T (F),P (psia),CH4 %,C2H6 %,C3H8 %,iC4 %,nC4 %,N2 %,CO2 %\n"]
    for i in range(count):
        # Each in ten-thousandths of a percent, so the methane is the exact rest.
        others = [rng.randint(0, 80000), rng.randint(0, 30000), rng.randint(0, 5000), rng.randint(0, 5000),
                  rng.randint(0, 40000), rng.randint(0, 40000)]
        methane = 1000000 - sum(others)
        parts = ",".join(f"{share // 10000}.{share % 10000:04d}" for share in [methane] + others)
        out.append(f"W{i:07d},{rng.uniform(40, 140):.1f},{rng.uniform(100, 1700):.1f},{parts}\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
