// The entries the web page calls, beside main (which node runs as the
// command-line program). The page runs the dialogue in one instance of the
// program, the chart's curves in another, and table mode in a third, inside
// a worker, so a table is never read while the dialogue waits for a key and
// a long table never holds the page up.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "case_text/analysis_text.h"
#include "case_text/case_row.h"
#include "case_text/case_settings.h"
#include "cli/entry.h"
#include "cli/options.h"
#include "console/console.h"
#include "gas/dak.h"
#include "gas/fit_bands.h"
#include "gas/hall_yarborough.h"
#include "gas/steps.h"

namespace {

// clang-format off
EM_JS(void, start_page_case, (), {
    Module.veldran_case = [];
});

EM_JS(void, add_page_case_column, (const char* name, const char* label, int has_value, double value,
                                   const char* text), {
    Module.veldran_case.push({name: UTF8ToString(name), label: UTF8ToString(label), value: has_value ? value : null,
                              text: UTF8ToString(text)});
});

// The page's choices for the dialogue, as the words of a command line, each
// ended by a NUL, into buffer: their length, or -1 where the page gives none
// or they do not fit.
EM_JS(int, page_dialogue_words, (char* buffer, int capacity), {
    const page = Module.veldran_page;
    if (!page || !page.dialogue_words) {
        return -1;
    }
    const nul = String.fromCharCode(0);
    const bytes = new TextEncoder().encode(page.dialogue_words().map((word) => word + nul).join(""));
    if (bytes.length > capacity) {
        return -1;
    }
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

// The page's choices were refused (the message is on standard error): the
// dialogue keeps the ones it had.
EM_JS(void, page_choices_refused, (), {
    if (Module.veldran_page && Module.veldran_page.choices_refused) {
        Module.veldran_page.choices_refused();
    }
});

EM_JS(void, show_page_case, (), {
    if (Module.veldran_page && Module.veldran_page.show_case) {
        Module.veldran_page.show_case(Module.veldran_case);
    }
});
// clang-format on

// Beside the report the page shows more of the case: the row of the same
// inputs with every reference method of Tr and Pr and the properties, as
// table mode would write it with --reference for each and --properties.
// The methods that need a gas analysis are there when the case has one.
CaseSettings page_case_settings(const CaseSettings& dialogue)
{
    CaseSettings settings = dialogue;
    settings.references.bits = 0;
    for (std::size_t i = 0; i < reference_method_count; ++i) {
        if (!reference_methods[i].needs_composition || settings.composition.has_value()) {
            settings.references.bits |= std::uint32_t{1} << i;
        }
    }
    settings.properties = true;
    return settings;
}

// Each case the dialogue reports goes to the page as values: every column of
// its row (the row description's), with its name, value and text as table
// mode writes it, and its label as a reader is shown it. The notes are left out: the dialogue's row has none of
// the inputs as written.
void show_case(const CaseRow& dialogue_row, const CaseSettings& dialogue_settings)
{
    const CaseSettings settings = page_case_settings(dialogue_settings);
    const CaseRow row = fill_row(dialogue_row.inputs, 0, settings);
    start_page_case();
    const RowLayout layout = row_layout(settings);
    for (std::size_t i = 0; i < layout.count; ++i) {
        const ColumnChoice& column = layout.columns[i];
        if (column.column != nullptr && column.column->source == ColumnSource::notes) {
            continue;
        }
        char name[column_name_capacity + 1];
        name[column_name(name, column, settings.units)] = '\0';
        char label[column_name_capacity + 1];
        label[column_label(label, column, settings.units)] = '\0';
        char text[column_text_capacity + 1];
        text[column_text(text, column, row, settings.units, '.', "; ")] = '\0';
        const std::optional<double> value = column_value(column, row, settings.units);
        add_page_case_column(name, label, value.has_value() ? 1 : 0, value.value_or(0.0), text);
    }
    show_page_case();
}

// Before each case page: the page's choices as they are now, read as the
// command line that started the dialogue was, so that a choice made while
// the dialogue runs applies from the next case on, the dialogue kept.
bool page_settings(CaseSettings& settings)
{
    constexpr int most_words = 32;
    char words[1024];
    const int length = page_dialogue_words(words, static_cast<int>(sizeof words));
    if (length <= 0) {
        return false;
    }
    char* argv[most_words + 1];
    int argc = 0;
    for (int at = 0; at < length && argc < most_words; at += static_cast<int>(std::strlen(words + at)) + 1) {
        argv[argc++] = words + at;
    }
    argv[argc] = nullptr;
    const Options options = parse_options(argc, argv);
    if (options.action == Action::usage_error) {
        report_usage_error(options);
        page_choices_refused();
        return false;
    }
    if (options.action != Action::run_dialogue) {
        return false;
    }
    settings = options.settings.cases;
    return true;
}

}  // namespace

extern "C" {

// The opening pages and the dialogue, with the words of a command line
// (veldran and the dialogue's options: units, reference methods,
// properties, the pseudo-pressure, the pseudo-critical rule, N2, a gas
// analysis); ends the program (and so the instance) when the dialogue
// ends, or with status 2 and the message when an option is refused.
EMSCRIPTEN_KEEPALIVE int web_start_dialogue(int argc, char** argv)
{
    DialogueHooks hooks;
    hooks.observe_case = show_case;
    hooks.next_settings = page_settings;
    end_program(run_dialogue_command(argc, argv, hooks));
}

// Table mode with the words of a command line (veldran --table, the options
// and the file's name, "-" for standard input), read and run as veldran
// reads and runs them: the same first read, header and units. The output
// goes to the console output, the messages to standard error; returns the
// exit status.
EMSCRIPTEN_KEEPALIVE int web_run_table(int argc, char** argv)
{
    return run_table_command(argc, argv);
}

// The index-th name of the gas analysis's component number component, as
// --composition accepts it (name 0 the component's own, "carbon dioxide",
// then its others, "CO2"), so the page lists the names veldran reads and
// keeps no copy; NULL beyond the last component or name. Each is a string
// literal of case_text's table, so its view's data ends with a NUL.
EMSCRIPTEN_KEEPALIVE const char* web_component_name(int component, int index)
{
    if (component < 0 || static_cast<std::size_t>(component) >= std::size(component_names) || index < 0) {
        return nullptr;
    }
    const ComponentName& names = component_names[static_cast<std::size_t>(component)];
    return static_cast<std::size_t>(index) < names.accepted.size()
               ? names.accepted[static_cast<std::size_t>(index)].data()
               : nullptr;
}

// The chart fit's Z at a stored Tr and Pr, as a case with these reduced
// conditions gets it; NaN where no rule applies.
EMSCRIPTEN_KEEPALIVE float web_fit_z(float reduced_temperature, float reduced_pressure)
{
    return compute_z_factor(reduced_temperature, reduced_pressure, Extended(reduced_pressure));
}

// Where the fit's bands meet, for the chart: the index-th pressure bound
// (pressure nonzero) or temperature bound, from the lowest; NaN past the
// last.
EMSCRIPTEN_KEEPALIVE double web_fit_bound(int pressure, int index)
{
    const double* bounds = pressure != 0 ? fit_pressure_bounds : fit_temperature_bounds;
    const int count = pressure != 0 ? static_cast<int>(std::size(fit_pressure_bounds))
                                    : static_cast<int>(std::size(fit_temperature_bounds));
    return index >= 0 && index < count ? bounds[index] : std::numeric_limits<double>::quiet_NaN();
}

// DAK's Z, or NaN outside the ranges it was fitted over.
EMSCRIPTEN_KEEPALIVE double web_dak_z(double reduced_temperature, double reduced_pressure)
{
    if (!dak_covers_tr(reduced_temperature) || !dak_covers_pr(reduced_pressure)) {
        return std::nan("");
    }
    return z_dak(reduced_temperature, reduced_pressure);
}

// Hall-Yarborough's Z, or NaN outside the ranges it is a reference over.
EMSCRIPTEN_KEEPALIVE double web_hy_z(double reduced_temperature, double reduced_pressure)
{
    if (!hy_covers_tr(reduced_temperature) || !hy_covers_pr(reduced_pressure)) {
        return std::nan("");
    }
    return z_hy(reduced_temperature, reduced_pressure);
}

// The Tr over which DAK is a reference: its lowest (high zero) or highest.
EMSCRIPTEN_KEEPALIVE double web_dak_tr_bound(int high)
{
    return high != 0 ? dak_highest_tr : dak_lowest_tr;
}

}  // extern "C"
