"""veldran's C library for the spreadsheet functions, through ctypes.

The one place where the add-in meets the library: it loads the library that
the extension bundles for this platform (or, in Debian's package, the
system's libveldran.so.1), declares the calls it makes and gives, for the
settings of a call (units, atmosphere, reference methods), a reader of one
figure and a reader of the note. It decides nothing about a case itself:
the figures, the statuses, the columns and the notes are the library's.

It calls the whole-row function, veldran_case_row: a case's row of table
mode, every column by its name (veldran_column_names) and the note as table
mode writes it. A column the row gains is a property with no change here.
"""

import ctypes
import os
import platform
import sys

# veldran_status values (include/veldran/veldran.h): a status above
# NO_RULE gives no figures.
OK = 0
NO_RULE = 1
UNKNOWN_UNIT = 12
BAD_ATMOSPHERE = 13
BAD_FRACTIONS = 16

# The settings of a row (veldran_settings' fields) that a call may give, as
# a dict: temperature_unit and pressure_unit (the units' values), atmosphere
# (0 for one standard atmosphere), references ("dak,hy"), pseudo_critical
# ("sutton"), h2s, co2 and n2 (mole fractions), properties (1 for their
# columns), z_from ("dak"), standard_temperature, standard_pressure and
# composition ("CH4=96.5%,N2=3.5%") and pseudo_pressure (1 for its column).
SETTINGS = ("temperature_unit", "pressure_unit", "atmosphere", "references", "pseudo_critical", "h2s", "co2",
            "properties", "z_from", "standard_temperature", "standard_pressure", "n2", "composition",
            "pseudo_pressure")

# The short names a cell may give for table mode's columns, each the one
# column it stands for; any other property is a column's whole name
# ("z_dak", "p_over_z_bara"), matched exactly.
ALIASES = {
    "z": "z_factor",
    "pr": "reduced_pressure",
    "tr": "reduced_temperature",
    "supercomp": "supercompressibility",
}

# The names a cell may give for a column whose name ends in the unit it is
# written in ("density" for "density_lb_ft3" or "density_kg_m3"): the
# column's name up to its unit, whole.
UNIT_FREE = {
    "pz": "p_over_z",
    "p_over_z": "p_over_z",
    "tpc": "tpc",
    "ppc": "ppc",
    "density": "density",
    "bg": "bg",
    "cg": "cg",
    "viscosity": "viscosity",
    "pseudo_pressure": "pseudo_pressure",
}


class _Figures(ctypes.Structure):
    _fields_ = [
        ("reduced_pressure", ctypes.c_double),
        ("reduced_temperature", ctypes.c_double),
        ("z_factor", ctypes.c_double),
        ("supercompressibility", ctypes.c_double),
        ("p_over_z", ctypes.c_double),
    ]


class _Settings(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_size_t),
        ("temperature_unit", ctypes.c_int),
        ("pressure_unit", ctypes.c_int),
        ("atmosphere", ctypes.c_double),
        ("references", ctypes.c_char_p),
        ("decimal_mark", ctypes.c_char),
        ("pseudo_critical", ctypes.c_char_p),
        ("h2s", ctypes.c_double),
        ("co2", ctypes.c_double),
        ("properties", ctypes.c_int),
        ("z_from", ctypes.c_char_p),
        ("standard_temperature", ctypes.c_double),
        ("standard_pressure", ctypes.c_double),
        ("n2", ctypes.c_double),
        ("composition", ctypes.c_char_p),
        ("pseudo_pressure", ctypes.c_int),
    ]


class _Row(ctypes.Structure):
    _fields_ = [
        ("figures", _Figures),
        ("notes", ctypes.c_uint),
        ("column_count", ctypes.c_size_t),
        ("text_length", ctypes.c_size_t),
    ]


def bundled_library_path():
    """The library the extension carries for this platform, or None."""
    here = os.path.dirname(os.path.abspath(__file__))
    machine = platform.machine().lower()
    if sys.platform.startswith("linux") and machine in ("x86_64", "amd64"):
        name = os.path.join("linux-x86_64", "libveldran.so.1")
    elif sys.platform == "win32" and machine in ("amd64", "x86_64"):
        name = os.path.join("windows-x64", "veldran.dll")
    else:
        return None
    path = os.path.join(os.path.dirname(here), "lib", name)
    return path if os.path.exists(path) else None


