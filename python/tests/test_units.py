"""Units as the program's options take them: compute and report against
veldran --table and the dialogue run with the same options."""

from __future__ import annotations

import math

import numpy as np
import pytest

import veldran
from conftest import answer_text, dialogue_reports, program_table, run_program
from digits import report_digits

P_OVER_Z_DECIMALS = {"psia": 0, "psig": 0, "bara": 2, "barg": 2, "kPa": 0, "MPa": 3}

# Units and cases in them: the freezing and boiling points of water, the
# worked case written in each unit, absolute zero, gauge pressures.
UNIT_CASES = [
    ("C", "bara", None, [(37.77777777777778, 68.94757293168362, 0.65), (0.0, 10.0, 0.7), (100.0, 250.0, 0.6)]),
    ("K", "kPa", None, [(310.92777777777775, 6894.757293168362, 0.65), (273.15, 500.0, 0.8)]),
    ("R", "MPa", None, [(559.67, 6.894757293168362, 0.65), (0.0, 1.0, 0.65)]),
    ("F", "psig", None, [(100.0, 985.304051224487, 0.65), (60.0, -20.0, 0.65)]),
    ("c", "BARG", 0.98, [(20.0, 50.0, 0.65), (-273.16, 10.0, 0.65)]),
    ("F", "psia", None, [(100.0, 1000.0, 0.65), (-100.0, 1000.0, 0.65)]),
]


def options(temperature_unit, pressure_unit, atmosphere):
    given = ["--temperature-unit", temperature_unit, "--pressure-unit", pressure_unit]
    return tuple(given + (["--atmosphere", answer_text(atmosphere)] if atmosphere is not None else []))


@pytest.mark.parametrize("temperature_unit, pressure_unit, atmosphere, cases", UNIT_CASES)
def test_compute_in_units_gives_the_tables_digits(temperature_unit, pressure_unit, atmosphere, cases):
    t, p, g = (np.array(column) for column in zip(*cases))
    f = veldran.compute(t, p, g, reference="dak", temperature_unit=temperature_unit, pressure_unit=pressure_unit,
                        atmosphere=atmosphere)
    csv = "".join(f"{answer_text(a)},{answer_text(b)},{answer_text(c)}\n" for a, b, c in cases).encode()
    lines = program_table(csv, "dak", options(temperature_unit, pressure_unit, atmosphere)).decode().split("\r\n")
    header = lines[0].split(",")
    p_over_z = next(name for name in header if name.startswith("p_over_z"))
    decimals = P_OVER_Z_DECIMALS[next(u for u in P_OVER_Z_DECIMALS if u.lower() == pressure_unit.lower())]
    for i, line in enumerate(lines[1 : 1 + len(cases)]):
        row = dict(zip(header, line.split(",")))
        assert report_digits(f.p_over_z[i], decimals) == row[p_over_z], cases[i]
        for name, places in (("reduced_pressure", 6), ("reduced_temperature", 6), ("z_factor", 6), ("z_dak", 6),
                             ("fit_minus_dak_percent", 2)):
            assert report_digits(f[name][i], places) == row[name], (cases[i], name)


@pytest.mark.parametrize("temperature_unit, pressure_unit, atmosphere, cases", UNIT_CASES)
def test_report_in_units_is_the_dialogues(temperature_unit, pressure_unit, atmosphere, cases):
    # A zero ends the dialogue in deg F; in another unit it is a case.
    cases = [case for case in cases if case[0] != 0 or temperature_unit.upper() != "F"]
    expected = dialogue_reports(cases, options(temperature_unit, pressure_unit, atmosphere))
    for case, rows in zip(cases, expected):
        assert veldran.report(*case, temperature_unit=temperature_unit, pressure_unit=pressure_unit,
                              atmosphere=atmosphere) == rows, case


def test_the_worked_case_in_si_units_is_the_worked_case():
    si = veldran.compute(37.77777777777778, 1000 * 6894.757293168362 / 1e5, 0.65, temperature_unit="C",
                         pressure_unit="bara")
    usual = veldran.compute(100, 1000, 0.65)
    for name in ("reduced_pressure", "reduced_temperature", "z_factor"):
        assert report_digits(si[name], 6) == report_digits(usual[name], 6)
    assert report_digits(si.p_over_z, 2) == "79.77"


