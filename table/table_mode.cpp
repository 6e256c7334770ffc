#include "table/table_mode.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "gas/gas_case.h"
#include "table/csv_writer.h"

namespace {

// The case as the dialogue stores its answers, then the same calculation.
GasInputs row_inputs(const TableLine& line)
{
    return {store_single(line.fields[0].value), store_single(line.fields[1].value), store_single(line.fields[2].value)};
}

void write_row(const TableRun& run, const TableLine& line)
{
    const CsvField fields[3] = {{line.fields[0].text, line.fields[0].length},
                                {line.fields[1].text, line.fields[1].length},
                                {line.fields[2].text, line.fields[2].length}};
    char row[csv_row_capacity(table_columns * table_field_capacity)];
    const std::size_t length =
        csv_row(row, fields, csv_row_values(row_inputs(line), run.reference_dak), run.reference_dak);
    console_write(row, length);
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
    char header[csv_header_capacity];
    console_write(header, csv_header(header, reference_dak));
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
