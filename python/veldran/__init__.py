"""The gas compressibility factor Z from a fit of the classic Z chart, to the program's digits.

From a gas temperature (deg F), pressure (psia) and specific gravity
(air = 1), veldran derives the pseudo-critical and pseudo-reduced
conditions, reads Z from a piecewise fit of the Z chart, and gives the
supercompressibility factor (the square root of 1/Z) and P/Z. Its figures
are those of the veldran program, to the last digit: every input is stored
in single precision as the program stores an answer, and every expression
is worked out in the same extended precision, in the same order.

Functions
---------
compute
    Figures for scalars or whole numpy arrays, broadcast as numpy does.
report
    The five report rows of one case, as the program's case page shows them.
table
    A pandas DataFrame of table mode's columns, each figure the number of
    its printed digits (or with text=True the digits as text).
table_bytes, write_csv
    Table mode's CSV bytes for a frame or arrays, made in the threads with
    no Python object per row, and written to a file.

The submodule ``veldran.dask`` runs ``table`` on a Dask DataFrame, on one
machine or a cluster.

Examples
--------
>>> import veldran
>>> figures = veldran.compute(100, 1000, 0.65)
>>> float(figures.z_factor)
0.8642959594726562
>>> print(veldran.report(100, 1000, 0.65), end="")
                     Reduced pressure    = 1.492327
                     Reduced temperature = 1.496426
                     Z factor            = 0.864296
                     Supercomp.          = 1.075644
                     P/Z                 =  1157
"""

from __future__ import annotations

import os
import re
from typing import TYPE_CHECKING, Any, Iterator, Mapping, Sequence, Union

import numpy as np

from . import _core

if TYPE_CHECKING:
    import pandas

__all__ = ["Figures", "compute", "report", "table", "table_bytes", "write_csv", "__version__"]

__version__: str = _core.version()


def _column_names(
    references: str | None = None, units: tuple[int, int, float] = (0, 0, 0.0), options: tuple | None = None
) -> tuple[str, ...]:
    """Table mode's header, as the library names its columns: the inputs',
    then the chart fit's and the note, then each reference method's."""
    return _core.column_names(*units, references, options)


#: The input columns, as table mode names them (in deg F and psia).
INPUT_COLUMNS = _column_names()[:3]
#: The note column, the last of the chart fit's; the reference methods'
#: columns follow it.
NOTE_COLUMN = _column_names()[-1]
#: The figure columns of table mode, in its order.
FIGURE_COLUMNS = _column_names()[3:-1]
#: The columns that ``reference="dak"`` adds.
DAK_COLUMNS = _column_names("dak")[len(_column_names()) :]
#: The units an input may be given in, as the program's options name them
#: (in any case). kPa and MPa are absolute; psig and barg are gauge.
TEMPERATURE_UNITS = ("F", "C", "K", "R")
PRESSURE_UNITS = ("psia", "psig", "bara", "barg", "kPa", "MPa")


class Figures(dict):
    """The figures of :func:`compute`, by table mode's column names.

    A dict whose keys are also attributes: ``figures.z_factor`` is
    ``figures["z_factor"]``. ``pandas.DataFrame(figures)`` makes a frame of
    them when the inputs were one-dimensional.

    Keys, in order: ``reduced_pressure``, ``reduced_temperature``,
    ``z_factor``, ``supercompressibility``, ``p_over_z``, ``has_rule`` and
    ``note``; then ``z_dak`` and ``fit_minus_dak_percent`` with
    ``reference="dak"``.
    """

    __slots__ = ()

    def __getattr__(self, name: str) -> Any:
        try:
            return self[name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self) -> Iterator[str]:
        return iter(list(super().__dir__()) + list(self.keys()))

    def __repr__(self) -> str:
        items = ",\n".join(f"    {key}={value!r}" for key, value in self.items())
        return f"Figures(\n{items},\n)"


#: A thread count beyond any machine's is taken for a mistake.
_MOST_THREADS = 1 << 20


def _default_threads() -> int:
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def _threads(threads: int | None) -> int:
    if threads is None:
        return _default_threads()
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)):
        raise TypeError(f"threads must be an integer or None, not {type(threads).__name__}")
    if not 1 <= threads <= _MOST_THREADS:
        raise ValueError(f"threads must be a whole number from 1 to {_MOST_THREADS}, not {threads}")
    return int(threads)


def _references(reference: str | Sequence[str] | None) -> str | None:
    """The reference methods as the library takes them: a name, a
    comma-separated list of names or a sequence of names, in any case
    ("dak", "DAK,hy", ("dak", "hy")); refused where the library knows none."""
    if reference is None:
        return None
    if not isinstance(reference, str):
        if not isinstance(reference, Sequence) or not all(isinstance(name, str) for name in reference):
            raise ValueError(f"reference takes a method's name or a sequence of names, not {reference!r}")
        reference = ",".join(reference)
    try:
        _column_names(reference)
    except ValueError as error:
        raise ValueError(f"reference {reference!r}: {error}") from None
    return reference


def _fraction(name: str, value: Any) -> float:
    """A mole fraction from 0 to 1; a percentage is refused, never guessed at."""
    if isinstance(value, bool) or not isinstance(value, (int, float, np.integer, np.floating)):
        raise ValueError(f"{name} takes a mole fraction from 0 to 1, not {value!r}")
    fraction = float(value)
    if not 0.0 <= fraction <= 1.0:
        raise ValueError(f"{name} takes a mole fraction from 0 to 1 (5 % is 0.05), not {value!r}")
    return fraction


