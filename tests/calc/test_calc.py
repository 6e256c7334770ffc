"""The Calc add-in in a headless LibreOffice, against the library and table mode.

One office, with the extension installed into a throwaway profile by unopkg:
  - random cases in both unit systems, some with no rule, some below
    absolute zero or below zero pressure, some with options, as formulas
    cell by cell and as array formulas over ranges: every figure is the
    library's double (called here through ctypes), or #N/A where it gives
    none; every note is table mode's note for the case; each figure shown
    with the program's decimals (TEXT) is table mode's text;
  - the sheet saved as .ods, reopened and recalculated: the same values,
    and the formulas stored under the add-in's service name;
  - bad arguments: each an error value, and the office still answers;
    VELDRANNOTE's reason for each (the library's status text where the
    library refuses the settings);
  - N2 with piper, a gas analysis with kay, DETAIL and GERG-2008, through
    the options: the library's doubles and table mode's notes.
Usage: test_calc.py EXTENSION NATIVE_LIBRARY VELDRAN_PROGRAM [CASES]
Runs under Debian's /usr/bin/python3, whose uno module is LibreOffice's.
"""

import csv
import ctypes
import io
import math
import os
import random
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import office  # noqa: E402

from com.sun.star.sheet.CellFlags import FORMULA as FORMULA_CONTENT  # noqa: E402
from com.sun.star.sheet.FormulaResult import ERROR as FORMULA_ERROR  # noqa: E402

# The figures each case is asked for: the chart's five first (their digits
# are checked too), then the reference methods' Z; with a library that has
# the whole-row call, every method's (main() adds them).
PROPERTIES = ["z", "pr", "tr", "supercomp", "pz", "z_dak"]
# The reference lists the random cases' options name.
REFERENCES = [None, None, None, "dak"]
# Whether some random cases are sour (main() decides from the library).
SOUR = False
NOT_AVAILABLE = 32767  # #N/A
ILLEGAL_ARGUMENT = 502  # Err:502
TEMPERATURE_UNITS = {"F": 0, "C": 1, "K": 2, "R": 3}
PRESSURE_UNITS = {"psia": 0, "psig": 1, "bara": 2, "barg": 3, "kPa": 4, "MPa": 5}
# Roughly how many of each unit make one deg F above -459.67 and one psi.
PSI_IN = {"psia": 1, "psig": 1, "bara": 0.0689476, "barg": 0.0689476, "kPa": 6.89476, "MPa": 0.00689476}
P_OVER_Z_FORMAT = {"psia": "0", "psig": "0", "kPa": "0", "bara": "0.00", "barg": "0.00", "MPa": "0.000"}

failures = []
# The digits Calc shows without the program's minus sign (see below).
signless_zeros = []


def check(condition, message):
    if not condition:
        failures.append(message)
        if len(failures) <= 20:
            print("FAILED:", message, file=sys.stderr)


class Figures(ctypes.Structure):
    _fields_ = [(name, ctypes.c_double) for name in ("pr", "tr", "z", "supercomp", "pz")]


