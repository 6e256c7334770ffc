/* veldran's calculation as a C library: the figures of one gas case, the
 * report's digits for a figure, the report's text, the DAK reference Z and
 * the version.
 *
 * The header is C99 and C++. Every function is a function of its arguments
 * alone: none allocates, none keeps state between calls, so any number of
 * threads may call any of them at once. None crashes on any argument: NaN,
 * infinities, values beyond the single-precision range and null pointers
 * each give a status.
 *
 * Stability (soname libveldran.so.1; veldran.dll on Windows): the layout of
 * veldran_figures, the parameters of every function and the value of every
 * status stay as they are for as long as the soname is 1. New inputs come as
 * new functions and new statuses beside these, never as changes to them, as
 * the units of temperature and pressure and the atmosphere did
 * (..._in_units), or as new fields at the end of veldran_settings, which
 * carries its own size, for the whole-row calls.
 */
#ifndef VELDRAN_VELDRAN_H
#define VELDRAN_VELDRAN_H

#include <stddef.h>

/* On Windows the DLL exports exactly these functions; a program calls them
 * through the import library, and needs no declaration of its own for it. */
#if defined(VELDRAN_BUILDING_LIBRARY) && defined(_WIN32)
#define VELDRAN_API __declspec(dllexport)
#elif defined(VELDRAN_BUILDING_LIBRARY) && defined(__GNUC__)
#define VELDRAN_API __attribute__((visibility("default")))
#else
#define VELDRAN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a call did. Figures come with VELDRAN_OK and VELDRAN_NO_RULE only. */
typedef enum veldran_status {
    VELDRAN_OK = 0,
    /* The chart has no rule for the case: the reduced pressure is 0.2 or
     * more and the reduced temperature lies outside 1.05 to 3.0. Pr and Tr
     * are given; Z, supercompressibility and P/Z are NaN. The same where the
     * gravity gives a pseudo-critical pressure or temperature that is not
     * above 0 (VELDRAN_NOTE_PPC_NOT_POSITIVE, VELDRAN_NOTE_TPC_NOT_POSITIVE):
     * then Pr, or Tr, is NaN as well, and so are the properties. */
    VELDRAN_NO_RULE = 1,
    /* An input is NaN. */
    VELDRAN_NOT_A_NUMBER = 2,
    /* An input is an infinity. */
    VELDRAN_INFINITE = 3,
    /* A finite input that single precision cannot hold: its magnitude rounds
     * beyond the largest single-precision value (about 3.4028235e38). */
    VELDRAN_BEYOND_SINGLE = 4,
    /* The inputs are each in range, but a reduced temperature or pressure is
     * not: a gravity where the pseudo-critical temperature or pressure is
     * near zero, with a large temperature or pressure. */
    VELDRAN_REDUCED_BEYOND_SINGLE = 5,
    /* A pointer that must not be null was null. */
    VELDRAN_NULL_POINTER = 6,
    /* The text and its terminating NUL do not fit the buffer; nothing was
     * written but an empty string (when the buffer has room for one). */
    VELDRAN_BUFFER_TOO_SMALL = 7,
    /* Decimals outside 0 to VELDRAN_MOST_DECIMALS. */
    VELDRAN_BAD_DECIMALS = 8,
    /* The DAK equation is no reference here: Tr outside 1.0 to 3.0, Pr
     * outside 0.2 to 30, or both. */
    VELDRAN_DAK_TR_OUTSIDE = 9,
    VELDRAN_DAK_PR_OUTSIDE = 10,
    VELDRAN_DAK_TR_AND_PR_OUTSIDE = 11,
    /* A unit that is none of veldran_temperature_unit's or
     * veldran_pressure_unit's values, or a name that is none of theirs. */
    VELDRAN_UNKNOWN_UNIT = 12,
    /* A gauge unit's atmosphere that is not a positive finite number. */
    VELDRAN_BAD_ATMOSPHERE = 13,
    /* A reference list with a name that is no reference method's (see
     * veldran_reference_name), or an empty name in it. */
    VELDRAN_UNKNOWN_REFERENCE = 14,
    /* A veldran_settings whose size is smaller than its first version's
     * (which ends at decimal_mark: 40 bytes on a 64-bit system), or a
     * decimal mark other than '.' and ','. */
    VELDRAN_BAD_SETTINGS = 15,
    /* veldran_settings' H2S and CO2 are not mole fractions from 0 to 1 that
     * add up to at most 1 (a NaN, a negative, a percentage): the row has no
     * figures and its note says why. */
    VELDRAN_BAD_FRACTIONS = 16,
    /* veldran_case_row_by_name's inputs: a name that is no input's and no
     * component's, an input or component named twice (or given by the
     * settings' composition too), no temperature or pressure, no gravity
     * where no gas analysis gives one, or a name with a unit other than
     * the settings'. */
    VELDRAN_UNKNOWN_INPUT = 17,
    /* A row's gas analysis that veldran does not take: a negative
     * fraction, or a sum more than 1 % from the whole. The row has no
     * figures. */
    VELDRAN_BAD_ANALYSIS = 18
} veldran_status;

