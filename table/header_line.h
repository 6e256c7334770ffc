// A table's header line, read for the units its names give the columns.
//
// Its fields are split as a person wrote them: by the line's separators
// (commas, semicolons or tabs; with decimal commas only semicolons and
// tabs), so that "Temp (°C);Pressure (barg);Gas SG" is three names, and by
// blanks only in a line that has none of them ("T P G"). A field in double
// quotes is its content, "" a quote. Each field is read by read_column_name.
//
// The rows are read by position: temperature, pressure, gravity. A name of
// one of the three in another column, or a unit veldran does not read, is
// a problem the file is refused for: the units are never guessed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_text/column_names.h"
#include "gas/units.h"

// The fields of a header line (without its line end), trailing empty ones
// dropped.
std::vector<std::string> header_fields(std::string_view line, bool decimal_comma);

struct HeaderUnits {
    std::optional<TemperatureUnit> temperature;
    std::optional<PressureUnit> pressure;
    enum class Problem { none, misplaced, unknown_unit };
    Problem problem = Problem::none;
    int problem_column = -1;  // counted from 0
    int problem_input = no_input;
    std::string problem_name;  // the field as written, for the message
};

HeaderUnits header_units(std::string_view line, bool decimal_comma);
