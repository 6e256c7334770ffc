// The program's entry, apart from main, so that a test or fuzz harness can
// run the whole program in-process.
#pragma once

#include "dialogue/dialogue.h"
#include "gas/units.h"
#include "table/table_mode.h"

struct Options;

// Runs veldran with the command line that main received. A usage error
// returns its exit status (2); every other action ends the program through
// end_program, which restores the console first.
int veldran_main(int argc, char** argv);

// The interactive program without its command line: the console set up, the
// opening pages (unless hooks.opening_pages is false), then the dialogue
// with the given settings and hooks; returns the dialogue's exit status.
int run_interactive(const CaseSettings& settings = {}, const DialogueHooks& hooks = {});

// The dialogue as `veldran OPTIONS` with this command line would run it (its
// units, reference methods, properties and --skip-opening), with the front
// end's hooks: a usage error's status (2) with its message on standard
// error, or the dialogue's. A command line for anything but the dialogue is
// refused.
int run_dialogue_command(int argc, char** argv, DialogueHooks hooks);

// Table mode as `veldran --table ...` with this command line would run it,
// returning the exit status instead of ending the program (the web page runs
// many tables in one instance): a usage error's status (2) with its message
// on standard error, or run_table's. argv[1] must be --table.
int run_table_command(int argc, char** argv);

// A usage error's message, as every command line's is written, on standard
// error (the page shows it when its choices are refused mid-dialogue);
// returns its exit status, 2.
int report_usage_error(const Options& options);
