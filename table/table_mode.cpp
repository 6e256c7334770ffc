#include "table/table_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/cpu_count.h"
#include "console/input_files.h"
#include "console/message_text.h"
#include "gas/gas_case.h"
#include "table/csv_writer.h"
#include "table/header_line.h"
#include "table/table_jobs.h"

namespace {

constexpr std::size_t name_limit = 256;

// A source's name as a message shows it: escaped, so that no name can act
// on the terminal or pass for a line of its own, and '' when it is empty.
std::size_t shown_name(const char* source_name, char* out)
{
    if (*source_name == '\0') {
        return std::string_view("''").copy(out, 2);
    }
    return escape_message_text(source_name, name_limit, MessageCharacters::utf8, out);
}

void report_problem(const TableRun& run, const char* prefix, const char* source_name, const char* text)
{
    char name[escaped_capacity(name_limit)];
    const std::size_t name_length = shown_name(source_name, name);
    char message[sizeof name + 600];
    const int length = std::snprintf(message, sizeof message, "veldran: %s%.*s%.560s\n", prefix,
                                     static_cast<int>(name_length), name, text);
    run.write_message(message, static_cast<std::size_t>(length));
}

BlockSettings block_settings(const TableRun& run)
{
    return {run.settings, run.in_force, run.layout.get()};
}

// The output's header for the source being read: the three inputs' names,
// or with a layout every field's in its place.
std::string source_header(const TableRun& run)
{
    const CsvLayout layout{run.in_force, run.settings.decimal_comma};
    if (!run.layout) {
        char header[csv_header_capacity];
        return {header, csv_header(header, layout)};
    }
    const InputLayout& fields = *run.layout;
    const char separator = run.settings.decimal_comma ? ';' : ',';
    std::vector<std::string> input_names(fields.field_count);
    std::vector<CsvField> leading;
    for (std::size_t column = 0; column < fields.field_count; ++column) {
        const int input = fields.input_at[column];
        if (input == no_input) {
            const std::string& name = fields.names[column];
            const bool own_quotes = !name.empty() && name.front() == '"';
            const bool needs =
                !own_quotes && (name.find(separator) != std::string::npos || name.find('"') != std::string::npos);
            leading.push_back({name.data(), name.size(), needs});
            continue;
        }
        char name[input_column_capacity];
        input_names[column].assign(
            name, input_column_name(name, static_cast<std::size_t>(input), run.in_force.units, fields.percent[input]));
        leading.push_back({input_names[column].data(), input_names[column].size()});
    }
    return csv_header_with(leading, layout);
}

void write_header(TableRun& run)
{
    run.written_header = source_header(run);
    run.written_units = run.in_force.units;
    console_write(run.written_header.data(), run.written_header.size());
    run.header_written = true;
}

// The unit a header names, and the one in force that it differs from: an
// option's (option names it) or that of the rows already written.
struct UnitClash {
    std::string_view column;  // temperature_column_prefix or pressure_column_prefix
    std::string_view named;
    std::string_view in_force;
    const char* option;  // "--temperature-unit", or nullptr
    std::string_view option_unit;
};

// A header's units must be those in force once an option has named them or
// rows have been written in them: a file in deg C is never read as deg F.
void refuse_header(TableRun& run, const char* source_name, long line, const UnitClash& clash)
{
    char text[table_reason_capacity + 200];
    const int at = std::snprintf(text, sizeof text, ":%ld: the header names %.*s%.*s, but ", line,
                                 static_cast<int>(clash.column.size()), clash.column.data(),
                                 static_cast<int>(clash.named.size()), clash.named.data());
    const std::size_t rest = sizeof text - static_cast<std::size_t>(at);
    if (clash.option != nullptr) {
        std::snprintf(text + at, rest, "%s is %.*s", clash.option, static_cast<int>(clash.option_unit.size()),
                      clash.option_unit.data());
    } else {
        std::snprintf(text + at, rest, "the table is already in %.*s%.*s", static_cast<int>(clash.column.size()),
                      clash.column.data(), static_cast<int>(clash.in_force.size()), clash.in_force.data());
    }
    report_problem(run, "", source_name, text);
    run.refused = true;
}

void refuse_text(TableRun& run, const char* source_name, long line, const std::string& problem)
{
    char text[table_reason_capacity + 1200];
    std::snprintf(text, sizeof text, ":%ld: %.1100s", line, problem.c_str());
    report_problem(run, "", source_name, text);
    run.refused = true;
}

// --standard is read in the options' units, before any header: a header
// that names another unit is refused, naming both, rather than the standard
// conditions read in units the rows are not in.
bool refuse_header_against_standard(TableRun& run, const char* source_name, long line, const HeaderReading& header)
{
    if (!run.settings.cases.standard) {
        return false;
    }
    const UnitChoice& units = run.in_force.units;
    const bool temperature = header.temperature && *header.temperature != units.temperature;
    const bool pressure = header.pressure && *header.pressure != units.pressure;
    if (!temperature && !pressure) {
        return false;
    }
    const std::string_view column = temperature ? temperature_column_prefix : pressure_column_prefix;
    const std::string_view suffix = temperature ? column_suffix(*header.temperature) : column_suffix(*header.pressure);
    const std::string_view named = temperature ? unit_name(*header.temperature) : unit_name(*header.pressure);
    const std::string_view in_force = temperature ? unit_name(units.temperature) : unit_name(units.pressure);
    const char* option = temperature ? "--temperature-unit" : "--pressure-unit";
    char text[table_reason_capacity + 200];
    std::snprintf(text, sizeof text, ":%ld: the header names %.*s%.*s, but --standard is read in %.*s; give %s %.*s",
                  line, static_cast<int>(column.size()), column.data(), static_cast<int>(suffix.size()), suffix.data(),
                  static_cast<int>(in_force.size()), in_force.data(), option, static_cast<int>(named.size()),
                  named.data());
    report_problem(run, "", source_name, text);
    run.refused = true;
    return true;
}

// Takes the units a header names where no option fixed them; refuses one
// that differs from an option's unit.
bool take_header_units(TableRun& run, const char* source_name, long number, const HeaderReading& header)
{
    if (refuse_header_against_standard(run, source_name, number, header)) {
        return false;
    }
    UnitChoice& units = run.in_force.units;
    const TableSettings& settings = run.settings;
    const UnitChoice& written = run.written_units;
    if (header.temperature && *header.temperature != units.temperature) {
        if (settings.temperature_unit_set || (run.header_written && *header.temperature != written.temperature)) {
            refuse_header(
                run, source_name, number,
                {temperature_column_prefix, column_suffix(*header.temperature),
                 column_suffix(run.written_units.temperature),
                 settings.temperature_unit_set ? "--temperature-unit" : nullptr, unit_name(units.temperature)});
            return false;
        }
        units.temperature = *header.temperature;
    }
    if (header.pressure && *header.pressure != units.pressure) {
        if (settings.pressure_unit_set || (run.header_written && *header.pressure != written.pressure)) {
            refuse_header(
                run, source_name, number,
                {pressure_column_prefix, column_suffix(*header.pressure), column_suffix(run.written_units.pressure),
                 settings.pressure_unit_set ? "--pressure-unit" : nullptr, unit_name(units.pressure)});
            return false;
        }
        units.pressure = *header.pressure;
    }
    return true;
}

// Every source is read on its own, and the table is one: a source whose
// rows are in other units, or whose columns differ, than the table already
// written is refused, whichever came first.
bool agrees_with_table(TableRun& run, const char* source_name, long number)
{
    const UnitChoice& units = run.in_force.units;
    const UnitChoice& written = run.written_units;
    if (units.temperature != written.temperature || units.pressure != written.pressure) {
        const bool temperature = units.temperature != written.temperature;
        const std::string_view prefix = temperature ? temperature_column_prefix : pressure_column_prefix;
        const std::string_view now = temperature ? column_suffix(units.temperature) : column_suffix(units.pressure);
        const std::string_view before =
            temperature ? column_suffix(written.temperature) : column_suffix(written.pressure);
        refuse_text(run, source_name, number,
                    "its rows are in " + std::string(prefix) + std::string(now) + ", but the table is already in " +
                        std::string(prefix) + std::string(before));
        return false;
    }
    if (source_header(run) != run.written_header) {
        refuse_text(run, source_name, number, "its columns are not those of the table already written");
        return false;
    }
    return true;
}

// A source's first content line decides its layout and units before any of
// its rows is made: a header may name them. Then the output's header can
// be written.
void settle_on_line(TableRun& run, const char* source_name, const TableLine& line, long number,
                    std::string_view raw = {})
{
    if (line.blank || line.comment) {
        return;
    }
    run.header_settled = true;
    // The header rule of the blocks: no field begins as a number does.
    const HeaderReading header = line.number_start ? read_headless(raw, run.settings) : read_header(raw, run.settings);
    if (!header.problem.empty()) {
        refuse_text(run, source_name, number, header.problem);
        return;
    }
    if (!take_header_units(run, source_name, number, header)) {
        return;
    }
    if (!header.layout.by_position) {
        run.layout = std::make_shared<const InputLayout>(header.layout);
    }
    if (!run.header_written) {
        write_header(run);
    } else {
        agrees_with_table(run, source_name, number);
    }
}

// Whole lines of the source, each stretch read once and in order, until its
// first content line has been seen; the rows are made from them afterwards.
void settle_header(TableRun& run, const char* source_name, const char* data, std::size_t size, bool at_end)
{
    TableReader& reader = run.header_reader;
    const auto* at = reinterpret_cast<const unsigned char*>(data);
    const auto* line_start = at;
    while (size > 0 && !run.header_settled) {
        bool line_ready = false;
        const std::size_t taken = table_reader_feed(reader, at, size, line_ready);
        if (line_ready) {
            // Its bytes as written, with the line end (and the LF of a CR
            // LF before it) for header_fields to drop.
            const std::string_view raw(reinterpret_cast<const char*>(line_start),
                                       static_cast<std::size_t>(at + taken - line_start));
            settle_on_line(run, source_name, reader.line, reader.line.number, raw);
            line_start = at + taken;
        }
        at += taken;
        size -= taken;
    }
    if (!run.header_settled && at_end && table_reader_finish(reader)) {
        const std::string_view raw(reinterpret_cast<const char*>(line_start),
                                   static_cast<std::size_t>(at - line_start));
        settle_on_line(run, source_name, reader.line, reader.line.number, raw);
    }
}

// A line too long for a block, as the strict reader gave it whole.
void settle_on_long_line(TableRun& run, const char* source_name, const TableLine& line)
{
    if (run.header_settled) {
        return;
    }
    const long number = run.header_reader.line.number + 1;
    table_reader_resume(run.header_reader, number);
    settle_on_line(run, source_name, line, number, run.long_header);
    run.long_header.clear();
}

// While a long line may be the header, its first bytes are kept, so that
// its names are read as written; one past pending_capacity is read from
// what was kept.
void keep_long_header_bytes(TableRun& run, const unsigned char* data, std::size_t size)
{
    if (run.header_settled) {
        return;
    }
    // One byte past the longest header read, so that a longer one is refused.
    const std::size_t room = longest_header + 1 - std::min(run.long_header.size(), longest_header + 1);
    run.long_header.append(reinterpret_cast<const char*>(data), std::min(size, room));
}

void reject_line(TableRun& run, const char* source_name, long line, const char* reason, std::size_t reason_length)
{
    char text[table_reason_capacity + 32];
    std::snprintf(text, sizeof text, ":%ld: %.*s", line, static_cast<int>(reason_length), reason);
    report_problem(run, "", source_name, text);
    run.failed = true;
}

// A block's rows and messages, in input order after every block before it.
void give_out_block(TableRun& run, const char* source_name, const BlockResult& block)
{
    console_write(block.rows.get(), block.rows_length);
    for (std::size_t i = 0; i < block.messages.size(); ++i) {
        // A first line in which no field begins as a number is a header.
        // Any other is a case, and a faulty one is named like any other:
        // skipping it would lose a row without a word.
        if (i == 0 && block.header_candidate && !run.seen_content) {
            continue;
        }
        const BlockMessage& message = block.messages[i];
        std::size_t length = message.length;
        const std::string_view text(block.reasons.data() + message.offset, length);
        if (text.ends_with(decimal_comma_hint_text)) {
            length -= run.hint_given ? decimal_comma_hint_text.size() : 0;
            run.hint_given = true;
        }
        reject_line(run, source_name, run.lines_before + message.line, text.data(), length);
    }
    run.seen_content = run.seen_content || block.has_content;
    run.lines_before += block.lines;
}

// Whole lines, in as many blocks as their output needs.
void take_whole_lines(TableRun& run, const char* source_name, const char* data, std::size_t size, bool at_end)
{
    if (!run.header_settled) {
        settle_header(run, source_name, data, size, at_end);
    }
    while (size > 0 && !run.refused) {
        read_block(data, size, at_end, block_settings(run), run.reader, run.block);
        give_out_block(run, source_name, run.block);
        data += run.block.consumed;
        size -= run.block.consumed;
    }
}

// A line too long to wait for whole: the strict reader takes it piece by
// piece, each of its lines given out as it ends, until a line ends with LF.
std::size_t take_long_line(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size)
{
    std::size_t taken = 0;
    while (taken < size && run.long_line) {
        bool line_ready = false;
        const std::size_t fed = table_reader_feed(run.reader, data + taken, size - taken, line_ready);
        keep_long_header_bytes(run, data + taken, fed);
        taken += fed;
        if (line_ready) {
            settle_on_long_line(run, source_name, run.reader.line);
            if (run.refused) {
                return size;
            }
            clear_block(run.block);
            take_strict_line(run.reader.line, block_settings(run), run.block);
            run.block.lines = 1;
            give_out_block(run, source_name, run.block);
            run.reader.line.number = 0;
            run.long_line = data[taken - 1] != '\n';
        }
    }
    return taken;
}

void start_long_line(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size)
{
    run.long_line = true;
    table_reader_resume(run.reader, 0);
    take_long_line(run, source_name, data, size);
}

void write_progress_text(const char* text, std::size_t length)
{
    std::fwrite(text, 1, length, stderr);
}

// The progress line shown now, which a message blanks first so that the
// message stands on a row of its own.
ProgressLine* progress_on_screen = nullptr;

void write_to_standard_error(const char* text, std::size_t length)
{
    if (progress_on_screen != nullptr) {
        progress_clear(*progress_on_screen);
    }
    std::fwrite(text, 1, length, stderr);
}

// A source begins to be read: a progress line for a long regular file,
// where only standard error is a terminal.
void start_progress(TableRun& run, const InputFile& source)
{
    const bool watched = run.settings.show_progress && !source.can_block && only_standard_error_is_terminal();
    progress_start(run.progress, source.size, watched, write_progress_text);
    progress_on_screen = &run.progress;
}

void end_progress(TableRun& run)
{
    progress_clear(run.progress);
    progress_on_screen = nullptr;
}

void report_unreadable(TableRun& run, const char* source_name, int error)
{
    char text[512];
    std::snprintf(text, sizeof text, ": %s", std::strerror(error));
    report_problem(run, "cannot read ", source_name, text);
    run.failed = true;
}

// One read, waiting as long as it takes: the byte count, 0 at the end, -1
// with errno.
long read_some(InputFile& source, char* buffer, std::size_t size)
{
    const long length = read_input_file(source, reinterpret_cast<unsigned char*>(buffer), size);
    if (length < 0) {
        errno = static_cast<int>(-length);
        return -1;
    }
    return length;
}

constexpr unsigned char byte_order_mark[] = {0xEF, 0xBB, 0xBF};

// How many of the first bytes agree with a UTF-8 byte-order mark.
std::size_t mark_bytes(const char* data, std::size_t size)
{
    std::size_t agree = 0;
    while (agree < size && agree < sizeof byte_order_mark &&
           static_cast<unsigned char>(data[agree]) == byte_order_mark[agree]) {
        ++agree;
    }
    return agree;
}

// A source's first read. Spreadsheets start "CSV UTF-8" with a byte-order
// mark, which is no part of the table: it is dropped, waiting for more
// bytes only while those that came could still be one. size is at least 3.
long read_first(InputFile& source, char* buffer, std::size_t size)
{
    std::size_t filled = 0;
    for (;;) {
        const long length = read_some(source, buffer + filled, size - filled);
        if (length < 0) {
            return length;
        }
        filled += static_cast<std::size_t>(length);
        // Any number of them: a file saved again by a spreadsheet may
        // carry a second.
        std::size_t agree = mark_bytes(buffer, filled);
        while (agree == sizeof byte_order_mark) {
            std::memmove(buffer, buffer + agree, filled - agree);
            filled -= agree;
            agree = mark_bytes(buffer, filled);
        }
        if (length == 0 || agree < filled) {
            return static_cast<long>(filled);
        }
    }
}

// Plain reads, which hand on whatever has come: a line from a terminal at
// once, where the C library's fread would wait to fill its whole request.
// Every row computed is written out before a read that would wait, so a
// typed line's row shows at once and an interrupt loses none of them.
void read_source(TableRun& run, InputFile& source, const char* source_name)
{
    static unsigned char buffer[65536];
    table_begin_source(run);
    std::uint64_t bytes_read = 0;
    for (bool first = true;; first = false) {
        if (input_file_would_wait(source)) {
            console_flush();
        }
        auto* into = reinterpret_cast<char*>(buffer);
        const long length = first ? read_first(source, into, sizeof buffer) : read_some(source, into, sizeof buffer);
        if (length < 0) {
            report_unreadable(run, source_name, errno);
            break;
        }
        if (length == 0) {
            break;
        }
        table_take_bytes(run, source_name, buffer, static_cast<std::size_t>(length));
        if (run.refused) {
            break;
        }
        bytes_read += static_cast<std::uint64_t>(length);
        progress_update(run.progress, bytes_read, run.lines_before);
    }
    table_end_source(run, source_name);
}

// ---- Several threads -------------------------------------------------------

struct ParallelSource {
    TableRun& run;
    const char* name;
};

void give_out_slot(void* context, const JobSlot& slot)
{
    auto& source = *static_cast<ParallelSource*>(context);
    give_out_block(source.run, source.name, slot.result);
    if (slot.result.consumed < slot.size) {
        // The block's output outgrew its share; the rest is read here.
        take_whole_lines(source.run, source.name, slot.data.get() + slot.result.consumed,
                         slot.size - slot.result.consumed, slot.at_end);
    }
}

// A block full of one line with no end: this thread reads the line on, as
// one thread does, once every block before it is out. What follows it goes
// on in blocks, from carry; at the end the source's end takes it. Returns
// whether the source has ended.
bool take_long_line_here(TableRun& run, InputFile& source, const char* source_name, JobSlot& slot, char* carry,
                         std::size_t& carried)
{
    table_take_bytes(run, source_name, reinterpret_cast<const unsigned char*>(slot.data.get()), job_block_capacity);
    bool at_end = false;
    while (run.long_line && !at_end && !run.refused) {
        const long length = read_some(source, slot.data.get(), job_block_capacity);
        if (length < 0) {
            report_unreadable(run, source_name, errno);
        }
        at_end = length <= 0;
        if (!at_end) {
            table_take_bytes(run, source_name, reinterpret_cast<const unsigned char*>(slot.data.get()),
                             static_cast<std::size_t>(length));
        }
    }
    if (!at_end) {
        std::memcpy(carry, run.pending, run.pending_length);
        carried = run.pending_length;
        run.pending_length = 0;
    }
    return at_end;
}

// The source in blocks of whole lines, each computed by one of the workers
// and given out in order. A line longer than a block is read on this thread
// as on one, once every block before it is out.
void read_source_in_blocks(TableRun& run, InputFile& source, const char* source_name, int workers)
{
    const bool regular_file = !source.can_block;
    ParallelSource context{run, source_name};
    // The workers never take an ending signal: it comes to this thread,
    // which writes, between two writes.
    console_hold_ending_signals(true);
    TableJobs jobs(workers, run.settings, give_out_slot, &context);
    console_hold_ending_signals(false);
    table_begin_source(run);
    const auto carry = std::make_unique<char[]>(job_block_capacity);
    std::size_t carried = 0;
    bool at_end = false;
    bool first = true;
    std::uint64_t bytes_read = 0;
    while (!at_end) {
        JobSlot& slot = jobs.free_slot();
        std::memcpy(slot.data.get(), carry.get(), carried);
        std::size_t filled = carried;
        carried = 0;
        // Fill the block as far as the input goes without waiting.
        while (filled < job_block_capacity) {
            if (input_file_would_wait(source)) {
                jobs.give_out_all();
                console_flush();
            }
            char* into = slot.data.get() + filled;
            const std::size_t room = job_block_capacity - filled;
            const long length = first ? read_first(source, into, room) : read_some(source, into, room);
            first = false;
            if (length <= 0) {
                if (length < 0) {
                    jobs.give_out_all();
                    report_unreadable(run, source_name, errno);
                }
                at_end = true;
                break;
            }
            filled += static_cast<std::size_t>(length);
            bytes_read += static_cast<std::uint64_t>(length);
            if (!regular_file) {
                break;
            }
        }
        progress_update(run.progress, bytes_read, run.lines_before);
        std::size_t whole = filled;
        while (!at_end && whole > 0 && slot.data[whole - 1] != '\n') {
            --whole;
        }
        if (!at_end && whole == 0 && filled == job_block_capacity) {
            // No line end in a whole block: this thread takes the long line.
            jobs.give_out_all();
            at_end = take_long_line_here(run, source, source_name, slot, carry.get(), carried);
            continue;
        }
        carried = filled - whole;
        std::memcpy(carry.get(), slot.data.get() + whole, carried);
        slot.size = at_end ? filled : whole;
        slot.at_end = at_end;
        // The units are known before the block's rows are made.
        if (!run.header_settled) {
            settle_header(run, source_name, slot.data.get(), slot.size, slot.at_end);
        }
        if (run.refused) {
            break;
        }
        slot.cases = run.in_force;
        slot.layout = run.layout;
        if (slot.size > 0) {
            jobs.submit();
        }
        jobs.give_out_finished();
    }
    jobs.give_out_all();
    table_end_source(run, source_name);
}

// At a terminal, one thread: each row is written as its line is typed.
void read_source_with(TableRun& run, InputFile& source, const char* source_name, int jobs)
{
#if defined(__EMSCRIPTEN__)
    // The browser's build has no threads: any --jobs computes on this one,
    // which gives the same bytes.
    const int workers = 1;
    (void)jobs;
#else
    const int workers = jobs > 0 ? jobs : usable_cpu_count();
#endif
    if (workers == 1 || source.is_terminal) {
        read_source(run, source, source_name);
    } else {
        read_source_in_blocks(run, source, source_name, workers);
    }
}

}  // namespace

