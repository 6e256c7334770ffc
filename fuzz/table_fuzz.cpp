// Any bytes as a table, through the table reader and writer in-process. A
// plain model written straight from the table rules (lines, fields and
// quoted fields, the strict grammar, the double and single ranges, the
// header and the units it names, as the program's own recognizer reads them) says which lines must become rows and
// which must be rejected; the output must be RFC 4180 records with the right field count, each row repeating its line's
// fields, and each rejected line must give exactly one message, in order, naming its line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "gas/gas_case.h"
#include "memory_console.h"
#include "table/header_line.h"
#include "table/table_mode.h"

namespace {

[[noreturn]] void fail(const char* why, std::string_view where)
{
    std::fprintf(stderr, "table fault: %s at \"%.*s\"\n", why,
                 static_cast<int>(where.size() > 200 ? 200 : where.size()), where.data());
    std::abort();
}

std::vector<std::string> messages;

void collect_message(const char* text, std::size_t length)
{
    messages.emplace_back(text, length);
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skip_digits(std::string_view s, std::size_t i)
{
    while (i < s.size() && is_digit(s[i])) {
        ++i;
    }
    return i;
}

// The table's decimal mark: '.', or ',' with decimal commas.
char mark = '.';

// [+-]? (digits [. digits*] | . digits) ([EeDd] [+-]? digits)?, nothing else,
// with the mark in place of the point.
bool model_is_number(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const std::size_t whole = skip_digits(s, i);
    if (whole > i) {
        i = whole;
        if (i < s.size() && s[i] == mark) {
            i = skip_digits(s, i + 1);
        }
    } else if (i < s.size() && s[i] == mark && skip_digits(s, i + 1) > i + 1) {
        i = skip_digits(s, i + 1);
    } else {
        return false;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
            ++e;
        }
        if (skip_digits(s, e) == e) {
            return false;
        }
        i = skip_digits(s, e);
    }
    return i == s.size();
}

double model_value(std::string_view s)
{
    std::string text(s);
    for (char& c : text) {
        c = (c == 'D' || c == 'd') ? 'e' : c == mark ? '.' : c;
    }
    return std::strtod(text.c_str(), nullptr);
}

bool model_beyond_range(std::string_view s)
{
    const double value = model_value(s);
    // Every value is stored as a float, as the dialogue stores an answer.
    return std::isinf(value) || std::isinf(static_cast<float>(value));
}

// A digit, or a sign or a point and then a digit (a sign and a point too).
bool model_begins_as_number(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    if (i < s.size() && s[i] == mark) {
        ++i;
    }
    return i < s.size() && is_digit(s[i]);
}

// A comma separates unless it is the decimal mark.
bool model_is_separator(char c)
{
    return (c == ',' && mark != ',') || c == ';' || c == '\t';
}

struct ModelField {
    std::string content;
    bool well_quoted = true;  // no quote left open, nothing after a closing one
    bool quoted = false;
};

// One field from line[i]: in quotes (its content, "" a quote) or up to the
// next separator or space.
ModelField model_field(std::string_view line, std::size_t& i)
{
    ModelField field;
    if (line[i] == '"') {
        field.quoted = true;
        ++i;
        for (;;) {
            if (i == line.size()) {
                field.well_quoted = false;  // left open
                return field;
            }
            if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field.content += '"';
                i += 2;
            } else if (line[i] == '"') {
                ++i;
                break;
            } else {
                field.content += line[i++];
            }
        }
        if (i < line.size() && line[i] != ' ' && !model_is_separator(line[i])) {
            field.well_quoted = false;  // text after the closing quote
        }
    }
    while (i < line.size() && line[i] != ' ' && !model_is_separator(line[i])) {
        field.content += line[i++];
    }
    return field;
}

// Commas, semicolons and tabs each separate, and nothing between two of them
// (or before the first, or after the last) is an empty field; runs of spaces
// separate too, but make no empty field.
std::vector<ModelField> model_fields(std::string_view line)
{
    std::vector<ModelField> fields;
    bool empty_field_possible = true;  // at the line's start or after a separator
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        if (i == line.size()) {
            if (empty_field_possible) {
                fields.emplace_back();
            }
            return fields;
        }
        if (model_is_separator(line[i])) {
            if (empty_field_possible) {
                fields.emplace_back();
            }
            empty_field_possible = true;
            ++i;
            continue;
        }
        fields.push_back(model_field(line, i));
        empty_field_possible = false;
    }
}

struct ModelLine {
    long number;
    std::vector<ModelField> fields;
    bool accepted;
};

// The units a header names, by the published rule: deg F = C x 1.8 + 32 =
// K x 1.8 - 459.67 = R - 459.67; psia = absolute pascals over the pascals in
// a psi; a gauge pressure adds one standard atmosphere (101325 Pa).
struct ModelUnits {
    char temperature = 'f';
    double pascals = 0;  // 0: psi
    bool gauge = false;
};

