#include "table/input_layout.h"

#include <algorithm>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_digits(std::string_view text)
{
    // Not std::ranges: the web build's C++ library lacks its algorithms.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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

// The bytes that split fields: by separators (',' only without decimal
// commas), or by blanks; and those a field's scan stops at, the same and a
// quote.
struct SplitTable {
    bool splits[256];
    bool stops[256];
};

struct Splitters {
    SplitTable by_separator;
    SplitTable by_comma_decimal;
    SplitTable by_blank;
};

constexpr SplitTable make_table(std::string_view splitting)
{
    SplitTable table{};
    for (const char c : splitting) {
        table.splits[static_cast<unsigned char>(c)] = true;
        table.stops[static_cast<unsigned char>(c)] = true;
    }
    table.stops[static_cast<unsigned char>('"')] = true;
    return table;
}

constexpr Splitters make_splitters()
{
    return {make_table(",;\t"), make_table(";\t"), make_table(" \t")};
}

constexpr Splitters splitters = make_splitters();

// Past a field's quotes, from the opening one: "" is a quote inside them.
const char* past_quotes(const char* at, const char* end)
{
    for (++at; at < end; ++at) {
        if (*at == '"') {
            if (at + 1 < end && at[1] == '"') {
                ++at;
                continue;
            }
            return at + 1;
        }
    }
    return end;
}

// Fields split at each separator outside quotes; blanks between
// blank-split fields are one separator. A quote opens quotes only at a
// field's start (after blanks), as the table reader reads it: "5"" pipe"
// is quoted, 5" pipe is not. Every row of a source read by name passes
// here, so it is one pass with a table of the splitting bytes.
void split(const char* begin, const char* end, bool blank_split, bool decimal_comma, std::vector<RowField>& fields)
{
    fields.clear();
    const SplitTable& table = blank_split     ? splitters.by_blank
                              : decimal_comma ? splitters.by_comma_decimal
                                              : splitters.by_separator;
    const bool* splits = table.splits;
    const char* at = begin;
    for (;;) {
        if (blank_split) {
            while (at < end && splits[static_cast<unsigned char>(*at)]) {
                ++at;
            }
            if (at == end) {
                return;
            }
        }
        const char* const start = at;
        while (at < end && (*at == ' ' || *at == '\t') && !splits[static_cast<unsigned char>(*at)]) {
            ++at;
        }
        if (at < end && *at == '"') {
            at = past_quotes(at, end);
        }
        bool literal_quote = false;
        for (;;) {
            while (at < end && !table.stops[static_cast<unsigned char>(*at)]) {
                ++at;
            }
            if (at == end || *at != '"') {
                break;
            }
            literal_quote = true;
            ++at;
        }
        fields.push_back({start, at, literal_quote});
        if (at == end) {
            return;
        }
        ++at;
    }
}

bool is_empty_field(RowField field)
{
    return trimmed(std::string_view(field.begin, static_cast<std::size_t>(field.end - field.begin))).empty();
}

}  // namespace

bool is_strong_separator(char c, bool decimal_comma)
{
    return c == ';' || c == '\t' || (c == ',' && !decimal_comma);
}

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

const char* parse_columns(std::string_view list, ColumnsOption& columns)
{
    columns = ColumnsOption{};
    columns.given = true;
    std::size_t next = 0;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view entry = trimmed(list.substr(0, comma));
        std::size_t input = next;
        std::string_view column = entry;
        if (const std::size_t equals = entry.find('='); equals != std::string_view::npos) {
            const std::optional<std::size_t> named = input_named(trimmed(entry.substr(0, equals)));
            if (!named) {
                return "--columns names an input veldran does not have (temperature, pressure, gravity, h2s or "
                       "co2) in";
            }
            input = *named;
            column = trimmed(entry.substr(equals + 1));
        }
        if (input >= case_input_count) {
            return "--columns gives more columns than veldran has inputs in";
        }
        if ((columns.chosen & input_bit(input)) != 0) {
            return "--columns gives one input twice in";
        }
        if (column.empty()) {
            return "--columns has an empty entry in";
        }
        ColumnRef& ref = columns.of[input];
        if (is_digits(column)) {
            long position = 0;
            for (const char c : column) {
                position = position < 100000000 ? position * 10 + (c - '0') : position;
            }
            if (position < 1) {
                return "--columns counts columns from 1 in";
            }
            ref.position = position;
        } else {
            ref.name = column;
        }
        columns.chosen |= input_bit(input);
        next = input + 1;
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return nullptr;
}

void split_row(const char* begin, const char* end, const InputLayout& layout, std::vector<RowField>& fields)
{
    split(begin, end, layout.blank_split, layout.decimal_comma, fields);
    while (fields.size() > layout.field_count && is_empty_field(fields.back())) {
        fields.pop_back();
    }
}

void split_header(std::string_view line, bool decimal_comma, bool& blank_split, std::vector<RowField>& fields)
{
    blank_split = !has_strong_separator(line, decimal_comma);
    split(line.data(), line.data() + line.size(), blank_split, decimal_comma, fields);
    while (!fields.empty() && is_empty_field(fields.back())) {
        fields.pop_back();
    }
}

FieldQuoting field_content(RowField field, std::string& content)
{
    const std::string_view raw =
        trimmed(std::string_view(field.begin, static_cast<std::size_t>(field.end - field.begin)));
    content.clear();
    if (raw.empty() || raw.front() != '"') {
        content.assign(raw);
        return FieldQuoting::plain;
    }
    for (std::size_t at = 1; at < raw.size(); ++at) {
        if (raw[at] != '"') {
            content += raw[at];
            continue;
        }
        if (at + 1 < raw.size() && raw[at + 1] == '"') {
            content += '"';
            ++at;
            continue;
        }
        if (at + 1 < raw.size()) {
            content.append(raw.substr(at + 1));
            return FieldQuoting::trailing_text;
        }
        return FieldQuoting::quoted;
    }
    return FieldQuoting::unclosed;
}