class Library:
    """The library's own answer for a case, called directly."""

    def __init__(self, path):
        self.c = ctypes.CDLL(path)
        self.c.veldran_compute_in_units.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_double, ctypes.c_int,
                                                    ctypes.c_double, ctypes.c_double, ctypes.POINTER(Figures)]
        self.c.veldran_z_dak.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.POINTER(ctypes.c_double)]
        self.c.veldran_standard_atmosphere.restype = ctypes.c_double
        self.whole_rows = hasattr(self.c, "veldran_case_row")
        if self.whole_rows:
            self.c.veldran_reference_name.restype = ctypes.c_char_p
            self.c.veldran_reference_name.argtypes = [ctypes.c_size_t]
            size, pointer = ctypes.c_size_t, ctypes.c_void_p
            self.c.veldran_column_names.argtypes = [pointer, ctypes.c_char_p, size, pointer, pointer]
            self.c.veldran_case_row.argtypes = [pointer, ctypes.c_double, ctypes.c_double, ctypes.c_double, pointer,
                                                pointer, size, ctypes.c_char_p, size]

    def status_text(self, status):
        self.c.veldran_status_text.restype = ctypes.c_char_p
        return self.c.veldran_status_text(status).decode()

    def component_name(self, component, name):
        self.c.veldran_component_name.restype = ctypes.c_char_p
        self.c.veldran_component_name.argtypes = [ctypes.c_size_t, ctypes.c_size_t]
        return self.c.veldran_component_name(component, name).decode()

    def reference_names(self):
        names = []
        while self.whole_rows and self.c.veldran_reference_name(len(names)) is not None:
            names.append(self.c.veldran_reference_name(len(names)).decode("ascii"))
        return names

    def columns(self, settings):
        """The row's column names after the inputs for the settings."""
        names = ctypes.create_string_buffer(4096)
        length, count = ctypes.c_size_t(), ctypes.c_size_t()
        assert self.c.veldran_column_names(ctypes.byref(settings), names, 4096, ctypes.byref(length),
                                           ctypes.byref(count)) == 0
        return names.raw[: length.value].decode().split("\0")[3:]

    def sour(self):
        """Whether the library's settings carry the sour fractions."""
        return self.whole_rows and "tpc_r" in self.columns(
            RowSettings(size=ctypes.sizeof(RowSettings), decimal_mark=b".", properties=1))

    def row_value(self, case, column, references=None, properties=0):
        """A column of the case's row by its name, from the whole-row call."""
        settings = RowSettings(size=ctypes.sizeof(RowSettings), temperature_unit=TEMPERATURE_UNITS[case.t_unit],
                               pressure_unit=PRESSURE_UNITS[case.p_unit], atmosphere=case.atmosphere or 0.0,
                               references=references.encode() if references else None, decimal_mark=b".",
                               h2s=case.h2s, co2=case.co2, properties=properties)
        names = self.columns(settings)
        count = ctypes.c_size_t(len(names))
        index = next(i for i, name in enumerate(names) if name == column or name.startswith(column + "_"))
        values = (ctypes.c_double * count.value)()
        row = (ctypes.c_char * 256)()
        status = self.c.veldran_case_row(ctypes.byref(settings), ctypes.c_double(case.t), ctypes.c_double(case.p),
                                         ctypes.c_double(case.g), row, values, count.value, None, 0)
        assert status in (0, 1), "a random case the library refuses: %r" % (case,)
        return values[index]

    def row(self, t, p, g, **fields):
        """The case's row for the settings' fields given, every column by
        its name, from the whole-row call."""
        fields = {name: value.encode() if isinstance(value, str) else value for name, value in fields.items()}
        settings = RowSettings(size=ctypes.sizeof(RowSettings), decimal_mark=b".", **fields)
        names = self.columns(settings)
        values = (ctypes.c_double * len(names))()
        row = (ctypes.c_char * 256)()
        status = self.c.veldran_case_row(ctypes.byref(settings), ctypes.c_double(t), ctypes.c_double(p),
                                         ctypes.c_double(g), row, values, len(names), None, 0)
        assert status in (0, 1), "a case the library refuses: %r %r" % ((t, p, g), fields)
        return dict(zip(names, values))

    def figures(self, case):
        if case.h2s or case.co2:
            # A sour case's figures are the whole row's only.
            values = {name: self.row_value(case, column, references="dak" if name == "z_dak" else None)
                      for name, column in ROW_COLUMNS.items()}
        else:
            values = self.sweet_figures(case)
        for name in PROPERTIES[6:]:
            if name.startswith("z_"):
                values[name] = self.row_value(case, name, references=name[2:])
            else:
                values[name] = self.row_value(case, name, properties=1)
        return values

    def sweet_figures(self, case):
        f = Figures()
        p_unit = PRESSURE_UNITS[case.p_unit]
        atmosphere = case.atmosphere if case.atmosphere is not None else self.c.veldran_standard_atmosphere(p_unit)
        status = self.c.veldran_compute_in_units(case.t, TEMPERATURE_UNITS[case.t_unit], case.p, p_unit,
                                                 ctypes.c_double(atmosphere), case.g, ctypes.byref(f))
        assert status in (0, 1), "a random case the library refuses: %r" % (case,)
        z = ctypes.c_double()
        self.c.veldran_z_dak(f.tr, f.pr, ctypes.byref(z))
        values = {name: getattr(f, name) for name in ("z", "pr", "tr", "supercomp", "pz")}
        values["z_dak"] = z.value
        return values


class RowSettings(ctypes.Structure):
    _fields_ = [("size", ctypes.c_size_t), ("temperature_unit", ctypes.c_int), ("pressure_unit", ctypes.c_int),
                ("atmosphere", ctypes.c_double), ("references", ctypes.c_char_p), ("decimal_mark", ctypes.c_char),
                ("pseudo_critical", ctypes.c_char_p), ("h2s", ctypes.c_double), ("co2", ctypes.c_double),
                ("properties", ctypes.c_int), ("z_from", ctypes.c_char_p), ("standard_temperature", ctypes.c_double),
                ("standard_pressure", ctypes.c_double), ("n2", ctypes.c_double), ("composition", ctypes.c_char_p),
                ("pseudo_pressure", ctypes.c_int)]


# The chart's figures by the columns of the row that hold them.
ROW_COLUMNS = {"z": "z_factor", "pr": "reduced_pressure", "tr": "reduced_temperature",
               "supercomp": "supercompressibility", "pz": "p_over_z", "z_dak": "z_dak"}


class Case:
    def __init__(self, t, p, g, t_unit, p_unit, atmosphere, references, sour=(0.0, 0.0)):
        self.t, self.p, self.g = t, p, g
        self.t_unit, self.p_unit = t_unit, p_unit
        self.atmosphere, self.references = atmosphere, references
        self.h2s, self.co2 = sour

    @property
    def options(self):
        parts = []
        if self.atmosphere is not None:
            parts.append("atmosphere=%r" % self.atmosphere)
        if self.references:
            parts.append("reference=" + self.references)
        if self.h2s or self.co2:
            parts.append("h2s=%r; co2=%r" % (self.h2s, self.co2))
        return "; ".join(parts)

    def __repr__(self):
        return "(%r %s, %r %s, %r, %r)" % (self.t, self.t_unit, self.p, self.p_unit, self.g, self.options)