def _is_per_row(value: Any) -> bool:
    """Whether an input is given row by row (an array, a Series, a list)
    rather than once for every case."""
    return not isinstance(value, (str, bytes)) and np.ndim(value) > 0


def _flag(name: str, value: Any) -> bool:
    """A flag is True or False: "off" or 1 is no flag's value."""
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} takes True or False, not {value!r}")
    return bool(value)


def _row_inputs(h2s: Any, co2: Any, n2: Any, composition: Any) -> tuple[tuple[str, Any], ...]:
    """The inputs given row by row, as (name, values) pairs named as a
    table's header names them, which the library reads: h2s, co2 and n2
    arrays, and a gas analysis's component columns (a mapping of names to
    arrays, or a frame, whose column names the library reads as a header's:
    "CH4", "C1 %", "nC4_pct")."""
    pairs: list[tuple[str, Any]] = [
        (name, _numeric(value)) for name, value in (("h2s", h2s), ("co2", co2), ("n2", n2)) if _is_per_row(value)
    ]
    if composition is None or isinstance(composition, str):
        return tuple(pairs)
    columns = composition.items() if isinstance(composition, Mapping) else None
    if columns is None and hasattr(composition, "columns"):
        columns = ((name, composition[name]) for name in composition.columns)
    if columns is None:
        raise TypeError(
            "composition takes a text (\"CH4=96.5%,N2=0.26%,...\"), a mapping of component names to arrays, or a "
            f"frame of component columns, not {type(composition).__name__}"
        )
    for name, values in columns:
        status, input_place, component, *_rest = _core.read_input_name(str(name))
        # H2S, CO2 and N2 are inputs of their own (3 to 5), which join the analysis.
        if component < 0 and not 3 <= input_place <= 5:
            raise ValueError(f"composition's column {name!r} names no component of a gas analysis: {_core.status_text(status)}")
        pairs.append((str(name), _numeric(values)))
    return tuple(pairs)


def _case_options(
    pseudo_critical: str | None = None,
    h2s: Any = 0.0,
    co2: Any = 0.0,
    properties: bool = False,
    z_from: str | None = None,
    standard: tuple[float, float] | None = None,
    n2: Any = 0.0,
    composition: Any = None,
) -> tuple | None:
    """The options beyond Z as the library takes them, as ``veldran
    --pseudo-critical``, ``--h2s``, ``--co2``, ``--n2``, ``--composition``,
    ``--properties``, ``--z-from`` and ``--standard`` do; None when none is
    given, the chart's rule for a sweet gas without properties. Fractions
    and a composition given row by row are the row's inputs
    (:func:`_row_inputs`), not options: here they count as 0."""
    properties = _flag("properties", properties)
    once = [0.0 if _is_per_row(value) else value for value in (h2s, co2, n2)]
    sour = (_fraction("h2s", once[0]), _fraction("co2", once[1]), _fraction("n2", once[2]))
    if sum(sour) > 1.0:
        raise ValueError(f"h2s, co2 and n2 add up to more than 1: {once[0]!r}, {once[1]!r} and {once[2]!r}")
    text = composition if isinstance(composition, str) else None
    per_row = _is_per_row(h2s) or _is_per_row(co2) or _is_per_row(n2) or not (composition is None or text is not None)
    if pseudo_critical is None:
        pseudo_critical = ""
    if not isinstance(pseudo_critical, str) or not (z_from is None or isinstance(z_from, str)):
        raise ValueError(f"pseudo_critical and z_from take names, not {pseudo_critical!r} and {z_from!r}")
    if standard is None:
        standard_values = (0.0, 0.0)
    else:
        if len(standard) != 2:
            raise ValueError(f"standard takes a temperature and a pressure, not {standard!r}")
        # The library reads -0 as a pressure of 0 given (refused in an
        # absolute unit), +0 as none given.
        pressure = float(standard[1])
        standard_values = (float(standard[0]), pressure if pressure != 0.0 else -0.0)
        if not properties:
            raise ValueError("standard chooses Bg's standard conditions: it needs properties=True")
    if z_from is not None and not properties:
        raise ValueError("z_from chooses the properties' Z: it needs properties=True")
    plain = (
        pseudo_critical.lower() in ("", "chart")
        and sour == (0.0, 0.0, 0.0)
        and not properties
        and text is None
        and not per_row
    )
    if plain:
        return None
    # None is the library's default: DAK's Z, or the fit's where DAK has none.
    return (pseudo_critical, sour[0], sour[1], sour[2], properties, z_from or "", *standard_values, text)


def _checked_options(options: tuple | None, references: str | None) -> tuple | None:
    """The options, with the library's word on their names."""
    if options is not None:
        try:
            _column_names(references, (0, 0, 0.0), options)
        except ValueError as error:
            raise ValueError(f"pseudo_critical, z_from or standard, n2 or composition: {error}") from None
    return options


