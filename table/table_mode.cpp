#include "table/table_mode.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "gas/dak.h"
#include "gas/figure_text.h"
#include "gas/gas_case.h"
#include "gas/report_figures.h"

namespace {

// RFC 4180 ends every record, the header's too, with CR LF.
constexpr const char* record_end = "\r\n";
constexpr const char* header =
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,"
    "note";
constexpr const char* reference_header = ",z_dak,fit_minus_dak_percent";

constexpr const char* no_rule_note = "Tr is outside 1.05 to 3.0";
constexpr const char* dak_tr_note = "Tr is outside 1.0 to 3.0 for DAK";
constexpr const char* dak_pr_note = "Pr is outside 0.2 to 30 for DAK";

// Three kept fields, eight formatted figures with their separators, the notes.
constexpr std::size_t row_capacity = table_columns * (table_field_capacity + 1) + 8 * (format_capacity + 1) + 128;

struct RowText {
    char text[row_capacity];
    std::size_t length;
};

void add_text(RowText& row, const char* text, std::size_t length)
{
    std::memcpy(row.text + row.length, text, length);
    row.length += length;
}

void add_char(RowText& row, char c)
{
    row.text[row.length++] = c;
}

void add_text(RowText& row, const char* text)
{
    add_text(row, text, std::strlen(text));
}

// The report's digits for the value, without the report's padding.
void add_figure(RowText& row, double value, int decimals)
{
    char* at = row.text + row.length;
    const std::size_t length = format_number(at, value, decimals);
    std::size_t start = 0;
    while (start < length && at[start] == ' ') {
        ++start;
    }
    if (start > 0) {
        std::memmove(at, at + start, length - start);
    }
    row.length += length - start;
}

void add_note(RowText& row, bool& first_note, const char* note)
{
    if (!first_note) {
        add_text(row, "; ");
    }
    first_note = false;
    add_text(row, note);
}

// The case as the dialogue stores its answers, then the same calculation.
GasInputs row_inputs(const TableLine& line)
{
    return {store_single(line.fields[0].value), store_single(line.fields[1].value), store_single(line.fields[2].value)};
}

void write_row(const TableRun& run, const TableLine& line)
{
    const GasInputs inputs = row_inputs(line);
    const GasCase result = compute_case(inputs);
    const ReportFigures figures = report_figures(inputs, result);
    static RowText row;
    row.length = 0;
    for (int column = 0; column < table_columns; ++column) {
        const TableField& field = line.fields[column];
        add_text(row, field.text, field.length);
        add_char(row, ',');
    }
    add_figure(row, figures.reduced_pressure, 6);
    add_char(row, ',');
    add_figure(row, figures.reduced_temperature, 6);
    add_char(row, ',');
    if (figures.has_z) {
        add_figure(row, figures.z_factor, 6);
        add_char(row, ',');
        add_figure(row, figures.supercompressibility, 6);
        add_char(row, ',');
        add_figure(row, figures.p_over_z, 0);
    } else {
        add_char(row, ',');
        add_char(row, ',');
    }
    add_char(row, ',');

    const double tr = result.reduced_temperature;
    const double pr = result.reduced_pressure;
    const bool dak_tr = dak_covers_tr(tr);
    const bool dak_pr = dak_covers_pr(pr);
    bool first_note = true;
    if (!figures.has_z) {
        add_note(row, first_note, no_rule_note);
    }
    if (run.reference_dak) {
        if (!dak_tr) {
            add_note(row, first_note, dak_tr_note);
        }
        if (!dak_pr) {
            add_note(row, first_note, dak_pr_note);
        }
        add_char(row, ',');
        if (dak_tr && dak_pr) {
            const double z_reference = z_dak(tr, pr);
            add_figure(row, z_reference, 6);
            add_char(row, ',');
            if (figures.has_z) {
                add_figure(row, (figures.z_factor - z_reference) / z_reference * 100.0, 2);
            }
        } else {
            add_char(row, ',');
        }
    }
    add_text(row, record_end);
    console_write(row.text, row.length);
}

void report_problem(const TableRun& run, const char* source_name, const char* text)
{
    // A source name longer than any path is cut; the rest is always whole.
    char message[4096 + 600];
    const int length = std::snprintf(message, sizeof message, "veldran: %.4030s%.560s\n", source_name, text);
    run.write_message(message, static_cast<std::size_t>(length));
}

void reject_line(TableRun& run, const char* source_name, const char* reason, std::size_t reason_length)
{
    char text[table_reason_capacity + 32];
    std::snprintf(text, sizeof text, ":%ld: %.*s", run.reader.line.number, static_cast<int>(reason_length), reason);
    report_problem(run, source_name, text);
    run.failed = true;
}

void take_line(TableRun& run, const char* source_name)
{
    const TableLine& line = run.reader.line;
    if (line.blank || line.comment) {
        return;
    }
    const bool first = !run.seen_content;
    run.seen_content = true;
    // A first line with no number in it is a header. One with some numbers
    // is a case with a fault in it, and is named like any other: skipping
    // it would lose a row without a word.
    if (first && !line.any_number) {
        return;
    }
    char reason[table_reason_capacity];
    const std::size_t reason_length = table_rejection_reason(line, reason);
    if (reason_length > 0) {
        reject_line(run, source_name, reason, reason_length);
        return;
    }
    write_row(run, line);
}

void write_to_standard_error(const char* text, std::size_t length)
{
    std::fwrite(text, 1, length, stderr);
}

void report_unreadable(TableRun& run, const char* source_name, int error)
{
    char text[512];
    std::snprintf(text, sizeof text, ": %s", std::strerror(error));
    char name[4096 + 16];
    std::snprintf(name, sizeof name, "cannot read %.4000s", source_name);
    report_problem(run, name, text);
    run.failed = true;
}

// Bytes as they are in the file: no CR LF translation where the C library
// would make one, since the reader takes every line end itself.
#ifdef O_BINARY
constexpr int open_flags = O_RDONLY | O_BINARY;
#else
constexpr int open_flags = O_RDONLY;
#endif

void read_standard_input_as_bytes()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
}

