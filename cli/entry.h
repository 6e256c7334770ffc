// The program's entry, apart from main, so that a test or fuzz harness can
// run the whole program in-process.
#pragma once

#include "gas/units.h"
#include "table/table_mode.h"

// Runs veldran with the command line that main received. A usage error
// returns its exit status (2); every other action ends the program through
// end_program, which restores the console first.
int veldran_main(int argc, char** argv);

// The interactive program without its command line: the console set up, the
// opening pages, then the dialogue in the given units; returns the
// dialogue's exit status.
int run_interactive(const UnitChoice& units = {});

// For a front end that takes a table's options as the words of a command
// line (the web page): sets the settings they choose and returns 0, or
// returns a usage error's status (2) with its message on standard error,
// as veldran with those words would.
int table_settings_from_arguments(int argc, char** argv, TableSettings& settings);
