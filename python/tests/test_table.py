"""veldran.table: table mode's columns and digits, byte for byte through to_csv."""

from __future__ import annotations

import math

import numpy as np
import pandas as pd
import pytest

import veldran
from conftest import program_table

HEADER = (
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,"
    "p_over_z,note"
)


def as_program_output(frame: pd.DataFrame, reference=None) -> bytes:
    return veldran.table(frame, reference).to_csv(index=False, lineterminator="\r\n").encode()


def program_output(frame: pd.DataFrame, reference=None) -> bytes:
    return program_table(frame.to_csv(index=False).encode(), reference)


def random_frame(rows: int, seed: int) -> pd.DataFrame:
    rng = np.random.default_rng(seed)
    return pd.DataFrame(
        {
            "temperature_f": rng.uniform(-300, 900, rows),
            "pressure_psia": np.where(rng.random(rows) < 0.05, 0.0, rng.uniform(0, 15000, rows)),
            "gravity": rng.uniform(0.45, 1.5, rows),
        }
    )


@pytest.mark.parametrize("reference", [None, "dak"])
def test_many_random_rows_are_the_programs_bytes(reference):
    frame = random_frame(100_000, 5)
    produced = as_program_output(frame, reference)
    assert produced == program_output(frame, reference)
    # Both kinds of row, and for DAK both covered and uncovered cases, were there.
    text = produced.decode()
    assert "Tr is outside 1.05 to 3.0" in text
    if reference:
        assert "for DAK" in text and ",0." in text


def test_the_worked_and_no_rule_rows():
    frame = pd.DataFrame({"temperature_f": [100, -100], "pressure_psia": [1000, 1000], "gravity": [0.65, 0.65]})
    assert as_program_output(frame).decode() == (
        HEADER + "\r\n"
        "100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,\r\n"
        "-100,1000,0.65,1.492327,0.961988,,,,Tr is outside 1.05 to 3.0\r\n"
    )
    assert as_program_output(frame) == program_output(frame)


def test_band_edges(edge_cases):
    frame = pd.DataFrame(edge_cases, columns=["temperature_f", "pressure_psia", "gravity"])
    for reference in (None, "dak"):
        assert as_program_output(frame, reference) == program_output(frame, reference)


@pytest.mark.parametrize(
    "columns",
    [
        {"temperature_f": [100, 60, -40], "pressure_psia": [1000, 14, 3000], "gravity": [1, 1, 2]},
        {"temperature_f": np.float32([100.5, 60.1, 0.65]), "pressure_psia": [1000, 1e-5, 3e4], "gravity": 0.65},
        {"temperature_f": [1e-45, 123456789.125, -0.0], "pressure_psia": [1e30, 2.5e-300, 1000], "gravity": 0.7},
    ],
    ids=["integers", "float32 and tiny", "extremes"],
)
def test_input_columns_keep_their_values_and_dtypes(columns):
    frame = pd.DataFrame(columns)
    table = veldran.table(frame)
    for name in ("temperature_f", "pressure_psia", "gravity"):
        assert table[name].dtype == frame[name].dtype
        assert table[name].equals(frame[name])
    assert as_program_output(frame) == program_output(frame)


def test_inputs_below_zero_are_noted_as_table_mode_notes_them():
    frame = pd.DataFrame({"temperature_f": [-459.67, -459.68, -500.0, 100.0, 100.0],
                          "pressure_psia": [1000.0, 1000.0, -5.0, -0.0, -1e-300],
                          "gravity": [0.65, 0.65, 0.65, 0.65, 0.65]})
    for reference in (None, "dak"):
        assert as_program_output(frame, reference) == program_output(frame, reference)
    notes = veldran.table(frame, "dak")["note"].tolist()
    assert notes[1].startswith("below absolute zero; ") and "below" not in notes[0]
    assert notes[2].startswith("below absolute zero; pressure below zero; ")
    assert "pressure" not in notes[3] and notes[4].startswith("pressure below zero")


def test_the_figures_are_strings():
    table = veldran.table(pd.DataFrame({"t": [100.0, -100.0], "p": [1000.0, 1000.0], "g": [0.65, 0.65]}), "dak")
    figures = table.columns[3:]
    assert list(figures) == [
        "reduced_pressure",
        "reduced_temperature",
        "z_factor",
        "supercompressibility",
        "p_over_z",
        "note",
        "z_dak",
        "fit_minus_dak_percent",
    ]
    assert all(isinstance(value, str) for name in figures for value in table[name])
    assert table.loc[1, "z_factor"] == "" and table.loc[1, "note"] == (
        "Tr is outside 1.05 to 3.0; Tr is outside 1.0 to 3.0 for DAK"
    )


