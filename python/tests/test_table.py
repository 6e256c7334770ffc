"""veldran.table: table mode's columns and digits, byte for byte through to_csv."""

from __future__ import annotations

import io
import math

import numpy as np
import pandas as pd
import pytest

import veldran
from conftest import program_table, run_program

HEADER = (
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,"
    "p_over_z,note"
)


def as_program_output(frame: pd.DataFrame, reference=None) -> bytes:
    return veldran.table(frame, reference, text=True).to_csv(index=False, lineterminator="\r\n").encode()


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
    table = veldran.table(frame, text=True)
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
    notes = veldran.table(frame, "dak", text=True)["note"].tolist()
    assert notes[1].startswith("below absolute zero; ") and "below" not in notes[0]
    assert notes[2].startswith("below absolute zero; pressure below zero; ")
    assert "pressure" not in notes[3] and notes[4].startswith("pressure below zero")


def test_the_figures_are_strings():
    table = veldran.table(pd.DataFrame({"t": [100.0, -100.0], "p": [1000.0, 1000.0], "g": [0.65, 0.65]}), "dak", text=True)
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
    assert list(veldran.table(frame, text=True).columns[:3]) == ["temperature_f", "pressure_psia", "gravity"]
    assert as_program_output(frame) == program_output(frame)


def test_named_columns_are_picked_from_a_wider_frame_and_the_others_kept_in_place():
    frame = pd.DataFrame({"well": ["a", "b"], "gravity": [0.65, 0.7], "pressure_psia": [1000, 2000],
                          "temperature_f": [100, 120], "date": ["2026-01-02", "2026-01-03"]})
    table = veldran.table(frame, text=True)
    assert table["z_factor"].tolist() == [veldran.table(frame.iloc[[i], 1:4], text=True).loc[i, "z_factor"] for i in (0, 1)]
    assert list(table.columns[:5]) == ["well", "gravity", "pressure_psia", "temperature_f", "date"]
    assert table[list(frame.columns)].equals(frame)
    assert list(table.columns[5:]) == list(veldran.table(frame.iloc[:, 1:4], text=True).columns[3:])


def test_the_index_is_kept():
    frame = random_frame(50, 3)
    frame.index = pd.Index([f"well {i}" for i in range(50)])
    table = veldran.table(frame, text=True)
    assert table.index.equals(frame.index)
    assert as_program_output(frame) == program_output(frame)


def test_arrays_and_mappings():
    t, p, g = np.array([100.0, 200.0]), np.array([1000.0, 1500.0]), np.array([0.65, 0.7])
    by_frame = veldran.table(pd.DataFrame({"temperature_f": t, "pressure_psia": p, "gravity": g}), text=True)
    assert veldran.table((t, p, g), text=True).equals(by_frame)
    assert veldran.table({"temperature_f": t, "pressure_psia": p, "gravity": g}, text=True).equals(by_frame)
    assert veldran.table([list(t), list(p), list(g)], text=True).equals(by_frame)


def test_an_empty_frame_is_the_header_alone():
    frame = pd.DataFrame({"temperature_f": [], "pressure_psia": [], "gravity": []})
    assert as_program_output(frame) == program_output(frame) == (HEADER + "\r\n").encode()


def test_threads_change_no_byte():
    frame = random_frame(30_000, 11)
    one = veldran.table(frame, "dak", threads=1, text=True)
    for threads in (3, 16):
        assert veldran.table(frame, "dak", threads=threads, text=True).equals(one)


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
        veldran.table(frame, text=True)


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
        (pd.DataFrame({"temperature_f": [True], "pressure_psia": [1000.0], "gravity": [0.65]}), TypeError,
         "temperature_f must be real numbers"),
        (pd.DataFrame({"temperature_f": ["100", "100 F"], "pressure_psia": ["1000"] * 2, "gravity": ["0.65"] * 2}),
         ValueError, r"row 1 .*temperature_f='100 F' is not a decimal number"),
        ((np.longdouble([100.0]) + np.longdouble(2.0) ** -50, [1000.0], [0.65]), ValueError,
         "temperature_f holds values of dtype float128 that no double holds exactly"),
    ],
)
def test_bad_tables(given, error, words):
    with pytest.raises(error, match=words):
        veldran.table(given, text=True)


