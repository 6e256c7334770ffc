#include "table/table_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/message_text.h"
#include "gas/gas_case.h"
#include "table/csv_writer.h"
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
        reject_line(run, source_name, run.lines_before + message.line, block.reasons.data() + message.offset,
                    message.length);
    }
    run.seen_content = run.seen_content || block.has_content;
    run.lines_before += block.lines;
}

// Whole lines, in as many blocks as their output needs.
void take_whole_lines(TableRun& run, const char* source_name, const char* data, std::size_t size, bool at_end)
{
    while (size > 0) {
        read_block(data, size, at_end, run.options, run.reader, run.block);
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
        taken += table_reader_feed(run.reader, data + taken, size - taken, line_ready);
        if (line_ready) {
            clear_block(run.block);
            take_strict_line(run.reader.line, run.options, run.block);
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

void write_to_standard_error(const char* text, std::size_t length)
{
    std::fwrite(text, 1, length, stderr);
}

void report_unreadable(TableRun& run, const char* source_name, int error)
{
    char text[512];
    std::snprintf(text, sizeof text, ": %s", std::strerror(error));
    report_problem(run, "cannot read ", source_name, text);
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

// One read, EINTR retried: the byte count, 0 at the end, -1 with errno.
long read_some(int source, char* buffer, std::size_t size)
{
    for (;;) {
        const auto length = ::read(source, buffer, static_cast<unsigned>(size));
        if (length >= 0 || errno != EINTR) {
            return static_cast<long>(length);
        }
    }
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
long read_first(int source, char* buffer, std::size_t size)
{
    std::size_t filled = 0;
    for (;;) {
        const long length = read_some(source, buffer + filled, size - filled);
        if (length < 0) {
            return length;
        }
        filled += static_cast<std::size_t>(length);
        const std::size_t agree = mark_bytes(buffer, filled);
        if (agree == sizeof byte_order_mark) {
            std::memmove(buffer, buffer + agree, filled - agree);
            filled -= agree;
            if (filled > 0) {
                return static_cast<long>(filled);
            }
            return read_some(source, buffer, size);
        }
        if (length == 0 || agree < filled) {
            return static_cast<long>(filled);
        }
    }
}

// Plain reads, which hand on whatever has come: a line from a terminal at
// once, where the C library's fread would wait to fill its whole request.
void read_source(TableRun& run, int source, const char* source_name)
{
    static unsigned char buffer[65536];
    // At a terminal each row is shown as soon as its line is typed.
    const bool at_terminal = ::isatty(source) == 1;
    table_begin_source(run);
    for (bool first = true;; first = false) {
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
        if (at_terminal) {
            console_flush();
        }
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

// True when a read of source now would have to wait: then everything read
// so far is written out first, as on one thread.
bool read_would_wait(int source, bool regular_file)
{
#ifdef _WIN32
    (void)source;
    return !regular_file;
#else
    if (regular_file) {
        return false;
    }
    pollfd ready{source, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 0;
#endif
}

// The source in blocks of whole lines, each computed by one of the workers
// and given out in order. A line longer than a block is read on this thread
// as on one, once every block before it is out.
void read_source_in_blocks(TableRun& run, int source, const char* source_name, int workers)
{
    struct stat status {};
    const bool regular_file = ::fstat(source, &status) == 0 && S_ISREG(status.st_mode);
    ParallelSource context{run, source_name};
    TableJobs jobs(workers, run.options, give_out_slot, &context);
    table_begin_source(run);
    const auto carry = std::make_unique<char[]>(job_block_capacity);
    std::size_t carried = 0;
    bool at_end = false;
    bool first = true;
    while (!at_end) {
        JobSlot& slot = jobs.free_slot();
        std::memcpy(slot.data.get(), carry.get(), carried);
        std::size_t filled = carried;
        carried = 0;
        // Fill the block as far as the input goes without waiting.
        while (filled < job_block_capacity) {
            if (read_would_wait(source, regular_file)) {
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
            if (!regular_file) {
                break;
            }
        }
        std::size_t whole = filled;
        while (!at_end && whole > 0 && slot.data[whole - 1] != '\n') {
            --whole;
        }
        if (!at_end && whole == 0 && filled == job_block_capacity) {
            // No line end in a whole block: this thread takes the long line.
            jobs.give_out_all();
            table_take_bytes(run, source_name, reinterpret_cast<const unsigned char*>(slot.data.get()), filled);
            while (run.long_line && !at_end) {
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
            // What follows the long line goes on in blocks; at the end the
            // source's end takes it.
            if (!at_end) {
                std::memcpy(carry.get(), run.pending, run.pending_length);
                carried = run.pending_length;
                run.pending_length = 0;
            }
            continue;
        }
        carried = filled - whole;
        std::memcpy(carry.get(), slot.data.get() + whole, carried);
        slot.size = at_end ? filled : whole;
        slot.at_end = at_end;
        if (slot.size > 0) {
            jobs.submit();
        }
        jobs.give_out_finished();
    }
    jobs.give_out_all();
    table_end_source(run, source_name);
}

// At a terminal, one thread: each row is written as its line is typed.
void read_source_with(TableRun& run, int source, const char* source_name, int jobs)
{
#if defined(__EMSCRIPTEN__)
    // The browser's build has no threads: any --jobs computes on this one,
    // which gives the same bytes.
    const int workers = 1;
    (void)jobs;
#else
    const int workers = jobs > 0 ? jobs : usable_cpu_count();
#endif
    if (workers == 1 || ::isatty(source) == 1) {
        read_source(run, source, source_name);
    } else {
        read_source_in_blocks(run, source, source_name, workers);
    }
}

}  // namespace

void table_start(TableRun& run, bool reference_dak, TableMessageWriter write_message)
{
    run.options.reference_dak = reference_dak;
    run.options.strict_only = false;
    run.pending_limit = TableRun::pending_capacity;
    run.failed = false;
    run.write_message = write_message;
    char header[csv_header_capacity];
    console_write(header, csv_header(header, reference_dak));
}

void table_begin_source(TableRun& run)
{
    run.seen_content = false;
    run.lines_before = 0;
    run.pending_length = 0;
    run.long_line = false;
    table_reader_start(run.reader);
}

void table_take_bytes(TableRun& run, const char* source_name, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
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
    if (run.long_line) {
        if (table_reader_finish(run.reader)) {
            clear_block(run.block);
            take_strict_line(run.reader.line, run.options, run.block);
            run.block.lines = 1;
            give_out_block(run, source_name, run.block);
        }
        run.long_line = false;
    } else if (run.pending_length > 0) {
        take_whole_lines(run, source_name, run.pending, run.pending_length, true);
        run.pending_length = 0;
    }
}

int run_table(int source_count, const char* const* sources, bool reference_dak, int jobs)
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
            read_source_with(run, 0, name, jobs);
            continue;
        }
        const int source = ::open(name, open_flags);
        if (source < 0) {
            report_unreadable(run, name, errno);
            continue;
        }
        read_source_with(run, source, name, jobs);
        ::close(source);
    }
    console_flush();
    return run.failed ? 1 : 0;
}
