#include "gas/gas_analysis.h"

#include <cmath>

namespace {

// A kelvin is 1.8 deg R, and a bar is 100000 Pa of the 6894.757293168362 Pa
// in a psi (units.h's conversion).
constexpr double rankine_per_kelvin = 1.8;
constexpr double psi_per_bar = 100000.0 / 6894.757293168362;

struct KayTable {
    PseudoCriticals points[component_count];
};

constexpr KayTable make_kay_table()
{
    KayTable table{};
    for (std::size_t i = 0; i < component_count; ++i) {
        table.points[i] = {component_constants[i].critical_temperature_k * rankine_per_kelvin,
                           component_constants[i].critical_pressure_bar * psi_per_bar};
    }
    return table;
}

}  // namespace

double molar_mass(const Composition& composition)
{
    double mass = 0.0;
    for (std::size_t i = 0; i < component_count; ++i) {
        mass += composition[i] * component_constants[i].molar_mass;
    }
    return mass;
}

double ideal_gas_gravity(const Composition& composition)
{
    return molar_mass(composition) / air_molar_mass;
}

SourFractions analysis_fractions(const Composition& composition)
{
    return {composition[index_of(Component::hydrogen_sulfide)], composition[index_of(Component::carbon_dioxide)],
            composition[index_of(Component::nitrogen)]};
}

PseudoCriticals kay_mix(std::span<const double> fractions, std::span<const PseudoCriticals> criticals)
{
    PseudoCriticals mixed{0.0, 0.0};
    for (std::size_t i = 0; i < fractions.size() && i < criticals.size(); ++i) {
        mixed.temperature_r += fractions[i] * criticals[i].temperature_r;
        mixed.pressure_psia += fractions[i] * criticals[i].pressure_psia;
    }
    return mixed;
}

PseudoCriticals kay_pseudo_criticals(const Composition& composition)
{
    // The critical points, each in deg R and psia, are made when the program is compiled.
    static constexpr KayTable table = make_kay_table();
    return kay_mix(composition, table.points);
}

double composition_sum(const Composition& composition)
{
    double sum = 0.0;
    for (const double fraction : composition) {
        sum += fraction;
    }
    return sum;
}

CompositionCheck check_composition(const Composition& composition)
{
    for (const double fraction : composition) {
        if (!std::isfinite(fraction)) {
            return CompositionCheck::not_a_number;
        }
        if (fraction < 0.0) {
            return CompositionCheck::negative;
        }
    }
    // Parts written to add up to 100 % rarely add up to exactly 1 in binary:
    // a sum within 1e-9 of it is the whole, taken as written, with no note.
    const double sum = composition_sum(composition);
    if (std::fabs(sum - 1.0) <= analysis_whole_tolerance) {
        return CompositionCheck::valid;
    }
    // A hair of slack, so that an analysis written to add up to 99 % or 101 %
    // is within the 1 % whatever its parts' binary rounding.
    constexpr double slack = 1e-12;
    return std::fabs(sum - 1.0) <= analysis_sum_tolerance + slack ? CompositionCheck::normalised
                                                                  : CompositionCheck::sum_off;
}

Composition normalised_composition(const Composition& composition)
{
    const double sum = composition_sum(composition);
    Composition normalised{};
    for (std::size_t i = 0; i < component_count; ++i) {
        normalised[i] = composition[i] / sum;
    }
    return normalised;
}
