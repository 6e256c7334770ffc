// Impossible and extreme cases through table mode, the dialogue and the
// library alike: gravities no gas has, standard conditions at the ends of
// the double range, pressures of 1e-40 and 1e30 psia. No front end may write
// an infinity, a NaN, a negative absolute figure, a zero for a figure that
// is not zero, or a figure longer than the 24 characters the notation allows.
#include <veldran/veldran.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "run_program.h"

namespace {

struct ExtremeCase {
    const char* temperature;
    const char* pressure;
    const char* gravity;
    double standard_temperature;  // with standard_pressure 0: the units' own
    double standard_pressure;
};

const ExtremeCase extreme_cases[] = {
    {"100", "1000", "5", 0, 0},          {"100", "1000", "10", 0, 0},         {"100", "1000", "65", 0, 0},
    {"100", "1000", "1e30", 0, 0},       {"160", "14.7", "100", 0, 0},        {"100", "1e-40", "0.65", 0, 0},
    {"100", "1e30", "0.65", 0, 0},       {"100", "1000", "0.65", 60, 1e-300}, {"100", "1000", "0.65", 60, 1e308},
    {"100", "1e-40", "0.65", 60, 1e308}, {"100", "1e30", "0.65", 60, 1e-300},
};

// Columns whose figure is an absolute temperature, pressure or a quantity
// that cannot be negative.
bool absolute_column(std::string_view name)
{
    for (const std::string_view prefix : {"p_over_z", "tpc_", "ppc_", "density_", "bg_", "viscosity_"}) {
        if (name.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

bool shows_a_digit(std::string_view text)
{
    return text.find_first_of("123456789") != std::string_view::npos;
}

// One figure's text: never inf or nan, never too long, never negative in an
// absolute column, and never all zeros for a value other than zero.
void check_figure(std::string_view name, std::string_view text, double value, const std::string& where)
{
    EXPECT_EQ(text.find("inf"), std::string_view::npos) << where << " " << name << " " << text;
    EXPECT_EQ(text.find("nan"), std::string_view::npos) << where << " " << name << " " << text;
    EXPECT_LE(text.size(), 24U) << where << " " << name << " " << text;
    if (absolute_column(name)) {
        EXPECT_NE(text.substr(0, 1), "-") << where << " " << name << " " << text;
    }
    if (!text.empty() && !std::isnan(value) && value != 0) {
        EXPECT_TRUE(shows_a_digit(text)) << where << " " << name << " " << text << " for " << value;
    }
}

veldran_settings settings_of(const ExtremeCase& c)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    settings.references = "dak,hy";
    settings.properties = 1;
    settings.standard_temperature = c.standard_temperature;
    settings.standard_pressure = c.standard_pressure;
    return settings;
}

std::vector<std::string> names_of(const veldran_settings& settings)
{
    char buffer[4096];
    std::size_t count = 0;
    EXPECT_EQ(veldran_column_names(&settings, buffer, sizeof buffer, nullptr, &count), VELDRAN_OK);
    std::vector<std::string> names;
    const char* at = buffer;
    for (std::size_t i = 0; i < count; ++i) {
        names.emplace_back(at);
        at += names.back().size() + 1;
    }
    return names;
}

std::vector<std::string> split(const std::string& line, char by)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, by);) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == by) {
        fields.emplace_back();
    }
    return fields;
}

std::string standard_option(const ExtremeCase& c)
{
    std::ostringstream text;
    text.precision(17);
    text << c.standard_temperature << "," << c.standard_pressure;
    return text.str();
}

}  // namespace

TEST(ExtremeCases, TheLibraryGivesNoImpossibleFigure)
{
    for (const ExtremeCase& c : extreme_cases) {
        const veldran_settings settings = settings_of(c);
        const std::vector<std::string> names = names_of(settings);
        veldran_row row;
        double values[64];
        char texts[8192];
        const veldran_status status =
            veldran_case_row(&settings, std::strtod(c.temperature, nullptr), std::strtod(c.pressure, nullptr),
                             std::strtod(c.gravity, nullptr), &row, values, 64, texts, sizeof texts);
        const std::string where = std::string(c.temperature) + "," + c.pressure + "," + c.gravity;
        ASSERT_TRUE(status == VELDRAN_OK || status == VELDRAN_NO_RULE) << where << ": " << veldran_status_text(status);
        const char* at = texts;
        for (std::size_t i = 0; i < row.column_count; ++i) {
            const std::string_view text = at;
            at += text.size() + 1;
            // names has the three inputs first; a row's columns begin at Pr.
            const std::string& name = names[i + 3];
            if (name != "note") {
                check_figure(name, text, values[i], where);
                EXPECT_FALSE(std::isinf(values[i])) << where << " " << name;
            }
        }
    }
    // Gravity 65 has no Ppc, so no Pr, Z or property: the note says why.
    veldran_row row;
    const veldran_settings settings = settings_of(extreme_cases[2]);
    ASSERT_EQ(veldran_case_row(&settings, 100, 1000, 65, &row, nullptr, 0, nullptr, 0), VELDRAN_NO_RULE);
    EXPECT_NE(row.notes & VELDRAN_NOTE_PPC_NOT_POSITIVE, 0U);
    EXPECT_TRUE(std::isnan(row.figures.reduced_pressure));
    EXPECT_TRUE(std::isnan(row.figures.z_factor));
    // A standard temperature at absolute zero is refused, as a pressure of 0 is.
    veldran_settings zero = settings_of({"100", "1000", "0.65", -459.67, 14.696});
    EXPECT_EQ(veldran_case_row(&zero, 100, 1000, 0.65, &row, nullptr, 0, nullptr, 0), VELDRAN_BAD_SETTINGS);
}

