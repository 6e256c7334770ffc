"""Impossible and extreme cases through Python: gravities no gas has,
standard conditions at the ends of the double range, pressures of 1e-40 and
1e30 psia. No figure is an infinity, a NaN written as text, a negative
absolute figure, a zero for a value that is not zero, or longer than 24
characters; a standard temperature at absolute zero is refused."""

from __future__ import annotations

import math

import numpy as np
import pandas as pd
import pytest

import veldran

CASES = [
    ((100.0, 1000.0, 5.0), None),
    ((100.0, 1000.0, 10.0), None),
    ((100.0, 1000.0, 65.0), None),
    ((100.0, 1000.0, 1e30), None),
    ((160.0, 14.7, 100.0), None),
    ((100.0, 1e-40, 0.65), None),
    ((100.0, 1e30, 0.65), None),
    ((100.0, 1000.0, 0.65), (60.0, 1e-300)),
    ((100.0, 1000.0, 0.65), (60.0, 1e308)),
    ((100.0, 1e-40, 0.65), (60.0, 1e308)),
]
ABSOLUTE = ("p_over_z", "tpc_", "ppc_", "density_", "bg_", "viscosity_")


@pytest.mark.parametrize("case, standard", CASES)
def test_no_impossible_figure(case, standard) -> None:
    options = {"reference": "dak,hy", "properties": True}
    if standard is not None:
        options["standard"] = standard
    values = veldran.compute(*case, **options)
    frame = pd.DataFrame([case], columns=["temperature_f", "pressure_psia", "gravity"])
    row = veldran.table(frame, text=True, **options).iloc[0]
    for name, text in row.items():
        if name in frame.columns or name in ("note", "z_from"):
            continue
        assert "inf" not in text and "nan" not in text, (case, name, text)
        assert len(text) <= 24, (case, name, text)
        if name.startswith(ABSOLUTE):
            assert not text.startswith("-"), (case, name, text)
        value = float(np.asarray(values[name])) if name in values else math.nan
        assert not math.isinf(value), (case, name)
        if text and value != 0 and not math.isnan(value):
            assert any(c in "123456789" for c in text), (case, name, text, value)


def test_an_impossible_gravity_has_no_figure_and_a_standard_at_absolute_zero_is_refused() -> None:
    f = veldran.compute(100.0, 1000.0, 65.0, properties=True)
    assert math.isnan(float(f["reduced_pressure"])) and math.isnan(float(f["density_lb_ft3"]))
    with pytest.raises(ValueError):
        veldran.compute(100.0, 1000.0, 0.65, properties=True, standard=(-459.67, 14.696))
    with pytest.raises(ValueError):
        veldran.compute(37.8, 68.9, 0.65, temperature_unit="C", pressure_unit="bara", properties=True,
                        standard=(-273.15, 1.01325))
