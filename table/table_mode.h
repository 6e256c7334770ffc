// Table mode: many cases at once, from files or standard input, each row
// computed as the dialogue computes a case and written as one CSV row by the
// CSV writer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "table/progress_line.h"
#include "table/table_block.h"
#include "table/table_reader.h"
#include "table/table_settings.h"

// Where the messages about rejected rows and unreadable sources go: one call
// per message, the whole line with its line feed.
using TableMessageWriter = void (*)(const char* text, std::size_t length);

struct TableRun {
    TableSettings settings;  // as table_start was given them, for the whole run
    CaseSettings in_force;   // the settings' cases with the units in force: an option's, a header's or the defaults
    bool failed;             // a row rejected or a source unreadable
    bool refused;            // a header's units are not those in force: status 2, nothing more is read
    bool seen_content;       // the source has had a line that is neither blank nor a comment
    bool header_settled;     // the source's first content line has been looked at for its units
    bool header_written;     // the output's header is out, and with it the units of every row
    TableMessageWriter write_message;
    long lines_before;  // lines of the source already given out
    TableReader reader;
    TableReader header_reader;  // reads a source's first content line for the units it names
    BlockResult block;
    // The layout of the source's rows when its header named its fields.
    std::shared_ptr<const InputLayout> layout;
    // The output's header as written, and the units of its rows: every
    // later source must give the same.
    std::string written_header;
    UnitChoice written_units;
    bool hint_given;  // the decimal-comma hint, once for each source
    // The start of a line whose end has not come yet. A line longer than
    // this goes to the strict reader in pieces instead (long_line).
    static constexpr std::size_t pending_capacity = 65536;
    static_assert(pending_capacity <= longest_block_line);
    char pending[pending_capacity];
    std::size_t pending_limit;  // pending_capacity, or less to try long lines in tests
    std::size_t pending_length;
    bool long_line;
    std::string long_header;  // the first bytes of a long line that may be the header
    ProgressLine progress;    // of the source being read, when a person watches
};

// Sets the run up. The output's header waits for the first source's own
// header, which may name the units.
void table_start(TableRun& run, const TableSettings& settings, TableMessageWriter write_message);

// One source: begin, its bytes in pieces of any size, end.
void table_begin_source(TableRun& run);
void table_take_bytes(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size);
void table_end_source(TableRun& run, const char* source_name);
// After the last source: the header, if no line has written it yet.
// Returns the exit status, as run_table does.
int table_finish(TableRun& run);

// Reads each named source in turn ("-" is standard input, as is no name at
// all) and writes the table to the console output. Returns the exit status:
// 2 when a header's units are not those in force (nothing after it is
// read), 1 when a row was rejected or a source could not be read,
// otherwise 0. jobs is the number of threads that compute rows, 0 for one
// per usable CPU; the output is the same for any number.
int run_table(int source_count, const char* const* sources, const TableSettings& settings, int jobs);
