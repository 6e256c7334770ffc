// What a header field names: every spelling of a unit that is read, the
// headers of real files that were once read as deg F and psia, and the
// names that must be refused or left alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_text/column_names.h"
#include "table/header_line.h"

namespace {

// The inputs a field may name, by their place in the description.
struct Q {
    static constexpr int none = no_input;
    static constexpr int temperature = static_cast<int>(input_temperature);
    static constexpr int pressure = static_cast<int>(input_pressure);
    static constexpr int gravity = static_cast<int>(input_gravity);
};
using T = TemperatureUnit;
using P = PressureUnit;

struct NameCase {
    std::string field;
    int quantity;
    std::optional<TemperatureUnit> temperature;
    std::optional<PressureUnit> pressure;
    bool unknown;
};

std::string describe(const ColumnName& name)
{
    std::string text = "input " + std::to_string(name.input);
    if (name.temperature_unit) {
        text += " temperature unit " + std::string(unit_name(*name.temperature_unit));
    }
    if (name.pressure_unit) {
        text += " pressure unit " + std::string(unit_name(*name.pressure_unit));
    }
    return text + (name.unknown_unit ? " unknown unit" : "");
}

void expect_name(const NameCase& c)
{
    const ColumnName name = read_column_name(c.field);
    EXPECT_EQ(name.input, c.quantity) << '"' << c.field << "\": " << describe(name);
    EXPECT_EQ(name.temperature_unit, c.temperature) << '"' << c.field << "\": " << describe(name);
    EXPECT_EQ(name.pressure_unit, c.pressure) << '"' << c.field << "\": " << describe(name);
    EXPECT_EQ(name.unknown_unit, c.unknown) << '"' << c.field << "\": " << describe(name);
}

// Every common form of each temperature unit, after each word for the
// temperature, in upper and lower case.
TEST(ColumnNames, EveryTemperatureUnitInEveryForm)
{
    const struct {
        const char* letter;
        TemperatureUnit unit;
    } units[] = {{"C", T::celsius}, {"F", T::fahrenheit}, {"K", T::kelvin}, {"R", T::rankine}};
    const std::vector<std::string> forms = {"\xc2\xb0{}", " \xc2\xb0{}", " (\xc2\xb0{})", "_deg{}", "_deg {}",
                                            " deg {}",    " deg{}",      "({})",          " ({})",  "_{}",
                                            " [{}]",      "[{}]",        " {}",           "-{}",    " in {}",
                                            " (deg {})",  "_degrees_{}", " {{}}"};
    for (const auto& u : units) {
        for (const char* word : {"temperature", "Temperature", "TEMP", "temp", "T", "t", "Gas Temperature"}) {
            for (const std::string& form : forms) {
                for (const std::string& letter :
                     {std::string(u.letter), std::string(1, static_cast<char>(u.letter[0] + 32))}) {
                    std::string field = word + form;
                    field.replace(field.find("{}"), 2, letter);
                    expect_name({field, Q::temperature, u.unit, std::nullopt, false});
                }
            }
        }
    }
    // Spelled out, and the letterlike signs.
    expect_name({"Temperature (Celsius)", Q::temperature, T::celsius, std::nullopt, false});
    expect_name({"temp_fahrenheit", Q::temperature, T::fahrenheit, std::nullopt, false});
    expect_name({"temperature [kelvin]", Q::temperature, T::kelvin, std::nullopt, false});
    expect_name({"T (Rankine)", Q::temperature, T::rankine, std::nullopt, false});
    expect_name({"temperature \xe2\x84\x83", Q::temperature, T::celsius, std::nullopt, false});
    expect_name({"temp (\xe2\x84\x89)", Q::temperature, T::fahrenheit, std::nullopt, false});
    expect_name(
        {"temp\xc2\xba"
         "C",
         Q::temperature, T::celsius, std::nullopt, false});
}

TEST(ColumnNames, EveryPressureUnitInEveryForm)
{
    const struct {
        const char* name;
        PressureUnit unit;
    } units[] = {{"psia", P::psia},   {"psig", P::psig},  {"bar", P::bara},    {"bara", P::bara},   {"barg", P::barg},
                 {"kPa", P::kpa},     {"MPa", P::mpa},    {"bar(g)", P::barg}, {"bar(a)", P::bara}, {"psi(a)", P::psia},
                 {"psi(g)", P::psig}, {"bar g", P::barg}, {"kPa(a)", P::kpa}};
    const std::vector<std::string> forms = {"_{}", " {}", " ({})", "({})", " [{}]", "[{}]", "-{}", " in {}"};
    for (const auto& u : units) {
        std::string upper = u.name;
        std::string lower = u.name;
        for (char& c : upper) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
        for (char& c : lower) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        for (const char* word : {"pressure", "Pressure", "PRESS", "pres", "P", "p", "gas_pressure"}) {
            for (const std::string& form : forms) {
                for (const std::string& name : {std::string(u.name), upper, lower}) {
                    std::string field = word + form;
                    field.replace(field.find("{}"), 2, name);
                    expect_name({field, Q::pressure, std::nullopt, u.unit, false});
                }
            }
        }
    }
}

// The headers of the files that were read as deg F and psia, field by field.
TEST(ColumnNames, TheHeadersThatWereReadAsDegFAndPsia)
{
    const NameCase cases[] = {
        // Temp (°C);Pressure (barg);Gas SG, with --decimal-comma
        {"Temp (\xc2\xb0"
         "C)",
         Q::temperature, T::celsius, std::nullopt, false},
        {"Pressure (barg)", Q::pressure, std::nullopt, P::barg, false},
        {"Gas SG", Q::gravity, std::nullopt, std::nullopt, false},
        // T_C,P_barg,SG
        {"T_C", Q::temperature, T::celsius, std::nullopt, false},
        {"P_barg", Q::pressure, std::nullopt, P::barg, false},
        {"SG", Q::gravity, std::nullopt, std::nullopt, false},
        // temperature_degC,pressure_barg
        {"temperature_degC", Q::temperature, T::celsius, std::nullopt, false},
        {"pressure_barg", Q::pressure, std::nullopt, P::barg, false},
        // "temperature_c ","pressure_barg ","gravity": blanks inside the quotes
        {"temperature_c ", Q::temperature, T::celsius, std::nullopt, false},
        {"pressure_barg ", Q::pressure, std::nullopt, P::barg, false},
        {"gravity", Q::gravity, std::nullopt, std::nullopt, false},
        // Temperature_C,Pressure_bar(g),Gravity: bar(g) as the prompt writes it
        {"Temperature_C", Q::temperature, T::celsius, std::nullopt, false},
        {"Pressure_bar(g)", Q::pressure, std::nullopt, P::barg, false},
        {"Gravity", Q::gravity, std::nullopt, std::nullopt, false},
        {"temperature_degc", Q::temperature, T::celsius, std::nullopt, false},
        // A unit veldran does not take: named so, to be refused.
        {"pressure_kpag", Q::pressure, std::nullopt, std::nullopt, true},
    };
    for (const NameCase& c : cases) {
        expect_name(c);
    }
}

TEST(ColumnNames, NamesWithNoUnitOrAnUnknownOneOrNoneOfTheThree)
{
    const NameCase cases[] = {
        // The quantity and no unit: the options' unit, or deg F and psia.
        {"temperature", Q::temperature, std::nullopt, std::nullopt, false},
        {" Temp ", Q::temperature, std::nullopt, std::nullopt, false},
        {"T", Q::temperature, std::nullopt, std::nullopt, false},
        {"pressure", Q::pressure, std::nullopt, std::nullopt, false},
        {"P", Q::pressure, std::nullopt, std::nullopt, false},
        {"Gas Pressure", Q::pressure, std::nullopt, std::nullopt, false},
        {"specific gravity", Q::gravity, std::nullopt, std::nullopt, false},
        {"Specific_Gravity", Q::gravity, std::nullopt, std::nullopt, false},
        {"gas gravity", Q::gravity, std::nullopt, std::nullopt, false},
        {"gravity (air = 1)", Q::gravity, std::nullopt, std::nullopt, false},
        {"G", Q::gravity, std::nullopt, std::nullopt, false},
        // The quantity with a unit veldran does not read: never guessed.
        {"pressure_psi", Q::pressure, std::nullopt, std::nullopt, true},
        {"pressure (kPa g)", Q::pressure, std::nullopt, std::nullopt, true},
        {"Pressure [atm]", Q::pressure, std::nullopt, std::nullopt, true},
        {"pressure_mpag", Q::pressure, std::nullopt, std::nullopt, true},
        {"P_kpag", Q::pressure, std::nullopt, std::nullopt, true},
        {"pressure_wellhead", Q::pressure, std::nullopt, std::nullopt, true},
        {"temperature_degX", Q::temperature, std::nullopt, std::nullopt, true},
        {"temp (deg)", Q::temperature, std::nullopt, std::nullopt, true},
        {"Temperature (C) at wellhead", Q::temperature, std::nullopt, std::nullopt, true},
        {"T_note", Q::temperature, std::nullopt, std::nullopt, true},
        // Other columns, veldran's own output's among them.
        {"well", Q::none, std::nullopt, std::nullopt, false},
        {"date", Q::none, std::nullopt, std::nullopt, false},
        {"", Q::none, std::nullopt, std::nullopt, false},
        {"temperatures", Q::none, std::nullopt, std::nullopt, false},
        {"TC", Q::none, std::nullopt, std::nullopt, false},
        {"reduced_temperature", Q::none, std::nullopt, std::nullopt, false},
        {"reduced_pressure", Q::none, std::nullopt, std::nullopt, false},
        {"p_over_z", Q::none, std::nullopt, std::nullopt, false},
        // It shows a pressure unit, but names no input: a reader takes it
        // for the pressure only where no field names one.
        {"p_over_z_bara", Q::none, std::nullopt, P::bara, false},
        {"z_factor", Q::none, std::nullopt, std::nullopt, false},
        {"note", Q::none, std::nullopt, std::nullopt, false},
        {"100", Q::none, std::nullopt, std::nullopt, false},
        {"T1", Q::none, std::nullopt, std::nullopt, false},
        {"P/Z", Q::none, std::nullopt, std::nullopt, false},
        {std::string("T\0", 2), Q::none, std::nullopt, std::nullopt, false},
        // A whole word with something after it that is no unit is refused.
        {"Temp1", Q::temperature, std::nullopt, std::nullopt, true},
    };
    for (const NameCase& c : cases) {
        expect_name(c);
    }
}

// veldran's own column names read back as the units they were written in.
TEST(ColumnNames, TheTablesOwnColumnNames)
{
    for (const TemperatureUnit unit : {T::fahrenheit, T::celsius, T::kelvin, T::rankine}) {
        const std::string field = "temperature_" + std::string(column_suffix(unit));
        expect_name({field, Q::temperature, unit, std::nullopt, false});
    }
    for (const PressureUnit unit : {P::psia, P::psig, P::bara, P::barg, P::kpa, P::mpa}) {
        const std::string field = "pressure_" + std::string(column_suffix(unit));
        expect_name({field, Q::pressure, std::nullopt, unit, false});
    }
}

// A header line's fields as a person wrote them: its own separators split
// it, blanks only where it has none, quotes keep what they hold.
TEST(HeaderLine, FieldsAreSplitByTheLinesOwnSeparators)
{
    const struct {
        std::string line;
        bool decimal_comma;
        std::vector<std::string> fields;
    } cases[] = {
        {"Temp (\xc2\xb0"
         "C);Pressure (barg);Gas SG",
         true,
         {"Temp (\xc2\xb0"
          "C)",
          "Pressure (barg)", "Gas SG"}},
        {"T_C,P_barg,SG\r\n", false, {"T_C", "P_barg", "SG"}},
        {"T  P\tG", false, {"T  P", "G"}},
        {"T  P G\n", false, {"T", "P", "G"}},
        {"\"temperature_c \",\"pressure_barg \",\"gravity\"", false, {"temperature_c ", "pressure_barg ", "gravity"}},
        {"\"well, name\";T;\"say \"\"hi\"\"\"", false, {"well, name", "T", "say \"hi\""}},
        {"T,P,G,,", false, {"T", "P", "G"}},
        {"T;P;G;;", true, {"T", "P", "G"}},
        {"a,,b", false, {"a", "", "b"}},
        {"\nT,P,G", false, {"T", "P", "G"}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(header_fields(c.line, c.decimal_comma), c.fields) << c.line;
    }
}

}  // namespace