// Plain reads, which hand on whatever has come: a line from a terminal at
// once, where the C library's fread would wait to fill its whole request.
void read_source(TableRun& run, int source, const char* source_name)
{
    static unsigned char buffer[65536];
    // At a terminal each row is shown as soon as its line is typed.
    const bool at_terminal = ::isatty(source) == 1;
    table_begin_source(run);
    for (;;) {
        const auto length = ::read(source, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length < 0) {
            report_unreadable(run, source_name, errno);
            break;
        }
        if (length == 0) {
            break;
        }
        table_take_bytes(run, source_name, buffer, static_cast<std::size_t>(length));
        if (at_terminal) {
            console_flush();
        }
    }
    table_end_source(run, source_name);
}

}  // namespace

void table_start(TableRun& run, bool reference_dak, TableMessageWriter write_message)
{
    run.reference_dak = reference_dak;
    run.failed = false;
    run.write_message = write_message;
    console_write(header, std::strlen(header));
    if (reference_dak) {
        console_write(reference_header, std::strlen(reference_header));
    }
    console_write(record_end, std::strlen(record_end));
}

void table_begin_source(TableRun& run)
{
    run.seen_content = false;
    table_reader_start(run.reader);
}

void table_take_bytes(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        bool line_ready = false;
        const std::size_t taken = table_reader_feed(run.reader, data, size, line_ready);
        if (line_ready) {
            take_line(run, source_name);
        }
        data += taken;
        size -= taken;
    }
}

void table_end_source(TableRun& run, const char* source_name)
{
    if (table_reader_finish(run.reader)) {
        take_line(run, source_name);
    }
}

int run_table(int source_count, const char* const* sources, bool reference_dak)
{
    static TableRun run;
    table_start(run, reference_dak, write_to_standard_error);
    const char* const standard_input_only[] = {"-"};
    if (source_count == 0) {
        sources = standard_input_only;
        source_count = 1;
    }
    for (int i = 0; i < source_count; ++i) {
        const char* name = sources[i];
        if (std::strcmp(name, "-") == 0) {
            read_standard_input_as_bytes();
            read_source(run, 0, name);
            continue;
        }
        const int source = ::open(name, open_flags);
        if (source < 0) {
            report_unreadable(run, name, errno);
            continue;
        }
        read_source(run, source, name);
        ::close(source);
    }
    console_flush();
    return run.failed ? 1 : 0;
}
