"""The Calc add-in's component: VELDRAN and VELDRANNOTE.

Calc passes every argument as an any: a number, a text, None where it was
left out, or a range as a tuple of rows, with an empty text for an empty
cell in it. An empty cell on its own comes as the number 0. A unit or the
options left out, an empty text or that 0 (an empty cell: a unit is never a
number) take the default; any other number there is refused.

The component reads the arguments, pairs the cells of ranges of one shape (a
single value goes with every cell), hands each case to the library through
veldran_library and gives back a range of the same shape (one value for
single values, which one cell's formula shows).

A case with no figure gives #N/A; an argument that is no number where one
is wanted, or no unit, gives Err:502, Calc's error for an illegal argument.
In a range each cell gets its own value or error; a call that cannot be
read as a whole (ranges of different shapes) or whose only case is refused
raises IllegalArgumentException, which Calc shows as Err:502 too.
"""

import itertools
import math
import struct

import unohelper
from com.sun.star.lang import IllegalArgumentException
from org.veldran.calc import XVeldranFunctions

import veldran_library

# The service's name, which a document stores with each formula
# ("org.veldran.calc.Functions.veldran"): it never changes.
SERVICE_NAME = "org.veldran.calc.Functions"


def _calc_error(code):
    # Calc keeps an error inside a range as a NaN whose low bits hold the
    # error's code.
    return struct.unpack("<d", struct.pack("<Q", 0x7FF8000000000000 | code))[0]


NOT_AVAILABLE = _calc_error(0x7FFF)  # #N/A
ILLEGAL_ARGUMENT = _calc_error(502)  # Err:502
_REFUSED = object()


def _shape(values):
    """The rows and columns the arguments' ranges share, or None when every
    argument is a single value (a range of one cell counts as one)."""
    shape = None
    for value in values:
        if isinstance(value, tuple):
            here = (len(value), len(value[0]) if value else 0)
            if here == (1, 1):
                continue
            if 0 in here or shape not in (None, here) or any(len(row) != here[1] for row in value):
                raise IllegalArgumentException("ranges of different shapes", None, 0)
            shape = here
    return shape


def _cells(value, count):
    """An argument's values, one a case in the range's order."""
    if isinstance(value, tuple):
        if len(value) == 1 and len(value[0]) == 1:
            return itertools.repeat(value[0][0], count)
        return itertools.chain.from_iterable(value)
    return itertools.repeat(value, count)


def _single(value):
    return value[0][0] if isinstance(value, tuple) else value


def _standard(value):
    temperature, comma, pressure = value.partition(",")
    if not comma:
        raise ValueError(value)
    # The library reads -0 as a pressure of 0 given (refused in an absolute
    # unit), +0 as none given.
    pressure = float(pressure)
    return {"standard_temperature": float(temperature), "standard_pressure": pressure if pressure != 0.0 else -0.0}


def _switch(value):
    if value.lower() not in ("on", "off"):
        raise ValueError(value)
    return {"properties": 1 if value.lower() == "on" else 0}


def _atmosphere(value):
    atmosphere = float(value)
    if not math.isfinite(atmosphere) or atmosphere <= 0:
        raise ValueError(value)
    return {"atmosphere": atmosphere}


# Each option of the options text, as a function of its value that gives
# the row's settings (veldran_library.SETTINGS), named as the command
# line names the option it stands for. The library checks the names and
# numbers it is given; these read the text.
OPTIONS = {
    "atmosphere": _atmosphere,
    "reference": lambda value: {"references": value},
    "h2s": lambda value: {"h2s": float(value)},  # the library refuses what is no mole fraction
    "co2": lambda value: {"co2": float(value)},
    "pseudo": lambda value: {"pseudo_critical": value},
    "zfrom": lambda value: {"z_from": value},
    "standard": _standard,
    "properties": _switch,
}


def _parse_options(text):
    """"atmosphere=14.5; reference=dak; h2s=0.1": the settings the options
    give, names in any case, each once; _REFUSED for any other text."""
    settings = {}
    seen = set()
    for item in text.split(";"):
        if not item.strip():
            continue
        name, equals, value = item.partition("=")
        name = name.strip().lower().replace("_", "").replace("-", "")
        value = value.strip()
        if not equals or name in seen or not value or name not in OPTIONS:
            return _REFUSED
        seen.add(name)
        try:
            settings.update(OPTIONS[name](value))
        except ValueError:
            return _REFUSED
    return settings


