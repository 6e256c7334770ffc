// The five-line report of a case, as text: the dialogue prints it and the
// library hands it to its callers. The figures and their digits come from gas/.
#pragma once

#include <cstddef>

#include "gas/figure_text.h"
#include "gas/gas_case.h"
#include "gas/units.h"

// Formats the report of a case into out; returns its length. P/Z is given
// in the absolute form of the pressure unit, labelled with it unless that
// is psia, the calculator's own.
constexpr std::size_t report_capacity = 5 * (1 + 21 + 22 + format_capacity);
std::size_t format_report(char* out, const GasInputs& inputs, const GasCase& result,
                          PressureUnit unit = PressureUnit::psia);