/* The units an input may be given in: those of the command line's
 * --temperature-unit and --pressure-unit. kPa and MPa are absolute. */
typedef enum veldran_temperature_unit {
    VELDRAN_DEG_F = 0,
    VELDRAN_DEG_C = 1,
    VELDRAN_KELVIN = 2,
    VELDRAN_DEG_R = 3
} veldran_temperature_unit;

typedef enum veldran_pressure_unit {
    VELDRAN_PSIA = 0,
    VELDRAN_PSIG = 1,
    VELDRAN_BARA = 2,
    VELDRAN_BARG = 3,
    VELDRAN_KPA = 4,
    VELDRAN_MPA = 5
} veldran_pressure_unit;

/* The five figures of the report, each the double that the report rounds
 * to its printed digits. Every field is NaN where the status gives none. */
typedef struct veldran_figures {
    double reduced_pressure;     /* Pr */
    double reduced_temperature;  /* Tr */
    double z_factor;             /* Z */
    double supercompressibility; /* the square root of 1/Z */
    double p_over_z;             /* P/Z, psia */
} veldran_figures;

/* The decimals the report shows: six for every figure but P/Z, which it
 * shows as a whole number; table mode's DAK difference in percent has two. */
#define VELDRAN_FIGURE_DECIMALS 6
#define VELDRAN_P_OVER_Z_DECIMALS 0
#define VELDRAN_PERCENT_DECIMALS 2
#define VELDRAN_MOST_DECIMALS 20

/* Room for the longest figure text and its NUL: a sign, 309 digits of the
 * largest double, a point and VELDRAN_MOST_DECIMALS decimals. */
#define VELDRAN_FIGURE_TEXT_CAPACITY 332

/* One case: the temperature in deg F, the pressure in psia and the specific
 * gravity (air = 1), each rounded once to single precision as the calculator
 * stores an answer, then the calculator's own arithmetic. Returns VELDRAN_OK
 * or VELDRAN_NO_RULE with the figures; for a bad input (the first one in the
 * order temperature, pressure, gravity decides) its status, with every
 * figure NaN. A temperature of zero is a case like any other here. */
VELDRAN_API veldran_status veldran_compute(double temperature_f, double pressure_psia, double gravity,
                                           veldran_figures* figures);

/* A figure's text as the report and table mode write it: the value rounded
 * to 16 significant digits, that digit string rounded half away from zero to
 * the given decimals; a zero of either sign has no sign; no padding. A value
 * of 10^15 or more in magnitude, or one other than zero that would show only
 * zeros at those decimals, is written with six significant digits and an
 * exponent instead ("1.49233e-43"), as the columns write it, so the text is
 * at most 18 characters and the decimals (24 with the columns' six). NaN and the infinities are "nan", "inf" and "-inf"
 * (no row gives them as figures). Writes the text and a NUL into
 * buffer, which holds size characters; buffer may be null when size is 0.
 * When length is not null it receives the text's length without the NUL,
 * also when the buffer is too small, so that a caller knows what to give. */
