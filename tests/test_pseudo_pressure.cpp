// The pseudo-pressure against an independent quadrature: adaptive Simpson
// in long double, with the density and the viscosity worked out again in
// long double from the same Z, over random cases of each Z; the change a
// further halving of every panel makes; the ideal gas's closed form; and
// the column, its units and its note.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

#include "case_text/case_pseudo_pressure.h"
#include "case_text/case_row.h"
#include "gas/dak.h"
#include "gas/fit_bands.h"
#include "gas/gas_properties.h"
#include "gas/hall_yarborough.h"
#include "gas/pseudo_pressure.h"

namespace {

using Long = long double;

// A Z of Tr and Pr along one isotherm.
struct Isotherm {
    double tr;
    double ppc;
    double (*z)(double tr, double pr);
};

double z_on(const void* context, double pressure_psia)
{
    const Isotherm& isotherm = *static_cast<const Isotherm*>(context);
    return isotherm.z(isotherm.tr, pressure_psia / isotherm.ppc);
}

// p / (mu Z) from the same Z, with Lee-Gonzalez-Eakin written out again.
Long integrand(const PseudoPressureInputs& in, Long p)
{
    const Long z = in.z_at(in.z_context, static_cast<double>(p));
    const Long t = static_cast<Long>(in.temperature_f) + 459.67L;
    const Long m = 28.97L * in.gravity;
    const Long rho = p * m / (z * 10.7316L * t) * (453.59237L / 28316.846592L);
    const Long k = (9.4L + 0.02L * m) * std::pow(t, 1.5L) / (209.0L + 19.0L * m + t);
    const Long x = 3.5L + 986.0L / t + 0.01L * m;
    const Long y = 2.4L - 0.2L * x;
    const Long mu = 1e-4L * k * std::exp(x * std::pow(rho, y));
    return p / (mu * z);
}

struct Simpson {
    const PseudoPressureInputs& in;
    Long tolerance;
    Long panel(Long a, Long fa, Long b, Long fb, Long m, Long fm, Long whole, int depth) const
    {
        const Long lm = (a + m) / 2;
        const Long rm = (m + b) / 2;
        const Long flm = integrand(in, lm);
        const Long frm = integrand(in, rm);
        const Long left = (m - a) / 6 * (fa + 4 * flm + fm);
        const Long right = (b - m) / 6 * (fm + 4 * frm + fb);
        if (depth > 50 || std::fabs(left + right - whole) <= 15 * tolerance) {
            return left + right + (left + right - whole) / 15;
        }
        return panel(a, fa, m, fm, lm, flm, left, depth + 1) + panel(m, fm, b, fb, rm, frm, right, depth + 1);
    }
    Long over(Long a, Long b) const
    {
        const Long fa = a == 0 ? 0 : integrand(in, a);
        const Long fb = integrand(in, b);
        const Long m = (a + b) / 2;
        const Long fm = integrand(in, m);
        return panel(a, fa, b, fb, m, fm, (b - a) / 6 * (fa + 4 * fm + fb), 0);
    }
};

// 2 * the integral from 0 to p, split where the fit's bands meet.
Long simpson_pseudo_pressure(const PseudoPressureInputs& in, Long relative)
{
    const Long p = in.pressure_psia;
    const Long tolerance = relative * p * p / 0.05L;  // below any m(p): mu Z stays under 0.05 cp here
    Long total = 0;
    Long from = 0;
    for (const double pr : fit_pressure_bounds) {
        const Long edge = pr * static_cast<Long>(in.ppc_psia);
        if (edge < p) {
            total += Simpson{in, tolerance}.over(from, edge);
            from = edge;
        }
    }
    total += Simpson{in, tolerance}.over(from, p);
    return 2 * total;
}

// Standing's chart pseudo-criticals, enough for a case.
PseudoCriticals pseudo_criticals_of(double gravity)
{
    return {168.0 + 325.0 * gravity - 12.5 * gravity * gravity, 677.0 + 15.0 * gravity - 37.5 * gravity * gravity};
}

double ideal_z(double /*tr*/, double /*pr*/)
{
    return 1.0;
}

}  // namespace