def random_cases(count, seed=25):
    rng = random.Random(seed)
    cases = []
    for index in range(count):
        si = index % 2 == 1
        t_unit = rng.choice(["C", "K"] if si else ["F", "F", "R"])
        p_unit = rng.choice(["bara", "barg", "kPa", "MPa"] if si else ["psia", "psia", "psig"])
        # Mostly inside the chart, some beyond its Tr on either side, a few
        # below absolute zero or at a pressure below zero.
        f = rng.uniform(-150, 800) if rng.random() > 0.02 else rng.uniform(-600, -470)
        psi = rng.uniform(0, 10000) if rng.random() > 0.02 else rng.uniform(-50, -1)
        t = {"F": f, "R": f + 459.67, "C": (f - 32) / 1.8, "K": (f + 459.67) / 1.8}[t_unit]
        gauge = p_unit in ("psig", "barg")
        atmosphere = None
        if gauge and rng.random() < 0.3:
            atmosphere = 14.5 if p_unit == "psig" else 1.0
        p = psi * PSI_IN[p_unit] - (1.0 if gauge else 0.0) * (atmosphere or 1.0)
        digits = 3 if p_unit != "MPa" else 5
        references = rng.choice(REFERENCES)
        sour = (0.0, 0.0)
        if SOUR and rng.random() < 0.15:
            sour = (round(rng.uniform(0, 0.3), 3), round(rng.uniform(0, 0.3), 3))
        cases.append(Case(round(t, 2), round(p, digits), round(rng.uniform(0.55, 1.5), 4), t_unit, p_unit,
                          atmosphere, references, sour))
    return cases


def table_mode_rows(program, cases):
    """Each case's row as `veldran --table` writes it, run once per set of
    options: its figures' texts and its note."""
    groups = {}
    for index, case in enumerate(cases):
        groups.setdefault((case.t_unit, case.p_unit, case.atmosphere, case.references, case.h2s, case.co2),
                          []).append(index)
    rows = [None] * len(cases)
    for (t_unit, p_unit, atmosphere, references, h2s, co2), indices in groups.items():
        command = [program, "--table", "--temperature-unit", t_unit, "--pressure-unit", p_unit]
        if atmosphere is not None:
            command += ["--atmosphere", repr(atmosphere)]
        if references:
            command += ["--reference", references]
        if h2s or co2:
            command += ["--h2s", repr(h2s), "--co2", repr(co2)]
        text = "".join("%r,%r,%r\n" % (cases[i].t, cases[i].p, cases[i].g) for i in indices)
        output = subprocess.run(command, input=text, capture_output=True, text=True, check=True).stdout
        table = list(csv.reader(io.StringIO(output)))[1:]
        assert len(table) == len(indices), output
        for i, row in zip(indices, table):
            rows[i] = {"pr": row[3], "tr": row[4], "z": row[5], "supercomp": row[6], "pz": row[7], "note": row[8]}
    return rows


def column(index):
    """A column's letters from its index, 0 for A."""
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def fill_inputs(sheet, cases):
    sheet.getCellRangeByName("A1:F%d" % len(cases)).setDataArray(
        tuple((c.t, c.p, c.g, c.t_unit, c.p_unit, c.options) for c in cases))


def fill_cell_by_cell(sheet, cases):
    """One formula a cell from G on: the figures, the note, then the chart's
    five figures in the program's decimals."""
    formulas = []
    for row, case in enumerate(cases, start=1):
        # Half the cases without options leave them out, half point at
        # their empty cell (which Calc gives as 0).
        inputs = "A{0};B{0};C{0};D{0};E{0}".format(row) + (";F%d" % row if case.options or row % 2 else "")
        line = ['=VELDRAN("%s";%s)' % (name, inputs) for name in PROPERTIES]
        line.append("=VELDRANNOTE(%s)" % inputs)
        line += ['=TEXT(%s%d;"0.000000")' % (column(6 + i), row) for i in range(4)]
        line.append('=TEXT(%s%d;"%s")' % (column(6 + 4), row, P_OVER_Z_FORMAT[case.p_unit]))
        formulas.append(tuple(line))
    sheet.getCellRangeByName("G1:%s%d" % (column(6 + len(formulas[0]) - 1), len(cases))).setFormulaArray(
        tuple(formulas))


def fill_arrays(sheet, cases):
    """The same as array formulas: one a column over every case."""
    n = len(cases)
    inputs = "A1:A{0};B1:B{0};C1:C{0};D1:D{0};E1:E{0};F1:F{0}".format(n)
    for i, name in enumerate(PROPERTIES):
        sheet.getCellRangeByName("%s1:%s%d" % (column(6 + i), column(6 + i), n)).setArrayFormula(
            '=VELDRAN("%s";%s)' % (name, inputs))
    note = column(6 + len(PROPERTIES))
    sheet.getCellRangeByName("%s1:%s%d" % (note, note, n)).setArrayFormula("=VELDRANNOTE(%s)" % inputs)


def read_results(sheet, rows, columns):
    """The values of G1.. as rows, each error as ("error", code). The codes
    come from ERRORTYPE formulas beside the area, read in one call and then
    removed: a call per cell would take a good part of the test's time."""
    area = "G1:%s%d" % (column(6 + columns - 1), rows)
    data = [list(row) for row in sheet.getCellRangeByName(area).getDataArray()]
    first = 6 + columns + 1
    helper = sheet.getCellRangeByName("%s1:%s%d" % (column(first), column(first + columns - 1), rows))
    helper.setFormulaArray(tuple(tuple("=ERRORTYPE(%s%d)" % (column(6 + c), r + 1) for c in range(columns))
                                 for r in range(rows)))
    codes = helper.getDataArray()
    helper.clearContents(FORMULA_CONTENT)
    errors = sheet.getCellRangeByName(area).queryFormulaCells(FORMULA_ERROR)
    for address in errors.getRangeAddresses():
        for r in range(address.StartRow, address.EndRow + 1):
            for c in range(address.StartColumn, address.EndColumn + 1):
                data[r][c - 6] = ("error", int(codes[r][c - 6]))
    return data


