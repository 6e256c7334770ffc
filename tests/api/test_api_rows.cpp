// The library's whole-row calls against table mode: random cases given to
// veldran --table with a set of options and to veldran_case_row with the
// same settings, whose column names and texts must rebuild the program's
// CSV byte for byte; then what the calls refuse.
#include <veldran/veldran.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"

namespace {

// veldran_settings' first version, as the header first published it: the
// smallest size the library takes.
struct FirstSettings {
    size_t size;
    veldran_temperature_unit temperature_unit;
    veldran_pressure_unit pressure_unit;
    double atmosphere;
    const char* references;
    char decimal_mark;
};
constexpr std::size_t first_settings_size = sizeof(FirstSettings);

struct RowOptions {
    std::vector<std::string> arguments;  // after veldran --table
    veldran_settings settings;
};

veldran_settings settings_for(veldran_temperature_unit t, veldran_pressure_unit p, const char* references,
                              char decimal_mark)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    settings.temperature_unit = t;
    settings.pressure_unit = p;
    settings.references = references;
    settings.decimal_mark = decimal_mark;
    return settings;
}

// Names that end in NULs, as the calls give them, joined by separator.
// The same with the pseudo-critical rule, the sour gas and the properties.
veldran_settings with_properties(veldran_settings settings, const char* rule, double h2s, double co2,
                                 const char* z_from)
{
    settings.pseudo_critical = rule;
    settings.h2s = h2s;
    settings.co2 = co2;
    settings.properties = 1;
    settings.z_from = z_from;
    return settings;
}

std::string joined(const char* text, std::size_t count, char separator)
{
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            line += separator;
        }
        line += text;
        text += std::string(text).size() + 1;
    }
    return line;
}

std::string text(double value, char decimal_mark)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    std::string written(buffer);
    for (char& c : written) {
        if (c == '.') {
            c = decimal_mark;
        }
    }
    return written;
}

