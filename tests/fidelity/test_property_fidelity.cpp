// The reference methods, the sour-gas correction and the gas properties
// against the long-double reference (property_reference.h), over 100,000
// random cases each. Tolerances are relative and stated with each check:
//   Hall-Yarborough's and DAK's Z: 1e-13 (the double root is good to a few
//   units in the last place; the equation's conditioning costs a little more);
//   their slopes dZ/dPr, against a central difference of the reference
//   (step 1e-6 of Pr): 1e-8 of (1 + |slope|), the difference's own
//   truncation reaching about 1e-9 on DAK's steep isotherms near Tr 1;
//   Wichert-Aziz, Sutton, density, Bg and viscosity: 1e-14, a handful of
//   roundings of double arithmetic;
//   cg end to end, the calculator's against 1/P - (1/Z)dZ/dP from the
//   reference's Z and its central difference: 1e-9.
#include <gtest/gtest.h>
#include <cmath>
#include <random>

#include "gas/dak.h"
#include "gas/gas_properties.h"
#include "gas/hall_yarborough.h"
#include "gas/pseudo_criticals.h"
#include "property_reference.h"

namespace {

constexpr int random_cases = 100000;

double relative_error(double value, long double reference)
{
    return static_cast<double>(std::fabs((static_cast<long double>(value) - reference) / reference));
}

// Worst errors are printed, so that a log shows how far inside its
// tolerance each check lies.
struct Worst {
    const char* name;
    double error = 0.0;
    void note(double e) { error = std::fmax(error, e); }
    ~Worst() { std::printf("  worst %s: %.3g\n", name, error); }
};

TEST(PropertyFidelity, HallYarboroughZAndSlopeOverItsRange)
{
    std::mt19937_64 engine(24);
    std::uniform_real_distribution<double> tr_range(hy_lowest_tr, hy_highest_tr);
    std::uniform_real_distribution<double> pr_range(hy_lowest_pr, hy_highest_pr);
    Worst z_worst{"HY Z"};
    Worst slope_worst{"HY slope"};
    for (int i = 0; i < random_cases; ++i) {
        const double tr = tr_range(engine);
        const double pr = pr_range(engine);
        const ZWithSlope z = z_hy_with_slope(tr, pr);
        const double z_error = relative_error(z.z, reference_z_hy(tr, pr));
        z_worst.note(z_error);
        ASSERT_LE(z_error, 1e-13) << "Tr " << tr << ", Pr " << pr;
        if (i % 10 == 0) {
            const long double slope = reference_z_hy_slope(tr, pr);
            const double slope_error = static_cast<double>(std::fabs(z.slope - slope) / (1.0L + std::fabs(slope)));
            slope_worst.note(slope_error);
            ASSERT_LE(slope_error, 1e-8) << "Tr " << tr << ", Pr " << pr;
        }
    }
}

TEST(PropertyFidelity, DakZAndSlopeOverItsRange)
{
    std::mt19937_64 engine(23);
    std::uniform_real_distribution<double> tr_range(dak_lowest_tr, dak_highest_tr);
    std::uniform_real_distribution<double> pr_range(dak_lowest_pr, dak_highest_pr);
    Worst z_worst{"DAK Z"};
    Worst slope_worst{"DAK slope"};
    for (int i = 0; i < random_cases; ++i) {
        const double tr = tr_range(engine);
        const double pr = pr_range(engine);
        const ZWithSlope z = z_dak_with_slope(tr, pr);
        const double z_error = relative_error(z.z, reference_z_dak(tr, pr));
        z_worst.note(z_error);
        ASSERT_LE(z_error, 1e-13) << "Tr " << tr << ", Pr " << pr;
        if (i % 10 == 0) {
            const long double slope = reference_z_dak_slope(tr, pr);
            const double slope_error = static_cast<double>(std::fabs(z.slope - slope) / (1.0L + std::fabs(slope)));
            slope_worst.note(slope_error);
            ASSERT_LE(slope_error, 1e-8) << "Tr " << tr << ", Pr " << pr;
        }
    }
}

TEST(PropertyFidelity, WichertAzizAndSutton)
{
    std::mt19937_64 engine(1972);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::uniform_real_distribution<double> gravity_range(0.55, 1.7);
    Worst worst{"Wichert-Aziz and Sutton"};
    for (int i = 0; i < random_cases; ++i) {
        const double h2s = fraction(engine);
        const double co2 = fraction(engine) * (1.0 - h2s);
        const double gravity = gravity_range(engine);
        const PseudoCriticals sweet = sutton_pseudo_criticals(gravity);
        const ReferencePseudoCriticals reference_sweet = reference_sutton(gravity);
        const PseudoCriticals sour = wichert_aziz_corrected(sweet, {h2s, co2});
        const ReferencePseudoCriticals reference_sour =
            reference_wichert_aziz({sweet.temperature_r, sweet.pressure_psia}, h2s, co2);
        const double errors[] = {
            relative_error(sweet.temperature_r, reference_sweet.temperature_r),
            relative_error(sweet.pressure_psia, reference_sweet.pressure_psia),
            relative_error(sour.temperature_r, reference_sour.temperature_r),
            relative_error(sour.pressure_psia, reference_sour.pressure_psia),
        };
        for (double e : errors) {
            worst.note(e);
            ASSERT_LE(e, 1e-14) << "gravity " << gravity << ", H2S " << h2s << ", CO2 " << co2;
        }
        // Epsilon itself, absolute: it is 0 at both ends of the range.
        ASSERT_NEAR(wichert_aziz_epsilon({h2s, co2}), static_cast<double>(reference_wichert_aziz_epsilon(h2s, co2)),
                    1e-12);
    }
}

// Piper, McCain and Corredor over random gases: every fraction from 0 up,
// the three together at most 1, and gravities a little past either end of
// the gases the rule was fitted to.
TEST(PropertyFidelity, Piper)
{
    std::mt19937_64 engine(1993);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::uniform_real_distribution<double> gravity_range(0.5, 2.0);
    Worst worst{"Piper-McCain-Corredor"};
    for (int i = 0; i < random_cases; ++i) {
        const double h2s = fraction(engine) * 0.6;
        const double co2 = fraction(engine) * (1.0 - h2s) * 0.8;
        const double n2 = fraction(engine) * (1.0 - h2s - co2) * 0.5;
        const double gravity = gravity_range(engine);
        const PseudoCriticals piper = piper_pseudo_criticals(gravity, {h2s, co2, n2});
        const ReferencePseudoCriticals reference = reference_piper(gravity, h2s, co2, n2);
        const double errors[] = {
            relative_error(piper.temperature_r, reference.temperature_r),
            relative_error(piper.pressure_psia, reference.pressure_psia),
        };
        for (double e : errors) {
            worst.note(e);
            ASSERT_LE(e, 1e-14) << "gravity " << gravity << ", H2S " << h2s << ", CO2 " << co2 << ", N2 " << n2;
        }
    }
}

// Every property from a Hall-Yarborough case: the calculator's chain
// (pseudo-criticals, Z, slope, properties) against the reference's, and cg
// against the reference's central difference in pressure.
TEST(PropertyFidelity, PropertiesOfRandomCases)
{
    std::mt19937_64 engine(1966);
    std::uniform_real_distribution<double> temperature_range(40.0, 400.0);
    std::uniform_real_distribution<double> gravity_range(0.57, 1.2);
    std::uniform_real_distribution<double> log_pressure(std::log(200.0), std::log(9000.0));
    Worst worst{"density, Bg, viscosity"};
    Worst cg_worst{"cg"};
    for (int i = 0; i < random_cases; ++i) {
        const double temperature = temperature_range(engine);
        const double pressure = std::exp(log_pressure(engine));
        const double gravity = gravity_range(engine);
        const PseudoCriticals pc = sutton_pseudo_criticals(gravity);
        const double tr = (temperature + 460.0) / pc.temperature_r;
        const double pr = pressure / pc.pressure_psia;
        if (!hy_covers_tr(tr) || !hy_covers_pr(pr)) {
            continue;
        }
        const ZWithSlope z = z_hy_with_slope(tr, pr);
        const PropertyInputs in{temperature, pressure, gravity, z.z, z.slope, pc, field_standard_conditions};
        const GasProperties got = compute_properties(in);
        const ReferenceProperties want =
            reference_properties({temperature, pressure, gravity, z.z, z.slope, pc.pressure_psia, 519.67L, 14.696L});
        const double errors[] = {
            relative_error(got.density_lb_ft3, want.density_lb_ft3),
            relative_error(got.bg_ft3_scf, want.bg_ft3_scf),
            relative_error(got.viscosity_cp, want.viscosity_cp),
        };
        for (double e : errors) {
            worst.note(e);
            ASSERT_LE(e, 1e-14) << temperature << " F, " << pressure << " psia, gravity " << gravity;
        }
        if (i % 10 == 0) {
            const long double z_reference = reference_z_hy(tr, pr);
            const long double cg_reference =
                1.0L / pressure - reference_z_hy_slope(tr, pr) / (pc.pressure_psia * z_reference);
            const double cg_error = relative_error(got.cg_1_psi, cg_reference);
            cg_worst.note(cg_error);
            ASSERT_LE(cg_error, 1e-9) << temperature << " F, " << pressure << " psia, gravity " << gravity;
        }
    }
}

}  // namespace