def _units(temperature_unit: str, pressure_unit: str, atmosphere: float | None) -> tuple[int, int, float]:
    """The units as the library numbers them, and the atmosphere in force."""
    temperature = _core.temperature_unit(temperature_unit) if isinstance(temperature_unit, str) else None
    if temperature is None:
        raise ValueError(f"temperature_unit must be one of {', '.join(TEMPERATURE_UNITS)}, not {temperature_unit!r}")
    pressure = _core.pressure_unit(pressure_unit) if isinstance(pressure_unit, str) else None
    if pressure is None:
        raise ValueError(f"pressure_unit must be one of {', '.join(PRESSURE_UNITS)}, not {pressure_unit!r}")
    unit, standard, gauge = pressure
    if atmosphere is None:
        return temperature, unit, standard
    if not gauge:
        # As the program's options refuse --atmosphere without a gauge unit.
        raise ValueError(
            f"only a gauge pressure_unit (psig or barg) takes atmosphere, not pressure_unit={pressure_unit!r}"
        )
    if isinstance(atmosphere, (bool, np.bool_)) or not isinstance(atmosphere, (int, float, np.integer, np.floating)):
        raise TypeError(f"atmosphere must be a real number, not {type(atmosphere).__name__}")
    if not 0 < float(atmosphere) < float("inf"):
        raise ValueError(f"atmosphere must be a positive finite number, not {atmosphere!r}")
    return temperature, unit, float(atmosphere)


def _numeric(values: Any) -> Any:
    """pandas' nullable numbers (Float64, Int64) as floats, with NaN for NA,
    and a masked array's numbers as floats with NaN where it is masked."""
    if isinstance(values, np.ma.MaskedArray):
        if values.dtype.kind in "iuf":
            return np.ma.filled(values.astype("float64"), np.nan)
        return values.data
    dtype = getattr(values, "dtype", None)
    if dtype is not None and not isinstance(dtype, np.dtype) and hasattr(values, "to_numpy"):
        kind = getattr(dtype, "kind", "O")
        if kind in "iuf":
            return values.to_numpy(dtype="float64", na_value=np.nan)
    return values


def compute(
    temperature_f: Any,
    pressure_psia: Any,
    gravity: Any,
    *,
    reference: str | None = None,
    threads: int | None = None,
    temperature_unit: str = "F",
    pressure_unit: str = "psia",
    atmosphere: float | None = None,
    pseudo_critical: str | None = None,
    h2s: Any = 0.0,
    co2: Any = 0.0,
    n2: Any = 0.0,
    composition: Any = None,
    properties: bool = False,
    z_from: str | None = None,
    standard: tuple[float, float] | None = None,
    note: bool = True,
) -> Figures:
    """The figures of each case, as arrays.

    Parameters
    ----------
    temperature_f : float or array_like
        Gas temperature, deg F (or in ``temperature_unit``).
    pressure_psia : float or array_like
        Gas pressure, psia (or in ``pressure_unit``).
    gravity : float, array_like or None
        Gas specific gravity, air = 1; None with a composition given row by
        row, whose M/M_air is then each case's.
    reference : str or sequence of str, optional
        The reference methods, as ``veldran --reference`` takes them, in any
        case: ``"dak"`` (Dranchuk-Abou-Kassem), ``"hy"`` (Hall-Yarborough),
        ``"dak,hy"`` or ``("dak", "hy")``. Each adds its Z at the same
        reduced conditions and the fit's difference from it in percent.
    threads : int, optional
        How many threads share a large computation. The default is the
        number of CPUs this process may run on. The figures do not depend
        on it.
    temperature_unit : {"F", "C", "K", "R"}, default "F"
        The temperature's unit, as ``veldran --temperature-unit`` takes it.
    pressure_unit : {"psia", "psig", "bara", "barg", "kPa", "MPa"}, default "psia"
        The pressure's unit, as ``veldran --pressure-unit`` takes it; names
        in any case.
    atmosphere : float, optional
        For psig and barg, the atmosphere in that unit; by default one
        standard atmosphere, 101.325 kPa, written in it.
    pseudo_critical : {"chart", "sutton", "piper", "kay"}, optional
        The pseudo-critical rule, as ``veldran --pseudo-critical`` takes it:
        the chart's by default, Kay's with a composition.
    h2s, co2, n2 : float or array_like, default 0
        Mole fractions from 0 to 1 (a percentage is refused), which correct
        the pseudo-criticals by Wichert-Aziz (n2: piper and kay only). A
        float is every case's; an array is each case's own, broadcast with
        the other inputs, and a row with fractions the library refuses
        raises ValueError naming the row.
    composition : str, mapping or DataFrame, optional
        A gas analysis: a text as ``veldran --composition`` takes it
        (``"CH4=96.5222%,N2=0.2595%,..."``) for every case, or each case's
        own as component columns, a mapping of names to arrays or a frame,
        the names read as table mode reads a header's (``"CH4"``, ``"C1 %"``
        for percent, ``"nC4"``), settled by the same rule: a sum within 1 %
        of the whole normalised, with a note; one further off, a negative
        fraction or a component given twice raises ValueError naming the
        row. The gravity given is the case's, with a note of the analysis's
        M/M_air where the two differ; with ``gravity=None`` each row's
        analysis gives its M/M_air as the gravity.
    properties : bool, default False
        Adds the six property columns of ``veldran --properties``, named in
        the units given (``tpc_r``, ``ppc_psia``, ``density_lb_ft3``,
        ``bg_ft3_scf``, ``cg_1_psi``, ``viscosity_cp``, or ``tpc_k``,
        ``ppc_bara``, ``density_kg_m3`` ... in SI units).
    z_from : {"dak", "fit", "hy"}, optional
        With properties, the Z they are worked out from: by default DAK's,
        or the fit's where DAK has none (the row's note says so, and its
        ``z_from`` column which); ``"fit"`` is the fit's everywhere, as
        before.
    standard : (float, float), optional
        With properties, Bg's standard conditions in the units given.
    note : bool, default True
        Gives ``note``, each case's note as table mode writes it. With
        False there is none, and the chart fit alone is worked out without
        the whole row, about 1.7 times as fast.

    Returns
    -------
    Figures
        A dict of arrays of the broadcast shape (numpy scalars when every
        input is a scalar): ``reduced_pressure``, ``reduced_temperature``,
        ``z_factor``, ``supercompressibility`` and ``p_over_z`` (psia, or the
        absolute form of ``pressure_unit``: bara for barg), each
        the exact value that the report rounds to its printed digits;
        ``has_rule``, True where the chart fit has a rule for the case;
        ``note``, the case's note as table mode's note column writes it (a
        str, "" for none: "Tr is outside 1.05 to 3.0", a range a method's
        figure is less certain outside); and with ``reference="dak"``,
        ``z_dak`` and ``fit_minus_dak_percent``.

    Notes
    -----
    The inputs broadcast as numpy's do. Each is converted to double, in
    another unit then to deg F or psia by the program's one rule (deg F = C x
    1.8 + 32 = K x 1.8 - 459.67 = R - 459.67; absolute = gauge +
    atmosphere; psia = absolute x Pa per unit / 6894.757293168362), then
    stored to single precision, as the program stores an answer: 0.65
    becomes 0.64999998.

    Where no figure can be given it is NaN and ``has_rule`` is False:

    * the reduced pressure is 0.2 or more and the reduced temperature lies
      outside 1.05 to 3.0, so the chart has no rule (Pr and Tr are given);
    * an input is NaN, infinite or beyond the single-precision range
      (about 3.4e38), or a reduced condition is; then every figure is NaN.

    ``z_dak`` is NaN outside DAK's range (Tr 1.0 to 3.0, Pr 0.2 to 30), and
    ``fit_minus_dak_percent`` wherever either Z is.

    Raises
    ------
    TypeError
        An input is not made of real numbers (strings, booleans, complex
        numbers, dates, objects).
    ValueError
        The shapes do not broadcast together, or ``reference``,
        ``threads``, a unit or the atmosphere has a value it does not take.

    Examples
    --------
    >>> import numpy as np, veldran
    >>> f = veldran.compute(np.array([100.0, -100.0]), 1000, 0.65)
    >>> f.z_factor
    array([0.86429596,        nan])
    >>> f.has_rule
    array([ True, False])
    """
    references = _references(reference)
    options = _checked_options(
        _case_options(pseudo_critical, h2s, co2, properties, z_from, standard, n2, composition), references
    )
    count = _threads(threads)
    units = _units(temperature_unit, pressure_unit, atmosphere)
    row_inputs = _row_inputs(h2s, co2, n2, composition)
    row_names = [name for name, _ in row_inputs]
    # None is no gravity only where each row's analysis gives one; elsewhere
    # it is an input that is no number, as any other.
    analysed_rows = any(_core.read_input_name(name)[2] >= 0 for name in row_names)
    if gravity is None and row_inputs and not analysed_rows:
        raise TypeError("gravity must be real numbers, not None: only a composition given row by row gives it")
    values, has_rule, refused_row, status = _core.compute(
        _numeric(temperature_f),
        _numeric(pressure_psia),
        None if gravity is None and analysed_rows else _numeric(gravity),
        count,
        *units,
        references,
        options,
        row_inputs or None,
        _flag("note", note),
    )
    if refused_row >= 0:
        _refuse_computed_row(refused_row, status, np.shape(has_rule), dict(zip(row_names, (v for _, v in row_inputs))))
    # Named as in deg F and psia, the names carry no unit; has_rule takes the note's place.
    # The properties' names say their units, which follow the units given.
    names = list(_column_names(references, (0, 0, 0.0), options)[3:])
    if properties:
        start = names.index("tpc_r")  # the properties' columns, and those after them
        names[start:] = _column_names(references, units, options)[3 + start :]
    figures = Figures()
    for name, column in zip(names, values):
        if name == NOTE_COLUMN:
            figures["has_rule"] = has_rule
            if note:
                figures[NOTE_COLUMN] = column
        else:
            figures[name] = column
    return figures