void table_start(TableRun& run, const TableSettings& settings, TableMessageWriter write_message)
{
    run.settings = settings;
    run.in_force = settings.cases;
    run.pending_limit = TableRun::pending_capacity;
    run.failed = false;
    run.refused = false;
    run.header_written = false;
    run.write_message = write_message;
}

void table_begin_source(TableRun& run)
{
    run.in_force = run.settings.cases;
    run.layout.reset();
    run.hint_given = false;
    run.seen_content = false;
    run.lines_before = 0;
    run.pending_length = 0;
    run.long_line = false;
    run.long_header.clear();
    run.header_settled = false;
    table_reader_start(run.reader, run.settings.decimal_comma);
    table_reader_start(run.header_reader, run.settings.decimal_comma);
}

void table_take_bytes(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size)
{
    while (size > 0 && !run.refused) {
        if (run.long_line) {
            const std::size_t taken = take_long_line(run, source_name, data, size);
            data += taken;
            size -= taken;
            continue;
        }
        const auto* line_feed = static_cast<const unsigned char*>(std::memchr(data, '\n', size));
        if (run.pending_length > 0) {
            // The rest of the line begun in an earlier piece, as far as it goes.
            const std::size_t part = line_feed != nullptr ? static_cast<std::size_t>(line_feed - data) + 1 : size;
            if (run.pending_length + part > run.pending_limit) {
                const std::size_t held = run.pending_length;
                run.pending_length = 0;
                start_long_line(run, source_name, reinterpret_cast<const unsigned char*>(run.pending), held);
                continue;
            }
            std::memcpy(run.pending + run.pending_length, data, part);
            run.pending_length += part;
            data += part;
            size -= part;
            if (line_feed != nullptr) {
                take_whole_lines(run, source_name, run.pending, run.pending_length, false);
                run.pending_length = 0;
            }
            continue;
        }
        // Every whole line where it lies; the start of the last one waits.
        std::size_t whole = 0;
        if (line_feed != nullptr) {
            whole = size;
            while (data[whole - 1] != '\n') {
                --whole;
            }
            take_whole_lines(run, source_name, reinterpret_cast<const char*>(data), whole, false);
        }
        const std::size_t rest = size - whole;
        if (rest > run.pending_limit) {
            start_long_line(run, source_name, data + whole, rest);
            return;  // whatever take_long_line left is taken below, as the next pieces come
        }
        std::memcpy(run.pending, data + whole, rest);
        run.pending_length = rest;
        return;
    }
}

