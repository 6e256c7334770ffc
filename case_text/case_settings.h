// What a case is computed and shown with, beyond its three inputs: the
// units those are in, the reference methods that go beside the fit, the
// pseudo-critical rule and the sour-gas fractions, and the properties
// worked out from Z. Every front end builds one value of it and hands it
// down by reference, so a new setting is one field here and the code that
// reads it.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>

#include "case_text/reference_methods.h"
#include "gas/gas_analysis.h"
#include "gas/gas_components.h"
#include "gas/gas_properties.h"
#include "gas/pseudo_criticals.h"
#include "gas/units.h"

// The properties' Z from the chart fit rather than a reference method.
constexpr int z_from_fit = -1;

// --pseudo-critical's names, in any case; none for another name.
inline std::optional<PseudoCriticalRule> parse_pseudo_critical(std::string_view name)
{
    if (same_name_in_any_case(name, "chart")) {
        return PseudoCriticalRule::chart;
    }
    if (same_name_in_any_case(name, "sutton")) {
        return PseudoCriticalRule::sutton;
    }
    if (same_name_in_any_case(name, "piper")) {
        return PseudoCriticalRule::piper;
    }
    if (same_name_in_any_case(name, "kay")) {
        return PseudoCriticalRule::kay;
    }
    return std::nullopt;
}

// DAK's place in the methods table: the properties' Z by default.
constexpr int z_from_dak = 0;
static_assert(reference_methods[z_from_dak].name == "dak");

// --z-from's names: "fit", or one reference method in any case, as its
// index; none for anything else.
inline std::optional<int> parse_z_from(std::string_view name)
{
    if (same_name_in_any_case(name, "fit")) {
        return z_from_fit;
    }
    const std::optional<ReferenceSet> method = parse_reference_list(name);
    if (!method || (method->bits & (method->bits - 1)) != 0) {
        return std::nullopt;
    }
    int index = 0;
    while (!method->has(static_cast<std::size_t>(index))) {
        ++index;
    }
    return index;
}

struct CaseSettings {
    UnitChoice units;
    ReferenceSet references;
    PseudoCriticalRule pseudo_critical = PseudoCriticalRule::chart;
    // Mole fractions of H2S, CO2 and N2 for every case; a table's h2s, co2
    // and n2 columns give them row by row instead. H2S and CO2 both 0: a
    // sweet gas. Nitrogen is taken only by a rule with a term for it
    // (rule_takes_nitrogen): with the others a gas with N2 is refused.
    SourFractions sour{0.0, 0.0, 0.0};
    // A gas analysis for every case (--composition), normalised, or none.
    // With one, sour holds its H2S, CO2 and N2; the gravity is its M/M_air
    // where no gravity is given; the pseudo-critical rule is Kay's unless
    // one is named. A table's component columns give one row by row instead.
    std::optional<Composition> composition = std::nullopt;
    // Its sum as given, when that was not 1 and it was normalised (a note says so).
    double composition_sum = 1.0;
    // The properties' columns: Tpc, Ppc, density, Bg, cg and viscosity.
    bool properties = false;
    // The Z they are worked out from: z_from_fit or a reference method's
    // index; by default DAK's, whose Z and slope are smooth where the fit's
    // jump at its band edges. Where DAK has no Z and the fit has one, the
    // properties take the fit's, and the row says so (z_from_dak).
    int z_from = z_from_dak;
    // The pseudo-pressure's column, from the same Z (with or without the
    // properties' own columns).
    bool pseudo_pressure = false;
    // Bg's standard conditions in deg R and psia; none for the units' own.
    std::optional<StandardConditions> standard = std::nullopt;
};

// bar, kPa and MPa are the SI side: their properties are named and given in
// SI units (kg/m3, m3/sm3, 1/bar) and Bg is to 15 deg C and 101.325 kPa;
// psia and psig are the field side, 60 deg F and 14.696 psia.
inline bool si_pressure(PressureUnit unit)
{
    return unit != PressureUnit::psia && unit != PressureUnit::psig;
}

// Bg's standard conditions as --standard and the library's settings give
// them, in the units in force: a temperature above absolute zero and an
// absolute pressure above 0, as written, whose deg R and psia are finite;
// none for any other pair. The one rule every front end's standard
// conditions pass.
inline std::optional<StandardConditions> standard_conditions_in(double temperature, double pressure,
                                                                const UnitChoice& units)
{
    const double atmosphere = atmosphere_in_force(units);
    if (!above_absolute_zero(temperature, units.temperature) ||
        !pressure_above_zero(pressure, units.pressure, atmosphere)) {
        return std::nullopt;
    }
    const StandardConditions standard{fahrenheit_from(temperature, units.temperature) + properties_rankine_offset,
                                      psia_from(pressure, units.pressure, atmosphere)};
    if (!(standard.temperature_r > 0.0) || !(standard.pressure_psia > 0.0) || !std::isfinite(standard.temperature_r) ||
        !std::isfinite(standard.pressure_psia)) {
        return std::nullopt;
    }
    return standard;
}

inline StandardConditions standard_conditions_in_force(const CaseSettings& settings)
{
    if (settings.standard) {
        return *settings.standard;
    }
    return si_pressure(settings.units.pressure) ? si_standard_conditions : field_standard_conditions;
}