def _refuse_computed_row(row: int, status: int, shape: tuple[int, ...], row_inputs: Mapping[str, Any]) -> None:
    """A row whose own inputs the library refuses: its place and its own
    inputs' values at it, never a whole array's."""
    position = np.unravel_index(row, shape) if shape else ()
    place = f"row {position[0]}" if len(position) == 1 else f"element {tuple(int(i) for i in position)}"
    given = ", ".join(
        f"{name}={np.broadcast_to(np.asarray(values), shape)[position].item()!r}" for name, values in row_inputs.items()
    )
    raise ValueError(f"{place}: {_core.status_text(status)}" + (f" ({given})" if given else ""))


def report(
    temperature_f: float,
    pressure_psia: float,
    gravity: float,
    *,
    temperature_unit: str = "F",
    pressure_unit: str = "psia",
    atmosphere: float | None = None,
) -> str:
    """The five report rows of one case, as the program's case page shows them.

    Parameters
    ----------
    temperature_f, pressure_psia, gravity : float
        One case: deg F, psia, and the specific gravity (air = 1).
    temperature_unit, pressure_unit, atmosphere : optional
        As for :func:`compute`, and as the program's options give them: P/Z's
        row then names its unit and has its decimals.

    Returns
    -------
    str
        Five lines, each ended by a newline, byte for byte the rows that
        the program writes under the answers. Where the chart has no rule,
        the last three rows say "none".

    Raises
    ------
    TypeError
        An argument is not a real number.
    ValueError
        An argument is NaN, infinite or beyond the single-precision range,
        so there is no case to report. (The program's dialogue takes a
        temperature of 0 as the end; here it is a case like any other.)

    Examples
    --------
    >>> import veldran
    >>> print(veldran.report(-100, 1000, 0.65), end="")
                         Reduced pressure    = 1.492327
                         Reduced temperature = 0.961988
                         Z factor            = none: Tr is outside 1.05 to 3.0
                         Supercomp.          = none
                         P/Z                 = none
    """
    values = []
    for name, value in zip(INPUT_COLUMNS, (temperature_f, pressure_psia, gravity)):
        if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating)):
            raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
        values.append(float(value))
    temperature_code, pressure_code, atmosphere_value = _units(temperature_unit, pressure_unit, atmosphere)
    text, status = _core.report(values[0], temperature_code, values[1], pressure_code, atmosphere_value, values[2])
    if text is None:
        raise ValueError(f"no report for {values[0]!r}, {values[1]!r}, {values[2]!r}: {_core.status_text(status)}")
    return text