class _Readers:
    """The library's readers for one call: of a figure by its name, or of
    the note, for each distinct (temperature unit, pressure unit, options)
    the call meets, each read once."""

    def __init__(self, functions):
        self.library = functions.library
        self._known = functions.readers
        if len(self._known) > 4096:  # a sheet of ever new options texts
            self._known.clear()

    def figure(self, name, temperature_unit, pressure_unit, options):
        key = (name, temperature_unit, pressure_unit, options)
        reader = self._known.get(key)
        if reader is None:
            settings = self._settings(temperature_unit, pressure_unit, options)
            if settings is not _REFUSED and isinstance(name, str) and self.library.settings_valid(settings):
                reader = self.library.figure_reader(name.strip().lower(), settings)
            reader = self._known[key] = reader or _REFUSED
        return reader

    def note(self, temperature_unit, pressure_unit, options):
        key = ("note", temperature_unit, pressure_unit, options)
        reader = self._known.get(key)
        if reader is None:
            settings = self._settings(temperature_unit, pressure_unit, options)
            if settings is not _REFUSED:
                reader = self.library.note_reader(settings)
            reader = self._known[key] = reader or _REFUSED
        return reader

    def _settings(self, temperature_unit, pressure_unit, options):
        t_unit = self._unit(temperature_unit, self.library.temperature_unit)
        p_unit = self._unit(pressure_unit, self.library.pressure_unit)
        parsed = {} if _empty(options) else (_parse_options(options) if isinstance(options, str) else _REFUSED)
        if t_unit is None or p_unit is None or parsed is _REFUSED:
            return _REFUSED
        return dict(parsed, temperature_unit=t_unit, pressure_unit=p_unit)

    @staticmethod
    def _unit(value, lookup):
        if _empty(value):
            return 0  # deg F, psia
        return lookup(value.strip()) if isinstance(value, str) else None


def _empty(value):
    """Whether a unit or options argument is left out or an empty cell."""
    return value is None or value == "" or (type(value) is float and value == 0.0)


def _number(value):
    # Calc gives a number as a float; a text, a left-out argument or an
    # empty cell in a range is no number.
    return value if type(value) is float else None


class Functions(unohelper.Base, XVeldranFunctions):
    def __init__(self, context):
        self.context = context
        self.library = veldran_library.Library()
        # Readers by their arguments, kept from call to call: they hold
        # nothing of a case.
        self.readers = {}

    def veldran(self, propertyName, temperature, pressure, gravity, temperatureUnit, pressureUnit, options):
        arguments = (propertyName, temperature, pressure, gravity, temperatureUnit, pressureUnit, options)
        readers = _Readers(self)

        def figure(name, t, p, g, t_unit, p_unit, option):
            read = readers.figure(name, t_unit, p_unit, option)
            t, p, g = _number(t), _number(p), _number(g)
            if read is _REFUSED or t is None or p is None or g is None:
                return ILLEGAL_ARGUMENT
            status, value = read(t, p, g)
            if status > veldran_library.NO_RULE:
                # NaN, an infinity or a value beyond single precision: no
                # number the calculator takes.
                return ILLEGAL_ARGUMENT
            return NOT_AVAILABLE if value != value else value

        return self._call(arguments, figure)

    def veldranNote(self, temperature, pressure, gravity, temperatureUnit, pressureUnit, options):
        arguments = (temperature, pressure, gravity, temperatureUnit, pressureUnit, options)
        readers = _Readers(self)

        def note(t, p, g, t_unit, p_unit, option):
            read = readers.note(t_unit, p_unit, option)
            t, p, g = _number(t), _number(p), _number(g)
            if read is _REFUSED or t is None or p is None or g is None:
                return ILLEGAL_ARGUMENT
            status, text = read(t, p, g)
            if status > veldran_library.NO_RULE and status != veldran_library.BAD_FRACTIONS:
                return ILLEGAL_ARGUMENT
            return text

        return self._call(arguments, note)

    @staticmethod
    def _call(arguments, one):
        shape = _shape(arguments)
        if shape is None:
            value = one(*(_single(value) for value in arguments))
            if value is ILLEGAL_ARGUMENT:
                raise IllegalArgumentException("an argument the function does not take", None, 0)
            return ((value,),)
        rows, columns = shape
        count = rows * columns
        values = list(itertools.starmap(one, zip(*(_cells(value, count) for value in arguments))))
        return tuple(tuple(values[row * columns:(row + 1) * columns]) for row in range(rows))


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, SERVICE_NAME, (SERVICE_NAME,))
