#include "property_reference.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG >= 64, "the reference needs a significand of 64 bits or more");

namespace {

// The first sign change of f on a grid from 0 by step up to the top, then
// bisection until the bracket is one unit in the last place wide.
template <typename F>
long double first_root(F f, long double step, long double top)
{
    long double low = 0.0L;
    long double high = step;
    while (f(high) < 0.0L && high < top) {
        low = high;
        high += step;
    }
    for (int i = 0; i < 200; ++i) {
        const long double middle = 0.5L * (low + high);
        if (middle <= low || middle >= high) {
            break;
        }
        (f(middle) < 0.0L ? low : high) = middle;
    }
    return 0.5L * (low + high);
}

long double central_difference(long double (*z)(long double, long double), long double tr, long double pr)
{
    const long double h = 1e-6L * pr;
    return (z(tr, pr + h) - z(tr, pr - h)) / (2.0L * h);
}

}  // namespace

// Hall and Yarborough, Oil & Gas Journal, 18 June 1973.
long double reference_z_hy(long double tr, long double pr)
{
    const long double t = 1.0L / tr;
    const long double a = 0.06125L * t * std::exp(-1.2L * (1.0L - t) * (1.0L - t));
    const long double b = 14.76L * t - 9.76L * t * t + 4.58L * t * t * t;
    const long double c = 90.7L * t - 242.2L * t * t + 42.4L * t * t * t;
    const long double d = 2.18L + 2.82L * t;
    auto f = [&](long double y) {
        return -a * pr + (y + y * y + y * y * y - y * y * y * y) / std::pow(1.0L - y, 3.0L) - b * y * y +
               c * std::pow(y, d);
    };
    return a * pr / first_root(f, 0.001L, 0.999L);
}

// Dranchuk and Abou-Kassem, J. Can. Pet. Tech. 14(3), 1975.
long double reference_z_dak(long double tr, long double pr)
{
    const long double a[12] = {0.0L,    0.3265L,  -1.0700L, -0.5339L, 0.01569L, -0.05165L,
                               0.5475L, -0.7361L, 0.1844L,  0.1056L,  0.6134L,  0.7210L};
    const long double density_term =
        a[1] + a[2] / tr + a[3] / std::pow(tr, 3.0L) + a[4] / std::pow(tr, 4.0L) + a[5] / std::pow(tr, 5.0L);
    const long double square_term = a[6] + a[7] / tr + a[8] / (tr * tr);
    const long double fifth_term = a[9] * (a[7] / tr + a[8] / (tr * tr));
    const long double damped_term = a[10] / std::pow(tr, 3.0L);
    auto z_of = [&](long double rho) {
        const long double r2 = rho * rho;
        return 1.0L + density_term * rho + square_term * r2 - fifth_term * r2 * r2 * rho +
               damped_term * (1.0L + a[11] * r2) * r2 * std::exp(-a[11] * r2);
    };
    const long double target = 0.27L * pr / tr;
    auto f = [&](long double rho) { return rho * z_of(rho) - target; };
    return target / first_root(f, 0.005L, 6.0L);
}

long double reference_z_hy_slope(long double tr, long double pr)
{
    return central_difference(reference_z_hy, tr, pr);
}

long double reference_z_dak_slope(long double tr, long double pr)
{
    return central_difference(reference_z_dak, tr, pr);
}

// Wichert and Aziz, Hydrocarbon Processing, May 1972.
long double reference_wichert_aziz_epsilon(long double h2s, long double co2)
{
    const long double a = h2s + co2;
    return 120.0L * (std::pow(a, 0.9L) - std::pow(a, 1.6L)) + 15.0L * (std::pow(h2s, 0.5L) - std::pow(h2s, 4.0L));
}

ReferencePseudoCriticals reference_wichert_aziz(ReferencePseudoCriticals sweet, long double h2s, long double co2)
{
    const long double epsilon = reference_wichert_aziz_epsilon(h2s, co2);
    const long double temperature = sweet.temperature_r - epsilon;
    return {temperature, sweet.pressure_psia * temperature / (sweet.temperature_r + h2s * (1.0L - h2s) * epsilon)};
}

// Sutton, SPE 14265, 1985.
ReferencePseudoCriticals reference_sutton(long double gravity)
{
    return {169.2L + 349.5L * gravity - 74.0L * gravity * gravity,
            756.8L - 131.0L * gravity - 3.6L * gravity * gravity};
}

// Piper, McCain and Corredor, SPE 26668, 1993: J and K from the gravity and
// the H2S, CO2 and N2 fractions, then Tpc = K^2/J and Ppc = Tpc/J.
ReferencePseudoCriticals reference_piper(long double gravity, long double h2s, long double co2, long double n2)
{
    const long double j = 0.11582L - 0.45820L * h2s * 672.35L / 1306.0L - 0.90348L * co2 * 547.58L / 1071.0L -
                          0.66026L * n2 * 227.16L / 493.1L + 0.70729L * gravity - 0.099397L * gravity * gravity;
    const long double k = 3.8216L - 0.06534L * h2s * 672.35L / std::sqrt(1306.0L) -
                          0.42113L * co2 * 547.58L / std::sqrt(1071.0L) - 0.91249L * n2 * 227.16L / std::sqrt(493.1L) +
                          17.438L * gravity - 3.2191L * gravity * gravity;
    const long double temperature = k * k / j;
    return {temperature, temperature / j};
}

ReferenceProperties reference_properties(const ReferencePropertyInputs& in)
{
    const long double t = in.temperature_f + 459.67L;
    const long double m = 28.97L * in.gravity;
    ReferenceProperties out{};
    out.density_lb_ft3 = in.pressure_psia * m / (in.z * 10.7316L * t);
    out.bg_ft3_scf = in.standard_pressure_psia * in.z * t / (in.standard_temperature_r * in.pressure_psia);
    out.cg_1_psi = 1.0L / in.pressure_psia - in.z_slope / (in.ppc_psia * in.z);
    // Lee, Gonzalez and Eakin, JPT, August 1966; rho in g/cm^3.
    const long double rho = out.density_lb_ft3 * 453.59237L / 28316.846592L;
    const long double k = (9.4L + 0.02L * m) * std::pow(t, 1.5L) / (209.0L + 19.0L * m + t);
    const long double x = 3.5L + 986.0L / t + 0.01L * m;
    const long double y = 2.4L - 0.2L * x;
    out.viscosity_cp = 1e-4L * k * std::exp(x * std::pow(rho, y));
    return out;
}
