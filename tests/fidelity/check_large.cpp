// The long run of the arithmetic check: many random cases (10^7 unless the
// first argument or VELDRAN_FIDELITY_CASES says otherwise), then the bound
// search over many more gravities. Prints the figures; exit status 1 on any
// difference.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fidelity.h"

namespace {

unsigned long long wanted_cases(int argc, char** argv)
{
    const char* text = argc > 1 ? argv[1] : std::getenv("VELDRAN_FIDELITY_CASES");
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : 10000000ULL;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void print_tally(const char* what, const Tally& tally, double seconds)
{
    std::printf("%-14s %12llu cases %10llu mismatches %9.1f s\n", what, static_cast<unsigned long long>(tally.cases),
                static_cast<unsigned long long>(tally.mismatches), seconds);
    for (const std::string& difference : tally.first_mismatches) {
        std::printf("  %s\n", difference.c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const unsigned long long count = wanted_cases(argc, argv);
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));

    auto start = std::chrono::steady_clock::now();
    Tally random_tally;
    std::mt19937_64 engine(seed);
    for (unsigned long long i = 0; i < count; ++i) {
        count_case(random_tally, random_case(engine));
    }
    print_tally("random", random_tally, seconds_since(start));
    std::printf("  by rule: %s\n", rule_histogram(random_tally).c_str());

    start = std::chrono::steady_clock::now();
    const BoundSearch search = bound_cases(seed, 200);
    Tally bound_tally;
    for (const Inputs& inputs : search.cases) {
        count_case(bound_tally, inputs);
    }
    print_tally("bounds", bound_tally, seconds_since(start));
    std::printf("  %d of %d bound targets reached at their gravity, %d more nearby, %zu not at all\n",
                search.targets_hit, search.targets_sought, search.targets_hit_nearby, search.misses.size());

    start = std::chrono::steady_clock::now();
    Tally window_tally;
    for (const Inputs& inputs : window_cases(seed, 3000)) {
        count_case(window_tally, inputs);
    }
    print_tally("0.2 window", window_tally, seconds_since(start));

    start = std::chrono::steady_clock::now();
    Tally number_tally;
    for (const double value : number_cases(engine, 2000000)) {
        count_number(number_tally, value, 6);
        count_number(number_tally, value, 0);
    }
    print_tally("numbers", number_tally, seconds_since(start));

    const bool clean =
        random_tally.mismatches + bound_tally.mismatches + window_tally.mismatches + number_tally.mismatches == 0;
    std::printf("%s\n", clean ? "no mismatches" : "MISMATCHES");
    return clean ? 0 : 1;
}
