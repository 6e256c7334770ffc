// AGA8 DETAIL as a reference method of a row: its Z from the case's own
// temperature, pressure and gas analysis, its notes where it has no Z or a
// less certain one, and with --z-from aga8 the properties' density from the
// equation's own molar density.
#include <gtest/gtest.h>

#include <bit>
#include <string_view>

#include "case_text/case_row.h"
#include "gas/aga8_detail.h"

namespace {

constexpr std::size_t aga8 = 2;
static_assert(reference_methods[aga8].name == "aga8");

// The report's Gulf Coast example gas.
Composition gulf_coast()
{
    Composition x{};
    const double percent[] = {96.5222, 0.2595, 0.5956, 1.8186, 0.4596, 0.0977, 0.1007, 0.0473, 0.0324, 0.0664};
    for (std::size_t i = 0; i < std::size(percent); ++i) {
        x[i] = percent[i] / 100.0;
    }
    return x;
}

CaseSettings aga8_settings(std::optional<Composition> composition)
{
    CaseSettings settings{};
    settings.references.bits = 1U << aga8;
    settings.composition = composition;
    return settings;
}

double kelvin(float temperature_f)
{
    return (static_cast<double>(temperature_f) + 459.67) * 5.0 / 9.0;
}

double kpa(float pressure_psia)
{
    return static_cast<double>(pressure_psia) * 6.894757293168361;
}

std::string_view aga8_note(std::size_t i)
{
    return note_text(std::countr_zero(note_reference(aga8, i)));
}

TEST(Aga8Method, ZIsTheEquationsAtTheCasesOwnTemperatureAndPressure)
{
    const GasInputs inputs{32.0F, 870.0F, 0.58F};  // 273.15 K and 6.0 MPa
    const CaseRow row = fill_row(inputs, 0, aga8_settings(gulf_coast()));
    const DetailGasState state = detail_gas_state(gulf_coast(), kelvin(32.0F), kpa(870.0F));
    ASSERT_TRUE(row.references[aga8].has_z);
    EXPECT_EQ(row.references[aga8].z, state.z);
    EXPECT_NEAR(row.references[aga8].z, 0.847589, 1e-4);  // NIST's Z at exactly 6 MPa
    EXPECT_EQ(row.notes & method_notes(aga8), 0U);
}

TEST(Aga8Method, EachStateWithoutAFigureHasItsNote)
{
    Composition co2{};
    co2[index_of(Component::carbon_dioxide)] = 1.0;
    struct Case {
        GasInputs inputs;
        std::optional<Composition> composition;
        std::size_t note;
    };
    const Case cases[] = {
        {{60.0F, 1000.0F, 0.6F}, std::nullopt, 0},   // no gas analysis
        {{450.0F, 1000.0F, 0.6F}, gulf_coast(), 2},  // above 400 deg F
        {{60.0F, 45000.0F, 0.6F}, gulf_coast(), 2},  // above 40,000 psia
        {{-40.0F, 260.0F, 1.52F}, co2, 4},           // CO2's liquid
    };
    for (const Case& c : cases) {
        const CaseRow row = fill_row(c.inputs, 0, aga8_settings(c.composition));
        EXPECT_FALSE(row.references[aga8].has_z) << c.note;
        EXPECT_EQ(row.notes & method_notes(aga8), note_reference(aga8, c.note)) << aga8_note(c.note);
    }
    EXPECT_NE(aga8_note(4).find("liquid-like"), std::string_view::npos);
}

TEST(Aga8Method, OutsideTheNormalRangeTheZComesWithANote)
{
    const GasInputs inputs{250.0F, 1000.0F, 0.58F};  // above 143 deg F
    const CaseRow row = fill_row(inputs, 0, aga8_settings(gulf_coast()));
    EXPECT_TRUE(row.references[aga8].has_z);
    EXPECT_EQ(row.notes & method_notes(aga8), note_reference(aga8, 1));
}

TEST(Aga8Method, PropertiesFromItTakeTheEquationsOwnDensity)
{
    const GasInputs inputs{100.0F, 1500.0F, 0.58F};
    CaseSettings settings = aga8_settings(gulf_coast());
    settings.references.bits = 0;
    settings.properties = true;
    settings.z_from = static_cast<int>(aga8);
    const CaseRow row = fill_row(inputs, 0, settings);
    ASSERT_TRUE(row.properties.has_z);
    const DetailGasState state = detail_gas_state(gulf_coast(), kelvin(100.0F), kpa(1500.0F));
    EXPECT_EQ(row.properties.properties.density_lb_ft3, state.density / (453.59237 / 28.316846592));
    const double cg_1_psi = 1.0 / 1500.0 - state.dz_dp * 6.894757293168361 / state.z;
    EXPECT_EQ(row.properties.properties.cg_1_psi, cg_1_psi);
    // Without the analysis the properties have no Z, and the method says why.
    settings.composition = std::nullopt;
    const CaseRow none = fill_row(inputs, 0, settings);
    EXPECT_FALSE(none.properties.has_z);
    EXPECT_EQ(none.notes & method_notes(aga8), note_reference(aga8, 0));
}

}  // namespace