class _TableInputs:
    """The three input columns of a table, the index it keeps, the frame
    whose other columns it carries through (None when there is none), the
    units its header gives, the names its input columns are written
    under, and its columns read row by row beyond the three (h2s, co2, n2
    and a gas analysis's components) by their names, as the library reads
    them."""

    def __init__(self, columns: Sequence[Any], index: Any, frame: Any = None) -> None:
        self.columns = list(columns)
        self.index = index
        self.frame = frame
        self.units: tuple[int, int, float] = _TABLE_UNITS
        self.input_names: dict[Any, int] = {}  # a frame's input column -> its input's place
        self.row_columns: list[Any] = []  # beyond the three, read row by row
        self.percent: set[Any] = set()

    def extra_columns(self) -> list[Any]:
        if self.frame is None:
            return []
        return [name for name in self.frame.columns if name not in self.input_names and name not in self.row_columns]

    def row_inputs(self) -> tuple[tuple[str, Any], ...]:
        return tuple((str(name), _numeric(self.frame[name])) for name in self.row_columns)


#: The library's numbers for a name that names an input with a unit it does
#: not read, and for one that names nothing it takes.
_UNKNOWN_UNIT = 12
_UNKNOWN_INPUT = 17
#: The case's inputs by their place, as the library numbers them.
_INPUT_NAMES = ("temperature", "pressure", "gravity", "h2s", "co2", "n2")


def _header_inputs(columns: Sequence[Any]) -> tuple[dict[int, Any], list[Any], list[int | None], set[Any]]:
    """A frame's column names read by the library's header rule, as table
    mode reads a file's header: each input's column (by its name, or by the
    kind of unit it alone shows), the columns read row by row, the units the
    names give, and the columns in percent. A name with a unit veldran does
    not read, and one input in two columns, are refused."""
    places: dict[int, Any] = {}
    by_unit: dict[int, list[tuple[Any, int, int]]] = {}
    units: list[int | None] = [None, None]
    row_columns: list[Any] = []
    components: dict[int, Any] = {}
    percent: set[Any] = set()
    for name in columns:
        status, place, component, temperature_unit, pressure_unit, in_percent, by = _core.read_input_name(str(name))
        if status == _UNKNOWN_UNIT:
            raise ValueError(
                f"the column {name!r} names an input with a unit veldran does not read; a pressure is named "
                "psia or psig (psi says neither), bara or barg, kPa or MPa"
            )
        if place >= 0 or component >= 0:
            key, given = (place, places) if place >= 0 else (component, components)
            if key in given:
                raise ValueError(f"the columns {given[key]!r} and {name!r} give the same input")
            given[key] = name
            if in_percent:
                percent.add(name)
            if place in (0, 1) and max(temperature_unit, pressure_unit) >= 0:
                units[place] = temperature_unit if place == 0 else pressure_unit
            elif place >= 3 or component >= 0:
                row_columns.append(name)
        elif by >= 0:
            by_unit.setdefault(by, []).append((name, temperature_unit, pressure_unit))
    for place, fields in by_unit.items():
        if place not in places and len(fields) == 1:
            name, temperature_unit, pressure_unit = fields[0]
            places[place] = name
            units[place] = temperature_unit if place == 0 else pressure_unit
    return places, row_columns, units, percent


def _frame_units(units: list[int | None]) -> tuple[int, int, float]:
    temperature = _TABLE_UNITS[0] if units[0] is None else units[0]
    pressure = _TABLE_UNITS[1] if units[1] is None else units[1]
    names = dict((_core.pressure_unit(name)[0], name) for name in PRESSURE_UNITS)
    return temperature, pressure, _core.pressure_unit(names[pressure])[1]


def _frame_inputs(frame: "pandas.DataFrame") -> _TableInputs:
    if frame.columns.has_duplicates:
        raise ValueError(f"a table's frame has more than one column of a name: {list(frame.columns)!r}")
    places, row_columns, units, percent = _header_inputs(frame.columns)
    if all(place in places for place in range(3)):
        inputs = _TableInputs([frame[places[place]] for place in range(3)], frame.index, frame)
        inputs.input_names = {places[place]: place for place in places if place < 3}
        inputs.row_columns = row_columns
        inputs.percent = percent
        inputs.units = _frame_units(units)
        return inputs
    if frame.shape[1] == 3 and not row_columns and all(places.get(i, frame.columns[i]) == frame.columns[i] for i in range(3)):
        # Three fields, each naming the input of its place or nothing, are
        # read by position, as table mode reads them.
        inputs = _TableInputs([frame.iloc[:, i] for i in range(3)], frame.index)
        inputs.units = _frame_units(units)
        return inputs
    missing = [_INPUT_NAMES[place] for place in range(3) if place not in places]
    raise ValueError(
        f"a table's frame gives no column of {', '.join(missing)}: its columns are {list(frame.columns)!r}; name "
        "them as table mode's header does (temperature_f, \"Temp (°C)\", pressure_psig, SG, \"H2S %\"), or give "
        "exactly three columns in the order temperature, pressure, gravity"
    )


