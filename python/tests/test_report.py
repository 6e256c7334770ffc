"""veldran.report: the dialogue's five rows, byte for byte."""

from __future__ import annotations

import math

import numpy as np
import pytest

import veldran
from conftest import dialogue_reports

CASES = [
    (100.0, 1000.0, 0.65),  # the worked case
    (-100.0, 1000.0, 0.65),  # no rule: Tr below 1.05
    (900.0, 1000.0, 0.55),  # no rule: Tr above 3.0
    (100.0, 50.0, 0.65),  # below Pr 0.2: Z is 1
    (150.0, 9000.0, 0.7),  # band D's power rule
    (1e-50, 1000.0, 0.65),  # a temperature the dialogue takes as a case, stored as 0
    (100.0, 3e38, 0.65),  # P/Z of 36 digits
    (60.0, -1000.0, 0.65),  # a negative pressure is a case too
]


def test_reports_are_the_dialogues(edge_cases):
    cases = CASES + edge_cases
    for case, expected in zip(cases, dialogue_reports(cases)):
        assert veldran.report(*case) == expected, case


def test_the_worked_report():
    assert veldran.report(100, 1000, 0.65) == (
        "                     Reduced pressure    = 1.492327\n"
        "                     Reduced temperature = 1.496426\n"
        "                     Z factor            = 0.864296\n"
        "                     Supercomp.          = 1.075644\n"
        "                     P/Z                 =  1157\n"
    )


@pytest.mark.parametrize("value", ["100", None, True, [100.0], np.array([100.0]), 1j])
def test_a_non_number_is_a_type_error(value):
    with pytest.raises(TypeError, match="temperature_f"):
        veldran.report(value, 1000, 0.65)


@pytest.mark.parametrize(
    "case, reason",
    [
        ((math.nan, 1000, 0.65), "not a number"),
        ((100, math.inf, 0.65), "infinite"),
        ((100, 1000, 1e39), "beyond the single-precision range"),
        ((1e38, 1000, float(np.float32(-158.051 / 332.5754))), "reduced"),
    ],
)
def test_no_report_without_a_case(case, reason):
    with pytest.raises(ValueError, match=reason):
        veldran.report(*case)


def test_numpy_scalars_are_numbers():
    assert veldran.report(np.float32(100), np.int64(1000), np.float64(0.65)) == veldran.report(100, 1000, 0.65)
