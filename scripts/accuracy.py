#!/usr/bin/env python3
"""Writes docs/ACCURACY.md and docs/z-vs-pr.png from veldran's own table mode.

Usage: accuracy.py VELDRAN DOCS_DIR

Every figure in the document comes from runs of `VELDRAN --table
--reference dak,hy` over a grid of cases (and, for the comparison with
GERG-2008, of `--reference dak,gerg` over AGA8's five example gases): the chart fit's Z beside Z from the
Dranchuk-Abou-Kassem and Hall-Yarborough equations of state at the same stored
Tr and Pr. A case is
aimed at a chosen Tr and Pr through the pseudo-critical formulas at one
gravity; the stored values land within single-precision rounding of the aim,
and the document reports the stored values that the table printed.
"""
import csv
import io
import os
import struct
import subprocess
import sys
import tempfile

GRAVITY = "0.7"

# Band edges of the fit.
PRESSURE_BANDS = [("A", 0.2, 1.2), ("B", 1.2, 2.8), ("C", 2.8, 5.4)]
TEMPERATURE_BANDS = [(1, 1.05, 1.2), (2, 1.2, 1.4), (3, 1.4, 2.0), (4, 2.0, 3.0)]
POWER_RULE = ("power rule", 5.4, 15.0)

# The grid: cell centres 0.01 apart, so no case lies on an edge.
GRID_TR = [round(1.055 + 0.01 * i, 3) for i in range(195)]  # 1.055 .. 2.995
GRID_PR = [round(0.205 + 0.01 * i, 3) for i in range(1480)]  # 0.205 .. 14.995

# Either side of an edge, far enough that the stored value is surely on its
# side, near enough that the smooth change of Z across the gap is nothing.
EDGE_OFFSET = 1e-5
PRESSURE_EDGES = [0.2, 1.2, 2.8, 5.4]
TEMPERATURE_EDGES = [1.2, 1.4, 2.0]

PICTURE_TR = [1.05, 1.1, 1.2, 1.3, 1.5, 1.7, 2.0, 2.4, 3.0]
# The edges themselves are left out: a case aimed at one lands on either side.
PICTURE_PR = [pr for pr in (round(0.2 + 0.01 * i, 3) for i in range(1481)) if pr not in PRESSURE_EDGES]


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


G = single(float(GRAVITY))
TPC = G * 332.5754 + 158.051
PPC = (G * -33.61 + 19.733) * G + 671.468


def case_for(tr, pr):
    return f"{tr * TPC - 460.0!r},{pr * PPC!r},{GRAVITY}\n"


def run_table(veldran, cases):
    result = subprocess.run([veldran, "--table", "--reference", "dak,hy"], input="".join(cases).encode(),
                            stdout=subprocess.PIPE, check=True)
    rows = list(csv.DictReader(io.StringIO(result.stdout.decode(), newline="")))
    if len(rows) != len(cases):
        sys.exit(f"the table gave {len(rows)} rows for {len(cases)} cases")
    return rows


def figures(row):
    z = float(row["z_factor"]) if row["z_factor"] else None
    z_dak = float(row["z_dak"]) if row["z_dak"] else None
    return float(row["reduced_temperature"]), float(row["reduced_pressure"]), z, z_dak


def cell_of(tr, pr):
    if pr > POWER_RULE[1]:
        return POWER_RULE[0]
    for band, low, high in PRESSURE_BANDS:
        if low < pr < high:
            for number, t_low, t_high in TEMPERATURE_BANDS:
                if t_low < tr < t_high:
                    return f"{band}{number}"
    return None


def cell_names():
    return [f"{band}{number}" for band, _, _ in PRESSURE_BANDS for number, _, _ in TEMPERATURE_BANDS] + [POWER_RULE[0]]


