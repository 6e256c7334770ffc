// The library from many threads at once: every thread's figures, texts and
// DAK values equal one thread's, bit for bit. Run in a ThreadSanitizer
// build too (make test-thread), where any shared state would be reported.
#include <veldran/veldran.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Case {
    double temperature_f;
    double pressure_psia;
    double gravity;
};

struct Result {
    veldran_status status;
    veldran_figures figures;
    veldran_status dak_status;
    double z_dak;
    char z_text[VELDRAN_FIGURE_TEXT_CAPACITY];
};

std::vector<Case> random_cases(std::size_t count)
{
    std::mt19937_64 engine(19);
    std::uniform_real_distribution<double> temperature(-300, 900);
    std::uniform_real_distribution<double> pressure(0, 20000);
    std::uniform_real_distribution<double> gravity(0.5, 1.5);
    std::vector<Case> cases(count);
    for (Case& c : cases) {
        c = {temperature(engine), pressure(engine), gravity(engine)};
    }
    return cases;
}

// Every figure of a case, the DAK reference for every eighth (it costs
// several times a case).
void compute(const std::vector<Case>& cases, std::size_t first, std::size_t step, std::vector<Result>& results)
{
    for (std::size_t i = first; i < cases.size(); i += step) {
        Result& r = results[i];
        const Case& c = cases[i];
        r.status = veldran_compute(c.temperature_f, c.pressure_psia, c.gravity, &r.figures);
        veldran_figure_text(r.figures.z_factor, VELDRAN_FIGURE_DECIMALS, r.z_text, sizeof r.z_text, nullptr);
        r.dak_status = VELDRAN_OK;
        r.z_dak = 0;
        if (i % 8 == 0) {
            r.dak_status = veldran_z_dak(r.figures.reduced_temperature, r.figures.reduced_pressure, &r.z_dak);
        }
    }
}

TEST(LibraryThreads, ManyThreadsGiveOneThreadsResults)
{
    const std::vector<Case> cases = random_cases(40000);
    std::vector<Result> alone(cases.size());
    std::memset(alone.data(), 0, alone.size() * sizeof(Result));
    compute(cases, 0, 1, alone);

    // Interleaved, so that neighbouring cases run in different threads at
    // the same moment.
    constexpr std::size_t thread_count = 4;
    std::vector<Result> together(cases.size());
    std::memset(together.data(), 0, together.size() * sizeof(Result));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < thread_count; ++t) {
        threads.emplace_back(compute, std::cref(cases), t, thread_count, std::ref(together));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    int no_rule = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(std::memcmp(&alone[i], &together[i], sizeof(Result)), 0) << "case " << i;
        no_rule += alone[i].status == VELDRAN_NO_RULE ? 1 : 0;
    }
    EXPECT_GT(no_rule, 0);
    EXPECT_LT(no_rule, static_cast<int>(cases.size()) / 2);
}

}  // namespace
