"""veldran.compute: the figures, broadcasting, dtypes, threads and bad input."""

from __future__ import annotations

import datetime
import io
import math
import threading
import time

import numpy as np
import pandas as pd
import pytest

import veldran
from conftest import answer_text, program_table
from digits import FIGURE_DECIMALS, report_digits

FIGURES = ("reduced_pressure", "reduced_temperature", "z_factor", "supercompressibility", "p_over_z")


def same(a, b) -> bool:
    """Arrays alike, NaN where NaN; the notes' str arrays compared as they are."""
    if np.asarray(a).dtype.kind in "OU":
        return np.array_equal(a, b)
    return np.array_equal(a, b, equal_nan=True)


def program_rows(cases, reference=None) -> list[dict[str, str]]:
    """veldran --table's fields for each case, by column name."""
    csv = "".join(f"{answer_text(t)},{answer_text(p)},{answer_text(g)}\n" for t, p, g in cases).encode()
    lines = program_table(csv, reference).decode().split("\r\n")
    header = lines[0].split(",")
    return [dict(zip(header, line.split(","))) for line in lines[1 : 1 + len(cases)]]


def assert_figures_match_program(cases, reference=None):
    t, p, g = (np.array(column, dtype=float) for column in zip(*cases))
    figures = veldran.compute(t, p, g, reference=reference)
    for i, row in enumerate(program_rows(cases, reference)):
        for name in FIGURES + (("z_dak", "fit_minus_dak_percent") if reference else ()):
            assert report_digits(figures[name][i], FIGURE_DECIMALS[name]) == row[name], (cases[i], name)
        assert bool(figures.has_rule[i]) == (row["z_factor"] != ""), cases[i]


def test_the_worked_case():
    f = veldran.compute(100, 1000, 0.65)
    assert [report_digits(f[name], FIGURE_DECIMALS[name]) for name in FIGURES] == [
        "1.492327",
        "1.496426",
        "0.864296",
        "1.075644",
        "1157",
    ]
    assert f.has_rule
    # Pr, Tr and Z are stored values: singles, widened.
    for name in ("reduced_pressure", "reduced_temperature", "z_factor"):
        assert f[name] == np.float32(f[name])
    assert list(f) == [*FIGURES, "has_rule", "note"]
    assert isinstance(f.z_factor, np.float64) and isinstance(f.has_rule, np.bool_)


def test_inputs_are_stored_to_single_precision_first():
    as_typed = veldran.compute(100, 1000, 0.65)
    as_stored = veldran.compute(100, 1000, float(np.float32(0.65)))
    next_double = veldran.compute(100, 1000, math.nextafter(0.65, 1))
    for name in FIGURES:
        assert as_typed[name] == as_stored[name] == next_double[name]


def test_no_rule_gives_pr_and_tr_and_nan_for_the_rest():
    f = veldran.compute(-100, 1000, 0.65)
    assert report_digits(f.reduced_pressure, 6) == "1.492327"
    assert report_digits(f.reduced_temperature, 6) == "0.961988"
    assert np.isnan([f.z_factor, f.supercompressibility, f.p_over_z]).all()
    assert not f.has_rule


def test_band_edges_match_the_program(edge_cases):
    assert_figures_match_program(edge_cases)
    assert_figures_match_program(edge_cases, "dak")


def test_dak_reference():
    f = veldran.compute([100, -100, 100], [1000, 1000, 30000], 0.65, reference="dak")
    assert list(f)[-2:] == ["z_dak", "fit_minus_dak_percent"]
    assert report_digits(f.z_dak[0], 6) == "0.858677"
    assert report_digits(f.fit_minus_dak_percent[0], 2) == "0.65"
    assert np.isnan(f.z_dak[1:]).all(), "Tr below 1.0, and Pr beyond 30: outside DAK's range"
    assert np.isnan(f.fit_minus_dak_percent[1:]).all()
    assert_figures_match_program([(100, 1000, 0.65), (-100, 1000, 0.65), (100, 30000, 0.65), (20, 150, 0.7)], "dak")


@pytest.mark.parametrize(
    "shapes, result",
    [
        (((), (), ()), ()),
        (((5,), (), ()), (5,)),
        (((), (5,), (1,)), (5,)),
        (((4, 1), (3,), ()), (4, 3)),
        (((2, 1, 3), (4, 1), (1, 3)), (2, 4, 3)),
        (((0,), (), ()), (0,)),
        (((2, 0), (1,), (2, 1)), (2, 0)),
    ],
)
def test_broadcasting_as_numpy_does(shapes, result):
    rng = np.random.default_rng(7)
    t, p, g = (rng.uniform(low, high, shape) for (low, high), shape in zip(((-50, 400), (10, 9000), (0.55, 1.2)), shapes))
    f = veldran.compute(t, p, g, reference="dak")
    assert np.shape(f.z_factor) == result == np.broadcast_shapes(*shapes)
    bt, bp, bg = np.broadcast_arrays(t, p, g)
    for index in np.ndindex(result):
        one = veldran.compute(float(bt[index]), float(bp[index]), float(bg[index]), reference="dak")
        for name in f:
            assert same(np.asarray(f[name])[index], one[name]), (index, name)


