// A second, independent evaluation of the calculation and of the report's
// numbers, in MPFR. It shares no code with the calculator: every extended
// operation is an MPFR operation at a 64-bit significand, every store an MPFR
// rounding to 24 bits with the single-precision exponent range, every
// constant the 53-bit rounding of its decimal text, and the power function
// mpfr_pow rounded once to a double.
#pragma once

#include <string>

struct ReferenceCase {
    float reduced_temperature;
    float reduced_pressure;
    bool quotient_below_bound;  // the unrounded pressure quotient is below 0.2
    bool has_z;                 // false when no rule of the correlation applies
    float z_factor;             // meaningful only when has_z
    int rule;                   // the last rule that wrote Z (see rule_names)
    bool positive_tpc;          // the pseudo-critical temperature is above 0
    bool positive_ppc;          // and the pressure
};

// -1 for no rule; 0 the low-pressure rule; 1 to 12 the linear rules A1 to
// C4; 13 the power rule.
constexpr int rule_count = 14;
extern const char* const rule_names[rule_count];

// Evaluates one case from the three stored (single-precision) inputs.
ReferenceCase reference_case(float temperature_f, float pressure_psia, float gravity);

// The stored reduced values alone; cheaper, for searching inputs.
float reference_reduced_temperature(float temperature_f, float gravity);
float reference_reduced_pressure(float pressure_psia, float gravity);

// The report's "%5.<decimals>f" text of a double: 16 significant digits
// rounded to nearest, then halves away from zero at the last place shown,
// right-aligned in at least 5 characters; zero unsigned; inf, -inf, nan.
std::string reference_number(double value, int decimals);

// The five report lines for a case whose pressure input was pressure_psia.
std::string reference_report(float pressure_psia, const ReferenceCase& result);

// The significand of the extended operations, 64 unless set otherwise: 53
// evaluates the case as plain double arithmetic would, 113 as binary128.
// For searches of inputs on which those print other digits.
void set_reference_extended_bits(int bits);

// x^y rounded once to the nearest double (mpfr_pow), with subnormals and
// overflow to infinity.
double reference_pow(double x, double y);

// Rounds an extended value to single precision the way a store does.
float reference_store(long double value);