def _aligned(columns: Sequence[Any]) -> Any:
    """Series with different indexes joined on their labels, as
    pandas.DataFrame joins them, never paired by position; None when no
    two Series differ in their index."""
    import pandas

    indexes = [column.index for column in columns if isinstance(column, pandas.Series)]
    if all(index.equals(indexes[0]) for index in indexes[1:]):
        return None
    return pandas.DataFrame(dict(zip(INPUT_COLUMNS, columns)))


def _table_inputs(frame_or_arrays: Any) -> _TableInputs:
    import pandas

    if isinstance(frame_or_arrays, pandas.DataFrame):
        return _frame_inputs(frame_or_arrays)
    if isinstance(frame_or_arrays, Mapping):
        missing = [name for name in INPUT_COLUMNS if name not in frame_or_arrays]
        if missing:
            raise ValueError(f"a table's mapping lacks {', '.join(missing)}")
        if any(isinstance(column, pandas.Series) for column in frame_or_arrays.values()):
            return _frame_inputs(pandas.DataFrame(dict(frame_or_arrays)))
        columns = [frame_or_arrays[name] for name in INPUT_COLUMNS]
    elif isinstance(frame_or_arrays, (str, bytes)) or not isinstance(frame_or_arrays, Sequence):
        raise TypeError(
            "table takes a pandas DataFrame, a mapping of the three columns, or a sequence of three arrays, "
            f"not {type(frame_or_arrays).__name__}"
        )
    else:
        if len(frame_or_arrays) != 3:
            raise ValueError(f"a table needs three columns, not {len(frame_or_arrays)}")
        columns = list(frame_or_arrays)
    aligned = _aligned(columns)
    if aligned is not None:
        return _frame_inputs(aligned)
    index = next((column.index for column in columns if isinstance(column, pandas.Series)), None)
    return _TableInputs(columns, index)


def _exact_double(name: str, values: np.ndarray) -> np.ndarray:
    """A float column whose printed text may name another value than its
    own, as doubles of exactly its values, which print as those values:
    float16 prints 155.875 as 155.9. A wider float that is not exactly a
    double is refused, since table mode reads the nearest double of a text."""
    if values.dtype.itemsize < 4:
        return values.astype("float64")
    widened = values.astype("float64")
    if not np.array_equal(widened.astype(values.dtype), values, equal_nan=True):
        raise ValueError(
            f"{name} holds values of dtype {values.dtype} that no double holds exactly, and table mode reads the "
            "nearest double of each text; give it as float64"
        )
    return widened


#: The only finite floats whose shortest text, read as a double and stored in
#: single precision as the program stores an answer, is another float (found
#: by trying all 2**32): 7.038531e-26 reads as 7.0385306e-26.
_FLOAT32_TEXT_ELSEWHERE = np.float32(float.fromhex("0x1.5c87fap-84"))


def _prints_another_value(values: Any) -> bool:
    """Whether a float column's printed text may be read as a value the
    column does not hold: any float16 or long double, and float32 at the one
    magnitude where its text is read as the next float."""
    size = values.dtype.itemsize
    if size == 8:
        return False
    if size == 4:
        return bool(np.any(np.abs(np.asarray(values)) == _FLOAT32_TEXT_ELSEWHERE))
    return True


#: A number as table mode reads a field, without the spaces around it.
_NUMBER_TEXT = r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?"


def _text_values(name: str, texts: np.ndarray) -> np.ndarray:
    """A column of numbers as text (as read with dtype=str, which keeps each
    field's bytes) as the doubles table mode reads from them; a text that is
    not a plain decimal number is refused, naming its row."""
    import pandas

    good = pandas.Series(texts, copy=False).str.fullmatch(_NUMBER_TEXT).fillna(False).to_numpy(dtype=bool)
    if not good.all():
        row = int(np.flatnonzero(~good)[0])
        raise ValueError(f"row {row} is not a case table mode takes: {name}={texts[row]!r} is not a decimal number")
    return texts.astype("float64")


def _table_column(name: str, column: Any) -> tuple[Any, Any]:
    """A column's values for the computation, and its values as the table
    echoes them: the same values and dtype, except where the dtype's printed
    text is not its value (float16, long double), which are echoed as the
    doubles computed from."""
    import pandas

    if getattr(column, "dtype", None) is not None and getattr(column.dtype, "kind", None) in ("O", "U"):
        texts = np.asarray(column, dtype=object)
        if texts.ndim == 1 and pandas.api.types.infer_dtype(texts, skipna=True) in ("string", "empty"):
            return _text_values(name, texts), texts
    values = _numeric(column)
    if isinstance(values, (np.ndarray, pandas.Series)) and values.dtype.kind == "f" and _prints_another_value(values):
        exact = _exact_double(name, np.asarray(values))
        return exact, exact
    echoed = column.to_numpy(copy=True) if isinstance(column, pandas.Series) else np.array(column)
    return values, echoed


