/* A C99 program that calls every function of the library's interface and
 * writes what each gives, one line per call: statuses as numbers, doubles as
 * their 64 bits in hex and as the library's figure text, texts as they are.
 * Built natively against libveldran.so and with mingw-w64 against
 * veldran.dll, its two outputs must be the same bytes (tests/windows/run.sh).
 * Usage: every_function [RANDOM_CASES] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <veldran/veldran.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

/* msvcrt's printf has no portable 64-bit conversion: two 32-bit halves. */
static void print_bits(double value)
{
    unsigned char bytes[sizeof value];
    unsigned long high = 0;
    unsigned long low = 0;
    size_t i;
    memcpy(bytes, &value, sizeof value);
    for (i = 0; i < 4; ++i) {
        low |= (unsigned long)bytes[i] << (8 * i);
        high |= (unsigned long)bytes[i + 4] << (8 * i);
    }
    printf(" %08lx%08lx", high, low);
}

static void print_double(double value, int decimals)
{
    char text[VELDRAN_FIGURE_TEXT_CAPACITY];
    size_t length = 0;
    veldran_status status = veldran_figure_text(value, decimals, text, sizeof text, &length);
    print_bits(value);
    printf(" %d:%s(%lu)", (int)status, text, (unsigned long)length);
}

static void print_figures(veldran_status status, const veldran_figures* f, int p_over_z_decimals)
{
    printf(" -> %d", (int)status);
    print_double(f->reduced_pressure, VELDRAN_FIGURE_DECIMALS);
    print_double(f->reduced_temperature, VELDRAN_FIGURE_DECIMALS);
    print_double(f->z_factor, VELDRAN_FIGURE_DECIMALS);
    print_double(f->supercompressibility, VELDRAN_FIGURE_DECIMALS);
    print_double(f->p_over_z, p_over_z_decimals);
    printf(" [%s]\n", veldran_status_text(status));
}

static void print_report(veldran_status status, const char* text, size_t length)
{
    printf("report %d (%lu)\n%s", (int)status, (unsigned long)length, text);
}

static void one_case(double t, double p, double g)
{
    veldran_figures f;
    char report[VELDRAN_REPORT_TEXT_CAPACITY];
    size_t length = 0;
    veldran_status status = veldran_compute(t, p, g, &f);
    double z = 0;
    printf("compute");
    print_bits(t);
    print_bits(p);
    print_bits(g);
    print_figures(status, &f, VELDRAN_P_OVER_Z_DECIMALS);
    status = veldran_report_text(t, p, g, report, sizeof report, &length);
    print_report(status, report, length);
    status = veldran_z_dak(f.reduced_temperature, f.reduced_pressure, &z);
    printf("z_dak -> %d", (int)status);
    print_double(z, VELDRAN_FIGURE_DECIMALS);
    printf(" [%s]\n", veldran_status_text(status));
}

static void one_case_in_units(double t, int t_unit, double p, int p_unit, double atmosphere, double g)
{
    veldran_figures f;
    char report[VELDRAN_REPORT_TEXT_CAPACITY];
    size_t length = 0;
    const veldran_temperature_unit tu = (veldran_temperature_unit)t_unit;
    const veldran_pressure_unit pu = (veldran_pressure_unit)p_unit;
    veldran_status status = veldran_compute_in_units(t, tu, p, pu, atmosphere, g, &f);
    const int decimals = veldran_p_over_z_decimals(pu);
    printf("in_units %d %d", t_unit, p_unit);
    print_bits(t);
    print_bits(p);
    print_bits(atmosphere);
    print_bits(g);
    print_figures(status, &f, decimals < 0 ? 0 : decimals);
    status = veldran_report_text_in_units(t, tu, p, pu, atmosphere, g, report, sizeof report, &length);
    print_report(status, report, length);
}

/* The whole row: its columns' names, figures, notes, values and texts. */
static void one_row(const char* references, int t_unit, int p_unit, double atmosphere, char decimal_mark, double t,
                    double p, double g)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    char names[512];
    char text[4096];
    double values[16];
    size_t length = 0;
    size_t count = 0;
    size_t i;
    size_t at = 0;
    veldran_row row;
    veldran_status status;
    settings.temperature_unit = (veldran_temperature_unit)t_unit;
    settings.pressure_unit = (veldran_pressure_unit)p_unit;
    settings.atmosphere = atmosphere;
    settings.references = references;
    settings.decimal_mark = decimal_mark;
    status = veldran_column_names(&settings, names, sizeof names, &length, &count);
    printf("columns '%s' %d %d %c -> %d (%lu, %lu):", references == NULL ? "(null)" : references, t_unit, p_unit,
           decimal_mark == 0 ? '0' : decimal_mark, (int)status, (unsigned long)length, (unsigned long)count);
    for (i = 0; i < count; ++i) {
        printf(" %s", names + at);
        at += strlen(names + at) + 1;
    }
    status = veldran_case_row(&settings, t, p, g, &row, values, sizeof values / sizeof values[0], text, sizeof text);
    printf("\nrow");
    print_bits(t);
    print_bits(p);
    print_bits(g);
    print_figures(status, &row.figures, 0);
    printf("  notes %x, %lu columns, %lu bytes:", row.notes, (unsigned long)row.column_count,
           (unsigned long)row.text_length);
    at = 0;
    for (i = 0; i < row.column_count && status != VELDRAN_BUFFER_TOO_SMALL; ++i) {
        print_bits(values[i]);
        printf(" '%s'", text + at);
        at += strlen(text + at) + 1;
    }
    printf("\n");
}