double model_deg_f(double value, const ModelUnits& units)
{
    switch (units.temperature) {
    case 'c':
        return value * 1.8 + 32.0;
    case 'k':
        return value * 1.8 - 459.67;
    case 'r':
        return value - 459.67;
    default:
        return value;
    }
}

double model_psia(double value, const ModelUnits& units)
{
    constexpr double pascals_per_psi = 6894.757293168362;
    const double unit_pascals = units.pascals == 0 ? pascals_per_psi : units.pascals;
    const double absolute = units.gauge ? value + 101325.0 / unit_pascals : value;
    return units.pascals == 0 ? absolute : absolute * units.pascals / pascals_per_psi;
}

// A value that single precision cannot hold once it is in deg F or psia.
bool model_converted_beyond_range(const std::vector<ModelField>& fields, const ModelUnits& units)
{
    const double temperature = model_deg_f(model_value(fields[0].content), units);
    const double pressure = model_psia(model_value(fields[1].content), units);
    return std::isinf(static_cast<float>(temperature)) || std::isinf(static_cast<float>(pressure));
}

// Empty fields after the three, as a spreadsheet writes them
// ("100,1000,0.65,,"), are no part of the row.
std::vector<ModelField> without_trailing_empty_fields(std::vector<ModelField> fields)
{
    while (fields.size() > table_columns && fields.back().content.empty() && !fields.back().quoted) {
        fields.pop_back();
    }
    return fields;
}

bool model_accepts(const std::vector<ModelField>& all_fields, const ModelUnits& units)
{
    const std::vector<ModelField> fields = without_trailing_empty_fields(all_fields);
    if (fields.size() != table_columns) {
        return false;
    }
    for (const ModelField& field : fields) {
        if (!field.well_quoted || !model_is_number(field.content) || field.content.size() > table_field_capacity ||
            model_beyond_range(field.content)) {
            return false;
        }
    }
    if (model_converted_beyond_range(fields, units)) {
        return false;
    }
    // Inputs that fit can still give a Tr or Pr beyond single precision
    // (the gravity's pseudo-criticals near zero): such a row is refused.
    // The reduced conditions themselves are the calculation's, tested on
    // their own against the reference.
    const GasInputs stored{static_cast<float>(model_deg_f(model_value(fields[0].content), units)),
                           static_cast<float>(model_psia(model_value(fields[1].content), units)),
                           static_cast<float>(model_value(fields[2].content))};
    const GasCase result = compute_case(stored);
    return std::isfinite(result.reduced_pressure) && std::isfinite(result.reduced_temperature);
}

// A header's names are read by the program's own recognizer, whose every
// spelling is a case in tests/test_column_names.cpp; the model takes its
// verdict (refused, or the units it names) and checks what follows from it.
ModelUnits model_header_units(const HeaderReading& header)
{
    ModelUnits units;
    if (header.temperature) {
        const char letters[] = {'f', 'c', 'k', 'r'};
        units.temperature = letters[static_cast<int>(*header.temperature)];
    }
    if (header.pressure) {
        const struct {
            double pascals;
            bool gauge;
        } pressures[] = {{0, false}, {0, true}, {1e5, false}, {1e5, true}, {1e3, false}, {1e6, false}};
        units.pascals = pressures[static_cast<int>(*header.pressure)].pascals;
        units.gauge = pressures[static_cast<int>(*header.pressure)].gauge;
    }
    return units;
}

bool refused = false;
// The header named its fields: the rows are split by name, which the model
// does not follow; the strict and fast paths must still agree.
bool named = false;

// The lines that must give a row or a message, in order.
std::vector<ModelLine> model_lines(std::string_view input, bool decimal_comma)
{
    std::vector<ModelLine> lines;
    refused = false;
    named = false;
    ModelUnits units;
    bool first = true;
    long number = 0;
    std::size_t at = 0;
    while (at < input.size()) {
        const std::size_t end = input.find_first_of("\r\n", at);
        const std::string_view line = input.substr(at, end == std::string_view::npos ? end : end - at);
        ++number;
        at = end == std::string_view::npos ? input.size() : end + 1;
        if (end != std::string_view::npos && input[end] == '\r' && at < input.size() && input[at] == '\n') {
            ++at;
        }
        const std::size_t text = line.find_first_not_of(" \t");
        if (text == std::string_view::npos || line[text] == '#') {
            continue;
        }
        ModelLine model{number, model_fields(line), true};
        bool number_start = false;
        for (const ModelField& field : model.fields) {
            number_start = number_start || model_begins_as_number(field.content);
        }
        if (first && !number_start) {
            first = false;
            TableSettings settings;
            settings.decimal_comma = decimal_comma;
            const HeaderReading header = read_header(line, settings);
            if (!header.problem.empty()) {
                refused = true;
                return lines;
            }
            if (!header.layout.by_position) {
                named = true;
                return lines;
            }
            units = model_header_units(header);
            continue;  // the header
        }
        first = false;
        model.accepted = model_accepts(model.fields, units);
        lines.push_back(std::move(model));
    }
    return lines;
}