VELDRAN_API veldran_status veldran_figure_text(double value, int decimals, char* buffer, size_t size, size_t* length);

/* Room for the longest report text and its NUL: five rows, each of 43
 * characters of indent and label, a figure of at most
 * VELDRAN_FIGURE_TEXT_CAPACITY - 1 characters and a line feed. */
#define VELDRAN_REPORT_TEXT_CAPACITY (5 * (43 + VELDRAN_FIGURE_TEXT_CAPACITY - 1 + 1) + 1)

/* The report of one case as the dialogue shows it under the answers: five
 * rows, each ended by a line feed, with the labels, the report's padding and
 * its "none" rows where the chart has no rule. The inputs are taken as
 * veldran_compute takes them and the status is the one it gives; for a bad
 * input the text is empty. Buffer, size and length as for
 * veldran_figure_text. */
VELDRAN_API veldran_status veldran_report_text(double temperature_f, double pressure_psia, double gravity, char* buffer,
                                               size_t size, size_t* length);

/* One case with its temperature and pressure in the given units. Each is
 * turned into deg F or psia by the calculator's one rule, in double
 * arithmetic with each operation rounded in this order:
 *   deg F = C x 1.8 + 32 = K x 1.8 - 459.67 = R - 459.67
 *   absolute = gauge + atmosphere             (in the gauge unit)
 *   psia = absolute x (Pa per unit) / 6894.757293168362
 * (a bar is 100000 Pa; deg F, psia and psig's absolute pass unchanged), and
 * then stored to single precision as veldran_compute stores them. The
 * atmosphere is used by VELDRAN_PSIG and VELDRAN_BARG only, and must then be
 * a positive finite number in that unit (veldran_standard_atmosphere gives
 * one standard atmosphere); for an absolute unit it is not looked at.
 * figures->p_over_z is in the pressure unit's absolute form (psia for psig,
 * bar for barg), by the inverse rule; the other figures are veldran_compute's
 * for the stored deg F and psia, so VELDRAN_DEG_F and VELDRAN_PSIA give
 * exactly what veldran_compute gives. Statuses: VELDRAN_UNKNOWN_UNIT, then
 * VELDRAN_BAD_ATMOSPHERE, then veldran_compute's, where a value that the
 * conversion takes beyond the single-precision range is
 * VELDRAN_BEYOND_SINGLE. */
VELDRAN_API veldran_status veldran_compute_in_units(double temperature, veldran_temperature_unit temperature_unit,
                                                    double pressure, veldran_pressure_unit pressure_unit,
                                                    double atmosphere, double gravity, veldran_figures* figures);

/* veldran_report_text for a case in units, as veldran_compute_in_units
 * takes them: P/Z's row is labelled with its absolute unit unless that is
 * psia ("P/Z (bar(a))        = 79.77"), with the unit's decimals. */
VELDRAN_API veldran_status veldran_report_text_in_units(double temperature, veldran_temperature_unit temperature_unit,
                                                        double pressure, veldran_pressure_unit pressure_unit,
                                                        double atmosphere, double gravity, char* buffer, size_t size,
                                                        size_t* length);

/* One standard atmosphere, 101325 Pa, in the unit, rounded once to double:
 * 14.695948775513449 psi, 1.01325 bar, 101.325 kPa, 0.101325 MPa. NaN for an
 * unknown unit. */
VELDRAN_API double veldran_standard_atmosphere(veldran_pressure_unit unit);

/* The decimals P/Z is shown with in the unit's absolute form: 0 for psia,
 * psig and kPa, 2 for bar, 3 for MPa; -1 for an unknown unit. */
VELDRAN_API int veldran_p_over_z_decimals(veldran_pressure_unit unit);

/* A unit from its command-line name, in any case: "F", "C", "K", "R";
 * "psia", "psig", "bara" (or "bar"), "barg", "kPa", "MPa". VELDRAN_UNKNOWN_UNIT for any
 * other name (then *unit is unchanged), VELDRAN_NULL_POINTER for a null one. */