TEST(ApiRows, EveryColumnRebuildsTableModeByteForByte)
{
    const RowOptions options[] = {
        {{}, settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, nullptr, '.')},
        {{"--reference", "dak"}, settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak", '.')},
        {{"--reference", "HY,dak", "--decimal-comma"}, settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak,hy", ',')},
        {{"--temperature-unit", "C", "--pressure-unit", "barg", "--reference", "dak"},
         settings_for(VELDRAN_DEG_C, VELDRAN_BARG, "DAK", '.')},
        {{"--temperature-unit", "K", "--pressure-unit", "MPa", "--reference", "hy"},
         settings_for(VELDRAN_KELVIN, VELDRAN_MPA, "hy", 0)},
        // The properties, the sour gas and Sutton's rule: their columns too.
        {{"--reference", "dak,hy", "--properties"},
         with_properties(settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak,hy", '.'), nullptr, 0, 0, nullptr)},
        {{"--reference", "hy", "--pseudo-critical", "sutton", "--h2s", "0.1", "--co2", "0.05", "--properties",
          "--z-from", "hy", "--decimal-comma"},
         with_properties(settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "hy", ','), "Sutton", 0.1, 0.05, "HY")},
        {{"--temperature-unit", "C", "--pressure-unit", "bara", "--co2", "0.2", "--properties", "--z-from", "dak",
          "--standard", "15,1.01325"},
         [] {
             veldran_settings settings =
                 with_properties(settings_for(VELDRAN_DEG_C, VELDRAN_BARA, nullptr, '.'), "chart", 0, 0.2, "dak");
             settings.standard_temperature = 15;
             settings.standard_pressure = 1.01325;
             return settings;
         }()},
        // The pseudo-pressure's column, with the properties' and without.
        {{"--temperature-unit", "C", "--pressure-unit", "bara", "--reference", "dak", "--pseudo-pressure", "--z-from",
          "dak"},
         [] {
             veldran_settings settings = settings_for(VELDRAN_DEG_C, VELDRAN_BARA, "dak", '.');
             settings.z_from = "dak";
             settings.pseudo_pressure = 1;
             return settings;
         }()},
        // Every column there is: each method's, the properties' and the
        // pseudo-pressure's.
        {{"--reference", "dak,hy,aga8,gerg", "--properties", "--pseudo-pressure"},
         [] {
             veldran_settings settings = with_properties(
                 settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak,hy,aga8,gerg", '.'), nullptr, 0, 0, nullptr);
             settings.pseudo_pressure = 1;
             return settings;
         }()},
    };
    std::mt19937_64 engine(20261225);
    std::uniform_real_distribution<double> temperature(-500, 700);
    std::uniform_real_distribution<double> pressure(-50, 12000);
    std::uniform_real_distribution<double> gravity(0.5, 1.5);
    for (const RowOptions& option : options) {
        const veldran_settings& settings = option.settings;
        const char mark = settings.decimal_mark == ',' ? ',' : '.';
        const char separator = mark == ',' ? ';' : ',';
        char names[1024];
        std::size_t length = 0;
        std::size_t count = 0;
        ASSERT_EQ(veldran_column_names(&settings, names, sizeof names, &length, &count), VELDRAN_OK);
        std::string input;
        std::string expected = joined(names, count, separator) + "\r\n";
        for (int i = 0; i < 2000; ++i) {
            // Scaled so that most cases fall in the chart's range in any unit.
            const double t = temperature(engine) * (settings.temperature_unit == VELDRAN_DEG_F ? 1 : 0.5);
            const double p = pressure(engine) / (settings.pressure_unit == VELDRAN_MPA ? 145 : 1) /
                             (settings.pressure_unit == VELDRAN_BARG ? 14.5 : 1);
            const double g = gravity(engine);
            const std::string fields[3] = {text(t, mark), text(p, mark), text(g, mark)};
            input += fields[0] + separator + fields[1] + separator + fields[2] + "\n";
            // The library takes the doubles the program reads from those digits.
            veldran_row row;
            double values[16];
            char texts[4096];
            const auto read = [mark](const std::string& field) {
                std::string point(field);
                for (char& c : point) {
                    c = c == mark ? '.' : c;
                }
                return std::strtod(point.c_str(), nullptr);
            };
            const veldran_status status = veldran_case_row(&settings, read(fields[0]), read(fields[1]), read(fields[2]),
                                                           &row, values, 16, texts, sizeof texts);
            ASSERT_TRUE(status == VELDRAN_OK || status == VELDRAN_NO_RULE) << status << " " << fields[0];
            EXPECT_EQ(row.column_count + 3, count);
            EXPECT_EQ((row.notes & VELDRAN_NOTE_NO_RULE) != 0, status == VELDRAN_NO_RULE);
            EXPECT_EQ(std::isnan(row.figures.z_factor), status == VELDRAN_NO_RULE);
            EXPECT_TRUE(values[2] == row.figures.z_factor ||
                        (std::isnan(values[2]) && std::isnan(row.figures.z_factor)))
                << fields[0];
            expected += fields[0] + separator + fields[1] + separator + fields[2] + separator +
                        joined(texts, row.column_count, separator) + "\r\n";
        }
        std::vector<std::string> command = command_for(VELDRAN_BINARY);
        command.emplace_back("--table");
        command.insert(command.end(), option.arguments.begin(), option.arguments.end());
        const ProgramRun run = run_command(command, input);
        ASSERT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(run.output, expected) << option.arguments.size();
    }
}

TEST(ApiRows, NotesAreFlagsAndTextsInTheNoteColumnsOrder)
{
    const veldran_settings settings = settings_for(VELDRAN_DEG_C, VELDRAN_BARG, "dak,hy", '.');
    veldran_row row;
    char texts[4096];
    ASSERT_EQ(veldran_case_row(&settings, -280, -2, 0.65, &row, nullptr, 0, texts, sizeof texts), VELDRAN_OK);
    // Below absolute zero, Tr is below both methods' ranges; Pr is below them too.
    const unsigned expected = VELDRAN_NOTE_BELOW_ABSOLUTE_ZERO | VELDRAN_NOTE_PRESSURE_BELOW_ZERO |
                              VELDRAN_NOTE_REFERENCE_TR(0) | VELDRAN_NOTE_REFERENCE_PR(0) |
                              VELDRAN_NOTE_REFERENCE_TR(1) | VELDRAN_NOTE_REFERENCE_PR(1);
    EXPECT_EQ(row.notes, expected);
    std::string notes;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if ((row.notes >> bit & 1U) != 0) {
            notes += (notes.empty() ? "" : "; ") + std::string(veldran_note_text(bit));
        }
    }
    // The note column is the sixth, after the five figures.
    const char* at = texts;
    for (int column = 0; column < 5; ++column) {
        at += std::string(at).size() + 1;
    }
    EXPECT_EQ(std::string(at), notes);
    EXPECT_EQ(std::string(veldran_note_text(2)), veldran_status_text(VELDRAN_NO_RULE));
    // The components' names, each one the composition takes: a pure
    // component under every one of its names gives the same row.
    EXPECT_STREQ(veldran_component_name(0, 0), "methane");
    EXPECT_STREQ(veldran_component_name(2, 1), "CO2");
    EXPECT_EQ(veldran_component_name(21, 0), nullptr);
    EXPECT_EQ(veldran_component_name(0, 3), nullptr);
    std::size_t components = 0;
    for (; veldran_component_name(components, 0) != nullptr; ++components) {
        veldran_settings pure = VELDRAN_SETTINGS_INIT;
        pure.properties = 1;
        std::string first;
        for (std::size_t name = 0; veldran_component_name(components, name) != nullptr; ++name) {
            const std::string composition = std::string(veldran_component_name(components, name)) + "=100%";
            pure.composition = composition.c_str();
            veldran_row pure_row;
            double pure_values[16];
            char pure_texts[4096];
            // Helium's or water's Tr is outside the chart's: no Z, but the pseudo-criticals all the same.
            const veldran_status status =
                veldran_case_row(&pure, 300, 1000, 1.0, &pure_row, pure_values, 16, pure_texts, sizeof pure_texts);
            ASSERT_TRUE(status == VELDRAN_OK || status == VELDRAN_NO_RULE) << composition << " " << status;
            const std::string tpc = std::to_string(pure_values[6]);
            EXPECT_EQ(name == 0 ? (first = tpc) : tpc, first) << composition;
        }
    }
    EXPECT_EQ(components, 21U);
    EXPECT_STREQ(veldran_reference_name(0), "dak");
    EXPECT_EQ(veldran_reference_name(64), nullptr);
    unsigned last = 0;
    while (veldran_note_text(last) != nullptr) {
        ++last;
    }
    // The inputs' two, the fit's, then two for each method; others may follow.
    EXPECT_GE(last, 3 + 2 * static_cast<unsigned>([] {
                            std::size_t i = 0;
                            while (veldran_reference_name(i) != nullptr) {
                                ++i;
                            }
                            return i;
                        }()));
}

TEST(ApiRows, RefusedSettingsInputsAndBuffers)
{
    veldran_row row;
    double values[16];
    char texts[4096];
    char small[8] = "xxxxxxx";
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    struct Refusal {
        const char* what;
        veldran_settings settings;
        veldran_status status;
    };
    veldran_settings bad_mark = settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, nullptr, ';');
    veldran_settings unknown = settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak,", '.');
    veldran_settings bad_unit = settings_for(static_cast<veldran_temperature_unit>(9), VELDRAN_PSIA, nullptr, '.');
    veldran_settings bad_atmosphere = settings_for(VELDRAN_DEG_F, VELDRAN_PSIG, nullptr, '.');
    bad_atmosphere.atmosphere = -1;
    veldran_settings bad_rule = with_properties(settings, "standing", 0, 0, nullptr);
    veldran_settings bad_z_from = with_properties(settings, nullptr, 0, 0, "dak,hy");
    veldran_settings bad_standard = with_properties(settings, nullptr, 0, 0, nullptr);
    bad_standard.standard_temperature = -500;
    bad_standard.standard_pressure = 14.7;
    veldran_settings infinite_standard = bad_standard;
    infinite_standard.standard_temperature = 60;
    infinite_standard.standard_pressure = INFINITY;
    veldran_settings zero_standard = bad_standard;
    zero_standard.standard_temperature = -459.67;
    veldran_settings celsius_zero_standard = bad_standard;
    celsius_zero_standard.temperature_unit = VELDRAN_DEG_C;
    celsius_zero_standard.standard_temperature = -273.15;
    veldran_settings negative_standard = bad_standard;
    negative_standard.standard_temperature = 60;
    negative_standard.standard_pressure = -1e-300;
    veldran_settings given_zero_standard = bad_standard;
    given_zero_standard.standard_temperature = 60;
    given_zero_standard.standard_pressure = -0.0;
    const Refusal refusals[] = {
        {"standard at absolute zero", zero_standard, VELDRAN_BAD_SETTINGS},
        {"standard pressure of 0 given", given_zero_standard, VELDRAN_BAD_SETTINGS},
        {"standard at absolute zero in deg C", celsius_zero_standard, VELDRAN_BAD_SETTINGS},
        {"standard pressure below 0", negative_standard, VELDRAN_BAD_SETTINGS},
        {"rule", bad_rule, VELDRAN_BAD_SETTINGS},
        {"z from", bad_z_from, VELDRAN_UNKNOWN_REFERENCE},
        {"standard", bad_standard, VELDRAN_BAD_SETTINGS},
        {"infinite standard", infinite_standard, VELDRAN_BAD_SETTINGS},
        {"mark", bad_mark, VELDRAN_BAD_SETTINGS},
        {"reference", unknown, VELDRAN_UNKNOWN_REFERENCE},
        {"unit", bad_unit, VELDRAN_UNKNOWN_UNIT},
        {"atmosphere", bad_atmosphere, VELDRAN_BAD_ATMOSPHERE},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(veldran_case_row(&refusal.settings, 100, 1000, 0.65, &row, values, 16, texts, sizeof texts),
                  refusal.status)
            << refusal.what;
        EXPECT_TRUE(std::isnan(row.figures.z_factor)) << refusal.what;
        EXPECT_EQ(veldran_column_names(&refusal.settings, small, sizeof small, nullptr, nullptr), refusal.status);
        EXPECT_STREQ(small, "") << refusal.what;
    }
    // Every size below the first version's was never a veldran_settings,
    // however many of its fields it would cover: refused, not read.
    for (std::size_t size = 0; size < first_settings_size; ++size) {
        veldran_settings too_short = settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak", ',');
        too_short.size = size;
        EXPECT_EQ(veldran_case_row(&too_short, 100, 1000, 0.65, &row, values, 16, texts, sizeof texts),
                  VELDRAN_BAD_SETTINGS)
            << size;
        EXPECT_EQ(veldran_column_names(&too_short, small, sizeof small, nullptr, nullptr), VELDRAN_BAD_SETTINGS)
            << size;
    }
    // The first version's layout takes its own fields and keeps the
    // defaults of those it lacks: the chart's rule, a sweet gas, no
    // properties.
    veldran_settings first_layout =
        with_properties(settings_for(VELDRAN_DEG_F, VELDRAN_PSIA, "dak", ','), "sutton", 0.5, 0.5, "dak");
    first_layout.size = first_settings_size;
    ASSERT_EQ(veldran_case_row(&first_layout, 100, 1000, 0.65, &row, values, 16, texts, sizeof texts), VELDRAN_OK);
    EXPECT_EQ(row.column_count, 8U);
    EXPECT_STREQ(texts, "1,492327");  // Pr, with the first version's comma
    // Fractions that are not mole fractions: a row with no figures and the
    // note that says why, never a guess; the row's texts are all there.
    for (const auto& [h2s, co2] : {std::pair<double, double>{5, 0}, {-0.1, 0}, {0, NAN}, {0.6, 0.5}}) {
        const veldran_settings bad = with_properties(settings, nullptr, h2s, co2, nullptr);
        ASSERT_EQ(veldran_case_row(&bad, 100, 1000, 0.65, &row, values, 16, texts, sizeof texts), VELDRAN_BAD_FRACTIONS)
            << h2s << " " << co2;
        EXPECT_EQ(row.notes, VELDRAN_NOTE_SOUR_FRACTIONS);
        EXPECT_TRUE(std::isnan(row.figures.reduced_pressure));
        EXPECT_EQ(row.column_count, 13U);
        const char* at = texts;
        for (std::size_t column = 0; column < row.column_count; ++column) {
            const std::string field = at;
            EXPECT_TRUE(std::isnan(values[column])) << column;
            EXPECT_EQ(field, column == 5 ? veldran_status_text(VELDRAN_BAD_FRACTIONS) : "") << column;
            at += field.size() + 1;
        }
    }
    EXPECT_STREQ(veldran_note_text(3 + VELDRAN_REFERENCE_NOTE_COUNT), "gravity is outside 0.57 to 1.68 for Sutton");
    // Piper's rule by name, in any case; Kay's needs an analysis the settings cannot give.
    const veldran_settings piper = with_properties(settings, "Piper", 0.0, 0.15, nullptr);
    ASSERT_EQ(veldran_case_row(&piper, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts), VELDRAN_OK);
    EXPECT_NEAR(values[6], 363.9387708, 5e-4);  // tpc_r, as six significant digits give it
    const veldran_settings kay = with_properties(settings, "kay", 0.0, 0.0, nullptr);
    EXPECT_EQ(veldran_case_row(&kay, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts), VELDRAN_BAD_SETTINGS);
    // A gas analysis: Kay's rule by default, pure methane's critical point
    // (190.56 K, 45.99 bar), the gravity given noted against M/M_air.
    veldran_settings methane = with_properties(settings, nullptr, 0.0, 0.0, nullptr);
    methane.composition = "methane=100%";
    ASSERT_EQ(veldran_case_row(&methane, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts), VELDRAN_OK);
    EXPECT_DOUBLE_EQ(values[6], 190.56 * 1.8);
    EXPECT_DOUBLE_EQ(values[7], 45.99 * 100000.0 / 6894.757293168362);
    EXPECT_NE(row.notes, 0U);
    // Refused: an analysis veldran does not read, one beside a fraction it
    // gives itself, N2 under a rule with no term for it.
    for (const char* bad : {"C1=0.9,C6+=0.1", "C1=0.9,C2=0.2", "C1=0.5,CH4=0.5"}) {
        veldran_settings refused = methane;
        refused.composition = bad;
        EXPECT_EQ(veldran_case_row(&refused, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts),
                  VELDRAN_BAD_SETTINGS)
            << bad;
    }
    veldran_settings beside = methane;
    beside.co2 = 0.1;
    EXPECT_EQ(veldran_case_row(&beside, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts), VELDRAN_BAD_SETTINGS);
    veldran_settings nitrogen = with_properties(settings, "sutton", 0.0, 0.0, nullptr);
    nitrogen.n2 = 0.05;
    EXPECT_EQ(veldran_case_row(&nitrogen, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts), VELDRAN_BAD_SETTINGS);
    nitrogen.pseudo_critical = "piper";
    ASSERT_EQ(veldran_case_row(&nitrogen, 160, 3500, 0.7, &row, values, 16, texts, sizeof texts), VELDRAN_OK);
    EXPECT_LT(values[6], 363.9387708);
    // A bad input: its status, NaN values and empty texts.
    ASSERT_EQ(veldran_case_row(&settings, NAN, 1000, 0.65, &row, values, 16, texts, sizeof texts),
              VELDRAN_NOT_A_NUMBER);
    EXPECT_EQ(row.notes, 0U);
    EXPECT_TRUE(std::isnan(values[0]));
    EXPECT_EQ(row.text_length, row.column_count);
    EXPECT_EQ(veldran_case_row(&settings, 100, 1e39, 0.65, &row, values, 16, texts, sizeof texts),
              VELDRAN_BEYOND_SINGLE);
    // Texts that do not fit: every figure is still given, and the length needed.
    EXPECT_EQ(veldran_case_row(&settings, 100, 1000, 0.65, &row, values, 16, small, sizeof small),
              VELDRAN_BUFFER_TOO_SMALL);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(values[2], row.figures.z_factor);
    const std::size_t needed = row.text_length;
    EXPECT_EQ(veldran_case_row(&settings, 100, 1000, 0.65, &row, nullptr, 0, nullptr, 0), VELDRAN_OK);
    EXPECT_EQ(row.text_length, needed);
    EXPECT_EQ(veldran_case_row(nullptr, 100, 1000, 0.65, &row, nullptr, 0, nullptr, 0), VELDRAN_NULL_POINTER);
    EXPECT_EQ(veldran_case_row(&settings, 100, 1000, 0.65, nullptr, nullptr, 0, nullptr, 0), VELDRAN_NULL_POINTER);
    EXPECT_EQ(veldran_case_row(&settings, 100, 1000, 0.65, &row, nullptr, 3, nullptr, 0), VELDRAN_NULL_POINTER);
    EXPECT_EQ(veldran_column_names(nullptr, small, sizeof small, nullptr, nullptr), VELDRAN_NULL_POINTER);
    // The names need more than eight bytes.
    std::size_t length = 0;
    std::size_t count = 0;
    EXPECT_EQ(veldran_column_names(&settings, small, sizeof small, &length, &count), VELDRAN_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 9U);
    EXPECT_GT(length, sizeof small);
}

}  // namespace

TEST(ApiRows, PseudoPressureOnlyWhereTheCallersSizeHasIt)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    settings.pseudo_pressure = 1;
    char names[1024];
    std::size_t length = 0;
    std::size_t count = 0;
    ASSERT_EQ(veldran_column_names(&settings, names, sizeof names, &length, &count), VELDRAN_OK);
    EXPECT_EQ(joined(names, count, ','),
              "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,"
              "p_over_z,note,pseudo_pressure_psia2_cp");
    // A caller built before the field: its size ends at composition.
    settings.size = offsetof(veldran_settings, composition) + sizeof settings.composition;
    ASSERT_EQ(veldran_column_names(&settings, names, sizeof names, &length, &count), VELDRAN_OK);
    EXPECT_EQ(count, 9U);
}
