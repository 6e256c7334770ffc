// Table mode: many cases at once, from files or standard input, each row
// computed as the dialogue computes a case and written as one CSV row by the
// CSV writer.
#pragma once

#include <cstddef>

#include "table/table_block.h"
#include "table/table_reader.h"

// Where the messages about rejected rows and unreadable sources go: one call
// per message, the whole line with its line feed.
using TableMessageWriter = void (*)(const char* text, std::size_t length);

struct TableRun {
    BlockOptions options;
    bool failed;        // a row rejected or a source unreadable
    bool seen_content;  // the source has had a line that is neither blank nor a comment
    TableMessageWriter write_message;
    long lines_before;  // lines of the source already given out
    TableReader reader;
    BlockResult block;
    // The start of a line whose end has not come yet. A line longer than
    // this goes to the strict reader in pieces instead (long_line).
    static constexpr std::size_t pending_capacity = 65536;
    char pending[pending_capacity];
    std::size_t pending_limit;  // pending_capacity, or less to try long lines in tests
    std::size_t pending_length;
    bool long_line;
};

// Writes the header line of the output.
void table_start(TableRun& run, bool reference_dak, TableMessageWriter write_message);

// One source: begin, its bytes in pieces of any size, end.
void table_begin_source(TableRun& run);
void table_take_bytes(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size);
void table_end_source(TableRun& run, const char* source_name);

// Reads each named source in turn ("-" is standard input, as is no name at
// all) and writes the table to the console output. Returns the exit status:
// 1 when a row was rejected or a source could not be read, otherwise 0.
// jobs is the number of threads that compute rows, 0 for one per usable
// CPU; the output is the same for any number.
int run_table(int source_count, const char* const* sources, bool reference_dak, int jobs);
