#include "gas/hall_yarborough.h"

#include <cmath>

#include "gas/correctly_rounded_pow.h"

namespace {

// The temperature terms of the equation, worked out once per case.
struct HyTerms {
    double a;
    double b;
    double c;
    double d;
};

HyTerms terms_at(double tr)
{
    const double t = 1.0 / tr;
    const double cold = 1.0 - t;
    HyTerms terms{};
    terms.a = 0.06125 * t * portable_exp(-1.2 * cold * cold);
    terms.b = t * (14.76 - 9.76 * t + 4.58 * t * t);
    terms.c = t * (90.7 - 242.2 * t + 42.4 * t * t);
    terms.d = 2.18 + 2.82 * t;
    return terms;
}

// The equation at y, its slope df/dy, and y^D, which both need: the one
// power is the costly part of an evaluation.
struct HyValue {
    double f;
    double slope;
    double y_to_d;
};

HyValue evaluate(const HyTerms& k, double y, double target)
{
    const double y2 = y * y;
    const double y3 = y2 * y;
    const double y4 = y2 * y2;
    const double gap = 1.0 - y;
    const double gap3 = gap * gap * gap;
    const double y_to_d = correctly_rounded_pow(y, k.d);
    HyValue value{};
    value.f = (y + y2 + y3 - y4) / gap3 - k.b * y2 + k.c * y_to_d - target;
    value.slope = (1.0 + 4.0 * y + 4.0 * y2 - 4.0 * y3 + y4) / (gap3 * gap) - 2.0 * k.b * y + k.c * k.d * y_to_d / y;
    value.y_to_d = y_to_d;
    return value;
}

constexpr int newton_limit = 200;

// The root of f in (0, 1): f(0) = -A*Pr < 0 and f grows without bound as y
// nears 1. Newton's step is taken where it stays inside the bracket, and
// bisection otherwise, so every step narrows the bracket.
double gas_root(const HyTerms& k, double target)
{
    double low = 0.0;
    double high = 1.0;
    // The ideal gas's density as the first guess, inside the bracket.
    double y = target < 0.5 ? target : 0.5;
    for (int i = 0; i < newton_limit; ++i) {
        const HyValue value = evaluate(k, y, target);
        if (value.f == 0.0) {
            break;
        }
        if (value.f < 0.0) {
            low = y;
        } else {
            high = y;
        }
        const double newton = y - value.f / value.slope;
        const bool inside = value.slope > 0.0 && newton > low && newton < high;
        const double next = inside ? newton : 0.5 * (low + high);
        const bool settled = std::fabs(next - y) <= 1e-15 * y;
        y = next;
        if (settled || high - low <= 4.0 * 2.220446049250313e-16 * high) {
            break;
        }
    }
    return y;
}

}  // namespace

bool hy_covers_tr(double tr)
{
    return tr >= hy_lowest_tr && tr <= hy_highest_tr;
}

bool hy_covers_pr(double pr)
{
    return pr >= hy_lowest_pr && pr <= hy_highest_pr;
}

// Z = A*Pr/y at the root: the root alone, without the slope's evaluation.
double z_hy(double tr, double pr)
{
    const HyTerms k = terms_at(tr);
    const double target = k.a * pr;
    return target / gas_root(k, target);
}

// Z = A*Pr/y at the root. Along the equation Z(y) = F(y)/y, F being f
// without its -A*Pr, so dZ/dy = (4 + 4y - 2y^2)/(1 - y)^4 - B + C*(D - 1)*y^(D - 2);
// and dy/dPr = A/f'(y) from f(y(Pr), Pr) = 0.
ZWithSlope z_hy_with_slope(double tr, double pr)
{
    const HyTerms k = terms_at(tr);
    const double target = k.a * pr;
    const double y = gas_root(k, target);
    const HyValue value = evaluate(k, y, target);
    const double gap = 1.0 - y;
    const double gap2 = gap * gap;
    const double z_by_y =
        (4.0 + 4.0 * y - 2.0 * y * y) / (gap2 * gap2) - k.b + k.c * (k.d - 1.0) * value.y_to_d / (y * y);
    return {target / y, z_by_y * k.a / value.slope};
}