TEST(ExtremeCases, TableModeWritesTheLibrarysFiguresAndNoImpossibleOne)
{
    for (const ExtremeCase& c : extreme_cases) {
        std::vector<std::string> command = command_for(VELDRAN_BINARY);
        command.insert(command.end(), {"--table", "--properties", "--reference", "dak,hy"});
        if (c.standard_pressure != 0) {
            command.insert(command.end(), {"--standard", standard_option(c)});
        }
        const std::string where = std::string(c.temperature) + "," + c.pressure + "," + c.gravity;
        const ProgramRun run = run_command(command, where + "\n");
        ASSERT_EQ(run.exit_status, 0) << where << ": " << run.errors;
        const std::string body = run.output.substr(run.output.find("\r\n") + 2);
        const std::vector<std::string> names = split(run.output.substr(0, run.output.find("\r\n")), ',');
        const std::vector<std::string> fields = split(body.substr(0, body.find("\r\n")), ',');
        // The note's commas split it in the CSV only where it has more than one.
        const veldran_settings settings = settings_of(c);
        veldran_row row;
        double values[64];
        char texts[8192];
        veldran_case_row(&settings, std::strtod(c.temperature, nullptr), std::strtod(c.pressure, nullptr),
                         std::strtod(c.gravity, nullptr), &row, values, 64, texts, sizeof texts);
        ASSERT_GE(fields.size(), names.size()) << where;
        const std::size_t note = 8;
        // The row's values begin at Pr, the CSV's fields at the inputs.
        for (std::size_t i = 3; i < note; ++i) {
            check_figure(names[i], fields[i], values[i - 3], where);
        }
        const std::size_t shift = fields.size() - names.size();
        for (std::size_t i = note + 1; i < names.size(); ++i) {
            check_figure(names[i], fields[i + shift], values[i - 3], where);
        }
    }
    // At absolute zero the standard is refused, with the usage status.
    std::vector<std::string> command = command_for(VELDRAN_BINARY);
    command.insert(command.end(), {"--table", "--properties", "--standard", "-459.67,14.696"});
    EXPECT_EQ(run_command(command, "100,1000,0.65\n").exit_status, 2);
}

TEST(ExtremeCases, TheDialoguesPageShowsNoImpossibleFigure)
{
    std::string script = "\n\n";
    for (const ExtremeCase& c : extreme_cases) {
        if (c.standard_pressure == 0) {
            script += std::string(c.temperature) + "\n" + c.pressure + "\n" + c.gravity + "\n\n";
        }
    }
    std::vector<std::string> command = command_for(VELDRAN_BINARY);
    command.insert(command.end(), {"--properties", "--reference", "dak,hy"});
    const ProgramRun run = run_command(command, script + "0\n");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find("= ");
        if (equals == std::string::npos || line.substr(0, 21) != std::string(21, ' ')) {
            continue;
        }
        EXPECT_LE(line.size(), 80U) << line;
        std::string figure = line.substr(equals + 2);
        figure.erase(0, figure.find_first_not_of(' '));
        if (figure.rfind("none", 0) == 0) {
            continue;
        }
        const std::string label = line.substr(21, equals - 21);
        std::string name = label.rfind("P/Z", 0) == 0 ? "p_over_z" : "";
        for (const char* absolute : {"Tpc", "Ppc", "Density", "Bg", "Viscosity"}) {
            if (label.rfind(absolute, 0) == 0) {
                name = "tpc_";  // any absolute column
            }
        }
        check_figure(name, figure, std::strtod(figure.c_str(), nullptr), "the page");
    }
    EXPECT_NE(run.output.find("Reduced pressure    = none: Ppc is not positive"), std::string::npos) << run.output;
}