@pytest.mark.parametrize(
    "keywords, error, words",
    [
        ({"temperature_unit": "Celsius"}, ValueError, "F, C, K, R"),
        ({"pressure_unit": "psi"}, ValueError, "psia, psig, bara, barg, kPa, MPa"),
        ({"temperature_unit": None}, ValueError, "temperature_unit"),
        ({"pressure_unit": "psig", "atmosphere": 0}, ValueError, "positive finite"),
        ({"pressure_unit": "barg", "atmosphere": -1.0}, ValueError, "positive finite"),
        ({"pressure_unit": "psig", "atmosphere": math.inf}, ValueError, "positive finite"),
        ({"pressure_unit": "psig", "atmosphere": math.nan}, ValueError, "positive finite"),
        ({"pressure_unit": "psig", "atmosphere": "14.7"}, TypeError, "atmosphere"),
    ],
)
def test_bad_units(keywords, error, words):
    with pytest.raises(error, match=words):
        veldran.compute(100, 1000, 0.65, **keywords)
    with pytest.raises(error, match=words):
        veldran.report(100, 1000, 0.65, **keywords)


@pytest.mark.parametrize("name", ["temperature_c", "TEMPERATURE_K", "pressure_barg", "pressure_kPa"])
def test_table_reads_a_frame_in_the_units_its_names_give_as_table_mode_does(name):
    import pandas as pd

    columns = {"temperature_f": [100.0, 20.5], "pressure_psia": [1000.0, 70.25], "gravity": [0.65, 0.7]}
    key = "temperature_f" if name.lower().startswith("temperature") else "pressure_psia"
    frame = pd.DataFrame({(name if k == key else k): v for k, v in columns.items()})
    written = veldran.table(frame, text=True).to_csv(index=False, lineterminator="\r\n").encode()
    assert written == program_table(frame.to_csv(index=False).encode())


@pytest.mark.parametrize("name", ["pressure_psi", "Pressure (psi)", "temp_degX"])
def test_table_refuses_a_unit_veldran_does_not_read(name):
    import pandas as pd

    frame = pd.DataFrame({"temperature_f": [100.0], name: [1000.0], "gravity": [0.65]})
    with pytest.raises(ValueError, match="a unit veldran does not read"):
        veldran.table(frame, text=True)


@pytest.mark.parametrize("pressure_unit", ["psia", "bara", "kPa", "MPa"])
def test_an_atmosphere_without_a_gauge_unit_is_refused_as_the_program_refuses_it(pressure_unit):
    run = run_program(["--table", "--pressure-unit", pressure_unit, "--atmosphere", "5"], b"100,1000,0.65\n")
    assert run.returncode == 2 and b"only a gauge --pressure-unit (psig or barg) takes '--atmosphere'" in run.stderr
    words = rf"only a gauge pressure_unit \(psig or barg\) takes atmosphere, not pressure_unit='{pressure_unit}'"
    with pytest.raises(ValueError, match=words):
        veldran.compute(100, 1000, 0.65, pressure_unit=pressure_unit, atmosphere=5)
    with pytest.raises(ValueError, match=words):
        veldran.report(100, 1000, 0.65, pressure_unit=pressure_unit, atmosphere=5.0)


@pytest.mark.parametrize(
    "names",
    [
        ("T_C", "P_barg", "SG"),
        ("Temp (°C)", "Pressure (barg)", "Gas SG"),
        ("temperature_degC", "pressure_barg", "gravity"),
        ("Temperature_C", "Pressure_bar(g)", "Gravity"),
        ("temperature_c ", "pressure_barg ", "gravity"),
        ("T [K]", "P", "G"),
    ],
)
def test_columns_whose_names_give_another_unit_are_read_in_it_as_table_mode_reads_them(names):
    import pandas as pd

    frame = pd.DataFrame(dict(zip(names, ([100.0], [10.5], [0.65]))))
    written = veldran.table(frame, text=True).to_csv(index=False, lineterminator="\r\n").encode()
    assert written == program_table(frame.to_csv(index=False).encode())


@pytest.mark.parametrize("names", [("T", "pressure_kpag", "G"), ("T", "P (psi)", "G")])
def test_columns_whose_names_give_a_unit_veldran_does_not_read_are_refused(names):
    import pandas as pd

    frame = pd.DataFrame(dict(zip(names, ([100.0], [1000.0], [0.65]))))
    with pytest.raises(ValueError, match="a unit veldran does not read"):
        veldran.table(frame, text=True)
    assert run_program(["--table"], frame.to_csv(index=False).encode()).returncode == 2


@pytest.mark.parametrize(
    "names",
    [("T", "P", "SG"), ("temperature (F)", "Pressure [psia]", "gravity"), ("T_F", "P_psia", "SG")],
)
def test_three_columns_that_name_deg_f_and_psia_or_no_unit_are_taken(names):
    import pandas as pd

    frame = pd.DataFrame(dict(zip(names, ([100.0], [1000.0], [0.65]))))
    assert veldran.table(frame, text=True)["z_factor"].tolist() == ["0.864296"]
