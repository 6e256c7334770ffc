// A row's inputs by name (veldran_case_row_by_name): the field files'
// header names and values give table mode's row for the same case, byte
// for byte; a row's own gas analysis gives --composition's; and what the
// call refuses.
#include <veldran/veldran.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// The row's texts after the inputs, joined as table mode joins them.
std::string row_texts(const veldran_settings& settings, const std::vector<veldran_input>& inputs,
                      veldran_status& status)
{
    veldran_row row{};
    char texts[4096];
    status = veldran_case_row_by_name(&settings, inputs.data(), inputs.size(), &row, nullptr, 0, texts, sizeof texts);
    std::string line;
    const char* at = texts;
    for (std::size_t i = 0; i < row.column_count; ++i) {
        line += (i > 0 ? "," : "") + std::string(at);
        at += std::string(at).size() + 1;
    }
    return line;
}

// Table mode's columns after the three inputs, for one case.
std::string program_row(const std::vector<std::string>& options, const std::string& input)
{
    std::vector<std::string> command = command_for(VELDRAN_BINARY);
    command.emplace_back("--table");
    command.insert(command.end(), options.begin(), options.end());
    const ProgramRun run = run_command(command, input + "\n");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    const std::string line = run.output.substr(run.output.find('\n') + 1);
    std::string rest = line.substr(0, line.find('\r'));
    for (int field = 0; field < 3; ++field) {
        rest = rest.substr(rest.find(',') + 1);
    }
    return rest;
}

struct FieldRow {
    std::vector<veldran_input> inputs;  // as the field file's header names them
    std::vector<std::string> options;   // the same case as options for three fields
    std::string fields;
};

TEST(ApiInputs, FieldFilesHeaderNamesGiveTableModesRow)
{
    veldran_settings us = VELDRAN_SETTINGS_INIT;
    us.pressure_unit = VELDRAN_PSIG;
    veldran_settings si = VELDRAN_SETTINGS_INIT;
    si.temperature_unit = VELDRAN_DEG_C;
    si.pressure_unit = VELDRAN_BARG;
    const std::pair<veldran_settings, FieldRow> rows[] = {
        {us,
         {{{"Temp (\xC2\xB0"
            "F)",
            158.4},
           {"Pressure (psig)", 1392},
           {"SG", 0.741},
           {"H2S %", 0.4},
           {"CO2 %", 5.1}},
          {"--pressure-unit", "psig", "--h2s", "0.004", "--co2", "0.051"},
          "158.4,1392,0.741"}},
        {si,
         {{{"SG", 0.763},
           {"T (\xC2\xB0"
            "C)",
            72.3},
           {"P (bar g)", 100.9},
           {"CO2 %", 6.6}},
          {"--temperature-unit", "C", "--pressure-unit", "barg", "--co2", "0.066"},
          "72.3,100.9,0.763"}},
        {si,
         {{{"Temp (\xC2\xB0"
            "C)",
            70.2},
           {"Druck (bar g)", 96},
           {"SG", 0.741},
           {"h2s", 0.004},
           {"N2_pct", 1.5}},
          {"--temperature-unit", "C", "--pressure-unit", "barg", "--h2s", "0.004", "--n2", "0.015", "--pseudo-critical",
           "piper"},
          "70.2,96,0.741"}},
    };
    for (auto [settings, row] : rows) {
        const bool piper = row.options.back() == "piper";
        settings.pseudo_critical = piper ? "piper" : nullptr;
        veldran_status status = VELDRAN_OK;
        const std::string texts = row_texts(settings, row.inputs, status);
        EXPECT_EQ(status, VELDRAN_OK) << row.fields;
        EXPECT_EQ(texts, program_row(row.options, row.fields)) << row.fields;
    }
}

// NIST's 21-component check gas, by component names in percent.
const std::vector<veldran_input> twenty_one = {
    {"CH4 %", 77.824},   {"N2", 0.02},      {"CO2", 0.06},       {"C2", 0.08},     {"propane", 0.03}, {"iC4", 0.0015},
    {"n-butane", 0.003}, {"IC5", 0.0005},   {"nC5", 0.00165},    {"nC6", 0.00215}, {"nC7", 0.00088},  {"nC8", 0.00024},
    {"nC9", 0.00015},    {"nC10", 0.00009}, {"hydrogen", 0.004}, {"O2", 0.005},    {"CO", 0.002},     {"water", 0.0001},
    {"H2S", 0.0025},     {"He", 0.007},     {"Ar", 0.001}};
constexpr const char* twenty_one_composition =
    "methane=0.77824,nitrogen=0.02,co2=0.06,ethane=0.08,propane=0.03,ic4=0.0015,nc4=0.003,ic5=0.0005,"
    "nc5=0.00165,nc6=0.00215,nc7=0.00088,nc8=0.00024,nc9=0.00015,nc10=0.00009,h2=0.004,o2=0.005,co=0.002,"
    "h2o=0.0001,h2s=0.0025,he=0.007,ar=0.001";

