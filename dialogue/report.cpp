#include "dialogue/report.h"

#include <string_view>

#include "gas/figure_text.h"
#include "gas/report_figures.h"

namespace {

std::size_t append_text(char* out, std::size_t at, std::string_view text)
{
    return at + text.copy(out + at, text.size());
}

std::size_t append_line(char* out, std::size_t at, std::string_view label, double value, int decimals)
{
    at = append_text(out, at, label);
    return at + format_number(out + at, value, decimals);
}

}  // namespace

std::size_t format_report(char* out, const GasInputs& inputs, const GasCase& result)
{
    const ReportFigures figures = report_figures(inputs, result);
    std::size_t at = 0;
    at = append_line(out, at, "\n                     Reduced pressure    = ", figures.reduced_pressure, 6);
    at = append_line(out, at, "\n                     Reduced temperature = ", figures.reduced_temperature, 6);
    if (!figures.has_z) {
        at = append_text(out, at, "\n                     Z factor            = none: Tr is outside 1.05 to 3.0");
        at = append_text(out, at, "\n                     Supercomp.          = none");
        return append_text(out, at, "\n                     P/Z                 = none");
    }
    at = append_line(out, at, "\n                     Z factor            = ", figures.z_factor, 6);
    at = append_line(out, at, "\n                     Supercomp.          = ", figures.supercompressibility, 6);
    return append_line(out, at, "\n                     P/Z                 = ", figures.p_over_z, 0);
}