def cell_ranges(name):
    if name == POWER_RULE[0]:
        return f"{POWER_RULE[1]:g} < Pr ≤ {POWER_RULE[2]:g}", "1.05 to 3.0"
    band = [b for b in PRESSURE_BANDS if b[0] == name[0]][0]
    temperature = [t for t in TEMPERATURE_BANDS if t[0] == int(name[1])][0]
    return f"{band[1]:g} to {band[2]:g}", f"{temperature[1]:g} to {temperature[2]:g}"


class Stats:
    def __init__(self):
        self.count = 0
        self.sum_abs = 0.0
        self.sum_rel = 0.0
        self.worst_abs = (-1.0, None)
        self.worst_rel = (-1.0, None)

    def add(self, tr, pr, z, z_dak):
        error = z - z_dak
        relative = error / z_dak * 100.0
        self.count += 1
        self.sum_abs += abs(error)
        self.sum_rel += abs(relative)
        if abs(error) > abs(self.worst_abs[0]) or self.worst_abs[1] is None:
            self.worst_abs = (error, (tr, pr))
        if abs(relative) > abs(self.worst_rel[0]) or self.worst_rel[1] is None:
            self.worst_rel = (relative, (tr, pr))


def place(at):
    return f"Tr {at[0]:.6f}, Pr {at[1]:.6f}"


def grid_statistics(rows):
    cells = {name: Stats() for name in cell_names()}
    overall = Stats()
    for row in rows:
        tr, pr, z, z_dak = figures(row)
        name = cell_of(tr, pr)
        if name is None or z is None or z_dak is None:
            sys.exit(f"a grid case outside every cell or without a Z: {row}")
        cells[name].add(tr, pr, z, z_dak)
        overall.add(tr, pr, z, z_dak)
    return cells, overall


# Hall-Yarborough against DAK, by band of Pr, where both cover the case.
HY_BANDS = [("0.2 to 1.2", 0.2, 1.2), ("1.2 to 2.8", 1.2, 2.8), ("2.8 to 5.4", 2.8, 5.4), ("5.4 to 15", 5.4, 15.0)]


def hy_statistics(rows):
    bands = {name: Stats() for name, _, _ in HY_BANDS}
    overall = Stats()
    for row in rows:
        if not row["z_hy"] or not row["z_dak"]:
            continue
        tr, pr = float(row["reduced_temperature"]), float(row["reduced_pressure"])
        z_hy, z_dak = float(row["z_hy"]), float(row["z_dak"])
        for name, low, high in HY_BANDS:
            if low < pr <= high:
                bands[name].add(tr, pr, z_hy, z_dak)
        overall.add(tr, pr, z_hy, z_dak)
    return bands, overall


def edge_cases():
    cases = []
    for edge in PRESSURE_EDGES:
        for tr in GRID_TR:
            cases.append(("Pr", edge, tr, case_for(tr, edge * (1 - EDGE_OFFSET)), case_for(tr, edge * (1 + EDGE_OFFSET))))
    for edge in TEMPERATURE_EDGES:
        for pr in GRID_PR:
            if pr < PRESSURE_EDGES[-1]:
                cases.append(("Tr", edge, pr, case_for(edge * (1 - EDGE_OFFSET), pr),
                              case_for(edge * (1 + EDGE_OFFSET), pr)))
    return cases


def edge_jumps(veldran):
    cases = edge_cases()
    rows = run_table(veldran, [c for case in cases for c in case[3:]])
    largest = {}
    for i, (kind, edge, _, _, _) in enumerate(cases):
        below, above = figures(rows[2 * i]), figures(rows[2 * i + 1])
        jump = above[2] - below[2]
        key = (kind, edge)
        if key not in largest or abs(jump) > abs(largest[key][0]):
            largest[key] = (jump, below, above)
    return largest


# The isotherms of the picture, each aimed just inside the fit's range where
# it ends on a bound: the single-precision value nearest 1.05 lies below it.
def picture_tr(tr):
    return 1.050001 if tr == 1.05 else 2.999999 if tr == 3.0 else tr


