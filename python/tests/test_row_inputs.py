"""Inputs given row by row: compute's h2s, co2 and n2 arrays and a gas
analysis's component columns, against veldran --table reading the same
columns; the library's refusal naming the row; flags that take only a bool."""

from __future__ import annotations

import csv
import io

import numpy as np
import pytest
from conftest import program_table
from digits import report_digits

import veldran

# NIST's 21-component check gas, by the names a header may give them.
TWENTY_ONE = {
    "CH4 %": 77.824, "N2": 0.02, "CO2": 0.06, "C2": 0.08, "propane": 0.03, "iC4": 0.0015, "n-butane": 0.003,
    "IC5": 0.0005, "nC5": 0.00165, "nC6": 0.00215, "nC7": 0.00088, "nC8": 0.00024, "nC9": 0.00015,
    "nC10": 0.00009, "hydrogen": 0.004, "O2": 0.005, "CO": 0.002, "water": 0.0001, "H2S": 0.0025, "He": 0.007,
    "Ar": 0.001,
}  # fmt: skip


def _program_rows(header: list[str], rows: list[list[float]], options: tuple[str, ...] = ()) -> list[dict[str, str]]:
    text = ",".join(header) + "\n" + "".join(",".join(repr(v) for v in row) + "\n" for row in rows)
    return list(csv.DictReader(io.StringIO(program_table(text.encode(), options=options).decode())))


def test_per_row_fractions_are_table_modes_per_row_columns() -> None:
    generator = np.random.default_rng(20270104)
    count = 400
    t = np.round(generator.uniform(40, 300, count), 1)
    p = np.round(generator.uniform(200, 6000, count), 0)
    g = np.round(generator.uniform(0.56, 1.2, count), 3)
    h2s = np.round(generator.uniform(0, 0.3, count), 4)
    co2 = np.round(generator.uniform(0, 0.3, count), 4)
    n2 = np.round(generator.uniform(0, 0.1, count), 4)
    rows = [list(row) for row in zip(t, p, g, h2s, co2, n2)]
    expected = _program_rows(
        ["temperature", "pressure", "gravity", "h2s", "co2", "n2"], rows, ("--pseudo-critical", "piper")
    )
    figures = veldran.compute(t, p, g, h2s=h2s, co2=co2, n2=n2, pseudo_critical="piper")
    for i, row in enumerate(expected):
        for name in ("reduced_pressure", "reduced_temperature", "z_factor"):
            assert report_digits(float(figures[name][i]), 6) == row[name], (i, name)
    # An array beside a float: the float is every row's, and each row as
    # compute gives it for that row's fractions alone.
    each = veldran.compute(t[:5], p[:5], g[:5], h2s=h2s[:5], co2=0.02)
    for i in range(5):
        alone = veldran.compute(t[i], p[i], g[i], h2s=float(h2s[i]), co2=0.02)
        assert each.z_factor[i] == alone.z_factor


def test_a_refused_fraction_names_its_row_and_not_the_series() -> None:
    pandas = pytest.importorskip("pandas")
    h2s = pandas.Series(np.zeros(10_000))
    h2s[7345] = 5.0
    with pytest.raises(ValueError) as raised:
        veldran.compute(np.full(10_000, 100.0), 1000, 0.65, h2s=h2s)
    message = str(raised.value)
    assert message.startswith("row 7345: ") and "h2s=5.0" in message
    assert len(message) < 200
    with pytest.raises(ValueError, match=r"^row 1: .*co2=0\.6, n2=0\.5"):
        veldran.compute([100, 100], 1000, 0.65, co2=[0, 0.6], n2=[0, 0.5], pseudo_critical="piper")


