#include "table/table_block.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "case_text/analysis_inputs.h"
#include "case_text/notes.h"
#include "console/message_text.h"
#include "gas/gas_analysis.h"
#include "gas/gas_case.h"
#include "table/csv_writer.h"
#include "table/plain_row.h"

namespace {

// A row read by name repeats every field of its line, each at most doubled
// and quoted; its line is at most longest_block_line.
constexpr std::size_t largest_row = csv_row_capacity(4 * longest_block_line + 4);
constexpr std::size_t rows_capacity = block_output_limit + largest_row;

std::size_t output_size(const BlockResult& result)
{
    return result.rows_length + result.reasons.size();
}

void add_message(long line, const char* reason, std::size_t length, BlockResult& result)
{
    result.messages.push_back({line, result.reasons.size(), length});
    result.reasons.insert(result.reasons.end(), reason, reason + length);
}

// A value that only its conversion to deg F or psia takes beyond single
// precision is refused as one beyond it as written is, not carried on as
// an infinity. The text of a number needs no escaping; a long one is cut.
bool refuse_converted(const CsvField (&fields)[3], const GasInputs& inputs, long line, BlockResult& result)
{
    const int column = input_beyond_single(inputs);
    if (column < 0) {
        return false;
    }
    const CsvField& field = fields[column];
    const int shown = field.length > 40 ? 37 : static_cast<int>(field.length);
    char reason[table_reason_capacity];
    const int length = std::snprintf(reason, sizeof reason, "%s is beyond the single range in %s: \"%.*s%s\"",
                                     table_field_name(column), column == 0 ? "deg F" : "psia", shown, field.text,
                                     field.length > 40 ? "..." : "");
    add_message(line, reason, static_cast<std::size_t>(length), result);
    return true;
}

// A Tr or Pr beyond single precision from inputs within it (a gravity that
// makes a pseudo-critical tiny) gives no row of infinities, but the refusal
// the library gives the same case.
bool refuse_reduced(const CaseRow& row, long line, BlockResult& result)
{
    if (!std::isfinite(row.result.reduced_pressure) || !std::isfinite(row.result.reduced_temperature)) {
        add_message(line, reduced_beyond_single_text.data(), reduced_beyond_single_text.size(), result);
        return true;
    }
    return false;
}

// The case as the dialogue stores its answers, in the units in force, then
// the same calculation; inputs below absolute zero or below no pressure at
// all are noted, as the dialogue's report does not. The row is made in
// place, never copied: it is the size of every figure a row may have.
void add_row(const CsvField (&fields)[3], const double (&values)[3], long line, const BlockSettings& settings,
             BlockResult& result)
{
    const UnitChoice& units = settings.cases.units;
    const GasInputs inputs = stored_inputs(values[0], values[1], values[2], units);
    if (refuse_converted(fields, inputs, line, result)) {
        return;
    }
    const CaseRow row = fill_row(inputs, notes_on_given_inputs(values[0], values[1], units), settings.cases);
    if (!refuse_reduced(row, line, result)) {
        result.rows_length += csv_row(result.rows.get() + result.rows_length, fields, row,
                                      {settings.cases, settings.table.decimal_comma});
    }
}

// ---- Rows read by name -------------------------------------------------------

constexpr std::size_t quote_limit = 40;

// A field in a message: in double quotes, escaped, cut at 40 characters.
std::size_t quoted_field(std::string_view text, char* out)
{
    std::size_t at = 0;
    out[at++] = '"';
    at += escape_message_text(text, quote_limit, MessageCharacters::ascii, out + at);
    out[at++] = '"';
    return at;
}

void add_field_message(long line, std::string_view input, std::string_view problem, std::string_view text,
                       BlockResult& result)
{
    char reason[table_reason_capacity];
    std::size_t at = input.copy(reason, input.size());
    at += problem.copy(reason + at, problem.size());
    at += quoted_field(text, reason + at);
    add_message(line, reason, at, result);
}

bool begins_as_number(std::string_view text, char decimal_mark)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    if (at < text.size() && text[at] == decimal_mark) {
        ++at;
    }
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The strict grammar, as the table reader holds a field to it: the
// dialogue's scan with nothing around the number.
bool scan_whole(std::string_view text, char decimal_mark, NumberScan& scan)
{
    scan_start(scan, decimal_mark);
    for (const char c : text) {
        if (!scan_feed(scan, static_cast<unsigned char>(c)) || scan.stage == NumberScan::Stage::blanks) {
            return false;
        }
    }
    const NumberScan::Stage stage = scan.stage;
    return stage == NumberScan::Stage::whole_digits || stage == NumberScan::Stage::fraction_digits ||
           stage == NumberScan::Stage::exponent_digits;
}

// One input's field by the strict grammar: its value, or false with the
// message added. A percent column's value is the number moved two places,
// so that 6.6 % is the same double as 0.066 written.
bool read_input_field_strictly(const CaseInput& entry, bool percent, RowField field, const InputLayout& layout,
                               long line, std::string& content, double& value, CsvField& text, BlockResult& result)
{
    const std::string_view name = entry.name;
    const FieldQuoting quoting = field_content(field, content);
    text = {content.data(), content.size()};
    if (quoting == FieldQuoting::unclosed) {
        add_field_message(line, name, " has no closing quote: ", content, result);
        return false;
    }
    if (quoting == FieldQuoting::trailing_text) {
        add_field_message(line, name, " has text after its closing quote: ", content, result);
        return false;
    }
    NumberScan scan;
    if (!scan_whole(content, layout.decimal_comma ? ',' : '.', scan)) {
        add_field_message(line, name, " is not a number: ", content, result);
        return false;
    }
    if (percent) {
        scan.point_position -= 2;
    }
    value = scan_value(scan);
    if (std::isinf(value)) {
        add_field_message(line, name, " is beyond the double range: ", content, result);
        return false;
    }
    if (beyond_single(value)) {
        add_field_message(line, name, " is beyond the single range: ", content, result);
        return false;
    }
    if (content.size() > table_field_capacity) {
        char problem[64];
        std::snprintf(problem, sizeof problem, " is longer than %zu characters: ", table_field_capacity);
        add_field_message(line, name, problem, content, result);
        return false;
    }
    if (!input_in_range(entry, value)) {
        const std::string problem =
            " is not " + std::string(entry.range_text) + (percent ? " (its column is in percent)" : "") + ": ";
        add_field_message(line, name, problem, content, result);
        return false;
    }
    return true;
}

// One input's field: its value and its text, or false with the message
// added.
bool read_entry_field(const CaseInput& entry, bool percent, RowField field, const InputLayout& layout, long line,
                      std::string& content, double& value, CsvField& text, BlockResult& result)
{
    // Nearly every field is a plain decimal as written: taken where it lies,
    // with the value the strict scan gives it.
    if (!layout.decimal_comma && (percent ? read_plain_percent_field(field.begin, field.end, value)
                                          : read_plain_field(field.begin, field.end, value))) {
        text = {field.begin, static_cast<std::size_t>(field.end - field.begin)};
        return input_in_range(entry, value) ||
               read_input_field_strictly(entry, percent, field, layout, line, content, value, text, result);
    }
    return read_input_field_strictly(entry, percent, field, layout, line, content, value, text, result);
}

bool read_input_field(std::size_t input, RowField field, const InputLayout& layout, long line, std::string& content,
                      double& value, CsvField& text, BlockResult& result)
{
    return read_entry_field(case_inputs[input], layout.percent[input], field, layout, line, content, value, text,
                            result);
}

// A row's gas analysis from its component columns, each read by its entry
// (analysis_inputs.h) into the row's settings, then settled by the one rule
// every analysis is (its sum normalised within 1 % with a note, refused
// beyond it). False, with the message added, where the row is refused.
bool read_row_analysis(const std::vector<RowField>& fields, const InputLayout& layout, long line,
                       const BlockSettings& settings, CaseSettings& row_settings, BlockResult& result)
{
    row_settings.composition = Composition{};
    for (std::size_t component = 0; component < component_count; ++component) {
        const int column = layout.component_column_of[component];
        if (column < 0) {
            continue;
        }
        double value = 0.0;
        CsvField text{};
        if (!read_entry_field(analysis_inputs[component], layout.component_percent[component],
                              fields[static_cast<std::size_t>(column)], layout, line, result.component_content, value,
                              text, result)) {
            return false;
        }
        analysis_inputs[component].set(row_settings, value);
    }
    // Settling folds the row's H2S, CO2 and N2 into the analysis: the sum refused is the whole one.
    Composition whole = *row_settings.composition;
    whole[index_of(Component::hydrogen_sulfide)] += row_settings.sour.h2s;
    whole[index_of(Component::carbon_dioxide)] += row_settings.sour.co2;
    whole[index_of(Component::nitrogen)] += row_settings.sour.n2;
    const AnalysisProblem problem = settle_analysis(row_settings, settings.table.pseudo_critical_named);
    if (problem == AnalysisProblem::none) {
        return true;
    }
    char reason[table_reason_capacity];
    const int length =
        problem == AnalysisProblem::sum_off
            ? std::snprintf(reason, sizeof reason, "%s its fractions add up to %.6g", analysis_problem_text(problem),
                            composition_sum(whole))
            : std::snprintf(reason, sizeof reason, "%s this row's analysis", analysis_problem_text(problem));
    add_message(line, reason, std::min(static_cast<std::size_t>(length), sizeof reason - 1), result);
    return false;
}

// A field carried through: as written, but quoted where it holds the
// output's separator or a quote outside quotes of its own.
CsvField carried_field(RowField field, char separator, bool blank_split)
{
    const auto length = static_cast<std::size_t>(field.end - field.begin);
    // Split by separators, a field holds none of them outside quotes, and
    // the output's is one of them; split by blanks, it may.
    const bool holds_separator = blank_split && length > 0 && *field.begin != '"' &&
                                 std::string_view(field.begin, length).find(separator) != std::string_view::npos;
    return {field.begin, length, field.literal_quote || holds_separator};
}

void add_named_case(const double (&values)[case_input_count], const CsvField (&own)[case_own_inputs], long line,
                    const CaseSettings& cases, const BlockSettings& settings, BlockResult& result);

// A line of a source whose header named its fields.
void add_named_row(const char* begin, const char* end, long line, const BlockSettings& settings, BlockResult& result)
{
    const InputLayout& layout = *settings.layout;
    std::vector<RowField>& fields = result.row_fields;
    split_row(begin, end, layout, fields);
    if (fields.size() > layout.field_count) {
        char reason[table_reason_capacity];
        const int length =
            std::snprintf(reason, sizeof reason, "%zu fields, not %zu", fields.size(), layout.field_count);
        add_message(line, reason, static_cast<std::size_t>(length), result);
        return;
    }
    if (fields.size() < layout.needed_fields) {
        for (std::size_t input = 0; input < case_input_count; ++input) {
            if (layout.column_of[input] >= static_cast<int>(fields.size())) {
                char reason[table_reason_capacity];
                const int length =
                    std::snprintf(reason, sizeof reason, "%zu field%s, not %zu; %.*s is missing", fields.size(),
                                  fields.size() == 1 ? "" : "s", layout.field_count,
                                  static_cast<int>(case_inputs[input].name.size()), case_inputs[input].name.data());
                add_message(line, reason, static_cast<std::size_t>(length), result);
                return;
            }
        }
    }
    double values[case_input_count] = {};
    CsvField own[case_own_inputs];
    for (std::size_t input = 0; input < case_input_count; ++input) {
        const int column = layout.column_of[input];
        if (column < 0) {
            continue;
        }
        if (!read_input_field(input, fields[static_cast<std::size_t>(column)], layout, line, result.contents[input],
                              values[input], result.input_texts[input], result)) {
            return;
        }
    }
    for (std::size_t input = 0; input < case_own_inputs; ++input) {
        own[input] = layout.column_of[input] >= 0 ? result.input_texts[input] : CsvField{"", 0};
    }
    if (!layout.needs_row_settings) {
        add_named_case(values, own, line, settings.cases, settings, result);
        return;
    }
    // The settings are copied only for a row that gives some of them.
    CaseSettings row_settings = settings.cases;
    for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
        if (layout.column_of[input] >= 0) {
            case_inputs[input].set(row_settings, values[input]);
        }
    }
    if (layout.has_analysis && !read_row_analysis(fields, layout, line, settings, row_settings, result)) {
        return;
    }
    if (inputs_over_one(row_settings) != 0) {
        const std::string_view text = "the mole fractions add up to more than 1";
        add_message(line, text.data(), text.size(), result);
        return;
    }
    add_named_case(values, own, line, row_settings, settings, result);
}

