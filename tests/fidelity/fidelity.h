// Runs cases through the calculator and through the MPFR reference and
// reports every difference, bit for bit and byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct Inputs {
    float temperature_f;
    float pressure_psia;
    float gravity;
};

struct Tally {
    std::uint64_t cases = 0;
    std::uint64_t mismatches = 0;
    std::array<std::uint64_t, 15> by_rule{};    // cases per rule, as the reference chose it; [0] no rule
    std::vector<std::string> first_mismatches;  // at most a handful, for the log
};

// Empty when the calculator's Tr, Pr, Z and report text equal the
// reference's; otherwise a description of the first difference.
// The reference's rule (-1 to 13) goes to *rule when it is not null.
std::string compare_case(const Inputs& inputs, int* rule = nullptr);
// The same for one "%5.<decimals>f" number.
std::string compare_number(double value, int decimals);

void count_case(Tally& tally, const Inputs& inputs);
void count_number(Tally& tally, double value, int decimals);
// "low-pressure 123, A1 45, ..., none 67"
std::string rule_histogram(const Tally& tally);

// Uniform over the ordinary domain: -460 to 1000 deg F; pressures 0 to
// 20,000 psia, 0 to 10^6 psia or log-uniform 0.01 to 10^6; gravities 0.5 to
// 1.5 or 0 to 5. Inputs are floats, as the dialogue stores them.
Inputs random_case(std::mt19937_64& engine);

// Inputs whose stored Tr or Pr is the float nearest a bound of the
// correlation or one of its two neighbours, crossed with inputs that put the
// other reduced value on the bounds too or inside each band; for a fixed set
// of gravities and `extra_gravities` random ones. A target that no input
// reaches at a gravity is sought at the gravities just above it.
struct BoundSearch {
    std::vector<Inputs> cases;
    int targets_sought = 0;
    int targets_hit = 0;              // at the gravity itself
    int targets_hit_nearby = 0;       // at a gravity a few ulps above it
    std::vector<std::string> misses;  // targets reached at neither
};
BoundSearch bound_cases(std::uint64_t seed, int extra_gravities);

// Pressures whose unrounded quotient lies in [0.19999999552965164, 0.2),
// found over `gravities` gravities, each crossed with temperatures inside
// and outside the range of the rules.
std::vector<Inputs> window_cases(std::uint64_t seed, int gravities);

// Zeros, infinities, huge and tiny inputs, gravities next to the ones that
// make a pseudo-critical value change sign, and quotients that overflow.
std::vector<Inputs> special_cases();

// Doubles for the number formatting alone: random bit patterns, values near
// halves at the last place shown, and exact decimal ties at 16 digits.
std::vector<double> number_cases(std::mt19937_64& engine, int count);