def test_a_rows_own_analysis_is_compositions() -> None:
    composition = ",".join(f"{name.split()[0]}={value}" for name, value in TWENTY_ONE.items()).replace(
        "CH4=77.824", "CH4=77.824%"
    )
    expected = _program_rows(
        ["temperature", "pressure", "gravity"],
        [[400, 50, 0.7], [300, 20, 0.71]],
        ("--temperature-unit", "K", "--pressure-unit", "MPa", "--reference", "aga8,gerg", "--composition", composition),
    )
    columns = {name: [value, value] for name, value in TWENTY_ONE.items()}
    figures = veldran.compute(
        [400, 300], [50, 20], [0.7, 0.71], temperature_unit="K", pressure_unit="MPa", composition=columns,
        reference="aga8,gerg",
    )  # fmt: skip
    for i, row in enumerate(expected):
        for name in ("z_factor", "z_aga8", "z_gerg"):
            assert report_digits(float(figures[name][i]), 6) == row[name], (i, name)
    # NIST's check values at 400 K and 50 MPa; the row stores its pressure
    # in single precision, as every row does, 3e-8 off 50 MPa in psia.
    assert abs(figures.z_aga8[0] - 1.173801364147326) < 2e-8
    assert abs(figures.z_gerg[0] - 1.174690666383717) < 2e-8
    # The same analysis for every case as text is --composition's own.
    once = veldran.compute(400, 50, 0.7, temperature_unit="K", pressure_unit="MPa", composition=composition,
                           reference="aga8")  # fmt: skip
    assert once.z_aga8 == figures.z_aga8[0]


def test_a_rows_analysis_refused_names_its_row() -> None:
    with pytest.raises(ValueError, match=r"^row 1: the row's gas analysis .*C1=0\.5"):
        veldran.compute([100, 100], 1000, 0.65, composition={"C1": [1.0, 0.5], "C2": [0.0, 0.0]})
    with pytest.raises(ValueError, match="names no component"):
        veldran.compute(100, 1000, 0.65, composition={"C6+": [1.0]})


@pytest.mark.parametrize("value", ["off", 1, 0, None, "True"])
def test_flags_take_only_a_bool(value: object) -> None:
    with pytest.raises(TypeError, match="properties takes True or False"):
        veldran.compute(100, 1000, 0.65, properties=value)
    assert veldran.compute(100, 1000, 0.65, properties=np.bool_(True)).viscosity_cp > 0
    with pytest.raises(TypeError, match="note takes True or False"):
        veldran.compute(100, 1000, 0.65, note=value)
    with pytest.raises(TypeError, match="text takes True or False"):
        veldran.table(([100.0], [1000.0], [0.65]), text=value)
    with pytest.raises(TypeError, match="properties takes True or False"):
        veldran.table(([100.0], [1000.0], [0.65]), properties=value)


def test_a_composition_veldran_does_not_read_is_refused_by_the_librarys_rule() -> None:
    for composition in ("CH4=50%,C6+=50%", "CH4=0.5", "CH4=1,CH4=0"):
        with pytest.raises(ValueError, match="composition"):
            veldran.compute(100, 1000, 0.65, composition=composition)
    with pytest.raises(ValueError, match="composition"):
        veldran.compute(100, 1000, 0.65, composition="CH4=1", co2=0.1)


FIELD_FILES = __import__("pathlib").Path(__file__).resolve().parents[2] / "tests" / "field_files"


@pytest.mark.parametrize("name", ["field_us.csv", "field_si.csv"])
def test_table_reads_the_field_files_as_table_mode_does(name: str) -> None:
    pandas = pytest.importorskip("pandas")
    data = (FIELD_FILES / name).read_bytes()
    frame = pandas.read_csv(io.BytesIO(data), float_precision="round_trip")
    written = list(csv.DictReader(io.StringIO(veldran.table(frame, text=True).to_csv(index=False))))
    program = list(csv.DictReader(io.StringIO(program_table(data).decode())))
    assert list(written[0]) == list(program[0])
    for ours, theirs in zip(written, program, strict=True):
        for column, text in theirs.items():
            # A column of fractions that pandas reads as floats echoes 0 as 0.0.
            same = ours[column] == text or float(ours[column]) == float(text)
            assert same, (column, ours[column], text)