def check_against_library(label, data, cases, figures, table, with_text):
    for row, case in enumerate(cases):
        got = data[row]
        for i, name in enumerate(PROPERTIES):
            expected = figures[row][name]
            where = "%s row %d %s %r" % (label, row + 1, name, case)
            if math.isnan(expected):
                check(got[i] == ("error", NOT_AVAILABLE), "%s: %r, where the library gives no figure" % (where, got[i]))
            else:
                check(isinstance(got[i], float) and got[i] == expected,
                      "%s: %r, the library's double is %r" % (where, got[i], expected))
        note = got[len(PROPERTIES)]
        check(note == table[row]["note"], "%s row %d note %r, table mode's is %r %r" % (
            label, row + 1, note, table[row]["note"], case))
        if with_text:
            for i, name in enumerate(("z", "pr", "tr", "supercomp", "pz")):
                index = {"z": 0, "pr": 1, "tr": 2, "supercomp": 3, "pz": 4}[name]
                shown = got[len(PROPERTIES) + 1 + index]
                expected = table[row][name]
                if expected == "":
                    check(isinstance(shown, tuple), "%s row %d TEXT(%s) %r where table mode has none" % (
                        label, row + 1, name, shown))
                elif expected.startswith("-") and float(expected) == 0 and shown == expected[1:]:
                    # A negative figure that rounds to zero: the program
                    # keeps its minus sign ("-0"), Calc's format drops it.
                    signless_zeros.append((row + 1, name, expected))
                else:
                    check(shown == expected, "%s row %d TEXT(%s) %r, table mode writes %r" % (
                        label, row + 1, name, shown, expected))


