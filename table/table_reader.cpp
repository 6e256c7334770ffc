#include "table/table_reader.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "console/message_text.h"
#include "gas/gas_case.h"

namespace {

using Split = TableReader::Split;
using Stage = NumberScan::Stage;

// With decimal commas a comma belongs to a number and only ';' and tabs
// (and spaces, as always) split the fields.
bool is_separator(const TableReader& reader, unsigned char c)
{
    return (c == ',' && !reader.decimal_comma) || c == ';' || c == '\t';
}

bool is_line_end(unsigned char c)
{
    return c == '\n' || c == '\r';
}

constexpr long scratch_field = table_columns + 1;

TableField& current_field(TableLine& line)
{
    return line.fields[line.field_count - 1 < scratch_field ? line.field_count - 1 : scratch_field];
}

void begin_field(TableLine& line, char decimal_mark)
{
    ++line.field_count;
    TableField& field = current_field(line);
    field.length = 0;
    field.is_number = true;
    field.quoting = Quoting::none;
    scan_start(field.scan, decimal_mark);
}

char decimal_mark(const TableReader& reader)
{
    return reader.decimal_comma ? ',' : '.';
}

// The strict grammar is the dialogue's scan with nothing around it: every
// character must be taken, none of them a leading blank, and the scan must
// stand where a number is complete.
bool field_is_number(const TableField& field)
{
    if (!field.is_number || field.quoting == Quoting::unclosed || field.quoting == Quoting::trailing_text) {
        return false;
    }
    const Stage stage = field.scan.stage;
    return stage == Stage::whole_digits || stage == Stage::fraction_digits || stage == Stage::exponent_digits;
}

void add_to_field(TableLine& line, unsigned char c)
{
    TableField& field = current_field(line);
    if (field.is_number) {
        field.is_number = scan_feed(field.scan, c) && field.scan.stage != Stage::blanks;
    }
    if (field.length < table_field_capacity) {
        field.text[field.length] = static_cast<char>(c);
    }
    ++field.length;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A digit, or a sign or a point (the decimal mark) with a digit after it (a
// sign and a point too): the way a number begins, whatever follows.
bool begins_as_number(const TableField& field)
{
    const char* text = field.text;
    const std::size_t length = field.length < table_field_capacity ? field.length : table_field_capacity;
    std::size_t at = 0;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    if (at < length && static_cast<unsigned char>(text[at]) == field.scan.decimal_mark) {
        ++at;
    }
    return at < length && is_digit(text[at]);
}

// Fields past the kept ones still count here: a header is told apart by
// having no field that begins as a number.
void end_field(TableLine& line)
{
    TableField& field = current_field(line);
    if (field.length > 0 || field.quoting != Quoting::none) {
        line.filled_count = line.field_count;
    }
    const bool number = field_is_number(field);
    line.all_numbers = line.all_numbers && number;
    line.number_start = line.number_start || begins_as_number(field);
    if (number && line.field_count <= table_columns) {
        field.value = scan_value(field.scan);
    }
}

void start_line(TableReader& reader)
{
    reader.split = Split::line_start;
    reader.line.blank = true;
    reader.line.comment = false;
    reader.line.all_numbers = true;
    reader.line.number_start = false;
    reader.line.field_count = 0;
    reader.line.filled_count = 0;
    reader.line.semicolons = false;
    reader.line.digits_around_comma = false;
    reader.line.last_was_digit = false;
    reader.line.comma_after_digit = false;
}

// What the row's own bytes say of its decimal mark, outside quotes.
void note_decimal_signs(TableLine& line, unsigned char c)
{
    const bool digit = c >= '0' && c <= '9';
    line.digits_around_comma = line.digits_around_comma || (digit && line.comma_after_digit);
    line.comma_after_digit = c == ',' && line.last_was_digit;
    line.last_was_digit = digit;
    line.semicolons = line.semicolons || c == ';';
}

void end_line(TableReader& reader)
{
    switch (reader.split) {
    case Split::quote_in_quotes:
        current_field(reader.line).quoting = Quoting::quoted;
        end_field(reader.line);
        break;
    case Split::in_quotes:  // left open: the field's quoting stays unclosed
    case Split::in_field:
        end_field(reader.line);
        break;
    case Split::after_separator:
        // A separator at the end leaves an empty field after it.
        begin_field(reader.line, decimal_mark(reader));
        end_field(reader.line);
        break;
    case Split::line_start:
    case Split::after_spaces:
    case Split::in_comment:
        break;
    }
}

// Inside quotes every byte is content but the quote, which either closes
// the field or, doubled, stands for itself. True when c was taken here.
bool take_quoted_byte(TableReader& reader, unsigned char c)
{
    if (reader.split == Split::in_quotes) {
        if (c == '"') {
            reader.split = Split::quote_in_quotes;
        } else {
            add_to_field(reader.line, c);
        }
        return true;
    }
    if (reader.split == Split::quote_in_quotes) {
        if (c == '"') {
            add_to_field(reader.line, c);
            reader.split = Split::in_quotes;
            return true;
        }
        current_field(reader.line).quoting = Quoting::quoted;
        reader.split = Split::in_field;
    }
    return false;
}

void take_byte(TableReader& reader, unsigned char c)
{
    TableLine& line = reader.line;
    if (reader.split == Split::in_comment || take_quoted_byte(reader, c)) {
        return;
    }
    note_decimal_signs(line, c);
    if (c == ' ') {
        if (reader.split == Split::in_field) {
            end_field(line);
            reader.split = Split::after_spaces;
        }
        return;
    }
    if (is_separator(reader, c)) {
        if (c != '\t') {
            line.blank = false;
        }
        if (reader.split == Split::in_field) {
            end_field(line);
        } else if (reader.split == Split::line_start || reader.split == Split::after_separator) {
            // Nothing between two separators, or before the first: an empty field.
            begin_field(line, decimal_mark(reader));
            end_field(line);
        }
        reader.split = Split::after_separator;
        return;
    }
    if (line.blank && c == '#') {
        line.blank = false;
        line.comment = true;
        reader.split = Split::in_comment;
        return;
    }
    line.blank = false;
    if (reader.split != Split::in_field) {
        begin_field(line, decimal_mark(reader));
        if (c == '"') {
            current_field(line).quoting = Quoting::unclosed;
            reader.split = Split::in_quotes;
            return;
        }
        reader.split = Split::in_field;
    } else if (current_field(line).quoting == Quoting::quoted) {
        current_field(line).quoting = Quoting::trailing_text;
    }
    add_to_field(line, c);
}

// A line of tabs alone is blank too, though its tabs split it into fields.
// Empty fields after the three, as spreadsheets write a row of a sheet with
// more columns ("100,1000,0.65,,"), are no part of the row.
void settle_blank(TableLine& line)
{
    if (line.blank) {
        line.field_count = 0;
    } else if (line.field_count > table_columns && line.filled_count <= table_columns) {
        line.field_count = table_columns;
    }
}

constexpr std::size_t quote_limit = 40;

// The field in double quotes, shortened to 40 of its characters ("..." for
// the rest), escaped as every text in a message is, so a message never moves
// the cursor. Fields are numbers: any byte outside printable ASCII is shown
// as \xHH.
std::size_t quote_field(const TableField& field, char* out)
{
    std::size_t at = 0;
    out[at++] = '"';
    const std::size_t stored = field.length < table_field_capacity ? field.length : table_field_capacity;
    at += escape_message_text(std::string_view(field.text, stored), quote_limit, MessageCharacters::ascii, out + at);
    out[at++] = '"';
    return at;
}

std::size_t append(char* out, std::size_t at, std::string_view text)
{
    return at + text.copy(out + at, text.size());
}

const char* const ordinal_names[] = {"first", "second", "third", "fourth"};

std::size_t field_count_reason(const TableLine& line, char* out)
{
    std::size_t at =
        static_cast<std::size_t>(std::snprintf(out, table_reason_capacity, "%ld field%s, not %d; ", line.field_count,
                                               line.field_count == 1 ? "" : "s", table_columns));
    if (line.field_count < table_columns) {
        at = append(out, at, table_field_name(static_cast<int>(line.field_count)));
        return append(out, at, " is missing");
    }
    at = append(out, at, "the ");
    at = append(out, at, ordinal_names[table_columns]);
    at = append(out, at, " is ");
    return at + quote_field(line.fields[table_columns], out + at);
}

// A row of the wrong width whose commas stand between digits, with ';'
// between its fields or as many fields as two or more rows would have, was
// most likely written with decimal commas. Said, not guessed: the row is
// still refused.
std::size_t decimal_comma_hint(const TableLine& line, char* out)
{
    const bool looks_so = line.digits_around_comma && (line.semicolons || line.field_count % table_columns == 0);
    if (!looks_so || line.field_count < table_columns) {
        return 0;
    }
    return append(out, 0, decimal_comma_hint_text);
}

std::size_t field_reason(const TableField& field, int column, char* out)
{
    const char* problem = nullptr;
    char long_text[64];
    if (field.quoting == Quoting::unclosed) {
        problem = " has no closing quote: ";
    } else if (field.quoting == Quoting::trailing_text) {
        problem = " has text after its closing quote: ";
    } else if (!field_is_number(field)) {
        problem = " is not a number: ";
    } else if (std::isinf(field.value)) {
        problem = " is beyond the double range: ";
    } else if (beyond_single(field.value)) {
        // Every value is stored as single precision, as the dialogue stores an answer.
        problem = " is beyond the single range: ";
    } else if (field.length > table_field_capacity) {
        std::snprintf(long_text, sizeof long_text, " is longer than %zu characters: ", table_field_capacity);
        problem = long_text;
    } else {
        return 0;
    }
    std::size_t at = append(out, 0, table_field_name(column));
    at = append(out, at, problem);
    return at + quote_field(field, out + at);
}

// One byte of a line; true when it ended the line.
bool take_line_byte(TableReader& reader, unsigned char c)
{
    if (reader.after_cr) {
        reader.after_cr = false;
        if (c == '\n') {
            return false;  // the LF of a CR LF
        }
    }
    if (!reader.line_open) {
        start_line(reader);
        ++reader.line.number;
        reader.line_open = true;
    }
    if (is_line_end(c)) {
        reader.after_cr = c == '\r';
        end_line(reader);
        settle_blank(reader.line);
        reader.line_open = false;
        return true;
    }
    take_byte(reader, c);
    return false;
}

}  // namespace

void table_reader_start(TableReader& reader, bool decimal_comma)
{
    reader.decimal_comma = decimal_comma;
    reader.after_cr = false;
    reader.line_open = false;
    reader.line.number = 0;
    start_line(reader);
}

void table_reader_resume(TableReader& reader, long lines_before)
{
    reader.after_cr = false;
    reader.line_open = false;
    reader.line.number = lines_before;
}

std::size_t table_reader_feed(TableReader& reader, const unsigned char* data, std::size_t size, bool& line_ready)
{
    line_ready = false;
    for (std::size_t taken = 0; taken < size; ++taken) {
        const unsigned char c = data[taken];
        if (take_line_byte(reader, c)) {
            line_ready = true;
            return taken + 1;
        }
    }
    return size;
}

bool table_reader_finish(TableReader& reader)
{
    if (!reader.line_open) {
        return false;
    }
    end_line(reader);
    settle_blank(reader.line);
    reader.line_open = false;
    return true;
}

std::string_view table_field_text(const TableField& field)
{
    return {field.text, field.length < table_field_capacity ? field.length : table_field_capacity};
}

const char* table_field_name(int column)
{
    static const char* const names[] = {"temperature", "pressure", "gravity"};
    return names[column];
}

std::size_t table_rejection_reason(const TableLine& line, char* out)
{
    // A quote left open took in what followed it, separators too: that is
    // the fault to name, whatever the count of fields it left.
    const long open_quote_columns = line.field_count < table_columns ? line.field_count : table_columns;
    for (int column = 0; column < open_quote_columns; ++column) {
        if (line.fields[column].quoting == Quoting::unclosed) {
            return field_reason(line.fields[column], column, out);
        }
    }
    if (line.field_count != table_columns) {
        const std::size_t length = field_count_reason(line, out);
        return length + decimal_comma_hint(line, out + length);
    }
    for (int column = 0; column < table_columns; ++column) {
        const std::size_t length = field_reason(line.fields[column], column, out);
        if (length > 0) {
            return length;
        }
    }
    return 0;
}
