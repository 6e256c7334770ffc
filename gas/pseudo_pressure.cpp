#include "gas/pseudo_pressure.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "gas/fit_bands.h"
#include "gas/gas_properties.h"

namespace {

// Gauss-Legendre's 8 points on [-1, 1], as pairs +-x with one weight
// (Abramowitz and Stegun, table 25.4).
constexpr std::size_t gauss_pairs = 4;
constexpr double gauss_x[gauss_pairs] = {0.183434642495649804939, 0.525532409916328985818, 0.796666477413626739592,
                                         0.960289856497536231684};
constexpr double gauss_w[gauss_pairs] = {0.362683783378361982965, 0.313706645877887287338, 0.222381034453374470544,
                                         0.101228536290376259153};

struct Panel {
    double low;
    double high;
    double value;  // the 8-point rule's integral over it
    int depth;
};

// The 8-point rule over [low, high]; NaN if the integrand is NaN at a point.
double gauss_panel(const PseudoPressureInputs& in, double low, double high)
{
    const double middle = 0.5 * (low + high);
    const double half = 0.5 * (high - low);
    double sum = 0.0;
    for (std::size_t i = 0; i < gauss_pairs; ++i) {
        const double offset = half * gauss_x[i];
        sum += gauss_w[i] *
               (pseudo_pressure_integrand(in, middle - offset) + pseudo_pressure_integrand(in, middle + offset));
    }
    return half * sum;
}

// Halvings beyond this depth are not made: 2^-40 of a segment is below any
// pressure a Z method tells apart.
constexpr int deepest = 40;

// The integral over [low, high], each panel halved until its halves agree
// with it within tolerance (absolute); with refine, each accepted panel's
// halves are halved once more, for the tests. Depth first, on a stack of
// fixed size: each halving pushes two panels and pops one.
double adaptive_segment(const PseudoPressureInputs& in, double low, double high, double tolerance, bool refine)
{
    Panel stack[deepest + 2];
    std::size_t size = 0;
    stack[size++] = {low, high, gauss_panel(in, low, high), 0};
    double total = 0.0;
    while (size > 0) {
        const Panel panel = stack[--size];
        const double middle = 0.5 * (panel.low + panel.high);
        const double left = gauss_panel(in, panel.low, middle);
        const double right = gauss_panel(in, middle, panel.high);
        if (std::isnan(left) || std::isnan(right)) {
            return std::nan("");
        }
        if (std::fabs(left + right - panel.value) <= tolerance || panel.depth >= deepest) {
            if (refine) {
                const double quarter = 0.5 * (panel.low + middle);
                const double three_quarters = 0.5 * (middle + panel.high);
                total += gauss_panel(in, panel.low, quarter) + gauss_panel(in, quarter, middle) +
                         gauss_panel(in, middle, three_quarters) + gauss_panel(in, three_quarters, panel.high);
            } else {
                total += left + right;
            }
            continue;
        }
        stack[size++] = {middle, panel.high, right, panel.depth + 1};
        stack[size++] = {panel.low, middle, left, panel.depth + 1};
    }
    return total;
}

// The segments' ends: 0, the fit's band edges below p, and p.
constexpr std::size_t most_ends = std::size(fit_pressure_bounds) + 2;
struct Ends {
    double at[most_ends];
    std::size_t count;
};

Ends segment_ends(const PseudoPressureInputs& in)
{
    Ends ends{{0.0}, 1};
    for (const double pr : fit_pressure_bounds) {
        const double edge = pr * in.ppc_psia;
        if (edge > 0.0 && edge < in.pressure_psia) {
            ends.at[ends.count++] = edge;
        }
    }
    ends.at[ends.count++] = in.pressure_psia;
    return ends;
}

double integral(const PseudoPressureInputs& in, bool refine)
{
    if (!(in.pressure_psia > 0.0) || !std::isfinite(in.pressure_psia)) {
        return std::nan("");
    }
    const Ends ends = segment_ends(in);
    // The scale the panels' tolerance is relative to: one rule per segment.
    double scale = 0.0;
    for (std::size_t i = 1; i < ends.count; ++i) {
        scale += gauss_panel(in, ends.at[i - 1], ends.at[i]);
    }
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return std::nan("");
    }
    const double tolerance = pseudo_pressure_panel_tolerance * scale;
    double total = 0.0;
    for (std::size_t i = 1; i < ends.count; ++i) {
        total += adaptive_segment(in, ends.at[i - 1], ends.at[i], tolerance, refine);
    }
    return 2.0 * total;
}

}  // namespace

double pseudo_pressure_integrand(const PseudoPressureInputs& in, double pressure_psia)
{
    const double z = in.z_at(in.z_context, pressure_psia);
    if (!(z > 0.0)) {
        return std::nan("");
    }
    const double temperature_r = in.temperature_f + properties_rankine_offset;
    const double molecular_weight = air_molecular_weight * in.gravity;
    const double density_lb_ft3 = pressure_psia * molecular_weight / (z * gas_constant_field * temperature_r);
    const double viscosity_cp =
        lee_gonzalez_eakin_viscosity_cp(temperature_r, molecular_weight, density_lb_ft3 * lb_ft3_in_g_cm3);
    return pressure_psia / (viscosity_cp * z);
}

double pseudo_pressure_psia2_cp(const PseudoPressureInputs& in)
{
    return integral(in, false);
}

double pseudo_pressure_refined_psia2_cp(const PseudoPressureInputs& in)
{
    return integral(in, true);
}