VELDRAN_API veldran_status veldran_temperature_unit_from_name(const char* name, veldran_temperature_unit* unit);
VELDRAN_API veldran_status veldran_pressure_unit_from_name(const char* name, veldran_pressure_unit* unit);

/* Z from the Dranchuk-Abou-Kassem equation at a reduced temperature and
 * pressure, each first rounded to single precision as the calculator stores
 * them (the figures veldran_compute gives are unchanged by it). Outside the
 * equation's range (Tr 1.0 to 3.0, Pr 0.2 to 30) it gives a
 * VELDRAN_DAK_..._OUTSIDE status; then, and for a bad input, *z is NaN. */
VELDRAN_API veldran_status veldran_z_dak(double reduced_temperature, double reduced_pressure, double* z);

/* A short English sentence for a status; for the no-rule and DAK statuses
 * the note that table mode writes. Never null. */
VELDRAN_API const char* veldran_status_text(veldran_status status);

/* ---- Whole rows (symbol version VELDRAN_2) ------------------------------
 * A case as table mode writes its row: the figures, the notes (as flags and
 * as text) and each column's value and text, for the settings given. These
 * calls fill the row from the same description table mode writes its CSV
 * from, so a front end over them copies no column, note or digit rule.
 */

/* What a row is computed and written with. Start from
 * VELDRAN_SETTINGS_INIT, which sets size, then change the fields wanted.
 * Later versions of the library add fields at the end only: the library
 * reads the fields that size covers and gives every later one its default,
 * so a program built against this header keeps its meaning. */
typedef struct veldran_settings {
    size_t size; /* sizeof(veldran_settings) as the caller knows it */
    veldran_temperature_unit temperature_unit;
    veldran_pressure_unit pressure_unit;
    /* For VELDRAN_PSIG and VELDRAN_BARG, the atmosphere in that unit, a
     * positive finite number; 0 is one standard atmosphere. Not looked at
     * for an absolute unit. */
    double atmosphere;
    /* The reference methods, as --reference takes them: a comma-separated
     * list of names in any case ("dak", "DAK,hy"); NULL or "" for none. Their
     * columns follow the note, in the order veldran_reference_name gives. */
    const char* references;
    /* '.' or ',': the decimal mark of every figure's text. With ',' the notes
     * are joined by ", " instead of "; ", as table mode's --decimal-comma
     * writes them. 0 is '.'. */
    char decimal_mark;
    /* The pseudo-critical rule, as --pseudo-critical takes it: "chart" (the
     * default, and NULL or ""), "sutton", "piper" or "kay", in any case;
     * another name is VELDRAN_BAD_SETTINGS, and so is "kay", Kay's rule over
     * a gas analysis, without a composition. */
    const char* pseudo_critical;
    /* The mole fractions of H2S and CO2, as --h2s and --co2 take them, which
     * correct the pseudo-criticals by Wichert-Aziz; both 0 for a sweet gas.
     * Fractions that are not from 0 to 1, or add up to more than 1, give
     * VELDRAN_BAD_FRACTIONS and a row of empty figures whose note says why. */
    double h2s;
    double co2;
    /* Not 0: the six columns of --properties after the reference columns. */
    int properties;
    /* The properties' Z, as --z-from takes it: "fit" (the default, and NULL
     * or ""), or a reference method's name; another is
     * VELDRAN_UNKNOWN_REFERENCE. */
    const char* z_from;
    /* Bg's standard conditions in the settings' units, as --standard takes
     * them; a standard_pressure of +0, as VELDRAN_SETTINGS_INIT leaves it, is
     * the units' own (60 deg F and 14.696 psia, or 15 deg C and 101.325 kPa
     * with bar, kPa or MPa), and -0 is a pressure of 0 given (0 psig is one
     * atmosphere). A temperature at or below absolute zero, an absolute
     * pressure that is not above 0 or a value that is not finite, in the
     * settings' units, is VELDRAN_BAD_SETTINGS. */
    double standard_temperature;
    double standard_pressure;
    /* The mole fraction of N2, as --n2 takes it, checked with h2s and co2
     * (each 0 to 1, together at most 1). Only "piper" and "kay" have a term
     * for it: above 0 with "chart" or "sutton" it is VELDRAN_BAD_SETTINGS. */
    double n2;
    /* A gas analysis for every case, as --composition takes it
     * ("CH4=96.5222%,N2=0.2595%,..."); NULL or "" for none. With one, h2s,
     * co2 and n2 must be 0 (the analysis gives them), the gravity given is
     * used as given (a note gives the analysis's M/M_air and the
     * difference), and the rule is "kay" unless pseudo_critical names one.
     * An analysis veldran does not read (an unknown name or plus fraction,
     * a name twice, a negative value, a sum more than 1 % from the whole) is
     * VELDRAN_BAD_SETTINGS. */
    const char* composition;
    /* Not 0: the pseudo-pressure's column (--pseudo-pressure's) after the
     * properties' or in their place, from the Z z_from names. */
    int pseudo_pressure;
} veldran_settings;

