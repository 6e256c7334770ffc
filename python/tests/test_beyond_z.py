"""The options beyond Z (the pseudo-critical rule, the sour gas, the
properties and their Z) through compute, table, table_bytes and
veldran.dask, against the program run with the same options."""

from __future__ import annotations

import numpy as np
import pandas as pd
import pytest

import veldran
import veldran.dask
from conftest import program_table

CASES = pd.DataFrame(
    {
        "temperature_f": [100.0, -30.0, 160.0, 50.0, -100.0],
        "pressure_psia": [1000.0, 1000.0, 3500.0, 1000.0, 1000.0],
        "gravity": [0.65, 0.65, 0.7, 0.5, 0.65],
    }
)

# Each set of keywords beside the program's options that say the same.
OPTIONS = [
    ({"properties": True}, ("--properties",)),
    (
        {"pseudo_critical": "sutton", "h2s": 0.1, "co2": 0.05, "properties": True, "z_from": "hy"},
        ("--pseudo-critical", "sutton", "--h2s", "0.1", "--co2", "0.05", "--properties", "--z-from", "hy"),
    ),
    ({"co2": 0.2}, ("--co2", "0.2")),
    ({"properties": True, "standard": (60.0, 14.7)}, ("--properties", "--standard", "60,14.7")),
]


@pytest.mark.parametrize("keywords, options", OPTIONS)
def test_table_and_table_bytes_write_the_programs_bytes(keywords, options) -> None:
    csv = CASES.to_csv(index=False).encode()
    expected = program_table(csv, "dak,hy", options)
    assert veldran.table_bytes(CASES, ("dak", "hy"), **keywords) == expected
    text = veldran.table(CASES, "dak,hy", **keywords, text=True).to_csv(index=False, lineterminator="\r\n").encode()
    assert text == expected


def test_compute_gives_the_property_columns_in_the_units_given() -> None:
    figures = veldran.compute(100.0, 1000.0, 0.65, reference=("dak", "hy"), properties=True, z_from="fit")
    # The table's figures for the same case (tests/test_table_mode.cpp).
    assert float(figures["z_dak"]) == pytest.approx(0.858677, abs=5e-7)
    assert float(figures["density_lb_ft3"]) == pytest.approx(3.62746, rel=2e-6)
    assert float(figures["cg_1_psi"]) == pytest.approx(0.00110023, rel=5e-6)
    assert float(figures["viscosity_cp"]) == pytest.approx(0.0131010, rel=5e-6)
    si = veldran.compute(37.777777777777779, 68.947572931683609, 0.65, temperature_unit="C", pressure_unit="bara",
                         properties=True, z_from="fit")
    assert "density_kg_m3" in si and "cg_1_bar" in si and "tpc_k" in si
    assert float(si["density_kg_m3"]) == pytest.approx(3.62746 * 16.018463, rel=1e-5)
    # By default DAK's Z: its density at the same case (tests/test_table_mode.cpp).
    default = veldran.compute(100.0, 1000.0, 0.65, properties=True)
    assert float(default["density_lb_ft3"]) == pytest.approx(3.65120, rel=2e-6)
    # Broadcast as ever, and the options' figures differ from the plain ones.
    sour = veldran.compute(np.array([100.0, 160.0]), np.array([1000.0, 3500.0]), 0.7, h2s=0.1, co2=0.05)
    sweet = veldran.compute(np.array([100.0, 160.0]), np.array([1000.0, 3500.0]), 0.7)
    assert sour["reduced_pressure"].shape == (2,)
    assert np.all(sour["reduced_pressure"] > sweet["reduced_pressure"])


def test_without_the_options_every_figure_is_as_before() -> None:
    plain = veldran.compute(CASES["temperature_f"], CASES["pressure_psia"], CASES["gravity"])
    named = veldran.compute(CASES["temperature_f"], CASES["pressure_psia"], CASES["gravity"], pseudo_critical="chart",
                            h2s=0, co2=0)
    assert list(plain) == list(named)
    for name in plain:
        np.testing.assert_array_equal(plain[name], named[name])


@pytest.mark.parametrize(
    "keywords, message",
    [
        ({"h2s": 5}, "h2s takes a mole fraction from 0 to 1 (5 % is 0.05)"),
        ({"co2": -0.1}, "co2 takes a mole fraction from 0 to 1"),
        ({"h2s": float("nan")}, "h2s takes a mole fraction from 0 to 1"),
        ({"h2s": 0.6, "co2": 0.5}, "h2s, co2 and n2 add up to more than 1"),
        ({"pseudo_critical": "standing"}, "pseudo_critical"),
        ({"properties": True, "z_from": "dak,hy"}, "pseudo_critical, z_from or standard"),
        ({"z_from": "dak"}, "z_from chooses the properties' Z"),
        ({"standard": (60.0, 14.7)}, "standard chooses Bg's standard conditions"),
        ({"properties": True, "standard": (-459.67, 14.7)}, "pseudo_critical, z_from or standard"),
        ({"properties": True, "standard": (60.0, 0.0)}, "pseudo_critical, z_from or standard"),
        ({"properties": True, "standard": (60.0, -1e-300)}, "pseudo_critical, z_from or standard"),
    ],
)
def test_bad_options_are_refused_with_a_message(keywords, message) -> None:
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        veldran.compute(100.0, 1000.0, 0.65, **keywords)
    with pytest.raises(ValueError):
        veldran.table(CASES, **keywords, text=True)


def test_dask_passes_the_options_through() -> None:
    dd = pytest.importorskip("dask.dataframe")
    frame = dd.from_pandas(CASES, npartitions=2)
    result = veldran.dask.table(frame, "hy", properties=True, z_from="hy", text=True).compute()
    expected = veldran.table(CASES, "hy", properties=True, z_from="hy", text=True)
    pd.testing.assert_frame_equal(result, expected)
    assert list(veldran.dask.meta("hy", properties=True).columns)[-2:] == ["viscosity_cp", "z_from"]
