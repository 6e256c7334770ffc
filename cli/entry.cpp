#include "cli/entry.h"

#include <cstdio>
#include <string_view>

#include "cli/options.h"
#include "console/console.h"
#include "console/message_text.h"
#include "dialogue/dialogue.h"
#include "dialogue/opening_screens.h"
#include "table/table_mode.h"

namespace {

constexpr int status_usage = 2;
constexpr std::size_t argument_limit = 256;

// Help and version go through the console's checked writes like all other
// output, so a full disk or a closed descriptor gives the same message and
// status 1.
[[noreturn]] void write_text(std::string_view text)
{
    console_write(text.data(), text.size());
    end_program(0);
}

}  // namespace

// The argument is the user's and may hold anything: it is shown escaped.
int report_usage_error(const Options& options)
{
    char argument[escaped_capacity(argument_limit)];
    const std::size_t length =
        escape_message_text(options.error_argument, argument_limit, MessageCharacters::utf8, argument);
    std::fprintf(stderr, "veldran: %s '%.*s'\n%.*s", options.error, static_cast<int>(length), argument,
                 static_cast<int>(usage_hint.size()), usage_hint.data());
    return status_usage;
}

int run_dialogue_command(int argc, char** argv, DialogueHooks hooks)
{
    const Options options = parse_options(argc, argv);
    if (options.action == Action::usage_error) {
        return report_usage_error(options);
    }
    if (options.action != Action::run_dialogue) {
        return status_usage;
    }
    hooks.opening_pages = hooks.opening_pages && !options.skip_opening;
    return run_interactive(options.settings.cases, hooks);
}

int run_table_command(int argc, char** argv)
{
    const Options options = parse_options(argc, argv);
    if (options.action == Action::usage_error) {
        return report_usage_error(options);
    }
    if (options.action != Action::run_table) {
        return status_usage;  // --help or --version: no table to run
    }
    const int status =
        run_table(static_cast<int>(options.operands.size()), options.operands.data(), options.settings, options.jobs);
    console_flush();
    return status;
}

int veldran_main(int argc, char** argv)
{
    const Options options = parse_options(argc, argv);
    switch (options.action) {
    case Action::show_help:
        write_text(help_text());
    case Action::show_version:
        write_text(version_text());
    case Action::usage_error:
        return report_usage_error(options);
    case Action::run_table:
        // Table mode never sets the terminal up: it reads no keys, and its
        // standard input, when that is a terminal, keeps its own line editing.
        end_program(run_table(static_cast<int>(options.operands.size()), options.operands.data(), options.settings,
                              options.jobs));
    case Action::run_dialogue:
        break;
    }
    DialogueHooks hooks;
    hooks.opening_pages = !options.skip_opening;
    end_program(run_interactive(options.settings.cases, hooks));
}

int run_interactive(const CaseSettings& settings, const DialogueHooks& hooks)
{
    console_start();
    if (hooks.opening_pages) {
        show_opening_screens();
    }
    return run_dialogue(settings, hooks);
}