// Splits one RFC 4180 record. The program never needs quotes (its fields
// are numbers and fixed notes), so a quote is a fault too.
std::vector<std::string_view> record_fields(std::string_view record)
{
    if (record.find_first_of("\"\r\n") != std::string_view::npos) {
        fail("a quote or line break inside a record", record);
    }
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    const char separator = mark == ',' ? ';' : ',';
    for (;;) {
        const std::size_t comma = record.find(separator, start);
        fields.push_back(record.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

struct TableOutcome {
    std::string output;
    std::vector<std::string> messages;
    bool failed;
    int status;
};

// The table of input, arriving in pieces of piece bytes.
TableOutcome run_table_on(std::string_view input, std::size_t piece, bool reference_dak, bool decimal_comma,
                          bool strict_only)
{
    memory_console_load(nullptr, 0);
    messages.clear();
    static TableRun run;
    TableSettings settings;
    settings.cases.references = reference_dak ? *parse_reference_list("dak") : ReferenceSet{};
    settings.decimal_comma = decimal_comma;
    settings.strict_only = strict_only;
    table_start(run, settings, collect_message);
    // Lines longer than this go to the strict reader in pieces; short here,
    // so that inputs of a few KiB reach that path too.
    run.pending_limit = 16 + input.size() % 200;
    table_begin_source(run);
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::size_t length = input.size() - at < piece ? input.size() - at : piece;
        table_take_bytes(run, "-", bytes + at, length);
    }
    table_end_source(run, "-");
    const int status = table_finish(run);
    console_flush();
    return {memory_console_output(), messages, run.failed, status};
}

void check_message(const std::string& message, long line_number)
{
    const std::string prefix = "veldran: -:" + std::to_string(line_number) + ": ";
    if (message.compare(0, prefix.size(), prefix) != 0) {
        fail("a message for another line", message);
    }
    for (std::size_t i = 0; i + 1 < message.size(); ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        if (c < 0x20 || c >= 0x7F) {
            fail("a byte in a message that is not printable ASCII", message);
        }
    }
    if (message.back() != '\n') {
        fail("a message without its line end", message);
    }
}

}  // namespace

// The first byte chooses the DAK columns, decimal commas and the size of
// the pieces the input arrives in; the rest is the table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool reference_dak = (data[0] & 1) != 0;
    const bool decimal_comma = (data[0] & 2) != 0;
    const std::size_t piece = 1 + (data[0] >> 2);
    mark = decimal_comma ? ',' : '.';
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    // First every line through the strict reader alone, then with the fast
    // path for plain rows: both must write the same bytes and messages.
    const TableOutcome strict = run_table_on(input, piece, reference_dak, decimal_comma, true);
    const TableOutcome outcome = run_table_on(input, piece, reference_dak, decimal_comma, false);
    if (outcome.output != strict.output || outcome.messages != strict.messages || outcome.failed != strict.failed ||
        outcome.status != strict.status) {
        fail("the fast path wrote other bytes than the strict reader", input);
    }
    messages = outcome.messages;
    const std::string& output = outcome.output;
    const std::size_t columns = reference_dak ? 11 : 9;
    std::vector<std::string_view> records;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find("\r\n", at);
        if (end == std::string::npos) {
            fail("a record without CR LF", std::string_view(output).substr(at));
        }
        records.push_back(std::string_view(output).substr(at, end - at));
        at = end + 2;
    }
    const std::vector<ModelLine> lines = model_lines(input, decimal_comma);
    if (refused) {
        // Nothing is written, and the one message names the header's line.
        if (!records.empty() || messages.size() != 1 || outcome.status != 2) {
            fail("a header with a misplaced or unknown unit not refused alone", input);
        }
        return 0;
    }
    if (named) {
        return 0;
    }
    if (records.empty() || record_fields(records[0]).size() != columns) {
        fail("no header of the right width", output);
    }

    std::size_t next_record = 1;
    std::size_t next_message = 0;
    for (const ModelLine& line : lines) {
        if (!line.accepted) {
            if (next_message == messages.size()) {
                fail("a rejected line without its message", input);
            }
            check_message(messages[next_message++], line.number);
            continue;
        }
        if (next_record == records.size()) {
            fail("an accepted line without its row", input);
        }
        const std::vector<std::string_view> fields = record_fields(records[next_record++]);
        if (fields.size() != columns) {
            fail("a row of the wrong width", records[next_record - 1]);
        }
        for (int column = 0; column < table_columns; ++column) {
            if (fields[column] != line.fields[column].content) {
                fail("a row that does not repeat its fields", records[next_record - 1]);
            }
        }
    }
    if (next_record != records.size() || next_message != messages.size()) {
        fail("more rows or messages than lines", output);
    }
    if (outcome.failed != !messages.empty() || outcome.status != (messages.empty() ? 0 : 1)) {
        fail("the exit status does not follow the messages", input);
    }
    return 0;
}