// A named row's case with the settings it is computed with, and its
// output: every field in its place, then the figures.
void add_named_case(const double (&values)[case_input_count], const CsvField (&own)[case_own_inputs], long line,
                    const CaseSettings& cases, const BlockSettings& settings, BlockResult& result)
{
    const InputLayout& layout = *settings.layout;
    const std::vector<RowField>& fields = result.row_fields;
    const UnitChoice& units = cases.units;
    // A row without a gravity column has an analysis, whose gravity M/M_air it takes.
    const double gravity =
        layout.column_of[input_gravity] >= 0 ? values[input_gravity] : ideal_gas_gravity(*cases.composition);
    const GasInputs inputs = stored_inputs(values[0], values[1], gravity, units);
    const CsvField(&own_fields)[3] = own;
    if (refuse_converted(own_fields, inputs, line, result)) {
        return;
    }
    const CaseRow row = fill_row(inputs, notes_on_given_inputs(values[0], values[1], units), cases);
    if (refuse_reduced(row, line, result)) {
        return;
    }
    const char separator = settings.table.decimal_comma ? ';' : ',';
    std::vector<CsvField>& out = result.out_fields;
    out.clear();
    for (std::size_t column = 0; column < layout.field_count; ++column) {
        const int input = layout.input_at[column];
        if (input != no_input) {
            out.push_back(result.input_texts[static_cast<std::size_t>(input)]);
        } else if (column < fields.size()) {
            out.push_back(carried_field(fields[column], separator, layout.blank_split));
        } else {
            out.push_back({"", 0});
        }
    }
    result.rows_length +=
        csv_row_with(result.rows.get() + result.rows_length, out, row, {settings.cases, settings.table.decimal_comma});
}

