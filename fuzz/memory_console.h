// A second console platform, over a byte buffer instead of file descriptors,
// so the whole program can run many times inside one fuzzing process. It
// behaves as the real console does when standard input and output are pipes,
// by the same byte rules (console/pipe_input.h): a key wait takes one
// character (CR LF counts as one), an answer is one line ended by LF, CR LF
// or a lone CR, a Ctrl-Z byte ends the input for good, answers are echoed,
// and the screen operations write nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes data the whole standard input of the next run and empties the output.
void memory_console_load(const std::uint8_t* data, std::size_t size);

// Everything written since the last load, as a pipe would have received it.
const std::string& memory_console_output();
