// The reference methods a row may show beside the chart fit's Z, as one
// table: each entry is the name --reference takes, the ranges of Tr and Pr
// it covers, its Z, the notes a row gets where it does not cover the case,
// and the names of the two columns it adds. A new method is its
// calculation in a file of its own in gas/ and one entry here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "gas/dak.h"
#include "gas/hall_yarborough.h"

struct ReferenceMethod {
    std::string_view name;  // as --reference takes it, in any case
    bool (*covers_tr)(double tr);
    bool (*covers_pr)(double pr);
    double (*z_factor)(double tr, double pr);          // where both are covered
    ZWithSlope (*z_with_slope)(double tr, double pr);  // the same Z and dZ/dPr, for the properties
    std::string_view tr_note;                          // a row's note where Tr is not covered
    std::string_view pr_note;                          // and where Pr is not
    std::string_view z_column;                         // its Z
    std::string_view difference_column;                // the fit's Z minus its Z, in percent of its Z
    std::string_view page_label;                       // its Z's line on the dialogue's case page
};

// In the order their columns appear in a row.
inline constexpr ReferenceMethod reference_methods[] = {
    {"dak", dak_covers_tr, dak_covers_pr, z_dak, z_dak_with_slope, "Tr is outside 1.0 to 3.0 for DAK",
     "Pr is outside 0.2 to 30 for DAK", "z_dak", "fit_minus_dak_percent", "Z, DAK"},
    {"hy", hy_covers_tr, hy_covers_pr, z_hy, z_hy_with_slope, "Tr is outside 1.2 to 3.0 for Hall-Yarborough",
     "Pr is outside 0.2 to 15 for Hall-Yarborough", "z_hy", "fit_minus_hy_percent", "Z, Hall-Yarborough"},
};
inline constexpr std::size_t reference_method_count = std::size(reference_methods);

// The methods chosen: bit i for reference_methods[i].
struct ReferenceSet {
    std::uint32_t bits = 0;
    bool empty() const { return bits == 0; }
    bool has(std::size_t method) const { return (bits >> method & 1U) != 0; }
};
static_assert(reference_method_count <= 32);

// A comma-separated list of method names, each in any case; a name given
// twice is one method. None when the list is empty or a name is unknown or
// empty.
std::optional<ReferenceSet> parse_reference_list(std::string_view list);

// Whether written is name, which is in lower case, with ASCII letters in
// either case: the rule for every name an option or the library takes.
bool same_name_in_any_case(std::string_view written, std::string_view name);

// The figures of the chosen methods for a case.
struct ReferenceFigures {
    bool covers_tr;
    bool covers_pr;
    double z_factor;  // set only when both are covered
    double z_slope;   // dZ/dPr, set only when both are covered and it was asked for
};
ReferenceFigures reference_figures(const ReferenceMethod& method, double tr, double pr);
// The same with the slope, from the one root: for the method the
// properties take their Z from, so that a row that also shows that method
// solves its equation once.
ReferenceFigures reference_figures_with_slope(const ReferenceMethod& method, double tr, double pr);