def test_bad_reference():
    with pytest.raises(ValueError, match="reference"):
        veldran.table(random_frame(2, 1), "dka", text=True)
    assert veldran.table(random_frame(2, 1), "DAK", text=True).equals(veldran.table(random_frame(2, 1), "dak", text=True))


def test_series_with_different_indexes_are_joined_on_their_labels():
    t = pd.Series([100.0, 200.0], index=["well_a", "well_b"])
    p = pd.Series([1000.0, 5000.0], index=["well_b", "well_a"])
    g = pd.Series([0.65, 0.7], index=["well_a", "well_b"])
    joined = pd.DataFrame({"temperature_f": t, "pressure_psia": p, "gravity": g})
    for given in ({"temperature_f": t, "pressure_psia": p, "gravity": g}, (t, p, g)):
        table = veldran.table(given, text=True)
        assert table.loc["well_a", "pressure_psia"] == 5000.0
        assert table.equals(veldran.table(joined, text=True))
        assert veldran.table_bytes(given) == as_program_output(joined) == program_output(joined)
    # A label that one Series lacks has no value there, and is refused as a row with none.
    with pytest.raises(ValueError, match=r"row 0 \(index 'well_a'\).*not a number"):
        veldran.table({"temperature_f": t, "pressure_psia": p.loc[["well_b"]], "gravity": g}, text=True)


def test_floats_whose_text_is_another_value_are_echoed_as_the_value_computed_from():
    frame = pd.DataFrame({"temperature_f": np.float16([155.9, 60.1, -40.0]),
                          "pressure_psia": np.float16([4344.0, 1000.0, 14.7]),
                          "gravity": np.float16([0.735, 0.65, 0.6])})
    table = veldran.table(frame, text=True)
    for name in frame.columns:
        assert table[name].dtype == np.float64
        assert table[name].tolist() == frame[name].astype(np.float64).tolist()
    # The written inputs are what the figures came from: table mode on them gives the same bytes.
    written = as_program_output(frame)
    assert written == program_table(table[list(frame.columns)].to_csv(index=False).encode())
    assert written == veldran.table_bytes(frame)
    assert table.equals(veldran.table(frame.astype(np.float64), text=True))
    assert table["reduced_pressure"][0] == "6.504758"  # the float16 value's; 155.9 as written before gave 6.504797
    # float32 keeps its dtype but at the one magnitude whose text reads as the next float.
    odd = np.float32(float.fromhex("0x1.5c87fap-84"))
    assert veldran.table(([odd, 100.0], [1000.0, 1000.0], [0.65, 0.65]), text=True)["temperature_f"].dtype == np.float64
    assert veldran.table((np.float32([100.0]), [1000.0], [0.65]), text=True)["temperature_f"].dtype == np.float32
    exact = veldran.table((np.longdouble([100.25]), [1000.0], [0.65]), text=True)
    assert exact["temperature_f"].dtype == np.float64 and exact["temperature_f"][0] == 100.25


def test_numbers_read_as_text_are_echoed_as_they_came():
    text = b"temperature_f,pressure_psia,gravity\n100,1000,.65\n1e2,+1000.,0.650\n-40.5,14.7,1\n"
    frame = pd.read_csv(io.BytesIO(text), dtype=str, keep_default_na=False)
    expected = program_table(text)
    assert as_program_output(frame) == expected
    assert veldran.table_bytes(frame) == expected


def test_masked_cells_are_refused_as_rows_without_a_value():
    t = np.ma.masked_array([100.0, 120.0, 140.0], mask=[False, True, False])
    with pytest.raises(ValueError, match=r"row 1 is not a case table mode takes: an input is not a number"):
        veldran.table((t, [1000.0] * 3, [0.65] * 3), text=True)
    assert veldran.table((t[[0, 2]], [1000.0] * 2, [0.65] * 2), text=True)["temperature_f"].tolist() == [100.0, 140.0]