def test_any_three_columns_are_taken_in_order_as_table_mode_takes_fields():
    frame = pd.DataFrame({"T": [100.0], "P": [1000.0], "SG": [0.65]})
    assert list(veldran.table(frame).columns[:3]) == ["temperature_f", "pressure_psia", "gravity"]
    assert as_program_output(frame) == program_output(frame)


def test_named_columns_are_picked_from_a_wider_frame():
    frame = pd.DataFrame({"well": ["a", "b"], "gravity": [0.65, 0.7], "pressure_psia": [1000, 2000],
                          "temperature_f": [100, 120]})
    table = veldran.table(frame)
    assert table["z_factor"].tolist() == [veldran.table(frame.iloc[[i], 1:]).loc[i, "z_factor"] for i in (0, 1)]
    assert list(table.columns[:3]) == ["temperature_f", "pressure_psia", "gravity"]


def test_the_index_is_kept():
    frame = random_frame(50, 3)
    frame.index = pd.Index([f"well {i}" for i in range(50)])
    table = veldran.table(frame)
    assert table.index.equals(frame.index)
    assert as_program_output(frame) == program_output(frame)


def test_arrays_and_mappings():
    t, p, g = np.array([100.0, 200.0]), np.array([1000.0, 1500.0]), np.array([0.65, 0.7])
    by_frame = veldran.table(pd.DataFrame({"temperature_f": t, "pressure_psia": p, "gravity": g}))
    assert veldran.table((t, p, g)).equals(by_frame)
    assert veldran.table({"temperature_f": t, "pressure_psia": p, "gravity": g}).equals(by_frame)
    assert veldran.table([list(t), list(p), list(g)]).equals(by_frame)


def test_an_empty_frame_is_the_header_alone():
    frame = pd.DataFrame({"temperature_f": [], "pressure_psia": [], "gravity": []})
    assert as_program_output(frame) == program_output(frame) == (HEADER + "\r\n").encode()


def test_threads_change_no_byte():
    frame = random_frame(30_000, 11)
    one = veldran.table(frame, "dak", threads=1)
    for threads in (3, 16):
        assert veldran.table(frame, "dak", threads=threads).equals(one)


@pytest.mark.parametrize(
    "value, reason",
    [
        (math.nan, "not a number"),
        (math.inf, "infinite"),
        (1e39, "beyond the single-precision range"),
    ],
)
def test_a_row_table_mode_does_not_take_is_named(value, reason):
    frame = pd.DataFrame({"temperature_f": [100.0, 60.0, 70.0], "pressure_psia": [1000.0, value, 800.0],
                          "gravity": [0.65, 0.65, 0.65]}, index=[10, 20, 30])
    with pytest.raises(ValueError, match=rf"row 1 \(index 20\).*{reason}.*pressure_psia="):
        veldran.table(frame)


@pytest.mark.parametrize(
    "given, error, words",
    [
        (pd.DataFrame({"a": [1.0], "b": [2.0]}), ValueError, "exactly three columns"),
        ({"temperature_f": [1.0], "gravity": [1.0]}, ValueError, "lacks pressure_psia"),
        (([1.0, 2.0], [1.0], [1.0, 2.0, 3.0]), ValueError, r"of one length, not temperature_f \(2,\)"),
        (([[1.0]], [[1.0]], [[1.0]]), ValueError, "one-dimensional"),
        ((1.0, 2.0, 3.0), ValueError, "one-dimensional"),
        (([1.0], [2.0]), ValueError, "three columns"),
        ("100,1000,0.65", TypeError, "DataFrame"),
        (42, TypeError, "DataFrame"),
        (pd.DataFrame({"temperature_f": ["100"], "pressure_psia": [1000.0], "gravity": [0.65]}), TypeError,
         "temperature_f must be real numbers"),
    ],
)
def test_bad_tables(given, error, words):
    with pytest.raises(error, match=words):
        veldran.table(given)


def test_bad_reference():
    with pytest.raises(ValueError, match="reference"):
        veldran.table(random_frame(2, 1), "DAK")