// A line of a named source: blank, a comment, the header (the source's first
// content line, which only the run can tell), or a row.
void read_named_line(const char* begin, const char* end, long line, const BlockSettings& settings, BlockResult& result)
{
    const char* p = begin;
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    if (p == end || *p == '#') {
        return;
    }
    const bool first = !result.has_content;
    result.has_content = true;
    if (first) {
        split_row(begin, end, *settings.layout, result.row_fields);
        bool number_start = false;
        for (const RowField& field : result.row_fields) {
            field_content(field, result.contents[0]);
            number_start =
                number_start || begins_as_number(result.contents[0], settings.table.decimal_comma ? ',' : '.');
        }
        if (!number_start) {
            result.header_candidate = true;
            const std::string_view text = "a header where a row was due";
            add_message(line, text.data(), text.size(), result);
            return;
        }
    }
    add_named_row(begin, end, line, settings, result);
}

// The strict reader on [begin, end), from the block's line count on.
void read_strictly(const char* begin, const char* end, bool finish, const BlockSettings& settings, TableReader& strict,
                   BlockResult& result)
{
    strict.decimal_comma = settings.table.decimal_comma;
    table_reader_resume(strict, result.lines);
    const auto* at = reinterpret_cast<const unsigned char*>(begin);
    std::size_t size = static_cast<std::size_t>(end - begin);
    while (size > 0) {
        bool line_ready = false;
        const std::size_t taken = table_reader_feed(strict, at, size, line_ready);
        if (line_ready) {
            take_strict_line(strict.line, settings, result);
        }
        at += taken;
        size -= taken;
    }
    if (finish && table_reader_finish(strict)) {
        take_strict_line(strict.line, settings, result);
    }
    result.lines = strict.line.number;
}

}  // namespace