def picture_rows(veldran):
    cases = []
    for tr in PICTURE_TR:
        for pr in PICTURE_PR:
            cases.append(case_for(picture_tr(tr), pr))
        for edge in PRESSURE_EDGES:
            cases.append(case_for(picture_tr(tr), edge * (1 - EDGE_OFFSET)))
            cases.append(case_for(picture_tr(tr), edge * (1 + EDGE_OFFSET)))
    rows = run_table(veldran, cases)
    per_isotherm = len(PICTURE_PR) + 2 * len(PRESSURE_EDGES)
    return [rows[i * per_isotherm:(i + 1) * per_isotherm] for i in range(len(PICTURE_TR))]


def write_picture(isotherms, docs):
    with tempfile.TemporaryDirectory() as work:
        fit_path = os.path.join(work, "fit.dat")
        dak_path = os.path.join(work, "dak.dat")
        titles = []
        with open(fit_path, "w") as fit, open(dak_path, "w") as dak:
            for rows in isotherms:
                points = sorted(figures(row) for row in rows)
                points.sort(key=lambda p: p[1])
                titles.append(f"{points[0][0]:.2f}")
                previous_pr = None
                for tr, pr, z, z_dak in points:
                    # A blank line breaks the fit's line at each band edge.
                    if previous_pr is not None and any(previous_pr < e < pr for e in PRESSURE_EDGES):
                        fit.write("\n")
                    previous_pr = pr
                    if z is not None:
                        fit.write(f"{pr} {z}\n")
                    if z_dak is not None:
                        dak.write(f"{pr} {z_dak}\n")
                fit.write("\n\n")
                dak.write("\n\n")
        colours = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#17becf"]
        plots = []
        for i, title in enumerate(titles):
            plots.append(f"'{fit_path}' index {i} with lines lw 2 dt 1 lc rgb '{colours[i]}' title 'Tr {title}'")
            plots.append(f"'{dak_path}' index {i} with lines lw 1.5 dt 2 lc rgb '{colours[i]}' notitle")
        edges = "\n".join(f"set arrow from {e},graph 0 to {e},graph 1 nohead dt 3 lc rgb '#444444'" for e in PRESSURE_EDGES)
        script = f"""set terminal pngcairo size 1200,800 font 'DejaVu Sans,11'
set output '{os.path.join(docs, 'z-vs-pr.png')}'
set title 'Z against Pr: veldran chart fit (solid) and DAK (dashed); dotted lines at the band edges Pr {", ".join(f"{e:g}" for e in PRESSURE_EDGES)}'
set xlabel 'reduced pressure Pr'
set ylabel 'Z'
set xrange [0:15]
set yrange [0.2:1.8]
set key outside right
set grid
{edges}
plot {", ".join(plots)}
"""
        subprocess.run(["gnuplot"], input=script.encode(), check=True)