#define VELDRAN_SETTINGS_INIT                                                                                          \
    {                                                                                                                  \
        sizeof(veldran_settings), VELDRAN_DEG_F, VELDRAN_PSIA, 0.0, NULL, '.', NULL, 0.0, 0.0, 0, NULL, 0.0, 0.0, 0.0, \
            NULL, 0                                                                                                    \
    }

/* The notes of a row, one bit each, in the order its note column writes
 * them: the inputs' as given, the fit's, then each reference method's own
 * (veldran_reference_name(i) names method i): DAK's and Hall-Yarborough's
 * two, its Tr, then its Pr, outside its range; AGA8 DETAIL's five and
 * then GERG-2008's five, each (no gas analysis, outside its normal range,
 * outside its extended range, no gas root, liquid-like; veldran_note_text
 * gives each). */
#define VELDRAN_NOTE_BELOW_ABSOLUTE_ZERO 0x1u
#define VELDRAN_NOTE_PRESSURE_BELOW_ZERO 0x2u
#define VELDRAN_NOTE_NO_RULE 0x4u
#define VELDRAN_NOTE_REFERENCE_TR(i) (0x8u << (2 * (i))) /* i = 0 (dak) or 1 (hy) */
#define VELDRAN_NOTE_REFERENCE_PR(i) (0x10u << (2 * (i)))
/* Then, after the methods' (VELDRAN_REFERENCE_NOTE_COUNT bits; these move
 * up by each method's notes that a later version adds, so
 * veldran_note_text is the lasting way to read a row's notes): the gravity
 * outside Sutton's data, fractions that are not mole fractions, a case
 * outside Wichert-Aziz's data, one outside Lee-Gonzalez-Eakin's, and
 * properties asked for where the pressure, the absolute temperature or the
 * gravity is not above 0; then a pseudo-critical pressure, and a
 * temperature, that is not above 0, where the row has no Pr (or Tr), no Z
 * and no property. */
#define VELDRAN_REFERENCE_METHOD_COUNT 4
#define VELDRAN_REFERENCE_NOTE_COUNT 14
#define VELDRAN_NOTE_SUTTON_GRAVITY (0x8u << VELDRAN_REFERENCE_NOTE_COUNT)
#define VELDRAN_NOTE_SOUR_FRACTIONS (0x10u << VELDRAN_REFERENCE_NOTE_COUNT)
#define VELDRAN_NOTE_WICHERT_AZIZ_RANGE (0x20u << VELDRAN_REFERENCE_NOTE_COUNT)
#define VELDRAN_NOTE_VISCOSITY_RANGE (0x40u << VELDRAN_REFERENCE_NOTE_COUNT)
#define VELDRAN_NOTE_PROPERTY_INPUTS (0x80u << VELDRAN_REFERENCE_NOTE_COUNT)
/* (0x100u to 0x800u << ... are the nitrogen rule's and a gas analysis's
 * notes: veldran_note_text gives them.) */
