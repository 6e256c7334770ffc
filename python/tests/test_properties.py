"""For random cases, compute, report and table agree with the program run on
the same inputs, byte for byte."""

from __future__ import annotations

import numpy as np
import pandas as pd
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import veldran
from conftest import dialogue_reports, program_table
from digits import FIGURE_DECIMALS, report_digits

SINGLE_MAX = float(np.finfo(np.float32).max)


def within_single(low: float, high: float) -> st.SearchStrategy[float]:
    return st.floats(low, high, allow_nan=False, allow_infinity=False)


# Cases as engineers give them, in every band and beyond them, and any
# number the single range holds, tiny and huge included.
temperatures = st.one_of(within_single(-460, 1500), within_single(-SINGLE_MAX, SINGLE_MAX))
pressures = st.one_of(within_single(0, 20000), within_single(-SINGLE_MAX, SINGLE_MAX))
gravities = st.one_of(within_single(0.3, 2.5), within_single(-SINGLE_MAX, SINGLE_MAX))
cases = st.lists(st.tuples(temperatures, pressures, gravities), min_size=1, max_size=40)

# No example database: the tests leave nothing behind in the tree.
checked = settings(max_examples=150, deadline=None, database=None, suppress_health_check=[HealthCheck.too_slow])


def has_case(t: float, p: float, g: float) -> bool:
    """The library refuses a case whose reduced conditions leave the single
    range, as table mode does (a Pr that is NaN because the gravity's Ppc is
    not above 0 is a case, with a note)."""
    try:
        veldran.table(pd.DataFrame([(t, p, g)], columns=["temperature_f", "pressure_psia", "gravity"]), text=True)
    except ValueError:
        return False
    return True


@checked
@given(cases)
def test_table_is_the_programs_table(rows):
    rows = [row for row in rows if has_case(*row)]
    frame = pd.DataFrame(rows, columns=["temperature_f", "pressure_psia", "gravity"])
    for reference in (None, "dak"):
        expected = program_table(frame.to_csv(index=False).encode(), reference)
        assert veldran.table(frame, reference, text=True).to_csv(index=False, lineterminator="\r\n").encode() == expected


@checked
@given(cases)
def test_compute_gives_the_values_the_program_prints(rows):
    rows = [row for row in rows if has_case(*row)]
    if not rows:
        return
    frame = pd.DataFrame(rows, columns=["temperature_f", "pressure_psia", "gravity"])
    figures = veldran.compute(frame.temperature_f, frame.pressure_psia, frame.gravity, reference="dak")
    lines = program_table(frame.to_csv(index=False).encode(), "dak").decode().split("\r\n")
    header = lines[0].split(",")
    for i, line in enumerate(lines[1 : 1 + len(rows)]):
        fields = dict(zip(header, line.split(",")))
        for name, decimals in FIGURE_DECIMALS.items():
            assert report_digits(figures[name][i], decimals) == fields[name], (rows[i], name)


@checked
@given(cases)
def test_report_is_the_dialogues(rows):
    # A temperature of zero ends the dialogue, so it has no report there.
    rows = [row for row in rows if has_case(*row) and row[0] != 0]
    for row, expected in zip(rows, dialogue_reports(rows)):
        assert veldran.report(*row) == expected, row