TEST(ApiInputs, RowsOwnAnalysisIsCompositionsAndMeetsTheCheckState)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    settings.temperature_unit = VELDRAN_KELVIN;
    settings.pressure_unit = VELDRAN_MPA;
    settings.references = "aga8";
    std::vector<veldran_input> inputs = twenty_one;
    inputs.push_back({"temperature", 400});
    inputs.push_back({"pressure", 50});
    inputs.push_back({"gravity", 1});
    veldran_status status = VELDRAN_OK;
    EXPECT_EQ(row_texts(settings, inputs, status),
              program_row({"--temperature-unit", "K", "--pressure-unit", "MPa", "--reference", "aga8", "--composition",
                           twenty_one_composition},
                          "400,50,1"));
    EXPECT_EQ(status, VELDRAN_OK);
    // Without a gravity the analysis's M/M_air is the case's, whose value
    // the columns' values give to the equation's own digits.
    inputs.pop_back();
    veldran_row row{};
    double values[16];
    ASSERT_EQ(veldran_case_row_by_name(&settings, inputs.data(), inputs.size(), &row, values, 16, nullptr, 0),
              VELDRAN_OK);
    ASSERT_EQ(row.column_count, 8u);
    // The row stores its pressure in single precision, as every row does:
    // 50 MPa as psia in a float is 3e-8 off, which moves Z by 1.3e-8.
    EXPECT_NEAR(values[6], 1.173801364147326, 2e-8);  // z_aga8
}

// The same check of GERG-2008, NIST's Z 1.174690666383717 at 400 K and 50
// MPa, through the library; the float-stored pressure moves it by 1.3e-8.
TEST(ApiInputs, GergMeetsNistsTwentyOneComponentCheckThroughTheLibrary)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    settings.temperature_unit = VELDRAN_KELVIN;
    settings.pressure_unit = VELDRAN_MPA;
    settings.references = "gerg";
    std::vector<veldran_input> inputs = twenty_one;
    inputs.push_back({"temperature", 400});
    inputs.push_back({"pressure", 50});
    veldran_row row{};
    double values[16];
    ASSERT_EQ(veldran_case_row_by_name(&settings, inputs.data(), inputs.size(), &row, values, 16, nullptr, 0),
              VELDRAN_OK);
    ASSERT_EQ(row.column_count, 8u);
    EXPECT_NEAR(values[6], 1.174690666383717, 2e-8);  // z_gerg
}