// 10^4 random cases over the ranges of DAK and Hall-Yarborough, 5000 each,
// and 1000 over the fit's: within 1e-8 of the long-double Simpson sum on the
// equations' Z, and a further halving of every panel changes the result by
// less than 1e-9. The fit's Z is stored in single precision, a staircase of
// steps of 2^-24 that two quadratures sample differently: within 1e-7 of
// Simpson there, and 1e-8 of a further halving.
TEST(PseudoPressure, AgreesWithAnIndependentQuadratureOnEveryZ)
{
    std::mt19937_64 engine(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double (*const zs[])(double, double) = {z_dak, z_hy, fit_z_at};
    // DAK from Tr 1.05, where rho Z rises over every density and so Z along
    // the isotherm has no jump (below it the gas root can leap where the
    // isotherm folds, and no quadrature is held to 1e-8 across the leap).
    const double lowest_tr[] = {1.05, 1.2, 1.05};
    const double highest_pr[] = {30.0, 15.0, 15.0};
    const double allowed[] = {1e-8, 1e-8, 1e-7};
    const double allowed_refinement[] = {1e-9, 1e-9, 1e-8};
    double worst[] = {0, 0, 0};
    double worst_refinement[] = {0, 0, 0};
    int cases = 0;
    while (cases < 11000) {
        // Five DAK cases, five Hall-Yarborough's, one of the fit's.
        const int turn = cases % 11;
        const std::size_t which = turn < 5 ? 0 : (turn < 10 ? 1 : 2);
        const double gravity = 0.55 + 0.5 * unit(engine);
        const PseudoCriticals pc = pseudo_criticals_of(gravity);
        const double tr = lowest_tr[which] + (3.0 - lowest_tr[which]) * unit(engine);
        const double pr = 0.01 + (highest_pr[which] - 0.01) * unit(engine) * unit(engine);
        const double temperature_f = tr * pc.temperature_r - 459.67;
        const Isotherm isotherm{tr, pc.pressure_psia, zs[which]};
        const PseudoPressureInputs in{temperature_f, pr * pc.pressure_psia, gravity, pc.pressure_psia, &isotherm, z_on};
        const double m = pseudo_pressure_psia2_cp(in);
        ASSERT_TRUE(std::isfinite(m)) << which << " " << tr << " " << pr;
        const Long reference = simpson_pseudo_pressure(in, 1e-12L);
        const double error = static_cast<double>(std::fabs((m - reference) / reference));
        const double refinement = std::fabs(pseudo_pressure_refined_psia2_cp(in) - m) / m;
        worst[which] = std::fmax(worst[which], error);
        worst_refinement[which] = std::fmax(worst_refinement[which], refinement);
        ASSERT_LT(error, allowed[which]) << which << " tr " << tr << " pr " << pr << " gravity " << gravity;
        ASSERT_LT(refinement, allowed_refinement[which])
            << which << " tr " << tr << " pr " << pr << " gravity " << gravity;
        ++cases;
    }
    std::printf(
        "  %d cases, worst relative difference from Simpson and worst change on halving: DAK %.2g and %.2g, "
        "Hall-Yarborough %.2g and %.2g, fit %.2g and %.2g\n",
        cases, worst[0], worst_refinement[0], worst[1], worst_refinement[1], worst[2], worst_refinement[2]);
}

// With Z = 1 and the viscosity of the dilute gas the integrand is p / mu(p)
// with mu depending on p through the density alone, as density^1.3 or so;
// at 10^-4 psia m(p) is p^2 / mu0 within 1e-9.
TEST(PseudoPressure, TendsToTheIdealGasAtLowPressure)
{
    const PseudoCriticals pc = pseudo_criticals_of(0.65);
    const double temperature_f = 150.0;
    const double p = 1e-4;
    const Isotherm isotherm{(150.0 + 460.0) / pc.temperature_r, pc.pressure_psia, ideal_z};
    const PseudoPressureInputs in{temperature_f, p, 0.65, pc.pressure_psia, &isotherm, z_on};
    const double mu0 = lee_gonzalez_eakin_viscosity_cp(temperature_f + properties_rankine_offset, 28.97 * 0.65, 0.0);
    EXPECT_NEAR(pseudo_pressure_psia2_cp(in) / (p * p / mu0), 1.0, 1e-9);
}

TEST(PseudoPressure, NoFigureWithoutAPressureOrAZ)
{
    const PseudoCriticals pc = pseudo_criticals_of(0.65);
    const Isotherm dak{1.5, pc.pressure_psia, z_dak};
    EXPECT_TRUE(std::isnan(pseudo_pressure_psia2_cp({100.0, 0.0, 0.65, pc.pressure_psia, &dak, z_on})));
    // The fit has no rule below Tr 1.05.
    const Isotherm fit{1.0, pc.pressure_psia, fit_z_at};
    EXPECT_TRUE(std::isnan(pseudo_pressure_psia2_cp({100.0, 1000.0, 0.65, pc.pressure_psia, &fit, z_on})));
}

// The column: named in the units' system, bar^2/cp the square of a psi in
// bar times psia^2/cp; below DAK's lowest Pr the equation is used, beyond
// its highest, or at a Tr below its range, the cell is empty with the note.
TEST(PseudoPressure, ColumnUnitsAndNote)
{
    CaseSettings settings{};
    settings.pseudo_pressure = true;
    settings.z_from = 0;  // dak
    const GasInputs low{100.0F, 50.0F, 0.65F};
    const CaseRow low_row = fill_row(low, 0, settings);
    const ColumnChoice choice{nullptr, nullptr, 0, &pseudo_pressure_column};
    const std::optional<double> psia = column_value(choice, low_row, settings.units);
    ASSERT_TRUE(psia.has_value());
    EXPECT_EQ(low_row.notes & note_pseudo_pressure_range, 0U);
    char name[column_name_capacity];
    EXPECT_EQ(std::string_view(name, column_name(name, choice, settings.units)), "pseudo_pressure_psia2_cp");

    CaseSettings si = settings;
    si.units.pressure = PressureUnit::bara;
    const std::optional<double> bar = column_value(choice, low_row, si.units);
    ASSERT_TRUE(bar.has_value());
    const double psi_in_bar = 0.0689475729316836;
    EXPECT_NEAR(*bar / (*psia * psi_in_bar * psi_in_bar), 1.0, 1e-12);
    EXPECT_EQ(std::string_view(name, column_name(name, choice, si.units)), "pseudo_pressure_bar2_cp");

    const GasInputs high{100.0F, 25000.0F, 0.65F};
    const CaseRow high_row = fill_row(high, 0, settings);
    EXPECT_FALSE(column_value(choice, high_row, settings.units).has_value());
    EXPECT_NE(high_row.notes & note_pseudo_pressure_range, 0U);

    const GasInputs cold{-150.0F, 50.0F, 0.65F};  // Tr 0.8
    const CaseRow cold_row = fill_row(cold, 0, settings);
    EXPECT_FALSE(column_value(choice, cold_row, settings.units).has_value());
    EXPECT_NE(cold_row.notes & note_pseudo_pressure_range, 0U);
}

namespace {

// Every method, every property and the pseudo-pressure: the longest row
// there is, whose layout holds each column, the pseudo-pressure's last.
TEST(PseudoPressure, TheLongestRowsLayoutHoldsItsColumn)
{
    CaseSettings settings{};
    settings.pseudo_pressure = true;
    settings.properties = true;
    for (std::size_t method = 0; method < reference_method_count; ++method) {
        settings.references.bits |= std::uint32_t{1} << method;
    }
    const RowLayout layout = row_layout(settings);
    std::size_t visited = 0;
    for_each_column(settings, [&visited](const ColumnChoice&) { ++visited; });
    EXPECT_EQ(layout.count, visited);
    ASSERT_EQ(layout.count, most_row_columns);
    EXPECT_EQ(layout.columns[layout.count - 1].property, &pseudo_pressure_column);
}

}  // namespace