def _declare(library):
    double, c_int, size, pointer = ctypes.c_double, ctypes.c_int, ctypes.c_size_t, ctypes.POINTER
    signatures = {
        "veldran_status_text": (ctypes.c_char_p, [c_int]),
        "veldran_temperature_unit_from_name": (c_int, [ctypes.c_char_p, pointer(c_int)]),
        "veldran_pressure_unit_from_name": (c_int, [ctypes.c_char_p, pointer(c_int)]),
        "veldran_version": (ctypes.c_char_p, []),
        "veldran_case_row": (c_int, [pointer(_Settings), double, double, double, pointer(_Row), pointer(double),
                                     size, ctypes.c_char_p, size]),
        "veldran_column_names": (c_int, [pointer(_Settings), ctypes.c_char_p, size, pointer(size), pointer(size)]),
        "veldran_reference_name": (ctypes.c_char_p, [size]),
        "veldran_component_name": (ctypes.c_char_p, [size, size]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments


class Library:
    """The calls of one loaded copy of the library."""

    def __init__(self, path=None):
        path = path or bundled_library_path() or "libveldran.so.1"
        self._c = ctypes.CDLL(path)
        _declare(self._c)
        self._texts = {}

    def version(self):
        return self._c.veldran_version().decode("ascii")

    def status_text(self, status):
        text = self._texts.get(status)
        if text is None:
            text = self._c.veldran_status_text(status).decode("utf-8")
            self._texts[status] = text
        return text

    def temperature_unit(self, name):
        """The unit's value for a command-line name, or None."""
        return self._unit(self._c.veldran_temperature_unit_from_name, name)

    def pressure_unit(self, name):
        return self._unit(self._c.veldran_pressure_unit_from_name, name)

    @staticmethod
    def _unit(lookup, name):
        unit = ctypes.c_int(0)
        try:
            encoded = name.encode("utf-8")
        except (AttributeError, UnicodeError):
            return None
        return unit.value if lookup(encoded, ctypes.byref(unit)) == OK else None

    def reference_names(self):
        """The reference methods the library knows ("dak", ...)."""
        names = []
        while True:
            name = self._c.veldran_reference_name(len(names))
            if name is None:
                return tuple(names)
            names.append(name.decode("ascii"))

    def component_names(self):
        """Each component of a gas analysis with the names the library
        accepts it by, its own first: (("methane", "CH4", ...), ...)."""
        components = []
        while self._c.veldran_component_name(len(components), 0) is not None:
            names = []
            while True:
                name = self._c.veldran_component_name(len(components), len(names))
                if name is None:
                    break
                names.append(name.decode("utf-8"))
            components.append(tuple(names))
        return tuple(components)

    def settings_status(self, settings):
        """The library's status for these settings (see SETTINGS): OK where
        it takes them."""
        return self._columns(settings)[2]

    def settings_valid(self, settings):
        """Whether the library takes these settings."""
        return self.settings_status(settings) == OK

    def property_names(self, settings):
        """Every name a property may have under these settings: the short
        names and every column a reference method or the properties add."""
        names = list(ALIASES) + list(UNIT_FREE)
        for extra in self._extras(settings):
            names += [name for name in (self._columns(dict(settings, **extra))[1] or ()) if name != "note"]
        return list(dict.fromkeys(names))

    def _extras(self, settings):
        return [{}, {"properties": 1}, {"pseudo_pressure": 1}] + [
            {"references": ",".join(filter(None, (settings.get("references"), method))), "properties": properties}
            for method in self.reference_names()
            for properties in (0, 1)
        ]

    def figure_reader(self, name, settings):
        """A function of one case's temperature, pressure and gravity that
        gives the library's status and the named figure (NaN where it gives
        none), or None for a name that is no figure. The figure is the row's
        for the settings; one that only a reference method or the
        properties give is read from the row with them added."""
        name = ALIASES.get(name, name)
        stem = UNIT_FREE.get(name)
        for extra in self._extras(settings):
            row_settings, names, _ = self._columns(dict(settings, **extra))
            if names is None:
                return None
            index = next((i for i, column in enumerate(names) if column == name or self._in_unit(column, stem)), None)
            if index is not None and names[index] != "note":
                return self._row_value(row_settings, len(names), index)
        return None

    @staticmethod
    def _in_unit(column, stem):
        """Whether a column is the stem's, in whatever unit it is written."""
        return stem is not None and (column == stem or column.startswith(stem + "_"))

    def note_reader(self, settings):
        """A function of one case that gives the library's status and
        table mode's note for the settings, or None for settings the
        library refuses. Where the sour fractions are no mole fractions the
        row has no figures, and its note says so."""
        row_settings, names, _ = self._columns(settings)
        if names is None:
            return None
        case_row = self._c.veldran_case_row
        index = names.index("note")
        row = _Row()
        settings_ref, row_ref = ctypes.byref(row_settings), ctypes.byref(row)
        texts = [ctypes.create_string_buffer(4096)]

        def read(temperature, pressure, gravity):
            text = texts[0]
            status = case_row(settings_ref, temperature, pressure, gravity, row_ref, None, 0, text, len(text))
            if row.text_length > len(text):
                texts[0] = text = ctypes.create_string_buffer(row.text_length)
                status = case_row(settings_ref, temperature, pressure, gravity, row_ref, None, 0, text, len(text))
            if status > NO_RULE and status != BAD_FRACTIONS:
                return status, ""
            return status, text.raw[: row.text_length].split(b"\0")[index].decode("utf-8")

        return read

    def _columns(self, settings):
        """The settings as the library takes them, the names of the row's
        columns after the inputs and the library's status; (None, None,
        status) if it refuses them."""
        row_settings = _Settings(size=ctypes.sizeof(_Settings), decimal_mark=b".")
        for field, value in settings.items():
            setattr(row_settings, field, value.encode("utf-8") if isinstance(value, str) else value)
        size = ctypes.c_size_t()
        count = ctypes.c_size_t()
        buffer = ctypes.create_string_buffer(4096)
        status = self._c.veldran_column_names(ctypes.byref(row_settings), buffer, len(buffer), ctypes.byref(size),
                                              ctypes.byref(count))
        if status != OK:
            return None, None, status
        # The three inputs' names come first; the row gives the rest.
        names = buffer.raw[: size.value].decode("utf-8").split("\0")[3:]
        return row_settings, names, OK

    def _row_value(self, settings, count, index):
        case_row = self._c.veldran_case_row
        values = (ctypes.c_double * count)()
        row = _Row()
        settings_ref, row_ref = ctypes.byref(settings), ctypes.byref(row)

        def read(temperature, pressure, gravity):
            status = case_row(settings_ref, temperature, pressure, gravity, row_ref, values, count, None, 0)
            return status, values[index]

        return read
