// Runs a program with the given bytes on standard input (a pipe, or a
// regular file when input_as_file is set) and collects what it writes.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    std::string output;    // standard output
    std::string errors;    // standard error
    int exit_status = -1;  // valid when exited normally
    int signal = 0;        // the signal that ended it, if any
    bool timed_out = false;
    // When it timed out: what the wait last saw (the command, whether it
    // had exited, the input sent, each output still open and the bytes
    // read), also written to standard error, so that the failure explains
    // itself.
    std::string wait_state;
};

// When VELDRAN_RUN_COMMAND is set in the environment, its space-separated
// words are run instead of path: a whole command line, such as the program
// under valgrind.
ProgramRun run_program(const std::string& path, const std::string& input, bool input_as_file = false,
                       int timeout_seconds = 60);

// The command line that runs path: path alone, or, when VELDRAN_RUN_COMMAND
// is set, its space-separated words instead.
std::vector<std::string> command_for(const std::string& path);

// The same for a command line given as its words, the program first.
ProgramRun run_command(const std::vector<std::string>& command, const std::string& input, bool input_as_file = false,
                       int timeout_seconds = 60);