# Each method's range, as veldran applies it, and where it comes from.
VALIDITY = [
    ("Chart fit (veldran's own rules)", "Tr 1.05 to 3.0 and Pr 0.2 and up; Z = 1 below Pr 0.2",
     "the fit's twelve linear rules and its power rule, made from the Standing-Katz chart"),
    ("Dranchuk-Abou-Kassem (`--reference dak`)", "Tr 1.0 to 3.0, Pr 0.2 to 30",
     "P. M. Dranchuk and J. H. Abou-Kassem, J. Can. Pet. Tech. 14(3), 1975: the range of its fit to the chart"),
    ("GERG-2008, AGA8 Part 2 (`--reference gerg`)",
     "normal: 90 to 450 K up to 35 MPa (a note outside it); extended: 60 to 700 K up to 70 MPa; "
     "any composition of the 21 components; gas roots only (no figure where liquid-like)",
     "O. Kunz and W. Wagner, J. Chem. Eng. Data 57 (2012) 3032, its ranges of validity"),
    ("Hall-Yarborough (`--reference hy`)", "Tr 1.2 to 3.0, Pr 0.2 to 15",
     "K. R. Hall and L. Yarborough, Oil & Gas Journal, 18 June 1973: the chart up to Pr 15, "
     "less the isotherms Tr 1.05 to 1.15 that the authors leave out of their accuracy"),
    ("Chart pseudo-criticals (`--pseudo-critical chart`)", "any gravity",
     "the gravity rule the chart fit was made with"),
    ("Sutton pseudo-criticals (`--pseudo-critical sutton`)", "gravity 0.57 to 1.68",
     "R. P. Sutton, SPE 14265, 1985: the gases the rule was fitted to"),
    ("Piper-McCain-Corredor pseudo-criticals (`--pseudo-critical piper`, `--n2`)",
     "none checked: the paper's data ranges are not yet transcribed, so no note",
     "L. D. Piper, W. D. McCain Jr. and J. H. Corredor, SPE 26668, 1993: its coefficients and its critical "
     "constants of H2S, CO2 and N2; its check value, gravity 0.7 with 15 % CO2, is 363.9387708 deg R and "
     "738.3190068 psia"),
    ("Kay's rule (`--pseudo-critical kay`, `--composition`)", "any gas analysis of the 21 components",
     "W. B. Kay, Ind. Eng. Chem. 28, 1936; each component's critical point from B. E. Poling, J. M. Prausnitz "
     "and J. P. O'Connell, The Properties of Gases and Liquids, 5th ed., 2001, appendix A; molar masses of AGA "
     "Report No. 8, and M/28.9625 as the gravity"),
    ("Wichert-Aziz (`--h2s`, `--co2`)", "H2S to 0.738, CO2 to 0.544, 154 to 7026 psia, 40 to 300 deg F",
     "E. Wichert and K. Aziz, Hydrocarbon Processing 51, May 1972: the sour gases the correction was fitted to"),
    ("Lee-Gonzalez-Eakin viscosity (`--properties`)", "100 to 340 deg F, 100 to 8000 psia",
     "A. L. Lee, M. H. Gonzalez and B. E. Eakin, JPT 18, August 1966: the conditions measured; "
     "the paper's own coefficients"),
]


# The sour gas of T. Ahmed's worked example (Reservoir Engineering Handbook,
# chapter 2): gravity 0.7, 10 % H2S and 5 % CO2, at 160 deg F and 3500 psia.
SOUR_CASE = "160,3500,0.7\n"
SOUR_OPTIONS = ["--h2s", "0.1", "--co2", "0.05"]
SOUR_COLUMNS = [("reduced_temperature", "Tr"), ("reduced_pressure", "Pr"), ("z_factor", "Z, chart fit"),
                ("z_dak", "Z, DAK"), ("z_hy", "Z, Hall-Yarborough"), ("tpc_r", "Tpc, deg R"), ("ppc_psia", "Ppc, psia"),
                ("density_lb_ft3", "density, lb/ft3"), ("bg_ft3_scf", "Bg, ft3/scf"), ("cg_1_psi", "cg, 1/psi"),
                ("viscosity_cp", "viscosity, cp")]


def sour_rows(veldran):
    rows = []
    for extra in ([], SOUR_OPTIONS):
        command = [veldran, "--table", "--reference", "dak,hy", "--properties", "--z-from", "dak"] + extra
        result = subprocess.run(command, input=SOUR_CASE.encode(), stdout=subprocess.PIPE, check=True)
        rows.append(list(csv.DictReader(io.StringIO(result.stdout.decode(), newline="")))[0])
    return rows


