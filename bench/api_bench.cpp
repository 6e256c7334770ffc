// The library's cost per case, called as a program would call it: through
// libveldran.so.1 and its header, over seeded cases from the same ranges as
// the table benchmark's rows (bench/make_table.py), so the figure can stand
// beside table mode's time per row.
#include <veldran/veldran.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Case {
    double temperature_f;
    double pressure_psia;
    double gravity;
};

// More cases than a branch predictor learns, few enough to stay in cache.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all = [] {
        std::mt19937_64 engine(1);
        std::uniform_real_distribution<double> temperature(40, 300);
        std::uniform_real_distribution<double> pressure(50, 6000);
        std::uniform_real_distribution<double> gravity(0.55, 0.85);
        std::vector<Case> made(4096);
        for (Case& c : made) {
            c = {temperature(engine), pressure(engine), gravity(engine)};
        }
        return made;
    }();
    return all;
}

// veldran_compute alone: the five figures as doubles.
void api_compute(benchmark::State& state)
{
    const std::vector<Case>& all = cases();
    std::size_t i = 0;
    veldran_figures figures{};
    for (auto _ : state) {
        const Case& c = all[i++ % all.size()];
        benchmark::DoNotOptimize(veldran_compute(c.temperature_f, c.pressure_psia, c.gravity, &figures));
        benchmark::DoNotOptimize(figures);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The figures and their five texts: what a table row holds beyond its
// inputs.
void api_compute_and_texts(benchmark::State& state)
{
    const std::vector<Case>& all = cases();
    std::size_t i = 0;
    veldran_figures f{};
    char text[VELDRAN_FIGURE_TEXT_CAPACITY];
    for (auto _ : state) {
        const Case& c = all[i++ % all.size()];
        veldran_compute(c.temperature_f, c.pressure_psia, c.gravity, &f);
        veldran_figure_text(f.reduced_pressure, VELDRAN_FIGURE_DECIMALS, text, sizeof text, nullptr);
        veldran_figure_text(f.reduced_temperature, VELDRAN_FIGURE_DECIMALS, text, sizeof text, nullptr);
        veldran_figure_text(f.z_factor, VELDRAN_FIGURE_DECIMALS, text, sizeof text, nullptr);
        veldran_figure_text(f.supercompressibility, VELDRAN_FIGURE_DECIMALS, text, sizeof text, nullptr);
        veldran_figure_text(f.p_over_z, VELDRAN_P_OVER_Z_DECIMALS, text, sizeof text, nullptr);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

}  // namespace

BENCHMARK(api_compute);
BENCHMARK(api_compute_and_texts);
BENCHMARK_MAIN();
