// The figures the report derives from a case, each the double that its
// field formats.
#pragma once

#include "gas/gas_case.h"

// has_z is false when no rule gave a Z, or where a pseudo-critical value is
// not above 0; the last three are then not set. A reduced value whose
// pseudo-critical is not above 0 is no figure of any gas: it is not shown.
struct ReportFigures {
    double reduced_pressure;
    double reduced_temperature;
    bool has_reduced_pressure;
    bool has_reduced_temperature;
    bool has_z;
    double z_factor;
    double supercompressibility;
    double p_over_z;
};
ReportFigures report_figures(const GasInputs& inputs, const GasCase& result);
