#include "memory_console.h"

#include <cstring>

#include "dialogue/console.h"

namespace {

constexpr int ctrl_z = 0x1A;

struct MemoryConsole {
    const std::uint8_t* input = nullptr;
    std::size_t input_size = 0;
    std::size_t input_at = 0;
    bool input_ended = false;
    bool skip_line_feed = false;  // a key wait took a CR; the LF after it is part of that key
    bool answer_has_chars = false;
    std::string output;
};

MemoryConsole console;

int peek_byte()
{
    for (;;) {
        if (console.input_ended || console.input_at == console.input_size) {
            console.input_ended = true;
            return -1;
        }
        const int c = console.input[console.input_at];
        if (c == ctrl_z) {
            console.input_ended = true;
            return -1;
        }
        if (console.skip_line_feed) {
            console.skip_line_feed = false;
            if (c == '\n') {
                ++console.input_at;
                continue;
            }
        }
        return c;
    }
}

int read_byte()
{
    const int c = peek_byte();
    if (c >= 0) {
        ++console.input_at;
    }
    return c;
}

}  // namespace

void memory_console_load(const std::uint8_t* data, std::size_t size)
{
    console = MemoryConsole{};
    console.input = data;
    console.input_size = size;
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
    if (read_byte() == '\r') {
        console.skip_line_feed = true;
    }
}

void begin_answer()
{
    console.answer_has_chars = false;
}

int next_answer_char()
{
    int c = read_byte();
    if (c == '\r' && peek_byte() == '\n') {
        c = read_byte();
    }
    if (c == '\n') {
        console_write("\n", 1);
        return answer_line_end;
    }
    if (c < 0) {
        if (console.answer_has_chars) {
            console_write("\n", 1);
        }
        return answer_input_end;
    }
    console.answer_has_chars = true;
    const char byte = static_cast<char>(c);
    console_write(&byte, 1);
    return c;
}

void end_program(int status)
{
    throw ProgramEnded{status};
}
