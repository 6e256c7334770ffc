#include "table/header_line.h"

#include <algorithm>
#include <cstddef>

#include "case_text/analysis_inputs.h"
#include "case_text/analysis_text.h"
#include "console/message_text.h"

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One field's content: in quotes, what they hold with "" as a quote (and
// anything after the closing quote kept as written); else the text itself.
std::string field_content(std::string_view raw)
{
    raw = trimmed(raw);
    if (raw.empty() || raw.front() != '"') {
        return std::string(raw);
    }
    std::string content;
    std::size_t at = 1;
    for (; at < raw.size(); ++at) {
        if (raw[at] == '"') {
            if (at + 1 < raw.size() && raw[at + 1] == '"') {
                content += '"';
                ++at;
                continue;
            }
            ++at;
            break;
        }
        content += raw[at];
    }
    content.append(raw.substr(at < raw.size() ? at : raw.size()));
    return content;
}

}  // namespace

std::vector<std::string> header_fields(std::string_view line, bool decimal_comma)
{
    while (!line.empty() && is_line_end(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && is_line_end(line.back())) {
        line.remove_suffix(1);
    }
    const bool strong = has_strong_separator(line, decimal_comma);
    std::vector<std::string> fields;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const bool end = at == line.size();
        const char c = end ? '\0' : line[at];
        if (!end && c == '"') {
            quoted = !quoted;
            continue;
        }
        const bool splits = end || (!quoted && (strong ? is_strong_separator(c, decimal_comma) : is_blank(c)));
        if (!splits) {
            continue;
        }
        const std::string_view raw = line.substr(start, at - start);
        // Blanks between blank-split fields are one separator.
        if (strong || !trimmed(raw).empty() || end) {
            fields.push_back(field_content(raw));
        }
        start = at + 1;
    }
    while (!fields.empty() && fields.back().empty()) {
        fields.pop_back();
    }
    return fields;
}

