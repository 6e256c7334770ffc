// The entries the web page calls, beside main (which node runs as the
// command-line program). The page runs the dialogue in one instance of the
// program and table mode and the chart's curves in another, so a table is
// never read while the dialogue waits for a key.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "cli/entry.h"
#include "console/console.h"
#include "gas/dak.h"
#include "gas/steps.h"
#include "table/table_mode.h"

namespace {

TableRun page_table;

// The page names the file it was given in every message, as veldran --table
// FILE does; it shows them beside the table.
const char* page_table_name = "-";

// Standard error, as for veldran --table; the page collects its lines.
void write_page_message(const char* text, std::size_t length)
{
    std::fwrite(text, 1, length, stderr);
}

}  // namespace

extern "C" {

// The opening pages and the dialogue; ends the program (and so the
// instance) when the dialogue ends.
EMSCRIPTEN_KEEPALIVE int web_start_dialogue()
{
    end_program(run_interactive());
}

// A table from bytes the page hands over in pieces: start, feed, finish.
// The page gives its options as the words of a command line, veldran
// --table and the options, which are read as veldran reads them: a refused
// option returns its status (2), with the message on standard error. The
// output goes to the console output, the messages to standard error.
EMSCRIPTEN_KEEPALIVE int web_table_start(int argc, char** argv, const char* source_name)
{
    TableSettings settings;
    if (const int status = table_settings_from_arguments(argc, argv, settings); status != 0) {
        return status;
    }
    page_table_name = source_name;
    table_start(page_table, settings, write_page_message);
    table_begin_source(page_table);
    return 0;
}

EMSCRIPTEN_KEEPALIVE void web_table_feed(const unsigned char* data, std::size_t size)
{
    table_take_bytes(page_table, page_table_name, data, size);
}

// Returns the exit status veldran --table would end with.
EMSCRIPTEN_KEEPALIVE int web_table_finish()
{
    table_end_source(page_table, page_table_name);
    // The header waits for the table's own, which may name its units.
    const int status = table_finish(page_table);
    console_flush();
    return status;
}

// The chart fit's Z at a stored Tr and Pr, as a case with these reduced
// conditions gets it; NaN where no rule applies.
EMSCRIPTEN_KEEPALIVE float web_fit_z(float reduced_temperature, float reduced_pressure)
{
    return compute_z_factor(reduced_temperature, reduced_pressure, Extended(reduced_pressure));
}

// DAK's Z, or NaN outside the ranges it was fitted over.
EMSCRIPTEN_KEEPALIVE double web_dak_z(double reduced_temperature, double reduced_pressure)
{
    if (!dak_covers_tr(reduced_temperature) || !dak_covers_pr(reduced_pressure)) {
        return std::nan("");
    }
    return z_dak(reduced_temperature, reduced_pressure);
}

}  // extern "C"