static void rows_and_notes(void)
{
    unsigned bit;
    size_t i;
    veldran_settings old_size = VELDRAN_SETTINGS_INIT;
    veldran_row row;
    veldran_status status;
    char text[8];
    for (bit = 0; veldran_note_text(bit) != NULL; ++bit) {
        printf("note %u: %s\n", bit, veldran_note_text(bit));
    }
    for (i = 0; veldran_reference_name(i) != NULL; ++i) {
        printf("reference %lu: %s\n", (unsigned long)i, veldran_reference_name(i));
    }
    for (i = 0; veldran_component_name(i, 0) != NULL; ++i) {
        size_t name;
        printf("component %lu:", (unsigned long)i);
        for (name = 0; veldran_component_name(i, name) != NULL; ++name) {
            printf(" %s", veldran_component_name(i, name));
        }
        printf("\n");
    }
    one_row(NULL, VELDRAN_DEG_F, VELDRAN_PSIA, 0, '.', 100, 1000, 0.65);
    one_row("dak,HY", VELDRAN_DEG_C, VELDRAN_BARG, 0, ',', -280, -2, 0.65);
    one_row("dak", VELDRAN_DEG_F, VELDRAN_PSIA, 0, 0, -100, 100, 0.65);
    one_row("hy,", VELDRAN_DEG_F, VELDRAN_PSIA, 0, '.', 100, 1000, 0.65);
    one_row("dak", VELDRAN_KELVIN, VELDRAN_PSIG, -1, '.', 300, 1000, 0.65);
    one_row("dak", VELDRAN_DEG_F, VELDRAN_PSIA, 0, ';', 100, 1000, 0.65);
    one_row("dak", VELDRAN_DEG_F, VELDRAN_PSIA, 0, '.', 100, 1e39, 0.65);
    /* A caller that knows only the settings' first fields. */
    old_size.size = sizeof(size_t) + 2 * sizeof(int);
    printf("short settings -> %d\n", (int)veldran_case_row(&old_size, 100, 1000, 0.65, &row, NULL, 0, NULL, 0));
    old_size.size = sizeof(veldran_settings);
    status = veldran_case_row(&old_size, 100, 1000, 0.65, &row, NULL, 0, text, sizeof text);
    printf("small text -> %d (%lu)\n", (int)status, (unsigned long)row.text_length);
    printf("null row -> %d\n", (int)veldran_case_row(&old_size, 100, 1000, 0.65, NULL, NULL, 0, NULL, 0));
    {
        /* The same case with its inputs by name, as a table's header names them. */
        const veldran_input named[] = {{"temperature_f", 100}, {"pressure", 1000}, {"gravity", 0.65}};
        double named_values[32];
        status = veldran_case_row_by_name(&old_size, named, sizeof named / sizeof named[0], &row, named_values, 32,
                                          text, sizeof text);
        print_figures(status, &row.figures, 0);
        printf("  by name: notes %x, %lu columns: '%s'\n", row.notes, (unsigned long)row.column_count, text);
    }
    {
        const char* const header_names[] = {"Temperature, degF", "P_bar(g)",   "Gas SG", "CO2 (mol%)", "nC4",
                                            "pressure_psi",      "BHT (degC)", "well"};
        size_t n;
        for (n = 0; n < sizeof header_names / sizeof header_names[0]; ++n) {
            veldran_input_name read = {0, 0, 0, 0, 0, 0};
            status = veldran_read_input_name(header_names[n], &read);
            printf("name '%s' -> %d: input %d component %d units %d %d percent %d by unit %d\n", header_names[n],
                   (int)status, read.input, read.component, read.temperature_unit, read.pressure_unit, read.percent,
                   read.by_unit);
        }
    }
}

/* A small, fixed generator, so that both builds draw the same cases. */
static unsigned long next_random(unsigned long* state)
{
    *state = (*state * 1103515245UL + 12345UL) & 0x7fffffffUL;
    return *state;
}

static double uniform(unsigned long* state, double low, double high)
{
    return low + (high - low) * ((double)next_random(state) / 2147483648.0);
}