@pytest.mark.parametrize("reference", [None, "dak"])
def test_the_bytes_path_is_the_programs_bytes(reference):
    frame = random_frame(100_000, 8)
    frame["temperature_f"] = np.where(np.arange(len(frame)) % 3 == 0, np.round(frame["temperature_f"]),
                                      frame["temperature_f"])
    frame["gravity"] = frame["gravity"].astype(np.float32)
    expected = program_output(frame, reference)
    for threads in (1, 5):
        assert veldran.table_bytes(frame, reference, threads=threads) == expected
    integers = pd.DataFrame({"temperature_f": np.arange(-400, 900, 7, dtype=np.int32)})
    integers["pressure_psia"] = np.uint16(1000)
    integers["gravity"] = 0.7
    assert veldran.table_bytes(integers, reference) == program_output(integers, reference)
    nullable = integers.astype({"temperature_f": "Int64", "gravity": "Float64"})
    assert veldran.table_bytes(nullable, reference) == program_output(nullable, reference)
    texts = pd.read_csv(io.StringIO(frame.to_csv(index=False)), dtype=str)
    assert veldran.table_bytes(texts, reference, threads=3) == expected


def test_the_bytes_path_keeps_other_columns_and_refuses_as_table_does(tmp_path):
    frame = pd.DataFrame({"well": ["a, north", "b"], "temperature_f": [100.0, 120.0], "pressure_psia": [1000, 2000],
                          "gravity": [0.65, 0.7]})
    assert veldran.table_bytes(frame) == as_program_output(frame)
    path = tmp_path / "z.csv"
    veldran.write_csv(path, frame, "dak")
    assert path.read_bytes() == as_program_output(frame, "dak")
    bad = random_frame(10, 2)
    bad.loc[7, "gravity"] = math.inf
    with pytest.raises(ValueError, match=r"row 7 \(index 7\).*infinite.*gravity=inf"):
        veldran.table_bytes(bad)


@pytest.mark.parametrize("row", [(100.0, 3e38, 4.77288866), (1e38, 1000.0, -0.475233585)])
def test_a_reduced_value_beyond_single_is_refused_as_table_mode_refuses_it(row):
    run = run_program(["--table"], (",".join(map(repr, row)) + "\n").encode())
    assert run.returncode == 1 and run.stdout.count(b"\r\n") == 1  # the header alone
    reason = run.stderr.decode().strip().split(": ")[-1]
    assert "beyond the single-precision range" in reason
    for call in (veldran.table, veldran.table_bytes):
        with pytest.raises(ValueError, match=rf"row 0 is not a case table mode takes: {reason}"):
            call(tuple([value] for value in row))
    figures = veldran.compute(*row)
    assert not figures.has_rule and all(np.isnan(figures[name]) for name in veldran.FIGURE_COLUMNS)


@pytest.mark.parametrize("reference, clash", [(None, "z_factor"), (None, "note"), ("dak", "z_dak")])
def test_a_column_carried_through_is_never_lost_under_a_figure_of_its_name(reference, clash):
    frame = pd.DataFrame({"temperature_f": [100.0], "pressure_psia": [1000.0], "gravity": [0.65], clash: ["mine"]})
    for call in (veldran.table, veldran.table_bytes):
        with pytest.raises(ValueError, match=rf"\['{clash}'\] have the names of columns the table writes"):
            call(frame, reference)
    assert veldran.table(frame.rename(columns={clash: "kept"}), reference, text=True)["kept"].tolist() == ["mine"]


def test_table_bytes_writes_a_plain_frame_in_the_threads_not_through_table(monkeypatch):
    # A frame of the three inputs in deg F and psia is the fast path's own:
    # were it sent through table() and pandas, large tables would be many
    # times slower with the same bytes, so only the path shows the fault.
    frame = pd.DataFrame({"temperature_f": [100, 180], "pressure_psia": [1000, 2500], "gravity": [0.65, 0.7]})
    expected = veldran.table(frame, text=True).to_csv(index=False, lineterminator="\r\n").encode()

    def refused(*args, **kwargs):
        raise AssertionError("table_bytes went through table()")

    monkeypatch.setattr(veldran, "table", refused)
    assert veldran.table_bytes(frame) == expected