def _prepared_table(frame_or_arrays: Any) -> tuple[_TableInputs, list[Any], list[Any]]:
    """The inputs, the three columns' values to compute from, and as echoed."""
    inputs = _table_inputs(frame_or_arrays)
    pairs = [_table_column(name, column) for name, column in zip(INPUT_COLUMNS, inputs.columns)]
    values = [pair[0] for pair in pairs]
    shapes = [np.shape(column) for column in values]
    if any(len(shape) != 1 for shape in shapes) or len(set(shapes)) > 1:
        shown = ", ".join(f"{name} {shape}" for name, shape in zip(INPUT_COLUMNS, shapes))
        raise ValueError(f"a table's three columns must be one-dimensional and of one length, not {shown}")
    return inputs, values, [pair[1] for pair in pairs]


def _refuse_clashes(extra_columns: Sequence[Any], names: Sequence[str]) -> None:
    """A column carried through that has the name of one the table writes
    would be lost under it, so it is refused."""
    clashes = [name for name in extra_columns if name in names]
    if clashes:
        raise ValueError(
            f"the frame's columns {clashes!r} have the names of columns the table writes; rename them to keep them"
        )


def _refuse_row(inputs: _TableInputs, values: list[Any], bad_row: int, status: int) -> None:
    label = f" (index {inputs.index[bad_row]!r})" if inputs.index is not None else ""
    columns = list(zip(INPUT_COLUMNS, values)) + [(name, _numeric(inputs.frame[name])) for name in inputs.row_columns]
    given = ", ".join(f"{name}={np.asarray(column).reshape(-1)[bad_row]!r}" for name, column in columns)
    raise ValueError(f"row {bad_row}{label} is not a case table mode takes: {_core.status_text(status)} ({given})")


_TABLE_UNITS = (0, 0, 0.0)  # deg F and psia, the units table takes


def table(
    frame_or_arrays: Union["pandas.DataFrame", Mapping[str, Any], Sequence[Any]],
    reference: str | None = None,
    *,
    threads: int | None = None,
    text: bool = False,
    **beyond_z: Any,
) -> "pandas.DataFrame":
    """Table mode's rows, as a pandas DataFrame of numbers (or of text).

    Parameters
    ----------
    frame_or_arrays : DataFrame, mapping or sequence of three arrays
        The cases, one a row: a DataFrame with the columns temperature_f,
        pressure_psia and gravity (or exactly three columns, taken in that
        order, as table mode takes a file's fields), a mapping of those
        three names, or three one-dimensional array-likes.
    reference : str or sequence of str, optional
        As for :func:`compute`: each method's columns (``z_dak`` and
        ``fit_minus_dak_percent`` for ``"dak"``) as ``veldran --table
        --reference`` writes them.
    pseudo_critical, h2s, co2, properties, z_from, standard : optional
        As for :func:`compute`, keyword only: the columns and digits that
        ``veldran --table`` writes with the same options.
    threads : int, optional
        How many threads format the rows. The default is the number of
        CPUs this process may run on.
    text : bool, default False
        Each figure as the str table mode writes, rather than its number.

    Returns
    -------
    pandas.DataFrame
        Table mode's columns, in its order: the three inputs as they were
        given (the same values and dtype; text as it came; float16 and long
        double as the doubles computed from), with a frame's other columns
        kept in their place, then ``reduced_pressure``,
        ``reduced_temperature``, ``z_factor``, ``supercompressibility``,
        ``p_over_z`` and ``note``, then each reference method's columns: each
        figure the float of exactly its printed digits (0.832907, not the
        double it was rounded from; 1775.0 for a P/Z table mode writes as
        1775) and NaN where it writes an empty field, the note as str. With
        ``text=True`` every figure is the str table mode writes, with an
        empty string for an empty field, so
        ``table(frame, text=True).to_csv(index=False, lineterminator="\\r\\n")``
        is byte for byte what ``veldran --table`` writes for
        ``frame.to_csv(index=False)``. The index is the input frame's.

    Raises
    ------
    TypeError
        A column is not made of real numbers.
    ValueError
        A row holds NaN, an infinity, or a value beyond the single-precision
        range, which table mode does not take as a case; the message names
        the first such row. Also columns of unequal lengths, or a
        ``reference`` it does not take.

    Notes
    -----
    Read CSV for this with ``float_precision="round_trip"``: pandas'
    default reader takes some 17-digit numbers to a neighbouring double.

    A frame's column names are read by the library's own header rule, as
    ``veldran --table`` reads a file's header: in any order, by name
    (``temperature_f``, ``"Temp (°C)"``, ``pressure_barg``, ``"SG"``), or
    by the kind of unit a name alone shows (``"BHT (°C)"``), with the units
    the names give (deg F and psia where they give none); ``h2s``, ``co2``
    and ``n2`` columns (``"H2S %"`` in percent) and a gas analysis's
    component columns (``"C1"``, ``"nC4 %"``) are each row's own. Those
    inputs are written under table mode's names for them; every other
    column is kept in its place. A name with a unit veldran does not read
    (``pressure_psi``), one input in two columns, or a missing input is
    refused with ValueError. Exactly three columns naming no input are
    taken in order, as table mode takes three fields.

    Examples
    --------
    >>> import pandas as pd, veldran
    >>> cases = pd.DataFrame({"temperature_f": [100, -100], "pressure_psia": [1000, 1000],
    ...                       "gravity": [0.65, 0.65]})
    >>> print(veldran.table(cases, text=True).to_csv(index=False), end="")
    temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,note
    100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,
    -100,1000,0.65,1.492327,0.961988,,,,Tr is outside 1.05 to 3.0
    >>> veldran.table(cases)["z_factor"].tolist()
    [0.864296, nan]
    """
    import pandas

    text = _flag("text", text)
    references = _references(reference)
    options = _checked_options(_case_options(**beyond_z), references)
    count = _threads(threads)
    inputs, values, echoed = _prepared_table(frame_or_arrays)
    row_inputs = inputs.row_inputs()
    texts, bad_row, status = _core.table_figures(
        *values, count, *inputs.units, references, options, row_inputs or None
    )
    if texts is None:
        _refuse_row(inputs, values, bad_row, status)
    all_names = _column_names(references, inputs.units, options)
    input_names, names = all_names[:3], all_names[3:]
    data: dict[Any, Any] = {}
    if inputs.frame is not None:
        # The input columns under table mode's names for them, in their
        # place; the frame's other columns as they are.
        written = {name: input_names[place] for name, place in inputs.input_names.items()}
        for name in inputs.row_columns:
            if 3 <= _core.read_input_name(str(name))[1] <= 5:
                place = _core.read_input_name(str(name))[1]
                written[name] = _INPUT_NAMES[place] + ("_percent" if name in inputs.percent else "")
        _refuse_clashes(inputs.extra_columns(), names)
        for name in inputs.frame.columns:
            data[written.get(name, name)] = inputs.frame[name].to_numpy(copy=True)
        for name, place in inputs.input_names.items():
            data[written[name]] = echoed[place]
    else:
        data.update(zip(input_names, echoed))
    if not text:
        texts = [column if name == NOTE_COLUMN else _printed_values(column) for name, column in zip(names, texts)]
    data.update(zip(names, texts))
    return pandas.DataFrame(data, index=inputs.index, copy=False)