#define VELDRAN_NOTE_PPC_NOT_POSITIVE (0x1000u << VELDRAN_REFERENCE_NOTE_COUNT)
#define VELDRAN_NOTE_TPC_NOT_POSITIVE (0x2000u << VELDRAN_REFERENCE_NOTE_COUNT)
/* (0x4000u << ... is the pseudo-pressure's range note.) The fit has no rule
 * for a Tr printed at one of its bounds (1.050000): in place of
 * VELDRAN_NOTE_NO_RULE, whose text would contradict the figure. */
#define VELDRAN_NOTE_NO_RULE_AT_BOUND (0x8000u << VELDRAN_REFERENCE_NOTE_COUNT)
/* DAK, the properties' Z by default, has none for the case and the fit has:
 * the properties are worked out from the fit's (the z_from column says "fit"). */
#define VELDRAN_NOTE_PROPERTIES_FROM_FIT (0x10000u << VELDRAN_REFERENCE_NOTE_COUNT)

/* What veldran_case_row gives besides the values and texts. */
typedef struct veldran_row {
    veldran_figures figures; /* the fit's, as veldran_compute_in_units gives them */
    unsigned notes;          /* VELDRAN_NOTE_... flags */
    size_t column_count;     /* the row's columns for the settings: the values given */
    size_t text_length;      /* the bytes the columns' texts take, their NULs included */
} veldran_row;

/* One case as a row of table mode, its inputs in the settings' units and
 * stored as veldran_compute_in_units stores them. The columns are those of
 * table mode's header after the three inputs (veldran_column_names), so
 * the note is one of them. values, when value_count is not 0, receives
 * each column's value in order, as far as value_count goes: NaN where the
 * row has none, and for the note. text receives each column's text, one
 * after the other, each ended by a NUL: the figure's digits as table mode
 * writes them, with the settings' decimal mark, empty where there is none;
 * the note column's text is the notes joined. values may be null with a
 * value_count of 0, and text with a text_size of 0: then no texts are
 * written, and row->text_length still says what they take. Statuses: VELDRAN_NULL_POINTER (settings or row),
 * VELDRAN_BAD_SETTINGS, VELDRAN_UNKNOWN_UNIT, VELDRAN_BAD_ATMOSPHERE,
 * VELDRAN_UNKNOWN_REFERENCE, then veldran_compute_in_units's; with
 * VELDRAN_OK or VELDRAN_NO_RULE every column is given, and then
 * VELDRAN_BUFFER_TOO_SMALL if the texts did not fit (text is then an empty
 * string, where there is room for one, and row->text_length says what is
 * needed). For a bad input the figures are NaN, the notes 0, the values NaN
 * and every text empty. */
VELDRAN_API veldran_status veldran_case_row(const veldran_settings* settings, double temperature, double pressure,
                                            double gravity, veldran_row* row, double* values, size_t value_count,
                                            char* text, size_t text_size);

/* Table mode's header for the settings: every column's name, the three
 * inputs' first ("temperature_c", "pressure_barg", "gravity"), then those
 * veldran_case_row gives, each ended by a NUL, into buffer (size and length
 * as for veldran_figure_text, length counting every NUL but the last). count,
 * when not null, receives the number of names. Statuses as for
 * veldran_case_row's settings, and VELDRAN_BUFFER_TOO_SMALL. */
VELDRAN_API veldran_status veldran_column_names(const veldran_settings* settings, char* buffer, size_t size,
                                                size_t* length, size_t* count);

/* The text of note bit number bit (0 for VELDRAN_NOTE_BELOW_ABSOLUTE_ZERO,
 * 1, 2, then two for each reference method), as a row's note column writes
 * it; NULL beyond the last note. */
VELDRAN_API const char* veldran_note_text(unsigned bit);

/* The name of reference method i (0, 1, ...) as veldran_settings.references
 * and --reference take it: "dak", "hy", "aga8", "gerg"; NULL beyond the
 * last. */
VELDRAN_API const char* veldran_reference_name(size_t i);