def test_table_reads_the_european_field_file_as_table_mode_does() -> None:
    pandas = pytest.importorskip("pandas")
    data = (FIELD_FILES / "field_european.csv").read_bytes()
    frame = pandas.read_csv(io.BytesIO(data), sep=";", decimal=",", dtype={"Datum": str})
    table = veldran.table(frame, text=True)
    program = list(csv.DictReader(io.StringIO(program_table(data, options=("--decimal-comma",)).decode()), delimiter=";"))
    assert list(table.columns) == list(program[0])
    for i, row in enumerate(program):
        for column in table.columns[7:]:
            assert table[column][i] == row[column].replace(",", "."), (i, column)
        assert table["Well"][i] == row["Well"] and table["Datum"][i] == row["Datum"]


def test_table_reads_a_rows_fractions_and_analysis_and_keeps_the_other_columns() -> None:
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame(
        {"well": ["a", "b"], "SG": [0.7, 0.72], "T (K)": [400, 300], "P (MPa)": [50, 20]}
        | {name: [value, value] for name, value in TWENTY_ONE.items()}
    )
    table = veldran.table(frame, "aga8", text=True)
    figures = veldran.compute(
        [400, 300], [50, 20], [0.7, 0.72], temperature_unit="K", pressure_unit="MPa", reference="aga8",
        composition={name: [value, value] for name, value in TWENTY_ONE.items()},
    )  # fmt: skip
    assert list(table.columns[:4]) == ["well", "gravity", "temperature_k", "pressure_mpa"]
    assert list(table["well"]) == ["a", "b"] and list(table["CH4 %"]) == [77.824, 77.824]
    assert list(table["h2s"]) == [0.0025, 0.0025]  # an input's column under table mode's name for it
    assert list(table["z_aga8"]) == [report_digits(float(z), 6) for z in figures.z_aga8]
    sour = pandas.DataFrame({"t": [100, 150], "p": [1000, 1500], "g": [0.7, 0.7], "H2S %": [1, 20], "co2": [0, 0.1]})
    table = veldran.table(sour, text=True)
    for i in range(2):
        alone = veldran.compute(sour.t[i], sour.p[i], 0.7, h2s=sour["H2S %"][i] / 100, co2=float(sour.co2[i]))
        assert table["z_factor"][i] == report_digits(float(alone.z_factor), 6)
    assert list(table.columns[3:5]) == ["h2s_percent", "co2"]


def test_table_gives_each_figure_as_the_number_of_its_printed_digits() -> None:
    pandas = pytest.importorskip("pandas")
    generator = np.random.default_rng(7)
    frame = pandas.DataFrame(
        {
            "well": [f"w{i}" for i in range(300)],
            "temperature_f": generator.uniform(-150, 500, 300),
            "pressure_psia": generator.uniform(0, 12000, 300),
            "gravity": generator.uniform(0.5, 1.5, 300),
        }
    )
    numbers = veldran.table(frame, "dak", properties=True)
    texts = veldran.table(frame, "dak", properties=True, text=True)
    assert list(numbers.columns) == list(texts.columns)
    for column in texts.columns[4:]:
        if column in ("note", "z_from"):
            assert numbers[column].equals(texts[column])
            continue
        assert numbers[column].dtype == np.float64, column
        for number, text in zip(numbers[column], texts[column]):
            assert (np.isnan(number) and text == "") or number == float(text), (column, number, text)
    assert (numbers["z_factor"] * 2).dtype == np.float64
    assert numbers["well"].equals(frame["well"])