TEST(ApiInputs, ReadsNamesAsTheHeaderDoes)
{
    struct Case {
        const char* name;
        veldran_status status;
        veldran_input_name read;
    };
    const Case cases[] = {
        {"Temperature, \xC2\xB0"
         "F",
         VELDRAN_OK,
         {0, -1, VELDRAN_DEG_F, -1, 0, -1}},
        {"P_bar(g)", VELDRAN_OK, {1, -1, -1, VELDRAN_BARG, 0, -1}},
        {"Gas SG", VELDRAN_OK, {2, -1, -1, -1, 0, -1}},
        {"CO2 (mol%)", VELDRAN_OK, {4, -1, -1, -1, 1, -1}},
        {"nitrogen", VELDRAN_OK, {5, -1, -1, -1, 0, -1}},
        {"C1_pct", VELDRAN_OK, {-1, 0, -1, -1, 1, -1}},
        {"Argon", VELDRAN_OK, {-1, 20, -1, -1, 0, -1}},
        {"pressure_psi", VELDRAN_UNKNOWN_UNIT, {-1, -1, -1, -1, 0, -1}},
        {"well", VELDRAN_UNKNOWN_INPUT, {-1, -1, -1, -1, 0, -1}},
        {"C6+", VELDRAN_UNKNOWN_INPUT, {-1, -1, -1, -1, 0, -1}},
        {"Druck (bar g)", VELDRAN_UNKNOWN_INPUT, {-1, -1, -1, VELDRAN_BARG, 0, 1}},
        {"BHT (K)", VELDRAN_UNKNOWN_INPUT, {-1, -1, VELDRAN_KELVIN, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        veldran_input_name read{};
        EXPECT_EQ(veldran_read_input_name(c.name, &read), c.status) << c.name;
        EXPECT_EQ(read.input, c.read.input) << c.name;
        EXPECT_EQ(read.component, c.read.component) << c.name;
        EXPECT_EQ(read.temperature_unit, c.read.temperature_unit) << c.name;
        EXPECT_EQ(read.pressure_unit, c.read.pressure_unit) << c.name;
        EXPECT_EQ(read.percent, c.read.percent) << c.name;
        EXPECT_EQ(read.by_unit, c.read.by_unit) << c.name;
    }
    veldran_input_name read{};
    EXPECT_EQ(veldran_read_input_name(nullptr, &read), VELDRAN_NULL_POINTER);
}

TEST(ApiInputs, RefusesWhatTableModeRefuses)
{
    const veldran_settings plain = VELDRAN_SETTINGS_INIT;
    veldran_settings analysed = VELDRAN_SETTINGS_INIT;
    analysed.composition = "CH4=1";
    veldran_settings sour = VELDRAN_SETTINGS_INIT;
    sour.co2 = 0.1;
    struct Case {
        const veldran_settings* settings;
        std::vector<veldran_input> inputs;
        veldran_status status;
    };
    const Case cases[] = {
        {&plain, {{"temperature", 100}, {"pressure", 1000}}, VELDRAN_UNKNOWN_INPUT},  // no gravity, no analysis
        {&plain, {{"pressure", 1000}, {"gravity", 0.7}}, VELDRAN_UNKNOWN_INPUT},
        {&plain, {{"T", 100}, {"temperature", 100}, {"P", 1000}, {"SG", 0.7}}, VELDRAN_UNKNOWN_INPUT},
        {&plain, {{"T (C)", 100}, {"P", 1000}, {"SG", 0.7}}, VELDRAN_UNKNOWN_INPUT},  // not the settings' F
        {&plain, {{"T", 100}, {"well", 1}, {"P", 1000}, {"SG", 0.7}}, VELDRAN_UNKNOWN_INPUT},
        {&plain, {{"T", 100}, {"pressure_psi", 1000}, {"SG", 0.7}}, VELDRAN_UNKNOWN_UNIT},
        {&analysed, {{"T", 100}, {"P", 1000}, {"C1", 1}}, VELDRAN_UNKNOWN_INPUT},
        {&analysed, {{"T", 100}, {"P", 1000}, {"h2s", 0.01}}, VELDRAN_UNKNOWN_INPUT},
        {&sour, {{"T", 100}, {"P", 1000}, {"C1", 0.9}}, VELDRAN_UNKNOWN_INPUT},  // the settings' CO2 beside it
        {&plain, {{"T", 100}, {"P", 1000}, {"C1", 0.5}, {"C1", 0.5}}, VELDRAN_UNKNOWN_INPUT},
        {&plain, {{"T", 100}, {"P", 1000}, {"C1", 0.9}}, VELDRAN_BAD_ANALYSIS},
        {&plain, {{"T", 100}, {"P", 1000}, {"C1", 1.01}, {"C2", -0.01}}, VELDRAN_BAD_ANALYSIS},
        {&plain, {{"T", 100}, {"P", 1000}, {"SG", 0.7}, {"h2s", 5}}, VELDRAN_BAD_FRACTIONS},
        {&plain, {{"T", 100}, {"P", 1000}, {"SG", 0.7}, {"n2", 0.1}}, VELDRAN_BAD_FRACTIONS},  // chart: no N2 term
        {&plain, {{"T", NAN}, {"P", 1000}, {"SG", 0.7}}, VELDRAN_NOT_A_NUMBER},
        {&plain, {{"BHT (F)", 100}, {"WHT (F)", 90}, {"P", 1000}, {"SG", 0.7}}, VELDRAN_UNKNOWN_INPUT},
    };
    for (const Case& c : cases) {
        veldran_row row{};
        double values[16];
        char texts[1024];
        EXPECT_EQ(veldran_case_row_by_name(c.settings, c.inputs.data(), c.inputs.size(), &row, values, 16, texts,
                                           sizeof texts),
                  c.status)
            << c.inputs[0].name << " " << c.inputs.size();
        EXPECT_TRUE(std::isnan(row.figures.z_factor)) << c.inputs.size();
    }
    // Slightly off the whole, a row's analysis is normalised with a note;
    // its figures are --composition's.
    veldran_status status = VELDRAN_OK;
    EXPECT_EQ(row_texts(plain, {{"T", 100}, {"P", 1000}, {"SG", 0.6}, {"C1", 0.9}, {"C2", 0.095}}, status),
              program_row({"--composition", "C1=0.9,C2=0.095"}, "100,1000,0.6"));
    EXPECT_EQ(status, VELDRAN_OK);
    veldran_row row{};
    EXPECT_EQ(veldran_case_row_by_name(&plain, nullptr, 1, &row, nullptr, 0, nullptr, 0), VELDRAN_NULL_POINTER);
    const veldran_input unnamed[] = {{nullptr, 1}};
    EXPECT_EQ(veldran_case_row_by_name(&plain, unnamed, 1, &row, nullptr, 0, nullptr, 0), VELDRAN_NULL_POINTER);
}

}  // namespace
