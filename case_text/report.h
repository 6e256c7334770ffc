// The five-line report of a case, as text: the dialogue prints it and the
// library hands it to its callers. Its lines are the row description's
// columns that have a report label, each figure padded as the report's
// fields are. Below it, with reference methods or the properties chosen,
// the case page's extra lines.
#pragma once

#include <cstddef>

#include "case_text/case_row.h"
#include "case_text/figure_text.h"
#include "gas/units.h"

// Formats the report of a case's row into out; returns its length. P/Z is
// given in the absolute form of the pressure unit, labelled with it unless
// that is psia, the calculator's own.
constexpr std::size_t report_capacity = 5 * (1 + 21 + 22 + format_capacity) + notes_capacity;
std::size_t format_report(char* out, const CaseRow& row, PressureUnit unit = PressureUnit::psia);

// The lines the dialogue's case page adds below P/Z when reference methods
// or the properties are chosen, in the report's form: each method's Z, the
// properties with their units, then each note on a range the case lies
// outside, on a line of its own. Nothing without those settings. Every
// line keeps within 80 columns; where they are more than the case page's
// 25 rows hold, the dialogue gives the rest a page of its own.
constexpr std::size_t page_extras_capacity =
    (reference_method_count + std::size(property_columns) + 1) * (1 + 21 + 22 + format_capacity + notes_capacity) +
    notes_capacity * 2;
std::size_t format_page_extras(char* out, const CaseRow& row, const CaseSettings& settings);
