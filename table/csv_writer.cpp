#include "table/csv_writer.h"

#include <cstring>
#include <string_view>

namespace {

// RFC 4180 ends every record, the header's too, with CR LF.
constexpr std::string_view record_end = "\r\n";

char field_separator(const CsvLayout& layout)
{
    return layout.decimal_comma ? ';' : ',';
}

// Notes are joined by "; ", or by ", " where ';' splits the fields.
std::string_view note_joiner(const CsvLayout& layout)
{
    return layout.decimal_comma ? ", " : "; ";
}

std::size_t add_text(char* out, std::size_t at, std::string_view text)
{
    std::memcpy(out + at, text.data(), text.size());
    return at + text.size();
}

std::size_t add_field(char* out, std::size_t at, const CsvField& field)
{
    if (!field.requote) {
        return add_text(out, at, {field.text, field.length});
    }
    out[at++] = '"';
    for (std::size_t i = 0; i < field.length; ++i) {
        if (field.text[i] == '"') {
            out[at++] = '"';
        }
        out[at++] = field.text[i];
    }
    out[at++] = '"';
    return at;
}

std::size_t add_figures(char* out, std::size_t at, const CaseRow& row, const CsvLayout& layout)
{
    const char separator = field_separator(layout);
    const char decimal_mark = layout.decimal_comma ? ',' : '.';
    const UnitChoice& units = layout.cases.units;
    const std::string_view joiner = note_joiner(layout);
    bool first = true;
    for_each_column(layout.cases, [&](const ColumnChoice& choice) {
        if (!first) {
            out[at++] = separator;
        }
        first = false;
        at += column_text(out + at, choice, row, units, decimal_mark, joiner);
    });
    return add_text(out, at, record_end);
}

}  // namespace

std::size_t csv_header(char* out, const CsvLayout& layout)
{
    const char separator = field_separator(layout);
    const UnitChoice& units = layout.cases.units;
    std::size_t at = 0;
    for (std::size_t column = 0; column < case_own_inputs; ++column) {
        at += input_column_name(out + at, column, units);
        out[at++] = separator;
    }
    const RowLayout columns = row_layout(layout.cases);
    for (std::size_t i = 0; i < columns.count; ++i) {
        if (i > 0) {
            out[at++] = separator;
        }
        at += column_name(out + at, columns.columns[i], units);
    }
    return add_text(out, at, record_end);
}

std::size_t csv_row(char* out, const CsvField (&fields)[3], const CaseRow& row, const CsvLayout& layout)
{
    const char separator = field_separator(layout);
    std::size_t at = 0;
    for (const CsvField& field : fields) {
        at = add_text(out, at, {field.text, field.length});
        out[at++] = separator;
    }
    return add_figures(out, at, row, layout);
}

std::size_t csv_row_with(char* out, std::span<const CsvField> fields, const CaseRow& row, const CsvLayout& layout)
{
    const char separator = field_separator(layout);
    std::size_t at = 0;
    for (const CsvField& field : fields) {
        at = add_field(out, at, field);
        out[at++] = separator;
    }
    return add_figures(out, at, row, layout);
}

std::string csv_header_with(std::span<const CsvField> leading, const CsvLayout& layout)
{
    std::string header;
    for (const CsvField& field : leading) {
        std::string text(2 * field.length + 2, '\0');
        text.resize(add_field(text.data(), 0, field));
        header += text;
        header += field_separator(layout);
    }
    const RowLayout columns = row_layout(layout.cases);
    for (std::size_t i = 0; i < columns.count; ++i) {
        if (i > 0) {
            header += field_separator(layout);
        }
        char name[column_name_capacity];
        header.append(name, column_name(name, columns.columns[i], layout.cases.units));
    }
    header += record_end;
    return header;
}
