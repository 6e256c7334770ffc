// Per-call cost of the three hot paths of a case: the calculation, the
// conversion of an answer and the formatting of the report.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

#include "case_text/number_scanner.h"
#include "case_text/report.h"
#include "gas/aga8_detail.h"
#include "gas/correctly_rounded_pow.h"
#include "gas/gas_case.h"
#include "gas/gerg2008.h"
#include "gas/software_extended.h"

#include <cmath>

namespace {

// 100 deg F and gravity 0.65 put Tr at 1.496; the pressure picks the rule:
// 500 psia is Pr 0.746 (band A), 4000 psia is Pr 5.97 (the power rule of
// band D) and 100 psia is Pr 0.149 (below 0.2, so Z is 1).
void run_case(benchmark::State& state, float pressure_psia)
{
    GasInputs inputs{100.0F, pressure_psia, 0.65F};
    GasCase result{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        result = compute_case(inputs);
        benchmark::DoNotOptimize(result);
    }
    state.counters["z"] = result.z_factor;
}

void compute_case_band_a(benchmark::State& state)
{
    run_case(state, 500.0F);
}

void compute_case_band_d(benchmark::State& state)
{
    run_case(state, 4000.0F);
}

void compute_case_low_pressure(benchmark::State& state)
{
    run_case(state, 100.0F);
}

void text_to_number_of(benchmark::State& state, const char* text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(text_to_number(text));
    }
}

void text_to_number_1000(benchmark::State& state)
{
    text_to_number_of(state, "1000");
}

void text_to_number_0_65(benchmark::State& state)
{
    text_to_number_of(state, "0.65");
}

void text_to_number_1_5e2(benchmark::State& state)
{
    text_to_number_of(state, "1.5e2");
}

// The worked example: 100 deg F, 1000 psia, 0.65 gives Z 0.864296, P/Z 1157.
void format_report_worked_example(benchmark::State& state)
{
    GasInputs inputs{100.0F, 1000.0F, 0.65F};
    const CaseRow row = fill_row(inputs, 0, {});
    char report[report_capacity];
    std::size_t length = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        length = format_report(report, row);
        benchmark::DoNotOptimize(report);
    }
    state.counters["bytes"] = static_cast<double>(length);
}

// The software extended type's cost per operation (whichever type this
// build uses): veldran's own (gas/software_extended.h), and the x87 long
// double beside it.
using SoftwareExtended = software_extended::Extended;

template <class Number, class Operation>
void extended_operation(benchmark::State& state, Operation operation)
{
    Number a = 1.4964260339736938;
    Number b = 0.86429601907730103;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Number c = operation(a, b);
        benchmark::DoNotOptimize(c);
    }
}

template <class Number>
void extended_add(benchmark::State& state)
{
    extended_operation<Number>(state, [](const Number& a, const Number& b) { return a + b; });
}

template <class Number>
void extended_multiply(benchmark::State& state)
{
    extended_operation<Number>(state, [](const Number& a, const Number& b) { return a * b; });
}

template <class Number>
void extended_divide(benchmark::State& state)
{
    extended_operation<Number>(state, [](const Number& a, const Number& b) { return a / b; });
}

template <class Number>
void extended_to_float(benchmark::State& state)
{
    Number a = 1.4964260339736938;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(static_cast<float>(a));
    }
}

// The power rule's pow: the correctly rounded one against the platform's.
template <double (*power)(double, double)>
void power_of(benchmark::State& state)
{
    double base = 7.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(power(base, -1.4667));
    }
}

double platform_pow(double x, double y)
{
    return std::pow(x, y);
}

double plain_kernel_pow(double x, double y)
{
    return correctly_rounded_pow_using(PowKernel::plain, x, y);
}

double fused_kernel_pow(double x, double y)
{
    return correctly_rounded_pow_using(PowKernel::fused, x, y);
}

// The route every call took before the first phase: the double-double path,
// then the wide one (the special operands' tests left out, to its favour).
double earlier_route_pow(double x, double y)
{
    double result = 0;
    if (pow_fast_path(x, y, result)) {
        return result;
    }
    return pow_slow_path(x, y);
}