def test_strided_and_fortran_ordered_inputs():
    rng = np.random.default_rng(8)
    t = np.asfortranarray(rng.uniform(-50, 400, (6, 5)))
    p = rng.uniform(10, 9000, (5, 12))[:, ::2].T[:, ::-1]  # (6, 5), neither C nor F ordered
    g = rng.uniform(0.55, 1.2, 10)[::2]
    f = veldran.compute(t, p, g)
    contiguous = veldran.compute(np.ascontiguousarray(t), np.ascontiguousarray(p), np.ascontiguousarray(g))
    for name in f:
        assert same(f[name], contiguous[name])


@pytest.mark.parametrize(
    "make",
    [
        lambda v: [float(x) for x in v],
        lambda v: np.array(v, dtype=np.float32),
        lambda v: np.array(v, dtype=np.float16),
        lambda v: np.array(v, dtype=np.longdouble),
        lambda v: pd.Series(v),
        lambda v: pd.Series(v, dtype="Float64"),
    ],
    ids=["list", "float32", "float16", "longdouble", "Series", "Float64"],
)
def test_every_float_type_gives_the_figures_of_its_doubles(make):
    values = [100.0, 0.65, 1000.25, -40.5]
    given = make(values)
    as_double = np.asarray(given, dtype=float)
    for name, value in veldran.compute(given, given, given).items():
        assert same(value, veldran.compute(as_double, as_double, as_double)[name]), name


def test_integers_are_numbers():
    by_int = veldran.compute(np.array([100, 60], dtype=np.int64), np.array([1000, 2000], dtype=np.uint16), 1)
    by_float = veldran.compute([100.0, 60.0], [1000.0, 2000.0], 1.0)
    for name in by_int:
        assert same(by_int[name], by_float[name])


def test_pandas_missing_values_are_nan():
    f = veldran.compute(pd.Series([100, None], dtype="Float64"), 1000, 0.65)
    assert f.has_rule.tolist() == [True, False]
    assert np.isnan(f.reduced_pressure[1])


@pytest.mark.parametrize(
    "value, what",
    [
        (math.nan, "NaN"),
        (math.inf, "an infinity"),
        (-math.inf, "a negative infinity"),
        (1e39, "beyond the single range"),
        (-3.5e38, "beyond the single range below"),
    ],
)
@pytest.mark.parametrize("position", [0, 1, 2])
def test_inputs_without_a_case_give_nan_and_no_rule(value, what, position):
    inputs = [[100.0, 100.0], [1000.0, 1000.0], [0.65, 0.65]]
    inputs[position][1] = value
    f = veldran.compute(*inputs, reference="dak")
    assert f.has_rule.tolist() == [True, False], what
    for name in f:
        if name not in ("has_rule", "note"):
            assert not np.isnan(f[name][0]) and np.isnan(f[name][1]), (what, name)


def test_the_largest_single_is_still_an_input():
    f = veldran.compute(-100, float(np.finfo(np.float32).max), 0.65)
    assert not np.isnan(f.reduced_pressure) and not f.has_rule


def test_a_reduced_value_beyond_the_single_range_gives_nan():
    # A gravity whose pseudo-critical temperature is nearly zero.
    gravity = float(np.float32(-158.051 / 332.5754))
    f = veldran.compute(1e38, 1000, gravity)
    assert np.isnan(f.reduced_temperature) and np.isnan(f.reduced_pressure) and not f.has_rule


def test_shapes_that_do_not_broadcast_are_named():
    with pytest.raises(ValueError) as error:
        veldran.compute(np.zeros(2), np.zeros(3), np.zeros((4, 1)))
    message = str(error.value)
    assert "temperature_f, pressure_psia and gravity" in message
    assert "(2,), (3,) and (4, 1)" in message


@pytest.mark.parametrize(
    "bad, dtype_word",
    [
        ("100", "<U3"),
        (["100", "200"], "<U3"),
        (b"100", "|S3"),
        (True, "bool"),
        (np.array([True, False]), "bool"),
        (1 + 2j, "complex128"),
        (None, "object"),
        ([1.0, None], "object"),
        ([datetime.date(2026, 1, 1)], "object"),
        (np.array(["2026-01-01"], dtype="datetime64[D]"), "datetime64[D]"),
        (io.StringIO("100"), "object"),
    ],
)
@pytest.mark.parametrize("position, name", [(0, "temperature_f"), (1, "pressure_psia"), (2, "gravity")])
def test_non_numeric_input_is_a_type_error(bad, dtype_word, position, name):
    inputs = [100.0, 1000.0, 0.65]
    inputs[position] = bad
    with pytest.raises(TypeError) as error:
        veldran.compute(*inputs)
    assert name in str(error.value) and dtype_word in str(error.value)