void clear_block(BlockResult& result)
{
    if (!result.rows) {
        // Not zeroed: only the pages written to are ever touched.
        result.rows.reset(new char[rows_capacity]);
    }
    result.rows_length = 0;
    result.reasons.clear();
    result.messages.clear();
    result.lines = 0;
    result.has_content = false;
    result.header_candidate = false;
    result.consumed = 0;
}

void take_strict_line(const TableLine& line, const BlockSettings& settings, BlockResult& result)
{
    if (line.blank || line.comment) {
        return;
    }
    if (settings.layout != nullptr && !settings.layout->by_position) {
        // A named source's rows are split whole, so a line too long for a
        // block is refused; the header's own long line is read apart.
        const bool first = !result.has_content;
        result.has_content = true;
        result.header_candidate = result.header_candidate || (first && !line.number_start);
        char reason[table_reason_capacity];
        const int length = std::snprintf(reason, sizeof reason,
                                         "the line is longer than %zu bytes, the most a row read by name may have",
                                         longest_block_line);
        add_message(line.number, reason, static_cast<std::size_t>(length), result);
        return;
    }
    const bool first = !result.has_content;
    result.has_content = true;
    char reason[table_reason_capacity];
    const std::size_t reason_length = table_rejection_reason(line, reason);
    if (reason_length > 0) {
        // A line in which no field begins as a number can only be a header
        // or a rejection; which of the two, only the source's first content
        // line tells.
        result.header_candidate = result.header_candidate || (first && !line.number_start);
        add_message(line.number, reason, reason_length, result);
        return;
    }
    const CsvField fields[3] = {{line.fields[0].text, line.fields[0].length},
                                {line.fields[1].text, line.fields[1].length},
                                {line.fields[2].text, line.fields[2].length}};
    const double values[3] = {line.fields[0].value, line.fields[1].value, line.fields[2].value};
    add_row(fields, values, line.number, settings, result);
}

