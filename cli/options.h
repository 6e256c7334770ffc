// The command line: which of veldran's actions to take, and its operands.
// Parsing only decides; the entry writes the texts and ends the program.
#pragma once

#include <span>
#include <string_view>

#include "case_text/case_inputs.h"
#include "table/table_settings.h"

enum class Action {
    run_dialogue,  // no arguments: the interactive dialogue, as always
    show_help,
    show_version,
    run_table,    // --table: cases from files or standard input, as CSV
    usage_error,  // exit status 2, with a reason on standard error
};

struct Options {
    Action action = Action::run_dialogue;
    // For a usage error: what is wrong, and the argument it concerns.
    const char* error = nullptr;
    // The argument is a part of one where the problem is in a part of it
    // (one component of --composition), so it is a view, not a C string.
    std::string_view error_argument;
    // The arguments that are not options, in their order. Only an action that
    // takes operands accepts any; for every other action one is an error.
    std::span<char*> operands;
    // --jobs N: with --table, the threads that compute rows; 0 for the default.
    int jobs = 0;
    // --skip-opening: the dialogue starts at its first case page, without the
    // logo and title pages.
    bool skip_opening = false;
    // What the options set, read into the one value table mode takes: the
    // units (the dialogue's too), --reference's methods (a comma-separated
    // list of names, in any case), a unit's being set by an option (a
    // table's header may name its own and must agree) and --decimal-comma.
    TableSettings settings;
    // --atmosphere's text, as given; read into the units' atmosphere at the end.
    const char* atmosphere_text = nullptr;
    // The texts of the options that give an input for every case (--h2s,
    // --co2: the input description's), by the input's place in it, and
    // --standard's, read into the settings at the end in the units in force.
    const char* input_texts[case_input_count] = {};
    // --composition's text, read at the end with the decimal mark in force,
    // and whether --pseudo-critical named a rule (with an analysis and none
    // named, the rule is Kay's).
    const char* composition_text = nullptr;
    bool pseudo_critical_named = false;
    const char* standard_text = nullptr;
    bool z_from_given = false;  // --z-from, which only --properties and --pseudo-pressure take
};

// Reads argv[1] to argv[argc - 1], left to right. --help and --version act at
// once, whatever follows; an error stops the reading. Like getopt, parsing
// moves the operands to the front of argv[1...], in their order, so that
// `operands` can name them without a copy.
Options parse_options(int argc, char** argv);

constexpr int most_jobs = 64;

// The texts that --help and --version write, each ending with a newline.
std::string_view help_text();
std::string_view version_text();

// The hint that follows every usage error.
constexpr std::string_view usage_hint = "Try 'veldran --help' for more information.\n";