namespace {

constexpr std::size_t shown_name_limit = 80;

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A header's field and a name --columns gives, with ASCII letters in either
// case in both.
bool same_in_any_case(std::string_view field, std::string_view name)
{
    if (field.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (lower_ascii(field[i]) != lower_ascii(name[i])) {
            return false;
        }
    }
    return true;
}

// A line as the reader gives it may begin with the LF of a CR LF before it.
std::string_view without_line_ends(std::string_view line)
{
    while (!line.empty() && is_line_end(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && is_line_end(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// A field as a message shows it: in double quotes, escaped, shortened.
std::string quoted(std::string_view text)
{
    char escaped[escaped_capacity(shown_name_limit)];
    const std::size_t length = escape_message_text(text, shown_name_limit, MessageCharacters::utf8, escaped);
    // Appended in place: GCC 12's -Wrestrict takes "\"" + std::string(...)
    // at -O3 for an overlapping copy, which fails the Release builds.
    std::string out;
    out.reserve(length + 2);
    out += '"';
    out.append(escaped, length);
    out += '"';
    return out;
}

std::string column_text(std::size_t column, std::string_view content)
{
    return "column " + std::to_string(column + 1) + ", " + quoted(content) + ",";
}

// The words the refusal of a missing input ends with: the header's fields
// and what would serve.
std::string missing_text(std::size_t input, const std::vector<std::string>& contents)
{
    std::string text = "the header gives no " + std::string(case_inputs[input].name) + " column; its fields are ";
    constexpr std::size_t most_listed = 24;
    for (std::size_t i = 0; i < contents.size() && i < most_listed; ++i) {
        text += (i > 0 ? ", " : "") + quoted(contents[i]);
    }
    if (contents.size() > most_listed) {
        text += ", ...";
    }
    return text + "; name the columns with --columns (as --columns temperature=1,pressure=2,gravity=3)";
}

std::string unknown_unit_text(std::size_t column, std::string_view content, const ColumnName& name)
{
    const bool temperature = name.input == static_cast<int>(input_temperature);
    if (name.psi) {
        return column_text(column, content) +
               " names psi, which does not say whether it is absolute or gauge; name psia or psig in the header "
               "(pressure_psig, say), or name the column pressure and give --pressure-unit";
    }
    if (name.input != static_cast<int>(input_temperature) && name.input != static_cast<int>(input_pressure)) {
        return column_text(column, content) + " names " + std::string(case_inputs[name.input].name) +
               " in a unit veldran does not read; name it " + std::string(case_inputs[name.input].name) +
               " for a mole fraction, or mark it % for percent";
    }
    return column_text(column, content) + " names a " + (temperature ? "temperature" : "pressure") +
           " unit veldran does not read; name " +
           (temperature ? "F, C, K or R" : "psia, psig, bara, barg, kPa or MPa") + " in the header (" +
           (temperature ? "temperature_c" : "pressure_barg") + ", say), or name the column " +
           (temperature ? "temperature" : "pressure") + " and give " +
           (temperature ? "--temperature-unit" : "--pressure-unit");
}

void start_layout(InputLayout& layout, std::size_t fields, bool decimal_comma)
{
    layout.by_position = false;
    layout.decimal_comma = decimal_comma;
    layout.field_count = fields;
    layout.input_at.assign(fields, no_input);
    for (std::size_t input = 0; input < case_input_count; ++input) {
        layout.column_of[input] = -1;
        layout.percent[input] = false;
    }
    layout.has_analysis = false;
    for (std::size_t component = 0; component < component_count; ++component) {
        layout.component_column_of[component] = -1;
        layout.component_percent[component] = false;
    }
}

void place(InputLayout& layout, std::size_t input, std::size_t column)
{
    layout.column_of[input] = static_cast<int>(column);
    layout.input_at[column] = static_cast<int>(input);
    layout.needed_fields = std::max(layout.needed_fields, column + 1);
    layout.needs_row_settings = layout.needs_row_settings || input >= case_own_inputs;
}

// Position serves a header of at most three fields, each naming the input
// of its place or nothing, and showing no unit of its own otherwise.
bool read_by_position(const std::vector<ColumnName>& names, bool names_analysis)
{
    if (names.size() > case_own_inputs || names_analysis) {
        return false;
    }
    for (std::size_t column = 0; column < names.size(); ++column) {
        const ColumnName& name = names[column];
        const bool in_place = name.input == static_cast<int>(column);
        const bool nothing = name.input == no_input && name.shown == ShownUnit::none;
        if (!in_place && !nothing) {
            return false;
        }
    }
    return true;
}

// --columns's choices, first: by position, or by the header's name.
std::string place_chosen(InputLayout& layout, const ColumnsOption& columns, const std::vector<std::string>& contents,
                         bool has_header)
{
    for (std::size_t input = 0; input < case_input_count; ++input) {
        if ((columns.chosen & input_bit(input)) == 0) {
            continue;
        }
        const ColumnRef& ref = columns.of[input];
        std::size_t column = 0;
        if (ref.position > 0) {
            column = static_cast<std::size_t>(ref.position - 1);
            if (column >= contents.size()) {
                return "--columns gives " + std::string(case_inputs[input].name) + " from column " +
                       std::to_string(ref.position) + ", but the " + (has_header ? "header" : "first row") + " has " +
                       std::to_string(contents.size()) + " fields";
            }
        } else {
            if (!has_header) {
                return "--columns names the column " + quoted(ref.name) +
                       ", but the source has no header; give its position";
            }
            std::size_t found = 0;
            for (std::size_t i = 0; i < contents.size(); ++i) {
                if (same_in_any_case(contents[i], ref.name)) {
                    column = i;
                    ++found;
                }
            }
            if (found != 1) {
                return "--columns names the column " + quoted(ref.name) + ", which the header " +
                       (found == 0 ? "does not have" : "has more than once") + "; " +
                       missing_text(input, contents).substr(missing_text(input, contents).find("its fields"));
            }
        }
        if (layout.input_at[column] != no_input) {
            return "--columns gives both " + std::string(case_inputs[layout.input_at[column]].name) + " and " +
                   std::string(case_inputs[input].name) + " from column " + std::to_string(column + 1);
        }
        place(layout, input, column);
    }
    return {};
}

// The header's names, for the inputs --columns left.
std::string place_named(InputLayout& layout, const ColumnsOption& columns, const std::vector<std::string>& contents,
                        const std::vector<ColumnName>& names)
{
    for (std::size_t column = 0; column < names.size(); ++column) {
        const ColumnName& name = names[column];
        if (name.input == no_input || layout.input_at[column] != no_input ||
            (columns.chosen & input_bit(static_cast<std::size_t>(name.input))) != 0) {
            continue;
        }
        const auto input = static_cast<std::size_t>(name.input);
        if (name.unknown_unit) {
            return unknown_unit_text(column, contents[column], name);
        }
        if (const int other = layout.column_of[input]; other >= 0) {
            return "columns " + std::to_string(other + 1) + " and " + std::to_string(column + 1) + ", " +
                   quoted(contents[static_cast<std::size_t>(other)]) + " and " + quoted(contents[column]) +
                   ", both give " + std::string(case_inputs[input].name) +
                   "; name the one to read with --columns (as --columns " + std::string(case_inputs[input].name) + "=" +
                   std::to_string(column + 1) + ")";
        }
        place(layout, input, column);
        layout.percent[input] = name.percent;
    }
    return {};
}

// The temperature and the pressure, where no name gave them: the one field
// that shows a unit of their kind.
std::string place_by_unit(InputLayout& layout, const std::vector<std::string>& contents,
                          const std::vector<ColumnName>& names)
{
    for (const std::size_t input : {input_temperature, input_pressure}) {
        if (layout.column_of[input] >= 0) {
            continue;
        }
        const ShownUnit kind = input == input_temperature ? ShownUnit::temperature : ShownUnit::pressure;
        int found = -1;
        for (std::size_t column = 0; column < names.size(); ++column) {
            if (names[column].shown != kind || layout.input_at[column] != no_input) {
                continue;
            }
            if (found >= 0) {
                return "columns " + std::to_string(found + 1) + " and " + std::to_string(column + 1) + ", " +
                       quoted(contents[static_cast<std::size_t>(found)]) + " and " + quoted(contents[column]) +
                       ", both show a " + std::string(case_inputs[input].name) +
                       " unit; name the one to read with --columns (as --columns " +
                       std::string(case_inputs[input].name) + "=" + std::to_string(column + 1) + ")";
            }
            found = static_cast<int>(column);
        }
        if (found < 0) {
            continue;
        }
        const auto column = static_cast<std::size_t>(found);
        if (names[column].psi) {
            ColumnName name = names[column];
            name.input = static_cast<int>(input_pressure);
            return unknown_unit_text(column, contents[column], name);
        }
        place(layout, input, column);
    }
    return {};
}

// The field of the first component column.
int first_component_column(const InputLayout& layout)
{
    int first = -1;
    for (const int column : layout.component_column_of) {
        first = column >= 0 && (first < 0 || column < first) ? column : first;
    }
    return first;
}

// The components an input's column does not already give: H2S, CO2 and N2
// are the h2s, co2 and n2 inputs, by the same names.
bool is_analysis_only(Component component)
{
    return component != Component::hydrogen_sulfide && component != Component::carbon_dioxide &&
           component != Component::nitrogen;
}

// A header names a gas analysis where at least two fields no input takes
// name components other than H2S, CO2 and N2: a field file's lone "Water"
// or "C1" (a well's name) column is carried through as it always was.
std::size_t analysis_fields(const std::vector<std::string>& contents, const std::vector<int>* input_at)
{
    std::size_t count = 0;
    for (std::size_t column = 0; column < contents.size(); ++column) {
        if (input_at != nullptr && (*input_at)[column] != no_input) {
            continue;
        }
        const std::optional<ComponentColumn> named = component_column(contents[column]);
        count += named && is_analysis_only(named->component) ? 1 : 0;
    }
    return count;
}

// The input whose column gives a component too (H2S, CO2, N2), or none.
int input_of_component(Component component)
{
    switch (component) {
    case Component::hydrogen_sulfide:
        return static_cast<int>(*input_named("h2s"));
    case Component::carbon_dioxide:
        return static_cast<int>(*input_named("co2"));
    case Component::nitrogen:
        return static_cast<int>(*input_named("n2"));
    default:
        return no_input;
    }
}

std::string both_give_text(std::size_t first, std::size_t second, const std::vector<std::string>& contents,
                           std::string_view what)
{
    return "columns " + std::to_string(first + 1) + " and " + std::to_string(second + 1) + ", " +
           quoted(contents[first]) + " and " + quoted(contents[second]) + ", both give " + std::string(what) +
           "; give it in one column";
}

// A gas analysis's component columns, where the header names one: each
// component once, none beside --composition or an option's H2S, CO2 or N2,
// and none beside the h2s, co2 or n2 column for the same component.
std::string place_components(InputLayout& layout, const TableSettings& settings,
                             const std::vector<std::string>& contents)
{
    if (analysis_fields(contents, &layout.input_at) < 2) {
        return {};
    }
    layout.has_analysis = true;
    layout.needs_row_settings = true;
    for (std::size_t column = 0; column < contents.size(); ++column) {
        const std::optional<ComponentColumn> named = component_column(contents[column]);
        if (!named || layout.input_at[column] != no_input) {
            continue;
        }
        const std::size_t component = index_of(named->component);
        const std::string_view name = analysis_inputs[component].name;
        if (const int other = layout.component_column_of[component]; other >= 0) {
            return both_give_text(static_cast<std::size_t>(other), column, contents, name);
        }
        if (const int input = input_of_component(named->component); input != no_input) {
            if (const int other = layout.column_of[input]; other >= 0) {
                return both_give_text(std::min(column, static_cast<std::size_t>(other)),
                                      std::max(column, static_cast<std::size_t>(other)), contents, name);
            }
        }
        layout.component_column_of[component] = static_cast<int>(column);
        layout.component_percent[component] = named->percent;
        layout.needed_fields = std::max(layout.needed_fields, column + 1);
    }
    if (settings.cases.composition) {
        return column_text(static_cast<std::size_t>(first_component_column(layout)),
                           contents[static_cast<std::size_t>(first_component_column(layout))]) +
               " and the header's other components give a gas analysis row by row, and --composition gives one "
               "for every case; give one of the two";
    }
    for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
        if ((settings.inputs_given_by_option & input_bit(input)) != 0) {
            return column_text(static_cast<std::size_t>(first_component_column(layout)),
                               contents[static_cast<std::size_t>(first_component_column(layout))]) +
                   " and the header's other components give a gas analysis row by row, with its own " +
                   std::string(case_inputs[input].name) + ", and " + std::string(case_inputs[input].option) +
                   " gives it for every case; give one of the two";
        }
    }
    return {};
}

// The units the input fields name; the inputs every row needs; and no
// input from a column and an option both.
std::string settle_units(HeaderReading& reading, const TableSettings& settings,
                         const std::vector<std::string>& contents, const std::vector<ColumnName>& names)
{
    const InputLayout& layout = reading.layout;
    // A row with a gas analysis has the analysis's gravity, M/M_air.
    const bool gravity_from_analysis = layout.has_analysis || settings.cases.composition.has_value();
    for (std::size_t input = 0; input < case_own_inputs; ++input) {
        if (layout.column_of[input] < 0 && !(input == input_gravity && gravity_from_analysis)) {
            return missing_text(input, contents);
        }
    }
    for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
        const int column = layout.column_of[input];
        if (column >= 0 && (settings.inputs_given_by_option & input_bit(input)) != 0) {
            // A gas analysis gives its H2S, CO2 and N2 for every case itself.
            const std::string_view option =
                settings.cases.composition ? std::string_view("--composition") : case_inputs[input].option;
            return column_text(static_cast<std::size_t>(column), contents[static_cast<std::size_t>(column)]) +
                   " gives " + std::string(case_inputs[input].name) + " row by row, and " + std::string(option) +
                   " gives it for every case; give one of the two";
        }
    }
    if (names.empty()) {
        return {};
    }
    const ColumnName& temperature = names[static_cast<std::size_t>(layout.column_of[input_temperature])];
    const ColumnName& pressure = names[static_cast<std::size_t>(layout.column_of[input_pressure])];
    reading.temperature = temperature.temperature_unit;
    reading.pressure = pressure.pressure_unit;
    return {};
}

}  // namespace

HeaderReading read_header(std::string_view line, const TableSettings& settings)
{
    HeaderReading reading;
    line = without_line_ends(line);
    if (line.size() > longest_header) {
        reading.problem = "the header is longer than " + std::to_string(longest_header) + " bytes";
        return reading;
    }
    bool blank_split = false;
    std::vector<RowField> fields;
    split_header(line, settings.decimal_comma, blank_split, fields);
    if (settings.decimal_comma && blank_split && has_strong_separator(line, false)) {
        reading.problem =
            "with --decimal-comma fields are split by ';' or tabs, but the header has commas between "
            "its names; write ';' between them, or leave out --decimal-comma";
        return reading;
    }
    std::vector<std::string> contents(fields.size());
    std::vector<ColumnName> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        field_content(fields[i], contents[i]);
        names.push_back(read_column_name(contents[i]));
    }
    if (!settings.columns.given && read_by_position(names, analysis_fields(contents, nullptr) >= 2)) {
        for (std::size_t column = 0; column < names.size(); ++column) {
            if (names[column].unknown_unit) {
                reading.problem = unknown_unit_text(column, contents[column], names[column]);
                return reading;
            }
        }
        reading.temperature = names.empty() ? std::nullopt : names[0].temperature_unit;
        reading.pressure = names.size() < 2 ? std::nullopt : names[1].pressure_unit;
        return reading;
    }
    InputLayout& layout = reading.layout;
    start_layout(layout, fields.size(), settings.decimal_comma);
    layout.blank_split = blank_split;
    for (const RowField& field : fields) {
        layout.names.emplace_back(
            trimmed(std::string_view(field.begin, static_cast<std::size_t>(field.end - field.begin))));
    }
    reading.problem = place_chosen(layout, settings.columns, contents, true);
    if (reading.problem.empty()) {
        reading.problem = place_named(layout, settings.columns, contents, names);
    }
    if (reading.problem.empty()) {
        reading.problem = place_by_unit(layout, contents, names);
    }
    if (reading.problem.empty()) {
        reading.problem = place_components(layout, settings, contents);
    }
    if (reading.problem.empty()) {
        reading.problem = settle_units(reading, settings, contents, names);
    }
    // --columns may pick a field whose name gives its unit.
    for (const std::size_t input : {input_temperature, input_pressure}) {
        const int column = layout.column_of[input];
        if (reading.problem.empty() && column >= 0 && (settings.columns.chosen & input_bit(input)) != 0) {
            const ColumnName& name = names[static_cast<std::size_t>(column)];
            if (input == input_temperature) {
                reading.temperature = name.temperature_unit;
            } else {
                reading.pressure = name.pressure_unit;
            }
        }
    }
    return reading;
}

HeaderReading read_headless(std::string_view first_row, const TableSettings& settings)
{
    HeaderReading reading;
    if (!settings.columns.given) {
        return reading;
    }
    first_row = without_line_ends(first_row);
    bool blank_split = false;
    std::vector<RowField> fields;
    split_header(first_row, settings.decimal_comma, blank_split, fields);
    InputLayout& layout = reading.layout;
    start_layout(layout, fields.size(), settings.decimal_comma);
    layout.blank_split = blank_split;
    std::vector<std::string> contents(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        field_content(fields[i], contents[i]);
        layout.names.push_back("column_" + std::to_string(i + 1));
    }
    reading.problem = place_chosen(layout, settings.columns, contents, false);
    if (reading.problem.empty()) {
        reading.problem = settle_units(reading, settings, contents, {});
    }
    return reading;
}