/* The names of the gas analysis's component number component (0 to 20,
 * in AGA Report No. 8's order: methane, nitrogen, carbon dioxide, ethane,
 * ..., helium, argon), as veldran_settings.composition and --composition
 * accept them: name 0 is the component's own ("carbon dioxide"), 1, 2, ...
 * its others ("CO2"); any case, with '-', '_' and blanks counting for
 * nothing, is accepted too. NULL beyond the last component or name. */
VELDRAN_API const char* veldran_component_name(size_t component, size_t name);

/* ---- A case's inputs by name (symbol version VELDRAN_4) ----------------
 * A row's inputs as a table's header names them, read by table mode's own
 * rule, so a front end reading a frame or a sheet by its column names
 * keeps no list of names of its own. */

/* What a name (a header field's text) gives. */
typedef struct veldran_input_name {
    /* The input it names, by its place: 0 temperature, 1 pressure, 2
     * gravity, 3 h2s, 4 co2, 5 n2; -1 for none. */
    int input;
    /* Where it names no input: the gas analysis's component it names, 0
     * to 20 as veldran_component_name numbers them; otherwise -1. */
    int component;
    /* The unit the name gives its column ("Temp (degC)", "pressure_barg"),
     * as veldran_temperature_unit's and veldran_pressure_unit's values; -1
     * where it gives none. */
    int temperature_unit;
    int pressure_unit;
    /* Not 0: a mole fraction's column marked as percent ("H2S %",
     * "C1_pct"), whose values are 100 times the fraction. */
    int percent;
    /* Naming no input, the input its unit makes it where no other name
     * gives that one, as a header's "BHT (degC)" or "Druck (bar g)" is
     * (0 temperature, 1 pressure, with the unit above); otherwise -1. */
    int by_unit;
} veldran_input_name;

/* Reads one name as table mode reads a header field: in any case, with
 * blanks, '_', '-' and units as its header takes them ("Temperature, degF",
 * "P_bar(g)", "Gas SG", "CO2 (mol%)", "nC4"). VELDRAN_OK with *read filled;
 * VELDRAN_UNKNOWN_UNIT for a name of an input with a unit veldran does not
 * read ("pressure_psi"); VELDRAN_UNKNOWN_INPUT for a name of nothing
 * veldran takes ("well", "Density (kg/m3)"), or of a temperature or pressure
 * by its unit alone (then by_unit says which); input and component are -1;
 * VELDRAN_NULL_POINTER for a null name or read. */
VELDRAN_API veldran_status veldran_read_input_name(const char* name, veldran_input_name* read);

/* One input of a row: its name, read by veldran_read_input_name, and its
 * value, in the settings' units (a percent column's value is 100 times its
 * fraction). */
typedef struct veldran_input {
    const char* name;
    double value;
} veldran_input;

/* veldran_case_row for a row whose inputs come by name: the temperature,
 * the pressure and the gravity, and as the row gives them its H2S, CO2 and
 * N2 fractions (in place of the settings') and its gas analysis's
 * components, settled by --composition's rule (the h2s, co2 and n2 values
 * joining it; normalised within 1 % of the whole, with a note). A row
 * with an analysis may leave out the gravity: its M/M_air is then the
 * case's. A name whose unit is other than the settings', an input named
 * twice, a missing one (a name with a temperature's or pressure's
 * unit alone gives it where no other does, as in a header), or components beside the settings' composition
 * are VELDRAN_UNKNOWN_INPUT; a name with a unit veldran does not read
 * VELDRAN_UNKNOWN_UNIT; an analysis refused VELDRAN_BAD_ANALYSIS. The rest
 * as veldran_case_row; inputs may be null with an input_count of 0. */
VELDRAN_API veldran_status veldran_case_row_by_name(const veldran_settings* settings, const veldran_input* inputs,
                                                    size_t input_count, veldran_row* row, double* values,
                                                    size_t value_count, char* text, size_t text_size);

/* The library's version, "MAJOR.MINOR.PATCH": the calculator's own. */
VELDRAN_API const char* veldran_version(void);

#ifdef __cplusplus
}
#endif

#endif /* VELDRAN_VELDRAN_H */
