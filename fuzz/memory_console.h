// A console platform over a byte buffer instead of file descriptors, so the
// whole program can run many times inside one fuzzing process. It is a
// platform file like the real ones (console/console_platform.h): standard
// input and output behave as pipes, so the console's shared rules run as
// they do on a pipe, with no copy of them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes data the whole standard input of the next run, empties the output
// and starts the console afresh.
void memory_console_load(const std::uint8_t* data, std::size_t size);

// Everything written since the last load, as a pipe would have received it.
const std::string& memory_console_output();