# AGA Report No. 8's five example gases (NIST's public AGA8 repository,
# TESTDATA/Tables.xls) and the report's twelve states, 273.15 to 333.15 K and
# 0.101325, 6 and 12 MPa, in deg F and psia.
EXAMPLE_GASES = [
    ("Gulf Coast", "CH4=96.5222%,N2=0.2595%,CO2=0.5956%,C2=1.8186%,C3=0.4596%,iC4=0.0977%,nC4=0.1007%,"
     "iC5=0.0473%,nC5=0.0324%,nC6=0.0664%"),
    ("Amarillo", "CH4=90.6724%,N2=3.1284%,CO2=0.4676%,C2=4.5279%,C3=0.828%,iC4=0.1037%,nC4=0.1563%,"
     "iC5=0.0321%,nC5=0.0443%,nC6=0.0393%"),
    ("Ekofisk", "CH4=85.9063%,N2=1.0068%,CO2=1.4954%,C2=8.4919%,C3=2.3015%,iC4=0.3486%,nC4=0.3506%,"
     "iC5=0.0509%,nC5=0.048%"),
    ("High N2", "CH4=81.441%,N2=13.465%,CO2=0.985%,C2=3.3%,C3=0.605%,iC4=0.1%,nC4=0.104%"),
    ("High CO2", "CH4=81.212%,N2=5.702%,CO2=7.585%,C2=4.303%,C3=0.895%,iC4=0.151%,nC4=0.152%"),
]
EXAMPLE_STATES = [(t_k, p_mpa) for t_k in (273.15, 293.15, 313.15, 333.15) for p_mpa in (0.101325, 6.0, 12.0)]


def example_rows(veldran):
    """Each example gas at each state: the fit's, DAK's and GERG-2008's Z, the
    gravity being the analysis's own M/M_air (read from the note a first run
    gives), the pseudo-criticals Kay's rule over the analysis."""
    rows = []
    for name, analysis in EXAMPLE_GASES:
        command = [veldran, "--table", "--reference", "dak,gerg", "--composition", analysis]
        probe = subprocess.run(command, input=b"60,1000,0.6\n", stdout=subprocess.PIPE, check=True).stdout.decode()
        gravity = probe.split("analysis's M/M_air ")[1].split(" ")[0]
        cases = "".join(f"{round(t_k * 1.8 - 459.67, 6)!r},{p_mpa * 1e6 / 6894.757293168361!r},{gravity}\n"
                        for t_k, p_mpa in EXAMPLE_STATES)
        result = subprocess.run(command, input=cases.encode(), stdout=subprocess.PIPE, check=True)
        for (t_k, p_mpa), row in zip(EXAMPLE_STATES, csv.DictReader(io.StringIO(result.stdout.decode(), newline=""))):
            # DAK has no Z below Pr 0.2, where the fit's Z is 1.
            z_dak = float(row["z_dak"]) if row["z_dak"] else None
            rows.append((name, t_k, p_mpa, float(row["z_factor"]), z_dak, float(row["z_gerg"])))
    return rows


