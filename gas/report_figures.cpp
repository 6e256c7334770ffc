#include "gas/report_figures.h"

#include <cmath>

ReportFigures report_figures(const GasInputs& inputs, const GasCase& result)
{
    ReportFigures figures{};
    figures.reduced_pressure = result.reduced_pressure;
    figures.reduced_temperature = result.reduced_temperature;
    figures.has_reduced_pressure = result.positive_ppc;
    figures.has_reduced_temperature = result.positive_tpc;
    const float z = result.z_factor;
    figures.has_z = !std::isnan(z) && result.positive_tpc && result.positive_ppc;
    if (!figures.has_z) {
        return figures;
    }
    figures.z_factor = z;
    // Both quotients are formed in the extended type and handed on rounded
    // once to double; the square root is the double one, correctly rounded.
    const Extended z_extended = z;
    figures.supercompressibility = std::sqrt(to_double(Extended(1.0F) / z_extended));
    figures.p_over_z = to_double(Extended(inputs.pressure_psia) / z_extended);
    return figures;
}