BAD_ARGUMENTS = [
    # (what, formula, the error it must give)
    ("a text temperature", '=VELDRAN("z";"hot";1000;0.65)', ILLEGAL_ARGUMENT),
    ("the text NaN", '=VELDRAN("z";"NaN";1000;0.65)', ILLEGAL_ARGUMENT),
    ("an unknown property", '=VELDRAN("colour";100;1000;0.65)', ILLEGAL_ARGUMENT),
    ("a number for the property", "=VELDRAN(1;100;1000;0.65)", ILLEGAL_ARGUMENT),
    ("an empty cell for the property", "=VELDRAN(Z1;100;1000;0.65)", ILLEGAL_ARGUMENT),
    ("an empty cell for the gravity (0: no rule)", '=VELDRAN("z";100;1000;Z1)', NOT_AVAILABLE),
    ("a left-out gravity", '=VELDRAN("z";100;1000;)', ILLEGAL_ARGUMENT),
    ("too few arguments", '=VELDRAN("z";100;1000)', ILLEGAL_ARGUMENT),
    ("an unknown temperature unit", '=VELDRAN("z";100;1000;0.65;"degC")', ILLEGAL_ARGUMENT),
    ("an unknown pressure unit", '=VELDRAN("z";100;1000;0.65;"F";"atm")', ILLEGAL_ARGUMENT),
    ("a number for a unit", '=VELDRAN("z";100;1000;0.65;1)', ILLEGAL_ARGUMENT),
    ("a number for the options", '=VELDRAN("z";100;1000;0.65;"F";"psia";2)', ILLEGAL_ARGUMENT),
    ("an unknown option", '=VELDRAN("z";100;1000;0.65;"F";"psia";"colour=blue")', ILLEGAL_ARGUMENT),
    ("an atmosphere of NaN", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=nan")', ILLEGAL_ARGUMENT),
    ("an atmosphere below zero", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=-1")', ILLEGAL_ARGUMENT),
    ("an unknown reference method", '=VELDRAN("z";100;1000;0.65;"F";"psia";"reference=xyz")', ILLEGAL_ARGUMENT),
    ("a gauge atmosphere of 0", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=0")', ILLEGAL_ARGUMENT),
    ("a text for H2S", '=VELDRAN("z";100;1000;0.65;"F";"psia";"h2s=some")', ILLEGAL_ARGUMENT),
    ("fractions beyond 1", '=VELDRAN("z";100;1000;0.65;"F";"psia";"h2s=0.7; co2=0.5")', ILLEGAL_ARGUMENT),
    ("an unknown pseudo-critical rule", '=VELDRAN("z";100;1000;0.65;"F";"psia";"pseudo=guess")', ILLEGAL_ARGUMENT),
    ("an unknown Z for the properties", '=VELDRAN("density";100;1000;0.65;"F";"psia";"zfrom=xyz")',
     ILLEGAL_ARGUMENT),
    ("an option twice", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=14;atmosphere=15")', ILLEGAL_ARGUMENT),
    ("a standard temperature at absolute zero", '=VELDRAN("bg";100;1000;0.65;"F";"psia";"standard=-459.67,14.7")',
     ILLEGAL_ARGUMENT),
    ("a standard temperature at absolute zero in deg C",
     '=VELDRAN("bg";37.8;68.9;0.65;"C";"bara";"standard=-273.15,1.01325")', ILLEGAL_ARGUMENT),
    ("a standard pressure of 0", '=VELDRAN("bg";100;1000;0.65;"F";"psia";"standard=60,0")', ILLEGAL_ARGUMENT),
    ("an impossible gravity (Ppc below 0)", '=VELDRAN("density";100;1000;65)', NOT_AVAILABLE),
    ("an impossible gravity's Ppc", '=VELDRAN("ppc";100;1000;65)', NOT_AVAILABLE),
    ("a temperature beyond single precision", '=VELDRAN("z";1E+39;1000;0.65)', ILLEGAL_ARGUMENT),
    ("ranges of different shapes", '=VELDRAN("z";A1:A3;B1:B2;0.65)', ILLEGAL_ARGUMENT),
    # Property names whole, never a prefix of a column's.
    ("the property p (a prefix of p_over_z)", '=VELDRAN("p";100;1000;0.65)', ILLEGAL_ARGUMENT),
    ("the property reduced", '=VELDRAN("reduced";100;1000;0.65)', ILLEGAL_ARGUMENT),
    ("the property fit", '=VELDRAN("fit";100;1000;0.65)', ILLEGAL_ARGUMENT),
    ("the property z_d", '=VELDRAN("z_d";100;1000;0.65;"F";"psia";"reference=dak")', ILLEGAL_ARGUMENT),
    ("the property zfactor", '=VELDRAN("zfactor";100;1000;0.65)', ILLEGAL_ARGUMENT),
    # Numbers in the options by the calculator's grammar, not Python's.
    ("an atmosphere of 1_4", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=1_4")', ILLEGAL_ARGUMENT),
    ("an atmosphere of inf", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=inf")', ILLEGAL_ARGUMENT),
    ("an atmosphere with blanks inside", '=VELDRAN("z";100;1000;0.65;"F";"psig";"atmosphere=14 .5")',
     ILLEGAL_ARGUMENT),
    ("an H2S of 0x1", '=VELDRAN("z";100;1000;0.65;"F";"psia";"h2s=0x1")', ILLEGAL_ARGUMENT),
    ("an atmosphere with psia", '=VELDRAN("z";100;1000;0.65;"F";"psia";"atmosphere=14")', ILLEGAL_ARGUMENT),
    ("an atmosphere with bara", '=VELDRAN("z";37.8;68.9;0.65;"C";"bara";"atmosphere=1")', ILLEGAL_ARGUMENT),
    ("a unit psi", '=VELDRAN("z";100;1000;0.65;"F";"psi")', ILLEGAL_ARGUMENT),
    # The nitrogen rule and a gas analysis, as the library takes them.
    ("an N2 with the chart's rule", '=VELDRAN("z";100;1000;0.65;"F";"psia";"n2=0.1")', ILLEGAL_ARGUMENT),
    ("an N2 with sutton", '=VELDRAN("z";100;1000;0.65;"F";"psia";"n2=0.1; pseudo=sutton")', ILLEGAL_ARGUMENT),
    ("kay without an analysis", '=VELDRAN("z";100;1000;0.65;"F";"psia";"pseudo=kay")', ILLEGAL_ARGUMENT),
    ("a plus fraction", '=VELDRAN("z";100;1000;0.65;"F";"psia";"composition=CH4=95%,C6+=5%")', ILLEGAL_ARGUMENT),
    ("an analysis summing to 90 %", '=VELDRAN("z";100;1000;0.65;"F";"psia";"composition=CH4=85%,N2=5%")',
     ILLEGAL_ARGUMENT),
    ("an analysis beside an H2S", '=VELDRAN("z";100;1000;0.65;"F";"psia";"composition=CH4=95%,N2=5%; h2s=0.1")',
     ILLEGAL_ARGUMENT),
    ("DETAIL's Z without an analysis", '=VELDRAN("z_aga8";100;1000;0.65;"F";"psia";"reference=aga8")',
     NOT_AVAILABLE),
    ("too many arguments", '=VELDRAN("z";100;1000;0.65;"F";"psia";"";9)', None),
    ("an error for an argument", '=VELDRAN("z";1/0;1000;0.65)', None),
]


# Why VELDRAN gives its error value, as VELDRANNOTE says it: (what, the
# note's formula, words the reason must hold). The library's own texts
# are looked up by status (status_text), not written here.
NOTE_REASONS = [
    ("the property p", '=VELDRANNOTE(100;1000;0.65;;;;"p")', ["no property 'p'", "z_factor", "p_over_z"]),
    ("the property zfactor", '=VELDRANNOTE(100;1000;0.65;;;;"zfactor")', ["no property 'zfactor'", "z_factor"]),
    ("a unit psi", '=VELDRANNOTE(100;1000;0.65;"F";"psi")', ["'psi'", "pressure unit", ("status", 12)]),
    ("a unit degC", '=VELDRANNOTE(100;1000;0.65;"degC")', ["'degC'", "temperature unit", ("status", 12)]),
    ("an unknown option", '=VELDRANNOTE(100;1000;0.65;"F";"psia";"colour=blue")',
     ["colour=blue", "no option 'colour'", "composition"]),
    ("an atmosphere of 1_4", '=VELDRANNOTE(100;1000;0.65;"F";"psig";"atmosphere=1_4")',
     ["atmosphere=1_4", "not a number"]),
    ("an atmosphere with psia", '=VELDRANNOTE(100;1000;0.65;"F";"psia";"atmosphere=14")',
     ["atmosphere=14", "only a gauge pressure unit"]),
    ("an atmosphere of 0", '=VELDRANNOTE(100;1000;0.65;"F";"psig";"atmosphere=0")', [("status", 13)]),
    ("an unknown method", '=VELDRANNOTE(100;1000;0.65;"F";"psia";"reference=dak,xyz")',
     ["reference=dak,xyz", ("status", 14)]),
    ("properties neither on nor off", '=VELDRANNOTE(100;1000;0.65;"F";"psia";"properties=maybe")',
     ["properties=maybe", "on or off"]),
    ("an N2 with the chart's rule", '=VELDRANNOTE(100;1000;0.65;"F";"psia";"n2=0.1")', ["n2=0.1", ("status", 15)]),
    ("a plus fraction", '=VELDRANNOTE(100;1000;0.65;"F";"psia";"composition=CH4=95%,C6+=5%")',
     ["composition=CH4=95%,C6+=5%", ("status", 15), ("component", 0), ("component", 20)]),
    ("a text gravity", '=VELDRANNOTE(100;1000;"light")', ["gravity is not a number", "light"]),
    ("a temperature beyond single precision", "=VELDRANNOTE(1E+39;1000;0.65)", [("status", 4)]),
    ("a good case with a property", '=VELDRANNOTE(100;1000;0.65;;;;"z")', []),
]


# The nitrogen rule, a gas analysis and its reference equations: (the
# options text, table mode's options, the settings' fields, the
# properties asked for). Each case's figure is the library's double for
# the same settings and its note table mode's for the same options.
ANALYSIS = "CH4=90.5%,C2H6=4.5%,C3H8=1.5%,N2=2%,CO2=1.5%"
NEW_OPTIONS = [
    ("n2=0.05; pseudo=piper", ["--n2", "0.05", "--pseudo-critical", "piper"],
     {"n2": 0.05, "pseudo_critical": "piper"}, ["z", "tpc", "ppc", "density", "fit_minus_dak_percent"]),
    ("H2S=0.02; co2=0.03; N2=0.1; pseudo=PIPER; reference=dak", ["--h2s", "0.02", "--co2", "0.03", "--n2", "0.1",
                                                                  "--pseudo-critical", "piper", "--reference", "dak"],
     {"h2s": 0.02, "co2": 0.03, "n2": 0.1, "pseudo_critical": "piper", "references": "dak"}, ["z", "z_dak", "pz"]),
    ("composition=%s; reference=aga8,gerg" % ANALYSIS, ["--composition", ANALYSIS, "--reference", "aga8,gerg"],
     {"composition": ANALYSIS, "references": "aga8,gerg"},
     ["z", "tpc", "z_aga8", "z_gerg", "fit_minus_aga8_percent", "fit_minus_gerg_percent"]),
    ("composition=%s; pseudo=piper; zfrom=gerg; properties=on" % ANALYSIS,
     ["--composition", ANALYSIS, "--pseudo-critical", "piper", "--z-from", "gerg", "--properties"],
     {"composition": ANALYSIS, "pseudo_critical": "piper", "z_from": "gerg", "properties": 1},
     ["z", "ppc", "density", "z_gerg", "cg"]),
    ("composition=%s; pseudo=kay" % ANALYSIS.lower().replace("ch4", "methane"),
     ["--composition", ANALYSIS, "--pseudo-critical", "kay"], {"composition": ANALYSIS, "pseudo_critical": "kay"},
     ["z", "tpc", "ppc"]),
    ("pseudo_pressure=on; zfrom=dak; reference=dak", ["--pseudo-pressure", "--z-from", "dak", "--reference", "dak"],
     {"pseudo_pressure": 1, "z_from": "dak", "references": "dak"}, ["z", "z_dak", "pseudo_pressure"]),
]
# The cases each set of options is checked over, deg F, psia and gravity:
# inside every range, beyond the chart's, and at a pressure where DETAIL
# and GERG-2008 leave their normal range.
NEW_OPTION_CASES = [(60.0, 14.696, 0.65), (100.0, 1000.0, 0.62), (250.0, 3500.0, 0.7), (-100.0, 2000.0, 0.6),
                    (150.0, 25000.0, 0.65), (400.0, 8000.0, 0.9)]


def check_new_options(doc, library, program):
    sheet = doc.Sheets.getByIndex(0)
    cases = NEW_OPTION_CASES
    sheet.getCellRangeByName("A1:C%d" % len(cases)).setDataArray(cases)
    expected = []
    first = 4
    for options, command_options, fields, names in NEW_OPTIONS:
        text = "".join("%r,%r,%r\n" % case for case in cases)
        output = subprocess.run([program, "--table"] + command_options, input=text, capture_output=True, text=True,
                                check=True).stdout
        table = list(csv.DictReader(io.StringIO(output)))
        # Every property the options text gives, and the notes, from one
        # array formula a column over the cases.
        for i, name in enumerate(names + ["note"]):
            letters = column(first + i)
            formula = ('=VELDRANNOTE(A1:A{n};B1:B{n};C1:C{n};"F";"psia";"{o}")' if name == "note" else
                       '=VELDRAN("{p}";A1:A{n};B1:B{n};C1:C{n};"F";"psia";"{o}")').format(n=len(cases), o=options,
                                                                                           p=name)
            sheet.getCellRangeByName("%s1:%s%d" % (letters, letters, len(cases))).setArrayFormula(formula)
        expected.append((options, fields, names, first, table))
        first += len(names) + 1
    doc.calculateAll()
    for options, fields, names, first, table in expected:
        for row, case in enumerate(cases):
            # Every column a name may ask for: the four methods' and the
            # properties', which change no other column's value.
            values = library.row(*case, **dict(fields, properties=1, references=",".join(library.reference_names())))
            for i, name in enumerate(names):
                key = ROW_COLUMNS.get(name, name)
                got = next(v for k, v in values.items() if k == key or k.startswith(key + "_")) if key in (
                    "tpc", "ppc", "density", "cg", "pz", "p_over_z", "pseudo_pressure") else values[key]
                cell = sheet.getCellRangeByName("%s%d" % (column(first + i), row + 1))
                where = "%s, case %r, %s" % (options, case, name)
                if math.isnan(got):
                    check(cell.getError() == NOT_AVAILABLE, "%s: %r where the library gives none" % (
                        where, cell.getError() or cell.getValue()))
                else:
                    check(cell.getError() == 0 and cell.getValue() == got, "%s: %r, the library's double is %r" % (
                        where, cell.getError() or cell.getValue(), got))
            note = sheet.getCellRangeByName("%s%d" % (column(first + len(names)), row + 1)).getString()
            check(note == table[row]["note"], "%s, case %r: note %r, table mode's is %r" % (
                options, case, note, table[row]["note"]))


def check_note_reasons(doc, library):
    sheet = doc.Sheets.getByIndex(0)
    for row, (_, formula, _) in enumerate(NOTE_REASONS, start=1):
        sheet.getCellRangeByName("A%d" % row).setFormula(formula)
    doc.calculateAll()
    for row, (what, formula, words) in enumerate(NOTE_REASONS, start=1):
        cell = sheet.getCellRangeByName("A%d" % row)
        note = cell.getString()
        check(cell.getError() == 0, "%s (%s): error %d, not a reason" % (what, formula, cell.getError()))
        for word in words:
            if isinstance(word, tuple) and word[0] == "status":
                word = library.status_text(word[1])
            elif isinstance(word, tuple):
                word = library.component_name(word[1], 0)
            check(word in note, "%s (%s): the note %r does not say %r" % (what, formula, note, word))
        if not words:
            check(note == "", "%s (%s): the note %r where the case has none" % (what, formula, note))


def check_bad_arguments(doc, the_office):
    sheet = doc.Sheets.getByIndex(0)
    for row, (what, formula, _) in enumerate(BAD_ARGUMENTS, start=1):
        sheet.getCellRangeByName("H%d" % row).setFormula(formula)
    # One range with a text, an empty cell and a good case: an error for
    # each bad one, the figure for the good one.
    sheet.getCellRangeByName("A1:A3").setDataArray(((100.0,), ("warm",), (100.0,)))
    sheet.getCellRangeByName("B1:B3").setDataArray(((1000.0,), (1000.0,), (1000.0,)))
    sheet.getCellRangeByName("C1:C2").setDataArray(((0.65,), (0.65,)))
    sheet.getCellRangeByName("D1:D3").setArrayFormula('=VELDRAN("z";A1:A3;B1:B3;C1:C3)')
    doc.calculateAll()
    for row, (what, formula, expected) in enumerate(BAD_ARGUMENTS, start=1):
        cell = sheet.getCellRangeByName("H%d" % row)
        error = cell.getError()
        if expected is None:
            check(error != 0, "%s (%s): no error value but %r" % (what, formula, cell.getValue()))
        else:
            check(error == expected, "%s (%s): error %d, not %d" % (what, formula, error, expected))
    errors = [sheet.getCellRangeByName("D%d" % r).getError() for r in (1, 2, 3)]
    check(errors == [0, ILLEGAL_ARGUMENT, ILLEGAL_ARGUMENT], "a range with a text and an empty cell: errors %r" % errors)
    check(abs(sheet.getCellRangeByName("D1").getValue() - 0.864296) < 5e-7, "the good case in that range")
    check(the_office.answers(), "LibreOffice no longer answers after the bad arguments")
    # An error cell in a range: Calc refuses the whole range before the
    # add-in sees it (Err:504 in every cell); through IFERROR each cell
    # has its own value or error.
    sheet.getCellRangeByName("K1:K3").setFormulaArray(((100.0,), ("=1/0",), (100.0,)))
    sheet.getCellRangeByName("L1:L3").setArrayFormula('=VELDRAN("z";IFERROR(K1:K3;"");1000;0.65)')
    sheet.getCellRangeByName("M1:M3").setArrayFormula('=VELDRANNOTE(IFERROR(K1:K3;"");1000;0.65)')
    doc.calculateAll()
    errors = [sheet.getCellRangeByName("L%d" % r).getError() for r in (1, 2, 3)]
    check(errors == [0, ILLEGAL_ARGUMENT, 0], "a range with an error cell through IFERROR: errors %r" % errors)
    check(abs(sheet.getCellRangeByName("L3").getValue() - 0.864296) < 5e-7, "the good case after the error cell")
    # A range of units and options with one refused in it: that cell's
    # error and reason alone.
    sheet.getCellRangeByName("N1:O3").setDataArray((("psia", "reference=dak"), ("psi", ""), ("psia", "n2=0.1")))
    sheet.getCellRangeByName("P1:P3").setArrayFormula('=VELDRAN("z";100;1000;0.65;"F";N1:N3;O1:O3)')
    sheet.getCellRangeByName("Q1:Q3").setArrayFormula('=VELDRANNOTE(100;1000;0.65;"F";N1:N3;O1:O3)')
    # A gas analysis from a sheet's cells, joined into the options' text.
    sheet.getCellRangeByName("R1:S2").setDataArray((("CH4", 95.0), ("N2", 5.0)))
    sheet.getCellRangeByName("T1").setArrayFormula(
        '=VELDRAN("z_gerg";100;1000;0.65;"F";"psia";"composition="&TEXTJOIN(",";1;R1:R2&"="&S1:S2&"%"))')
    doc.calculateAll()
    errors = [sheet.getCellRangeByName("P%d" % r).getError() for r in (1, 2, 3)]
    check(errors == [0, ILLEGAL_ARGUMENT, ILLEGAL_ARGUMENT], "a range of units and options: errors %r" % errors)
    reasons = [sheet.getCellRangeByName("Q%d" % r).getString() for r in (1, 2, 3)]
    check(reasons[0] == "" and "'psi'" in reasons[1] and reasons[2].startswith("n2=0.1: "),
          "a range of units and options: notes %r" % reasons)
    z_gerg = sheet.getCellRangeByName("T1")
    check(z_gerg.getError() == 0 and abs(z_gerg.getValue() - 0.914300) < 5e-7,
          "GERG-2008's Z from an analysis in cells: %r" % (z_gerg.getError() or z_gerg.getValue()))
    notes = [sheet.getCellRangeByName("M%d" % r).getString() for r in (1, 2, 3)]
    check(notes[0] == notes[2] == "" and "temperature is not a number" in notes[1],
          "the notes of a range with an error cell: %r" % notes)
    sheet.getCellRangeByName("J1").setFormula('=VELDRAN("z";100;1000;0.65)')
    doc.calculateAll()
    check(abs(sheet.getCellRangeByName("J1").getValue() - 0.864296) < 5e-7, "a good case after the bad ones")


def main():
    extension, native_library, program = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 2000
    started = time.monotonic()
    library = Library(native_library)
    # With the whole-row call, every reference method is a property and
    # some cases ask for all of them in their notes.
    methods = [name for name in library.reference_names() if name != "dak"]
    PROPERTIES.extend("z_" + name for name in methods)
    if methods:
        REFERENCES.append(",".join(["dak"] + methods))
    # With the sour fractions in the settings, some cases are sour, and the
    # gas properties are properties too.
    global SOUR
    SOUR = library.sour()
    if SOUR:
        PROPERTIES.extend(("tpc", "ppc", "density", "bg", "cg", "viscosity"))
    cases = random_cases(count)
    figures = [library.figures(case) for case in cases]
    table = table_mode_rows(program, cases)
    no_rule = sum(math.isnan(f["z"]) for f in figures)
    the_office = office.Office(extension)
    try:
        print("LibreOffice up, extension installed: %.1f s" % (time.monotonic() - started))
        doc = the_office.new_sheet()
        doc.Sheets.insertNewByName("arrays", 1)
        cells, arrays = doc.Sheets.getByIndex(0), doc.Sheets.getByIndex(1)
        for sheet in (cells, arrays):
            fill_inputs(sheet, cases)
        fill_cell_by_cell(cells, cases)
        fill_arrays(arrays, cases)
        moment = time.monotonic()
        doc.calculateAll()
        print("%d cases (%d with no rule), %d formulas cell by cell and %d array formulas (properties %s), "
              "recalculated in %.2f s" % (count, no_rule, count * (len(PROPERTIES) + 6), len(PROPERTIES) + 1,
                                          ", ".join(PROPERTIES), time.monotonic() - moment))
        width = len(PROPERTIES) + 1
        first = (read_results(cells, count, width + 5), read_results(arrays, count, width))
        check_against_library("cell by cell", first[0], cases, figures, table, True)
        check_against_library("array formula", first[1], cases, figures, table, False)

        path = the_office.path("cases.ods")
        doc.storeToURL(office.uno.systemPathToFileUrl(path), office.properties(FilterName="calc8"))
        doc.close(True)
        with zipfile.ZipFile(path) as saved:
            content = saved.read("content.xml").decode("utf-8")
        # ODF stores an add-in's call by its service and method, in capitals.
        for name in ("veldran", "veldranNote"):
            stored = "of:=ORG.VELDRAN.CALC.FUNCTIONS.%s(" % name.upper()
            check(stored in content, "the .ods does not store %s as %s" % (name, stored))
        doc = the_office.open(path)
        doc.calculateAll()
        again = (read_results(doc.Sheets.getByIndex(0), count, width + 5),
                 read_results(doc.Sheets.getByIndex(1), count, width))
        check(again == first, "the reopened .ods recalculates to other values")
        doc.close(True)

        doc = the_office.new_sheet()
        check_bad_arguments(doc, the_office)
        doc.close(True)
        doc = the_office.new_sheet()
        check_note_reasons(doc, library)
        check_new_options(doc, library, program)
        doc.close(True)
        print("%d notes saying why an argument is refused; %d sets of options with N2, piper, kay, a gas analysis, "
              "DETAIL and GERG-2008 over %d cases, the library's doubles and table mode's notes" % (
                  len(NOTE_REASONS), len(NEW_OPTIONS), len(NEW_OPTION_CASES)))
        print("bad arguments: %d formulas and a range, each an error value; LibreOffice still answers" % len(
            BAD_ARGUMENTS))
    finally:
        the_office.close()
    if signless_zeros:
        print("Calc's format shows %d negative figure(s) that round to zero without the program's minus sign: %s" % (
            len(signless_zeros), ", ".join("row %d %s %s" % zero for zero in signless_zeros[:5])))
    print("%.1f s in all" % (time.monotonic() - started))
    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        return 1
    print("Calc add-in: %d cases cell by cell and as array formulas, the library's doubles and table mode's notes "
          "and digits; the same after saving and reopening" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