def test_ragged_input_is_refused():
    with pytest.raises(ValueError):
        veldran.compute([[100.0, 1.0], [1.0]], 1000, 0.65)


@pytest.mark.parametrize(
    "keywords, error",
    [
        ({"reference": "dka"}, ValueError),
        ({"reference": "dak,"}, ValueError),
        ({"reference": ("dak", 1)}, ValueError),
        ({"reference": 1}, ValueError),
        ({"threads": 0}, ValueError),
        ({"threads": -3}, ValueError),
        ({"threads": 1.5}, TypeError),
        ({"threads": "2"}, TypeError),
        ({"threads": True}, TypeError),
        ({"threads": 2**63}, ValueError),
        ({"threads": np.uint64(2**63)}, ValueError),
        ({"threads": 2**20 + 1}, ValueError),
    ],
)
def test_bad_keywords(keywords, error):
    with pytest.raises(error):
        veldran.compute(100, 1000, 0.65, **keywords)


@pytest.mark.parametrize("threads", [2**63, 2**64, -(2**63) - 1])
def test_a_thread_count_beyond_the_integers_is_a_value_error_at_every_call(threads):
    with pytest.raises(ValueError, match="threads must be a whole number from 1 to"):
        veldran.table(([100.0], [1000.0], [0.65]), threads=threads, text=True)
    with pytest.raises(ValueError, match="threads must be a whole number from 1 to"):
        veldran._core.compute(100.0, 1000.0, 0.65, threads, 0, 0, 0.0, None)


def test_masked_values_give_nan_figures():
    t = np.ma.masked_array([100.0, 120.0, 140.0], mask=[False, True, False])
    g = np.ma.masked_array([65, 70, 75], mask=[False, False, True]) / 100
    f = veldran.compute(t, 1000, g, reference="dak")
    plain = veldran.compute([100.0, 120.0, 140.0], 1000, [0.65, 0.7, 0.75], reference="dak")
    for name in ("reduced_pressure", "reduced_temperature", "z_factor", "p_over_z", "z_dak"):
        assert np.isnan(f[name][1]) and np.isnan(f[name][2]), name
        assert f[name][0] == plain[name][0], name
    assert f.has_rule.tolist() == [True, False, False]


def test_threads_change_no_bit():
    rng = np.random.default_rng(19)
    n = 100_003
    t = rng.uniform(-300, 900, n)
    p = rng.uniform(0, 15000, n)
    g = rng.uniform(0.4, 1.5, n)
    one = veldran.compute(t, p, g, reference="dak", threads=1)
    assert 0 < one.has_rule.sum() < n, "both kinds of case are there"
    for threads in (2, 7, 64):
        many = veldran.compute(t, p, g, reference="dak", threads=threads)
        for name in one:
            assert same(one[name], many[name]), (threads, name)


def test_the_loop_releases_the_interpreter():
    """While one Python thread computes, another must run all along: with
    the lock held through the loop, it would stand still for the whole loop."""
    n = 1_500_000
    t = np.full(n, 100.0)
    span = []

    def work():
        start = time.perf_counter()
        veldran.compute(t, 1000, 0.65, threads=1)
        span.append(time.perf_counter() - start)

    worker = threading.Thread(target=work)
    longest_gap = 0.0
    last = time.perf_counter()
    worker.start()
    while worker.is_alive():
        now = time.perf_counter()
        longest_gap = max(longest_gap, now - last)
        last = now
    worker.join()
    assert longest_gap < span[0] / 2, f"this thread stood still for {longest_gap:.3f} s of the {span[0]:.3f} s loop"


def test_figures_is_a_dict_with_attributes():
    f = veldran.compute([100, 200], 1000, 0.65)
    assert f["z_factor"] is f.z_factor
    assert "z_factor" in dir(f)
    with pytest.raises(AttributeError):
        f.no_such_figure
    frame = pd.DataFrame(f)
    assert list(frame.columns) == [*FIGURES, "has_rule", "note"] and len(frame) == 2
    assert "z_factor=array(" in repr(f)


def test_method_names_are_taken_in_any_case_and_as_a_list():
    plain = veldran.compute([100.0, 300.0], 1000, 0.65, reference="dak")
    for given in ("DAK", "Dak", ("dak",), ["DAK"]):
        f = veldran.compute([100.0, 300.0], 1000, 0.65, reference=given)
        assert list(f) == list(plain)
        for name in plain:
            assert same(f[name], plain[name]), (given, name)
