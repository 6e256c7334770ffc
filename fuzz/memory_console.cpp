#include "memory_console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/pipe_input.h"

namespace {

struct MemoryConsole {
    const std::uint8_t* input = nullptr;
    std::size_t input_size = 0;
    std::size_t input_at = 0;
    PipeInput pipe;
    std::string output;
};

MemoryConsole console;

int peek_memory_byte(void* /*context*/)
{
    return console.input_at == console.input_size ? -1 : console.input[console.input_at];
}

void take_memory_byte(void* /*context*/)
{
    ++console.input_at;
}

void append_output(void* /*context*/, const char* text, std::size_t length)
{
    console.output.append(text, length);
}

}  // namespace

void memory_console_load(const std::uint8_t* data, std::size_t size)
{
    console.input = data;
    console.input_size = size;
    console.input_at = 0;
    console.output.clear();
    start_pipe_input(console.pipe, ByteSource{peek_memory_byte, take_memory_byte, nullptr},
                     EchoSink{append_output, nullptr});
}

const std::string& memory_console_output()
{
    return console.output;
}

void console_start() {}

void console_write(const char* text, std::size_t length)
{
    console.output.append(text, length);
}

void console_print(const char* text)
{
    console_write(text, std::strlen(text));
}

void console_flush() {}

void clear_screen() {}

void home_cursor() {}

void wait_key()
{
    pipe_wait_key(console.pipe);
}

void begin_answer()
{
    pipe_begin_answer(console.pipe);
}

int next_answer_char()
{
    return pipe_next_answer_char(console.pipe);
}

// The dialogue returns its status to the harness; only a console failure
// would end the program from inside, and this console cannot fail.
void end_program(int status)
{
    std::fprintf(stderr, "the in-memory console was asked to end the program with status %d\n", status);
    std::abort();
}