def document(cells, overall, jumps, count, hy_bands, hy_overall, sour, examples):
    lines = []
    out = lines.append
    out("# How accurate is the chart fit?")
    out("")
    out("This page is written by `make accuracy`; every figure on it comes from one run")
    out("of veldran's own table mode, `veldran --table --reference dak,hy`, over a grid of")
    out(f"{count:,} cases at gravity {GRAVITY}: Tr from {GRID_TR[0]} to {GRID_TR[-1]} and Pr from")
    out(f"{GRID_PR[0]} to {GRID_PR[-1]}, both in steps of 0.01, so that no case lies on a band")
    out("edge. The error is the fit's Z minus Z from the Dranchuk-Abou-Kassem equation")
    out("of state at the same stored Tr and Pr; the relative error is that difference")
    out("as a percentage of the DAK value. Places are the stored Tr and Pr that the")
    out("table printed.")
    out("")
    out(f"Over the whole grid the mean error is {overall.sum_abs / overall.count:.4f} in Z, or")
    out(f"{overall.sum_rel / overall.count:.2f} %; the worst is {overall.worst_abs[0]:+.4f} at {place(overall.worst_abs[1])},")
    out(f"and the worst relative error {overall.worst_rel[0]:+.2f} % at {place(overall.worst_rel[1])}.")
    out("")
    out("![Z against Pr, fit and DAK](z-vs-pr.png)")
    out("")
    out("## Error by cell")
    out("")
    out("| Cell | Pr | Tr | Cases | Mean abs. error | Worst error | at | Mean rel. error | Worst rel. error | at |")
    out("|---|---|---|---:|---:|---:|---|---:|---:|---|")
    for name in cell_names():
        s = cells[name]
        pr_range, tr_range = cell_ranges(name)
        out(f"| {name} | {pr_range} | {tr_range} | {s.count:,} | {s.sum_abs / s.count:.4f} | {s.worst_abs[0]:+.4f} | "
            f"{place(s.worst_abs[1])} | {s.sum_rel / s.count:.2f} % | {s.worst_rel[0]:+.2f} % | {place(s.worst_rel[1])} |")
    out("")
    out("## Jumps across the band edges")
    out("")
    out("The fit is a different formula in each cell, so Z jumps where a case crosses")
    out("an edge. Each row is the largest jump found along that edge: cases just")
    out(f"below and just above it (a relative {EDGE_OFFSET:g} either side), at every grid Tr for a")
    out("pressure edge and every grid Pr up to 5.4 for a temperature edge.")
    out("")
    out("| Edge | Largest jump in Z | Below: Tr, Pr, Z | Above: Tr, Pr, Z | DAK there |")
    out("|---|---:|---|---|---:|")
    for (kind, edge), (jump, below, above) in sorted(jumps.items(), key=lambda item: (item[0][0] != "Pr", item[0][1])):
        reference = below[3] if below[3] is not None else above[3]
        z_dak = f"{reference:.4f}" if reference is not None else "none"
        out(f"| {kind} {edge:g} | {jump:+.4f} | {below[0]:.6f}, {below[1]:.6f}, {below[2]:.4f} | "
            f"{above[0]:.6f}, {above[1]:.6f}, {above[2]:.4f} | {z_dak} |")
    out("")
    out("Below Pr 0.2 the fit gives Z = 1 exactly, so the Pr 0.2 row is the step from")
    out("that rule into band A.")
    out("")
    out("## Hall-Yarborough against DAK")
    out("")
    out("The two equations of state are both fits to the same chart, so their")
    out("difference is a measure of how well the chart itself is known. Over the grid")
    out(f"above, where both cover the case ({hy_overall.count:,} cases, Tr 1.2 and up), Hall-Yarborough's Z minus")
    out(f"DAK's is {hy_overall.sum_abs / hy_overall.count:.4f} on average, or {hy_overall.sum_rel / hy_overall.count:.2f} % of DAK's; the largest difference")
    out(f"is {hy_overall.worst_abs[0]:+.4f} at {place(hy_overall.worst_abs[1])}, the largest relative one {hy_overall.worst_rel[0]:+.2f} % at")
    out(f"{place(hy_overall.worst_rel[1])}.")
    out("")
    out("| Pr | Cases | Mean abs. difference | Largest | at | Mean rel. difference | Largest rel. | at |")
    out("|---|---:|---:|---:|---|---:|---:|---|")
    for name, _, _ in HY_BANDS:
        s = hy_bands[name]
        out(f"| {name} | {s.count:,} | {s.sum_abs / s.count:.4f} | {s.worst_abs[0]:+.4f} | {place(s.worst_abs[1])} | "
            f"{s.sum_rel / s.count:.2f} % | {s.worst_rel[0]:+.2f} % | {place(s.worst_rel[1])} |")
    out("")
    out("## Against GERG-2008 over the example gases")
    out("")
    out("GERG-2008 (AGA Report No. 8 Part 2) is the industry's reference equation for")
    out("a gas of known composition. Over the report's five example gases at its twelve")
    out("states (273.15 to 333.15 K, 0.101325 to 12 MPa), run as")
    out("`veldran --table --reference dak,gerg --composition ...` with each gas's own")
    out("gravity M/M_air and Kay's pseudo-criticals over its analysis, the fit's Z and")
    out("DAK's differ from GERG-2008's as follows (in per cent of GERG-2008's Z):")
    out("")
    fit = [100.0 * (z - g) / g for _, _, _, z, _, g in examples]
    dak = [None if d is None else 100.0 * (d - g) / g for _, _, _, _, d, g in examples]
    out("| | Cases | Mean abs. | Largest | at |")
    out("|---|---:|---:|---:|---|")
    for label, values in (("fit - GERG-2008", fit), ("DAK - GERG-2008", dak)):
        given = [i for i, v in enumerate(values) if v is not None]
        worst = max(given, key=lambda i: abs(values[i]))
        name, t_k, p_mpa = examples[worst][:3]
        out(f"| {label} | {len(given)} | {sum(abs(values[i]) for i in given) / len(given):.2f} % | "
            f"{values[worst]:+.2f} % | {name}, {t_k} K, {p_mpa:g} MPa |")
    out("")
    out("At 0.101325 MPa the gases lie below Pr 0.2, where the fit's Z is 1 and DAK")
    out("has none.")
    out("")
    out("| Gas | T (K) | P (MPa) | Z fit | Z DAK | Z GERG-2008 | fit - GERG (%) | DAK - GERG (%) |")
    out("|---|---:|---:|---:|---:|---:|---:|---:|")
    for (name, t_k, p_mpa, z, d, g), f, k in zip(examples, fit, dak):
        z_dak = "none" if d is None else f"{d:.6f}"
        dak_gerg = "none" if k is None else f"{k:+.2f}"
        out(f"| {name} | {t_k} | {p_mpa:g} | {z:.6f} | {z_dak} | {g:.6f} | {f:+.2f} | {dak_gerg} |")
    out("")
    out("## Where each method applies")
    out("")
    out("Outside its range a reference method's columns are empty and the row's note")
    out("says why; a correction or a property outside the data it was made from is")
    out("still given, with a note.")
    out("")
    out("| Method | Range | Source |")
    out("|---|---|---|")
    for method, applies, source in VALIDITY:
        out(f"| {method} | {applies} | {source} |")
    out("")
    out("## A worked sour-gas example")
    out("")
    out("T. Ahmed's Reservoir Engineering Handbook works the Wichert-Aziz correction")
    out("for a gas of gravity 0.7 with 10 % H2S and 5 % CO2 at 160 deg F and 3500 psia.")
    out("From the pseudo-criticals it reads off a chart, 395.5 deg R and 668.1 psia, it")
    out("finds epsilon = 20.735 deg R and corrected values of 374.8 deg R and 630.1 psia")
    out("(veldran's unit tests check its correction against these). veldran starts")
    out("from its own chart rule instead, and gives, with")
    out("`veldran --table --reference dak,hy --properties --z-from dak --h2s 0.1 --co2 0.05`")
    out("and, for comparison, the same gas taken as sweet:")
    out("")
    out("| | sweet | sour (H2S 0.1, CO2 0.05) |")
    out("|---|---:|---:|")
    for column, label in SOUR_COLUMNS:
        out(f"| {label} | {sour[0][column]} | {sour[1][column]} |")
    out("")
    out("The correction lowers Tpc by epsilon and Ppc by Ppc'/Ppc = Tpc'/(Tpc + B(1 - B)")
    out("epsilon), so the same gas sits at a higher Tr and Pr. The properties are")
    out("worked out from DAK's Z here (`--z-from dak`): for the sour gas the fit's power")
    out("rule, just above Pr 5.4, is several per cent below both equations of state.")
    out("")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    veldran, docs = sys.argv[1], sys.argv[2]
    grid = [case_for(tr, pr) for tr in GRID_TR for pr in GRID_PR]
    grid_rows = run_table(veldran, grid)
    cells, overall = grid_statistics(grid_rows)
    hy_bands, hy_overall = hy_statistics(grid_rows)
    jumps = edge_jumps(veldran)
    sour = sour_rows(veldran)
    write_picture(picture_rows(veldran), docs)
    with open(os.path.join(docs, "ACCURACY.md"), "w") as out:
        out.write(document(cells, overall, jumps, len(grid), hy_bands, hy_overall, sour, example_rows(veldran)))


if __name__ == "__main__":
    main()
