"""The report's rounding rule, written again from its statement, to check
the module's numbers against the program's text without using veldran's
own formatter: first 16 significant digits, correctly rounded, then that
digit string rounded half away from zero at the last place shown."""

from __future__ import annotations

import math
from decimal import ROUND_HALF_UP, Decimal, localcontext

FIGURE_DECIMALS = {
    "reduced_pressure": 6,
    "reduced_temperature": 6,
    "z_factor": 6,
    "supercompressibility": 6,
    "p_over_z": 0,
    "z_dak": 6,
    "fit_minus_dak_percent": 2,
}


def report_digits(value: float, decimals: int) -> str:
    """The table's text for a figure; an empty field for NaN."""
    if math.isnan(value):
        return ""
    if math.isinf(value):
        return "inf" if value > 0 else "-inf"
    if value == 0:
        value = 0.0
    with localcontext() as context:
        context.prec = 400  # room for every digit of the largest double
        sixteen = Decimal(f"{value:.15e}")
        return f"{sixteen.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP):f}"