@pytest.mark.parametrize("reference", [None, "dak"])
def test_compute_gives_each_cases_note_as_table_mode_writes_it(reference: str | None) -> None:
    generator = np.random.default_rng(11)
    count = 500
    t = np.round(generator.uniform(-500, 700, count), 2)
    p = np.round(generator.uniform(-50, 12000, count), 1)
    g = np.round(generator.uniform(0.5, 1.8, count), 3)
    co2 = np.round(generator.uniform(0, 0.7, count), 3)
    expected = _program_rows(
        ["temperature", "pressure", "gravity", "co2"], [list(row) for row in zip(t, p, g, co2)],
        ("--reference", reference) if reference else (),
    )  # fmt: skip
    figures = veldran.compute(t, p, g, co2=co2, reference=reference)
    assert list(figures.note) == [row["note"] for row in expected]
    assert sum(1 for row in expected if row["note"]) > count // 10, "notes of several kinds are there"
    plain = veldran.compute(t, p, g, reference=reference)
    assert list(plain.note) == list(
        veldran.table((t, p, g), reference, text=True)["note"]
    )
    without = veldran.compute(t, p, g, reference=reference, note=False)
    assert "note" not in without and all(np.array_equal(without[k], plain[k], equal_nan=True) for k in without)
    assert veldran.compute(-500, 1000, 0.65).note == "below absolute zero; Tr is outside 1.05 to 3.0"


def test_table_refuses_a_rows_bad_fraction_naming_the_row_and_its_value() -> None:
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame({"T": [100, 120, 140], "P": [1000] * 3, "SG": [0.7] * 3, "H2S %": [1, 250, 2]},
                             index=[7, 8, 9])  # fmt: skip
    with pytest.raises(ValueError, match=r"^row 1 \(index 8\) .*'H2S %'=250|^row 1 \(index 8\) .*H2S %=250"):
        veldran.table(frame)


def test_dask_reads_a_frames_row_inputs_as_table_does() -> None:
    pandas = pytest.importorskip("pandas")
    dd = pytest.importorskip("dask.dataframe")
    import veldran.dask

    generator = np.random.default_rng(3)
    frame = pandas.DataFrame(
        {
            "well": [f"w{i}" for i in range(40)],
            "Temp (°C)": np.round(generator.uniform(20, 120, 40), 1),
            "P (bar g)": np.round(generator.uniform(10, 300, 40), 1),
            "SG": np.round(generator.uniform(0.6, 0.9, 40), 3),
            "CO2 %": np.round(generator.uniform(0, 10, 40), 2),
            "n2": np.round(generator.uniform(0, 0.05, 40), 3),
        }
    )
    lazy = veldran.dask.table(dd.from_pandas(frame, npartitions=3), "dak", pseudo_critical="piper")
    assert lazy.compute(scheduler="sync").equals(veldran.table(frame, "dak", pseudo_critical="piper"))


def test_a_rows_analysis_gives_the_gravity_where_none_is_given() -> None:
    columns = {name: [value, value] for name, value in TWENTY_ONE.items()}
    figures = veldran.compute([300, 400], [5, 50], None, temperature_unit="K", pressure_unit="MPa",
                              composition=columns, reference="gerg")  # fmt: skip
    composition = ",".join(f"{name.split()[0]}={value}" for name, value in TWENTY_ONE.items()).replace(
        "CH4=77.824", "CH4=77.824%"
    )
    expected = _program_rows(
        ["well", "temperature_k", "pressure_mpa"], [[1, 300, 5], [2, 400, 50]],
        ("--temperature-unit", "K", "--pressure-unit", "MPa", "--reference", "gerg", "--composition", composition),
    )  # fmt: skip
    for i, row in enumerate(expected):
        for name in ("reduced_pressure", "z_factor", "z_gerg"):
            assert report_digits(float(figures[name][i]), 6) == row[name], (i, name)
        assert figures.note[i] == row["note"]
    with pytest.raises(TypeError, match="gravity"):
        veldran.compute(100, 1000, None, h2s=[0.1])
