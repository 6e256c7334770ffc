// Runs a program with the given bytes on standard input (a pipe, or a
// regular file when input_as_file is set) and collects what it writes.
#pragma once

#include <string>

struct ProgramRun {
    std::string output;        // standard output
    std::string errors;        // standard error
    int exit_status = -1;      // valid when exited normally
    int signal = 0;            // the signal that ended it, if any
    bool timed_out = false;
};

ProgramRun run_program(const std::string& path, const std::string& input, bool input_as_file = false,
                       int timeout_seconds = 60);