static void units_and_names(void)
{
    static const char* const names[] = {"F",    "c",   "K",   "r", "psia", "PSIG", "bara",
                                        "barg", "kpa", "MPa", "",  "x",    "°C"};
    size_t i;
    int unit;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        veldran_temperature_unit t = VELDRAN_DEG_F;
        veldran_pressure_unit p = VELDRAN_PSIA;
        const veldran_status ts = veldran_temperature_unit_from_name(names[i], &t);
        const veldran_status ps = veldran_pressure_unit_from_name(names[i], &p);
        printf("name '%s' -> %d %d, %d %d\n", names[i], (int)ts, (int)t, (int)ps, (int)p);
    }
    printf("null names -> %d %d\n", (int)veldran_temperature_unit_from_name(NULL, NULL),
           (int)veldran_pressure_unit_from_name(NULL, NULL));
    for (unit = -1; unit <= 6; ++unit) {
        printf("unit %d: atmosphere", unit);
        print_bits(veldran_standard_atmosphere((veldran_pressure_unit)unit));
        printf(" decimals %d\n", veldran_p_over_z_decimals((veldran_pressure_unit)unit));
    }
    for (unit = 0; unit <= 16; ++unit) {
        printf("status %d: %s\n", unit, veldran_status_text((veldran_status)unit));
    }
}

static void small_buffers(void)
{
    char text[4] = "xyz";
    size_t length = 0;
    veldran_status status = veldran_figure_text(1234.5678, 2, text, sizeof text, &length);
    printf("small figure buffer -> %d '%s' %lu\n", (int)status, text, (unsigned long)length);
    status = veldran_figure_text(1.0, 21, text, sizeof text, &length);
    printf("decimals 21 -> %d\n", (int)status);
    status = veldran_report_text(100, 1000, 0.65, text, sizeof text, &length);
    printf("small report buffer -> %d '%s' %lu\n", (int)status, text, (unsigned long)length);
    status = veldran_compute(100, 1000, 0.65, NULL);
    printf("null figures -> %d\n", (int)status);
    status = veldran_z_dak(1.5, 2.0, NULL);
    printf("null z -> %d\n", (int)status);
}

int main(int argc, char** argv)
{
    static const double edges[][3] = {
        {100, 1000, 0.65},  {0, 1000, 0.65},   {-459.67, 14.7, 0.6}, {60, 14.696, 0.55},
        {300, 5000, 1.2},   {100, 1e39, 0.65}, {1e38, 1000, 0.65},   {100, 1000, 1e-30},
        {-500, 1000, 0.65}, {100, -5, 0.65},   {100, 1000, 0},       {3.4028235e38, 3.4028235e38, 0.65},
    };
    /* Roughly one deg F and one psi in each unit, so that the random cases
     * fall in the chart's range in every unit. */
    static const double temperature_scale[] = {1, 0.5556, 0.5556, 1};
    static const double pressure_scale[] = {1, 1, 0.06895, 0.06895, 6.895, 0.006895};
    const long cases = argc > 1 ? strtol(argv[1], NULL, 10) : 2000;
    unsigned long state = 20261225UL;
    double nan_value;
    double infinity;
    size_t i;
    long n;
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    nan_value = strtod("nan", NULL);
    infinity = strtod("inf", NULL);
    printf("version %s\n", veldran_version());
    units_and_names();
    small_buffers();
    rows_and_notes();
    for (i = 0; i < sizeof edges / sizeof edges[0]; ++i) {
        one_case(edges[i][0], edges[i][1], edges[i][2]);
    }
    one_case(nan_value, 1000, 0.65);
    one_case(100, infinity, 0.65);
    one_case(100, 1000, -infinity);
    one_case_in_units(37.8, VELDRAN_DEG_C, 68.9, VELDRAN_BARA, 0, 0.65);
    one_case_in_units(300, VELDRAN_KELVIN, 60, VELDRAN_BARG, 1.01325, 0.7);
    one_case_in_units(300, VELDRAN_KELVIN, 60, VELDRAN_BARG, nan_value, 0.7);
    one_case_in_units(300, VELDRAN_KELVIN, 60, VELDRAN_BARG, -1, 0.7);
    one_case_in_units(300, (int)7, 60, VELDRAN_BARG, 1, 0.7);
    one_case_in_units(300, VELDRAN_DEG_R, 60, (int)9, 1, 0.7);
    one_case_in_units(1e38, VELDRAN_KELVIN, 60, VELDRAN_KPA, 0, 0.7);
    for (n = 0; n < cases; ++n) {
        const int t_unit = (int)(next_random(&state) % 4);
        const int p_unit = (int)(next_random(&state) % 6);
        const double t = uniform(&state, -100, 500);
        const double p = uniform(&state, 0, 12000);
        const double g = uniform(&state, 0.5, 1.8);
        const double atmosphere = uniform(&state, 10, 16);
        one_case(t, p, g);
        one_case_in_units(t * temperature_scale[t_unit], t_unit, p * pressure_scale[p_unit], p_unit,
                          atmosphere * pressure_scale[p_unit], g);
        {
            double z = 0;
            const double tr = uniform(&state, 0.9, 3.2);
            const double pr = uniform(&state, 0.1, 32);
            const veldran_status status = veldran_z_dak(tr, pr, &z);
            printf("z_dak");
            print_bits(tr);
            print_bits(pr);
            printf(" -> %d", (int)status);
            print_double(z, VELDRAN_FIGURE_DECIMALS);
            printf("\n");
        }
    }
    return fflush(stdout) == 0 ? 0 : 1;
}
