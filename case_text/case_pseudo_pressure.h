// A case's pseudo-pressure (gas/pseudo_pressure.h) from the Z the
// properties take (--z-from): the chart fit's, or a reference method's
// along the isotherm. Below DAK's and Hall-Yarborough's lowest Pr their
// equations are taken as they stand: both tend to the ideal gas as the
// pressure goes to 0.
#pragma once

#include "case_text/case_settings.h"
#include "gas/gas_case.h"
#include "gas/steps.h"

struct PseudoPressureCheck {
    double value;       // m(p) in psia^2/cp, or NaN
    bool out_of_range;  // NaN because Tr, or a Pr up to the case's, is beyond the Z's range
};

PseudoPressureCheck check_pseudo_pressure(const GasInputs& inputs, const ChosenCase& chosen,
                                          const CaseSettings& settings);

// The chart fit's Z at a Tr and a Pr, as its rules give it for those stored
// in single precision; NaN where no rule applies.
double fit_z_at(double tr, double pr);