void table_end_source(TableRun& run, const char* source_name)
{
    if (run.refused) {
        return;
    }
    if (run.long_line) {
        if (table_reader_finish(run.reader)) {
            settle_on_long_line(run, source_name, run.reader.line);
            if (!run.refused) {
                clear_block(run.block);
                take_strict_line(run.reader.line, block_settings(run), run.block);
                run.block.lines = 1;
                give_out_block(run, source_name, run.block);
            }
        }
        run.long_line = false;
    } else if (run.pending_length > 0) {
        take_whole_lines(run, source_name, run.pending, run.pending_length, true);
        run.pending_length = 0;
    }
}

int table_finish(TableRun& run)
{
    if (run.refused) {
        return 2;
    }
    if (!run.header_written) {
        write_header(run);
    }
    return run.failed ? 1 : 0;
}

int run_table(int source_count, const char* const* sources, const TableSettings& settings, int jobs)
{
    static TableRun run;
    table_start(run, settings, write_to_standard_error);
    const char* const standard_input_only[] = {"-"};
    if (source_count == 0) {
        sources = standard_input_only;
        source_count = 1;
    }
    for (int i = 0; i < source_count && !run.refused; ++i) {
        const char* name = sources[i];
        InputFile source;
        if (const int error = open_input_file(name, source); error != 0) {
            report_unreadable(run, name, error);
            continue;
        }
        start_progress(run, source);
        read_source_with(run, source, name, jobs);
        end_progress(run);
        close_input_file(source);
    }
    const int status = table_finish(run);
    console_flush();
    return status;
}