def _printed_values(texts: np.ndarray) -> np.ndarray:
    """A column's figures as the doubles of exactly their printed digits
    (each read correctly rounded, as float() reads it); NaN for an empty
    field. A column of words (the z_from column's "dak" and "fit") stays
    text."""
    values = np.full(len(texts), np.nan)
    given = texts != ""
    try:
        values[given] = texts[given].astype("float64")
    except ValueError:
        return texts
    return values


def _echo_array(column: Any) -> np.ndarray | None:
    """An echoed column as the bytes path reads it: floats of 4 or 8 bytes as
    they are, other integers as 64-bit ones, which print the same, and
    columns of str; None for any other, which pandas must write."""
    import pandas

    values = np.asarray(column)
    if values.dtype.kind == "f" and values.dtype.itemsize in (4, 8):
        return np.ascontiguousarray(values, dtype=values.dtype.newbyteorder("="))
    if values.dtype.kind in "iu":
        return np.ascontiguousarray(values, dtype="int64" if values.dtype.kind == "i" else "uint64")
    if values.dtype == object and pandas.api.types.infer_dtype(values, skipna=False) in ("string", "empty"):
        return values
    return None


def table_bytes(
    frame_or_arrays: Union["pandas.DataFrame", Mapping[str, Any], Sequence[Any]],
    reference: str | None = None,
    *,
    threads: int | None = None,
    **beyond_z: Any,
) -> bytes:
    """Table mode's CSV for the cases, as bytes, written in the threads.

    The same bytes as ``table(frame_or_arrays, reference).to_csv(index=False,
    lineterminator="\\r\\n").encode()``, and so as ``veldran --table`` writes
    for ``frame.to_csv(index=False)``: the header, then each row's inputs as
    pandas writes them, its figures and its note, each line ended by CR LF.
    No Python object is made for a row, so it is the path for large tables
    and for writing files (see :func:`write_csv`).

    Parameters and errors are those of :func:`table`. A frame with columns
    beside the three inputs, or with them in another order, is written
    through :func:`table` and pandas, with the same bytes but without the
    speed.

    Examples
    --------
    >>> import veldran
    >>> veldran.table_bytes(([100], [1000], [0.65])).split(b"\\r\\n")
    [b'temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,note', b'100,1000,0.65,1.492327,1.496426,0.864296,1.075644,1157,', b'']
    """
    references = _references(reference)
    options = _checked_options(_case_options(**beyond_z), references)
    count = _threads(threads)
    inputs, values, echoed = _prepared_table(frame_or_arrays)
    echo = [_echo_array(column) for column in echoed]
    if (
        (inputs.frame is not None and list(inputs.frame.columns) != list(INPUT_COLUMNS))
        or inputs.units[:2] != _TABLE_UNITS[:2]
        or any(column is None for column in echo)
    ):
        given = inputs.frame if inputs.frame is not None else frame_or_arrays
        return (
            table(given, reference, threads=count, text=True, **beyond_z)
            .to_csv(index=False, lineterminator="\r\n")
            .encode()
        )
    header = ",".join(_column_names(references, _TABLE_UNITS, options)) + "\r\n"
    data, bad_row, status = _core.table_bytes(
        *values, count, *_TABLE_UNITS, references, *echo, header.encode(), options
    )
    if data is None:
        _refuse_row(inputs, values, bad_row, status)
    return data


def write_csv(
    path: Union[str, "os.PathLike[str]"],
    frame_or_arrays: Union["pandas.DataFrame", Mapping[str, Any], Sequence[Any]],
    reference: str | None = None,
    *,
    threads: int | None = None,
    **beyond_z: Any,
) -> None:
    """Writes :func:`table_bytes` to the file at path, which it replaces;
    nothing is written when a row is refused."""
    data = table_bytes(frame_or_arrays, reference, threads=threads, **beyond_z)
    with open(path, "wb") as file:
        file.write(data)
