// GERG-2008 as a reference method of a row: its Z from the case's own
// temperature, pressure and gas analysis, its notes where it has no Z or a
// less certain one, and with --z-from gerg the properties' density from the
// equation's own molar density.
#include <gtest/gtest.h>

#include <bit>
#include <string_view>

#include "case_text/case_row.h"
#include "gas/gerg2008.h"

namespace {

constexpr std::size_t gerg = 3;
static_assert(reference_methods[gerg].name == "gerg");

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

CaseSettings gerg_settings(std::optional<Composition> composition)
{
    CaseSettings settings{};
    settings.references.bits = 1U << gerg;
    settings.composition = composition;
    return settings;
}

// As a row converts them: deg R times 5/9, psia times the kPa in a psi.
double kelvin(float temperature_f)
{
    constexpr double kelvin_per_rankine = 5.0 / 9.0;
    return (static_cast<double>(temperature_f) + 459.67) * kelvin_per_rankine;
}

double kpa(float pressure_psia)
{
    return static_cast<double>(pressure_psia) * 6.894757293168361;
}

std::string_view gerg_note(std::size_t i)
{
    return note_text(std::countr_zero(note_reference(gerg, i)));
}

TEST(GergMethod, ZIsTheEquationsAtTheCasesOwnTemperatureAndPressure)
{
    const GasInputs inputs{32.0F, 870.0F, 0.58F};  // 273.15 K and 6.0 MPa
    const CaseRow row = fill_row(inputs, 0, gerg_settings(gulf_coast()));
    const Gerg2008Result state = gerg2008_at(gulf_coast(), kelvin(32.0F), kpa(870.0F));
    ASSERT_TRUE(row.references[gerg].has_z);
    EXPECT_EQ(row.references[gerg].z, state.z);
    EXPECT_NEAR(row.references[gerg].z, 0.847953, 1e-4);  // NIST's Z at exactly 6 MPa
    EXPECT_EQ(row.notes & method_notes(gerg), 0U);
}

TEST(GergMethod, EachStateWithoutAFigureHasItsNote)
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
        {{810.0F, 1000.0F, 0.6F}, gulf_coast(), 2},  // above 700 K
        {{-360.0F, 10.0F, 0.6F}, gulf_coast(), 2},   // below 60 K
        {{60.0F, 10200.0F, 0.6F}, gulf_coast(), 2},  // above 70 MPa
        {{-40.0F, 260.0F, 1.52F}, co2, 4},           // CO2's liquid
    };
    for (const Case& c : cases) {
        const CaseRow row = fill_row(c.inputs, 0, gerg_settings(c.composition));
        EXPECT_FALSE(row.references[gerg].has_z) << c.note;
        EXPECT_EQ(row.notes & method_notes(gerg), note_reference(gerg, c.note)) << gerg_note(c.note);
    }
    EXPECT_NE(gerg_note(4).find("liquid-like"), std::string_view::npos);
}

// The notes that stand instead of a Z follow "= none: " on the case page's
// line, which begins 21 spaces, the label in 20 columns and "= none: ": 49
// columns of the 80.
TEST(GergMethod, NotesInsteadOfAZFitTheCasePage)
{
    for (const std::size_t note : {0U, 2U, 3U, 4U}) {
        EXPECT_LE(49 + reference_methods[gerg].notes[note].size(), 80U) << gerg_note(note);
    }
}

TEST(GergMethod, OutsideTheNormalRangeTheZComesWithANote)
{
    const GasInputs inputs{400.0F, 6000.0F, 0.58F};  // above 450 K and 35 MPa
    const CaseRow row = fill_row(inputs, 0, gerg_settings(gulf_coast()));
    EXPECT_TRUE(row.references[gerg].has_z);
    EXPECT_EQ(row.notes & method_notes(gerg), note_reference(gerg, 1));
}

TEST(GergMethod, PropertiesFromItTakeTheEquationsOwnDensity)
{
    const GasInputs inputs{100.0F, 1500.0F, 0.58F};
    CaseSettings settings = gerg_settings(gulf_coast());
    settings.references.bits = 0;
    settings.properties = true;
    settings.z_from = static_cast<int>(gerg);
    const CaseRow row = fill_row(inputs, 0, settings);
    ASSERT_TRUE(row.properties.has_z);
    const Gerg2008Result state = gerg2008_at(gulf_coast(), kelvin(100.0F), kpa(1500.0F));
    EXPECT_EQ(row.properties.properties.density_lb_ft3, state.density / (453.59237 / 28.316846592));
    const double cg_1_psi = 1.0 / 1500.0 - state.dz_dp * 6.894757293168361 / state.z;
    EXPECT_EQ(row.properties.properties.cg_1_psi, cg_1_psi);
    // Without the analysis the properties have no Z, and the method says why.
    settings.composition = std::nullopt;
    const CaseRow none = fill_row(inputs, 0, settings);
    EXPECT_FALSE(none.properties.has_z);
    EXPECT_EQ(none.notes & method_notes(gerg), note_reference(gerg, 0));
}

}  // namespace
