// The program's entry, apart from main, so that a test or fuzz harness can
// run the whole program in-process.
#pragma once

#include "gas/units.h"

// Runs veldran with the command line that main received. A usage error
// returns its exit status (2); every other action ends the program through
// end_program, which restores the console first.
int veldran_main(int argc, char** argv);

// The interactive program without its command line: the console set up, the
// opening pages, then the dialogue in the given units; returns the
// dialogue's exit status.
int run_interactive(const UnitChoice& units = {});
