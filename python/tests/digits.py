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
    """The table's text for a figure; an empty field for NaN or an infinity,
    which no column writes. From 10^15 on, and for a value other than zero
    that would show only zeros, six significant digits and an exponent."""
    if math.isnan(value) or math.isinf(value):
        return ""
    if value == 0:
        value = 0.0
    with localcontext() as context:
        context.prec = 400  # room for every digit of the largest double
        sixteen = Decimal(f"{value:.15e}")
        fixed = f"{sixteen.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP):f}"
        if abs(value) < 1e15 and (value == 0 or any(c in "123456789" for c in fixed)):
            return fixed
        exponent = sixteen.adjusted()
        six = sixteen.scaleb(-exponent).quantize(Decimal("1.00000"), rounding=ROUND_HALF_UP)
        if abs(six) >= 10:
            exponent += 1
            six = sixteen.scaleb(-exponent).quantize(Decimal("1.00000"), rounding=ROUND_HALF_UP)
        return f"{six:f}e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"
