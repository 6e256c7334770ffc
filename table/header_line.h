// A table's header line, read for the inputs its fields give and their units.
//
// Its fields are split as a person wrote them: by the line's separators
// (commas, semicolons or tabs; with decimal commas only semicolons and
// tabs), so that "Temp (°C);Pressure (barg);Gas SG" is three names, and by
// blanks only in a line that has none of them ("T P G"). A field in double
// quotes is its content, "" a quote. Each field is read by read_column_name.
//
// The header settles which field gives which input (table/input_layout.h)
// and the units they are in. A unit veldran does not read is a problem the
// file is refused for: the units are never guessed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_text/column_names.h"
#include "gas/units.h"
#include "table/input_layout.h"
#include "table/table_settings.h"

// The fields of a header line (without its line end), trailing empty ones
// dropped.
std::vector<std::string> header_fields(std::string_view line, bool decimal_comma);

// What a source's first content line, or the want of one, settles: the
// layout of its rows and the units its header names. problem is the text
// of the refusal after "FILE:LINE: ", empty when the header is read.
struct HeaderReading {
    InputLayout layout;
    std::optional<TemperatureUnit> temperature;
    std::optional<PressureUnit> pressure;
    std::string problem;
};

// A header line, without its line end. An input is found by --columns,
// then by its name, then (the temperature and the pressure) by the kind of
// unit one field alone shows. Position serves where today's files use it:
// at most three fields, each naming the input of its place or nothing and
// no unit. A header whose inputs cannot all be found is refused, as is one
// that gives an input twice, or an input an option gives too.
HeaderReading read_header(std::string_view line, const TableSettings& settings);

// A source whose first content line is a row: by position, or by
// --columns's positions over the fields that row has.
HeaderReading read_headless(std::string_view first_row, const TableSettings& settings);

// The longest header read; a longer one is refused, never cut.
constexpr std::size_t longest_header = std::size_t{1} << 20;