void read_block(const char* data, std::size_t size, bool at_end, const BlockSettings& settings, TableReader& strict,
                BlockResult& result)
{
    clear_block(result);
    const char* p = data;
    const char* const end = data + size;
    const bool named = settings.layout != nullptr && !settings.layout->by_position;
    const bool any_cr = named && std::memchr(data, '\r', size) != nullptr;
    while (named && p < end && output_size(result) < block_output_limit) {
        const auto* line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* line_end = line_feed != nullptr ? line_feed : end;
        const char* next = line_feed != nullptr ? line_feed + 1 : end;
        // A CR alone ends a line too, as the table reader reads it; most
        // blocks have none at all.
        for (const char* cr =
                 any_cr ? static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(line_end - p)))
                        : nullptr;
             cr != nullptr && cr + 1 < line_end;
             cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(line_end - p)))) {
            read_named_line(p, cr, ++result.lines, settings, result);
            p = cr + 1;
        }
        const char* text_end = line_end > p && line_end[-1] == '\r' ? line_end - 1 : line_end;
        read_named_line(p, text_end, ++result.lines, settings, result);
        p = next;
    }
    while (!named && p < end && output_size(result) < block_output_limit) {
        const auto* line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* line_end = line_feed != nullptr ? line_feed : end;
        const char* next = line_feed != nullptr ? line_feed + 1 : end;
        const char* text_end = line_end > p && line_end[-1] == '\r' ? line_end - 1 : line_end;
        PlainRow row{};
        // The fast path knows only the point form; decimal commas go to the strict reader.
        if (!settings.table.strict_only && !settings.table.decimal_comma && read_plain_row(p, text_end, row)) {
            ++result.lines;
            result.has_content = true;
            const CsvField fields[3] = {
                {row.text[0], row.length[0]}, {row.text[1], row.length[1]}, {row.text[2], row.length[2]}};
            add_row(fields, row.value, result.lines, settings, result);
        } else {
            read_strictly(p, next, at_end && line_feed == nullptr, settings, strict, result);
        }
        p = next;
    }
    result.consumed = static_cast<std::size_t>(p - data);
}
