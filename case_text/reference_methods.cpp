#include "case_text/reference_methods.h"

namespace {

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::size_t> method_named(std::string_view written)
{
    for (std::size_t i = 0; i < reference_method_count; ++i) {
        if (same_name_in_any_case(written, reference_methods[i].name)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

bool same_name_in_any_case(std::string_view written, std::string_view name)
{
    if (written.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lower_ascii(written[i]) != name[i]) {
            return false;
        }
    }
    return true;
}

std::optional<ReferenceSet> parse_reference_list(std::string_view list)
{
    ReferenceSet set;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::optional<std::size_t> method = method_named(list.substr(0, comma));
        if (!method) {
            return std::nullopt;
        }
        set.bits |= 1U << *method;
        if (comma == std::string_view::npos) {
            return set;
        }
        list.remove_prefix(comma + 1);
    }
}

ReferenceFigures reference_figures(const ReferenceMethod& method, double tr, double pr)
{
    ReferenceFigures figures{method.covers_tr(tr), method.covers_pr(pr), 0.0, 0.0};
    if (figures.covers_tr && figures.covers_pr) {
        figures.z_factor = method.z_factor(tr, pr);
    }
    return figures;
}

ReferenceFigures reference_figures_with_slope(const ReferenceMethod& method, double tr, double pr)
{
    ReferenceFigures figures{method.covers_tr(tr), method.covers_pr(pr), 0.0, 0.0};
    if (figures.covers_tr && figures.covers_pr) {
        const ZWithSlope z = method.z_with_slope(tr, pr);
        figures.z_factor = z.z;
        figures.z_slope = z.slope;
    }
    return figures;
}