// Throughput over the power rule's own bases: every Tr the program can hand
// it, 1.05 to 3.0, as 4096 seeded bases of 3.66 Tr + 0.711, one call each
// per pass, the calls independent of one another. The figure is per call.
template <double (*power)(double, double)>
void power_over_the_rules_bases(benchmark::State& state)
{
    if (power == fused_kernel_pow && !pow_kernel_available(PowKernel::fused)) {
        state.SkipWithError("no FMA on this CPU");
        return;
    }
    std::vector<double> bases(4096);
    std::mt19937_64 engine(1);
    std::uniform_real_distribution<double> tr(1.05, 3.0);
    for (double& base : bases) {
        base = 3.66 * tr(engine) + 0.711;
    }
    double sum = 0;
    for (auto _ : state) {
        for (const double base : bases) {
            sum += power(base, -1.4667);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bases.size()));
}

// A gas analysis that changes on every call: 4096 seeded gases about the
// report's Gulf Coast example (its ten components, each fraction scaled by
// 0.8 to 1.2 and the whole normalised), each at its own temperature (270 to
// 330 K) and pressure (1 to 12 MPa).
struct ChangingGas {
    Composition x;
    double t;
    double p;
};

std::vector<ChangingGas> changing_gulf_coast_gases()
{
    const double gulf_coast[10] = {0.965222, 0.002595, 0.005956, 0.018186, 0.004596,
                                   0.000977, 0.001007, 0.000473, 0.000324, 0.000664};
    std::vector<ChangingGas> cases(4096);
    std::mt19937_64 engine(1);
    std::uniform_real_distribution<double> scale(0.8, 1.2);
    std::uniform_real_distribution<double> temperature(270.0, 330.0);
    std::uniform_real_distribution<double> pressure(1000.0, 12000.0);
    for (ChangingGas& c : cases) {
        c.x = {};
        double sum = 0.0;
        for (std::size_t i = 0; i < 10; ++i) {
            c.x[i] = gulf_coast[i] * scale(engine);
            sum += c.x[i];
        }
        for (std::size_t i = 0; i < 10; ++i) {
            c.x[i] /= sum;
        }
        c.t = temperature(engine);
        c.p = pressure(engine);
    }
    return cases;
}

// Z of a reference equation over the changing gases; the figure is per
// case: the composition's sums, the isotherm and the root.
template <double (*z_of)(const ChangingGas&)>
void z_changing_gas(benchmark::State& state)
{
    const std::vector<ChangingGas> cases = changing_gulf_coast_gases();
    double sum = 0;
    for (auto _ : state) {
        for (const ChangingGas& c : cases) {
            sum += z_of(c);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
}

double detail_z(const ChangingGas& c)
{
    return detail_gas_state(c.x, c.t, c.p).z;
}

// GERG-2008's: the reducing functions over the ten components present, the
// powers of tau once per case, then Newton's steps on the isotherm.
double gerg_z(const ChangingGas& c)
{
    return gerg2008_at(c.x, c.t, c.p).z;
}

void detail_z_changing_gas(benchmark::State& state)
{
    z_changing_gas<detail_z>(state);
}

void gerg_z_changing_gas(benchmark::State& state)
{
    z_changing_gas<gerg_z>(state);
}

}  // namespace

BENCHMARK(extended_add<SoftwareExtended>);
BENCHMARK(extended_multiply<SoftwareExtended>);
BENCHMARK(extended_divide<SoftwareExtended>);
BENCHMARK(extended_to_float<SoftwareExtended>);
BENCHMARK(extended_add<long double>);
BENCHMARK(extended_multiply<long double>);
BENCHMARK(extended_divide<long double>);
BENCHMARK(extended_to_float<long double>);
BENCHMARK(power_of<correctly_rounded_pow>);
BENCHMARK(power_of<platform_pow>);
BENCHMARK(detail_z_changing_gas);
BENCHMARK(gerg_z_changing_gas);
BENCHMARK(power_over_the_rules_bases<correctly_rounded_pow>);
BENCHMARK(power_over_the_rules_bases<plain_kernel_pow>);
BENCHMARK(power_over_the_rules_bases<fused_kernel_pow>);
BENCHMARK(power_over_the_rules_bases<platform_pow>);
BENCHMARK(power_over_the_rules_bases<earlier_route_pow>);
BENCHMARK(compute_case_band_a);
BENCHMARK(compute_case_band_d);
BENCHMARK(compute_case_low_pressure);
BENCHMARK(text_to_number_1000);
BENCHMARK(text_to_number_0_65);
BENCHMARK(text_to_number_1_5e2);
BENCHMARK(format_report_worked_example);

BENCHMARK_MAIN();
