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
is wanted, no unit, no property or an option the library does not take
gives Err:502, Calc's error for an illegal argument, and VELDRANNOTE with
the same arguments (and the property after them) gives the reason as its
text. Whether the settings are taken is the library's to say (the status
of veldran_column_names); a refusal names the option after which the
library refuses them, with the library's own text for its status.
In a range each cell gets its own value or error; a call that cannot be
read as a whole (ranges of different shapes) or whose only case is refused
raises IllegalArgumentException, which Calc shows as Err:502 too. A range
with an error cell in it Calc refuses itself (Err:504) before the add-in
sees it; IFERROR(range; "") gives the add-in each other cell.
"""

import itertools
import re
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


class Refusal:
    """An argument the functions do not take, and why: VELDRAN gives
    Err:502 for it, VELDRANNOTE the reason."""

    def __init__(self, reason):
        self.reason = reason


class _Refused(ValueError):
    pass


# A number as the calculator's own grammar writes one, whole: a sign,
# digits with an optional point, an exponent led by E, e, D or d. No
# blanks, '_', "inf" or "nan", which Python's float() would take. Such a
# text's double is the nearest, as the library's reading gives it.
_NUMBER = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[EeDd][+-]?[0-9]+)?")


def _number_text(value):
    if not _NUMBER.fullmatch(value):
        raise _Refused("%r is not a number" % value)
    return float(value.replace("d", "e").replace("D", "e"))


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
        raise _Refused("standard takes a temperature and a pressure split by ',', not %r" % value)
    # The library reads -0 as a pressure of 0 given (refused in an absolute
    # unit), +0 as none given.
    pressure = _number_text(pressure.strip())
    return {"standard_temperature": _number_text(temperature.strip()),
            "standard_pressure": pressure if pressure != 0.0 else -0.0}


def _switch(field):
    def switch(value):
        if value.lower() not in ("on", "off"):
            raise _Refused("on or off, not %r" % value)
        return {field: 1 if value.lower() == "on" else 0}
    return switch


def _atmosphere(value):
    atmosphere = _number_text(value)
    # 0 in the library's settings is no atmosphere given; one given as 0 is
    # passed as what it is to the library, an atmosphere that is not
    # positive, which it refuses.
    return {"atmosphere": atmosphere if atmosphere != 0.0 else float("nan")}


# Each option of the options text, as a function of its value that gives
# the row's settings (veldran_library.SETTINGS), named as the command
# line names the option it stands for. They read the text alone; whether
# the library takes the settings is the library's to say.
OPTIONS = {
    "atmosphere": _atmosphere,
    "reference": lambda value: {"references": value},
    "h2s": lambda value: {"h2s": _number_text(value)},
    "co2": lambda value: {"co2": _number_text(value)},
    "n2": lambda value: {"n2": _number_text(value)},
    "pseudo": lambda value: {"pseudo_critical": value},
    "zfrom": lambda value: {"z_from": value},
    "standard": _standard,
    "properties": _switch("properties"),
    "pseudopressure": _switch("pseudo_pressure"),
    "composition": lambda value: {"composition": value},
}


def _parse_options(text):
    """"atmosphere=14.5; reference=dak; h2s=0.1": each item's text and the
    settings it gives, names in any case, each once; a Refusal for any
    other text."""
    items = []
    seen = set()
    for item in text.split(";"):
        if not item.strip():
            continue
        name, equals, value = item.partition("=")
        key = name.strip().lower().replace("_", "").replace("-", "")
        value = value.strip()
        item = item.strip()
        if not equals or not value:
            return Refusal("%s: an option is name=value" % item)
        if key not in OPTIONS:
            return Refusal("%s: no option %r; the options are %s" % (item, name.strip(), ", ".join(OPTIONS)))
        if key in seen:
            return Refusal("%s: the option %s is given twice" % (item, name.strip()))
        seen.add(key)
        try:
            items.append((item, key, OPTIONS[key](value)))
        except _Refused as refused:
            return Refusal("%s: %s" % (item, refused))
    return items


class _Readers:
    """The library's readers for one call: of a figure by its name, or of
    the note, for each distinct (temperature unit, pressure unit, options)
    the call meets, each read once; a Refusal where the arguments are none
    the library takes."""

    def __init__(self, functions):
        self.library = functions.library
        self._known = functions.readers
        if len(self._known) > 4096:  # a sheet of ever new options texts
            self._known.clear()

    def figure(self, name, temperature_unit, pressure_unit, options):
        key = (name, temperature_unit, pressure_unit, options)
        reader = self._known.get(key)
        if reader is None:
            reader = self._known[key] = self._figure(name, temperature_unit, pressure_unit, options)
        return reader

    def note(self, temperature_unit, pressure_unit, options):
        key = ("note", temperature_unit, pressure_unit, options)
        reader = self._known.get(key)
        if reader is None:
            settings = self.settings(temperature_unit, pressure_unit, options)
            reader = settings if isinstance(settings, Refusal) else self.library.note_reader(settings)
            self._known[key] = reader
        return reader

    def _figure(self, name, temperature_unit, pressure_unit, options):
        settings = self.settings(temperature_unit, pressure_unit, options)
        if isinstance(settings, Refusal):
            return settings
        if not isinstance(name, str) or not name.strip():
            return Refusal("the property is a name such as z, not %r" % (name,))
        reader = self.library.figure_reader(name.strip().lower(), settings)
        if reader is None:
            return Refusal("no property %r; the properties are %s" % (
                name, ", ".join(self.library.property_names(settings))))
        return reader

    def settings(self, temperature_unit, pressure_unit, options):
        """The row's settings for these arguments, checked by the library,
        or a Refusal that says why."""
        key = ("settings", temperature_unit, pressure_unit, options)
        settings = self._known.get(key)
        if settings is None:
            settings = self._known[key] = self._read_settings(temperature_unit, pressure_unit, options)
        return settings

    def _read_settings(self, temperature_unit, pressure_unit, options):
        units = {}
        for argument, value, lookup, field in (
                ("temperature unit", temperature_unit, self.library.temperature_unit, "temperature_unit"),
                ("pressure unit", pressure_unit, self.library.pressure_unit, "pressure_unit")):
            unit = self._unit(value, lookup)
            if unit is None:
                return Refusal("%r: %s (the %s)" % (value, self.library.status_text(veldran_library.UNKNOWN_UNIT),
                                                    argument))
            units[field] = unit
        if _empty(options):
            items = []
        elif isinstance(options, str):
            items = _parse_options(options)
        else:
            return Refusal("the options are a text such as \"reference=dak; h2s=0.1\", not %r" % (options,))
        if isinstance(items, Refusal):
            return items
        settings = dict(units)
        for _, _, given in items:
            settings.update(given)
        status = self.library.settings_status(settings)
        if status != veldran_library.OK:
            return self._refused_settings(units, items, status)
        if "atmosphere" in settings and self.library.settings_status(
                dict(units, atmosphere=-1.0)) != veldran_library.BAD_ATMOSPHERE:
            # The library looks at an atmosphere only for a gauge unit: one
            # given with another would be read in a unit not chosen.
            item = next(item for item, key, _ in items if key == "atmosphere")
            return Refusal("%s: only a gauge pressure unit (psig or barg) takes an atmosphere" % item)
        return settings

    def _refused_settings(self, units, items, status):
        """Why the library refuses the settings: the first option after
        which it refuses them, with the library's reason."""
        settings = dict(units)
        for item, key, given in items:
            settings.update(given)
            status = self.library.settings_status(settings)
            if status != veldran_library.OK:
                reason = "%s: %s" % (item, self.library.status_text(status))
                if key == "composition":
                    reason += "; the components are %s" % "; ".join(
                        ", ".join(names) for names in self.library.component_names())
                return Refusal(reason)
        return Refusal(self.library.status_text(status))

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


