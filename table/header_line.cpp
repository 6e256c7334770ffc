#include "table/header_line.h"

#include <cstddef>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

bool is_strong_separator(char c, bool decimal_comma)
{
    return c == ';' || c == '\t' || (c == ',' && !decimal_comma);
}

// Whether a separator other than a blank stands outside quotes.
bool has_strong_separator(std::string_view line, bool decimal_comma)
{
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && is_strong_separator(c, decimal_comma)) {
            return true;
        }
    }
    return false;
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

HeaderUnits header_units(std::string_view line, bool decimal_comma)
{
    HeaderUnits units;
    const std::vector<std::string> fields = header_fields(line, decimal_comma);
    for (std::size_t column = 0; column < fields.size(); ++column) {
        const ColumnName name = read_column_name(fields[column]);
        if (name.input == no_input) {
            continue;
        }
        const bool in_place = static_cast<int>(column) == name.input && column < case_own_inputs;
        if (!in_place || name.unknown_unit) {
            units.problem = in_place ? HeaderUnits::Problem::unknown_unit : HeaderUnits::Problem::misplaced;
            units.problem_column = static_cast<int>(column);
            units.problem_input = name.input;
            units.problem_name = fields[column];
            return units;
        }
        if (name.temperature_unit) {
            units.temperature = name.temperature_unit;
        }
        if (name.pressure_unit) {
            units.pressure = name.pressure_unit;
        }
    }
    return units;
}
