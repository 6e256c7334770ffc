// The reference methods a row may show beside the chart fit's Z, as one
// table: each entry is the name --reference takes, whether it needs the
// case's gas analysis, its Z at a case (from Tr and Pr, or from the case's
// temperature, pressure and composition), the notes a row gets where it
// gives no Z or gives one with a caution, and the names of the two columns
// it adds. A new method is its calculation in a file of its own in gas/ and
// one entry here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "gas/dak.h"
#include "gas/gas_components.h"
#include "gas/hall_yarborough.h"
#include "gas/z_with_slope.h"

// What a method computes a case from: the chart's reduced conditions, and
// the case's own absolute temperature and pressure and its gas analysis
// (none where the case has none). A method of Tr and Pr reads the first
// two; an equation of state of the gas itself the others.
struct MethodCase {
    double tr;
    double pr;
    double temperature_k;
    double pressure_kpa;
    const Composition* composition;
};

// A method's figures for a case: its Z where it gives one, with dZ/dPr at
// constant Tr when the properties ask for it, and, for an equation of state
// of the gas itself, its own density and dZ/dP (otherwise both 0, and the
// properties work them out from Z, its slope and the pseudo-criticals); and
// which of its notes apply, bit i for notes[i].
struct MethodZ {
    bool has_z;
    std::uint8_t notes;
    double z;
    double slope;
    double density_kg_m3;
    double dz_dp_1_kpa;
};

// The most notes one method has.
inline constexpr std::size_t method_note_limit = 6;

struct ReferenceMethod {
    std::string_view name;   // as --reference takes it, in any case
    bool needs_composition;  // computes from the gas analysis: without one, its first note and no Z
    MethodZ (*z_at)(const MethodCase& c, bool with_slope);
    std::array<std::string_view, method_note_limit> notes;  // the texts of its notes, in their row order
    std::size_t note_count;
    std::string_view z_column;           // its Z
    std::string_view difference_column;  // the fit's Z minus its Z, in percent of its Z
    std::string_view page_label;         // its Z's line on the dialogue's case page
    std::string_view title = {};         // its name in a sentence ("DAK"); name where empty
};

// DAK's and Hall-Yarborough's Z at a case's Tr and Pr: their first note
// where Tr is outside their range, their second where Pr is, and a Z only
// where neither is.
MethodZ dak_z_at(const MethodCase& c, bool with_slope);
MethodZ hy_z_at(const MethodCase& c, bool with_slope);

// AGA8 Part 1 DETAIL's Z from the case's gas analysis, temperature and
// pressure (gas/aga8_detail.h), with the equation's own density; its notes
// are those of aga8_notes.
MethodZ aga8_z_at(const MethodCase& c, bool with_slope);

// AGA8 DETAIL's notes, in their order: the first is every method's that
// needs a gas analysis and has none; the second comes with a Z, the others
// instead of one. The normal range is 17 to 143 deg F, up to 1750 psia and
// the report's normal gas compositions; the extended one -200 to 400 deg F,
// up to 40,000 psia and its extended compositions (gas/aga8_detail.h).
// Liquid-like: a denser root of the equation has a lower Gibbs energy, or
// the isotherm has a two-phase loop below the root. Each text fits the
// dialogue's line after "= none: " within 80 columns.
inline constexpr std::array<std::string_view, method_note_limit> aga8_notes = {
    "AGA8 DETAIL needs an analysis", "outside AGA8 DETAIL's normal range: Z less certain",
    "outside AGA8's extended range", "no gas root for AGA8 DETAIL",
    "liquid-like for AGA8 DETAIL",
};

// GERG-2008's Z (AGA8 Part 2) from the case's gas analysis, temperature
// and pressure (gas/gerg2008.h), with the equation's own density; its notes
// are those of gerg_notes.
MethodZ gerg_z_at(const MethodCase& c, bool with_slope);

// GERG-2008's notes, in the order of AGA8 DETAIL's: the first is every
// method's that needs a gas analysis and has none; the second comes with a
// Z, the others instead of one. The normal range is 90 to 450 K (-298 to
// 350 deg F) up to 35 MPa (5076 psia), the extended one 60 to 700 K (-352
// to 800 deg F) up to 70 MPa (10,153 psia), for any composition of the 21
// components (Kunz and Wagner 2012). No gas root: none found, or its
// density did not settle. Liquid-like: the isotherm folds back below the
// pressure, or a denser root has the lower Gibbs energy. Each text fits the
// dialogue's line after "= none: " within 80 columns.
inline constexpr std::array<std::string_view, method_note_limit> gerg_notes = {
    "GERG-2008 needs an analysis",   "outside GERG-2008's normal range: Z less certain",
    "outside GERG's extended range", "no gas root for GERG-2008",
    "liquid-like for GERG-2008",
};

// In the order their columns appear in a row.
inline constexpr ReferenceMethod reference_methods[] = {
    {"dak",
     false,
     dak_z_at,
     {"Tr is outside 1.0 to 3.0 for DAK", "Pr is outside 0.2 to 30 for DAK"},
     2,
     "z_dak",
     "fit_minus_dak_percent",
     "Z, DAK",
     "DAK"},
    {"hy",
     false,
     hy_z_at,
     {"Tr is outside 1.2 to 3.0 for Hall-Yarborough", "Pr is outside 0.2 to 15 for Hall-Yarborough"},
     2,
     "z_hy",
     "fit_minus_hy_percent",
     "Z, Hall-Yarborough",
     "Hall-Yarborough"},
    {"aga8", true, aga8_z_at, aga8_notes, 5, "z_aga8", "fit_minus_aga8_percent", "Z, AGA8 DETAIL", "AGA8 DETAIL"},
    {"gerg", true, gerg_z_at, gerg_notes, 5, "z_gerg", "fit_minus_gerg_percent", "Z, GERG-2008", "GERG-2008"},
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

// A method's figures for a case; for a method that needs a gas analysis
// and the case has none, its first note and no Z.
MethodZ method_z(const ReferenceMethod& method, const MethodCase& c, bool with_slope);

// Where each method's notes start among a row's: one after another, in the
// methods' order.
constexpr std::size_t method_note_start(std::size_t method)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < method; ++i) {
        start += reference_methods[i].note_count;
    }
    return start;
}
inline constexpr std::size_t method_note_total = method_note_start(reference_method_count);