def _inputs(t, p, g):
    """The case's numbers, or a Refusal naming the first that is none."""
    for name, value in (("temperature", t), ("pressure", p), ("gravity", g)):
        if _number(value) is None:
            return Refusal("the %s is not a number: %r" % (name, value))
    return None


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
            if isinstance(read, Refusal) or _inputs(t, p, g) is not None:
                return ILLEGAL_ARGUMENT
            status, value = read(t, p, g)
            if status > veldran_library.NO_RULE:
                # NaN, an infinity or a value beyond single precision: no
                # number the calculator takes.
                return ILLEGAL_ARGUMENT
            return NOT_AVAILABLE if value != value else value

        return self._call(arguments, figure)

    def veldranNote(self, temperature, pressure, gravity, temperatureUnit, pressureUnit, options, propertyName):
        arguments = (temperature, pressure, gravity, temperatureUnit, pressureUnit, options, propertyName)
        readers = _Readers(self)

        def note(t, p, g, t_unit, p_unit, option, name):
            read = readers.note(t_unit, p_unit, option)
            if not isinstance(read, Refusal) and not _empty(name):
                # Why VELDRAN gives no figure for this property, if that is
                # where its error lies.
                figure = readers.figure(name, t_unit, p_unit, option)
                read = figure if isinstance(figure, Refusal) else read
            refused = read if isinstance(read, Refusal) else _inputs(t, p, g)
            if refused is not None:
                return refused.reason
            status, text = read(t, p, g)
            if status > veldran_library.NO_RULE and status != veldran_library.BAD_FRACTIONS:
                return self.library.status_text(status)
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
