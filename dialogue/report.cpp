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

// "P/Z (bar(a))", filled out with spaces to the labels' 20 characters: P/Z
// is an absolute pressure, so psig's is in psia and says so.
std::size_t append_p_over_z_label(char* out, std::size_t at, PressureUnit unit)
{
    const PressureUnit absolute = absolute_form(unit);
    if (unit == PressureUnit::psia) {
        return append_text(out, at, "\n                     P/Z                 = ");
    }
    const std::size_t start = append_text(out, at, "\n                     ");
    at = append_text(out, start, "P/Z (");
    at = append_text(out, at, unit_label(absolute));
    at = append_text(out, at, ")");
    constexpr std::size_t label_width = 20;
    while (at - start < label_width) {
        out[at++] = ' ';
    }
    return append_text(out, at, "= ");
}

}  // namespace

std::size_t format_report(char* out, const GasInputs& inputs, const GasCase& result, PressureUnit unit)
{
    const ReportFigures figures = report_figures(inputs, result);
    std::size_t at = 0;
    at = append_line(out, at, "\n                     Reduced pressure    = ", figures.reduced_pressure, 6);
    at = append_line(out, at, "\n                     Reduced temperature = ", figures.reduced_temperature, 6);
    if (!figures.has_z) {
        at = append_text(out, at, "\n                     Z factor            = none: Tr is outside 1.05 to 3.0");
        at = append_text(out, at, "\n                     Supercomp.          = none");
        at = append_p_over_z_label(out, at, unit);
        return append_text(out, at, "none");
    }
    at = append_line(out, at, "\n                     Z factor            = ", figures.z_factor, 6);
    at = append_line(out, at, "\n                     Supercomp.          = ", figures.supercompressibility, 6);
    at = append_p_over_z_label(out, at, unit);
    return at + format_number(out + at, absolute_from_psia(figures.p_over_z, unit), p_over_z_decimals(unit));
}
