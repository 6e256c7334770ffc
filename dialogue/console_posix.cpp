// The console on a POSIX system: standard input and output as terminals,
// pipes or files.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "dialogue/console.h"

namespace {

constexpr int ctrl_z = 0x1A;

struct Console {
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool input_can_block = true;  // false for a regular file: nothing to wait for
    bool input_ended = false;
    bool skip_line_feed = false;  // a key wait took a CR; its LF belongs to it
    bool answer_has_chars = false;
    bool have_saved_terminal = false;
    termios saved_terminal{};

    unsigned char input[65536];
    std::size_t input_at = 0;
    std::size_t input_length = 0;

    char output[65536];
    std::size_t output_length = 0;
};

Console console;

void write_all(const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // output errors are not the dialogue's concern
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool fill_input()
{
    if (console.input_can_block) {
        console_flush();
    }
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, console.input, sizeof console.input);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            console.input_ended = true;
            return false;
        }
        console.input_at = 0;
        console.input_length = static_cast<std::size_t>(got);
        return true;
    }
}

// The next input byte, or -1 once the input has ended; a Ctrl-Z byte ends it for good.
int peek_byte()
{
    for (;;) {
        if (console.input_ended) {
            return -1;
        }
        if (console.input_at == console.input_length && !fill_input()) {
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

void set_terminal_mode(bool answering)
{
    if (!console.have_saved_terminal) {
        return;
    }
    termios mode = console.saved_terminal;
    if (answering) {
        mode.c_lflag |= ICANON | ECHO;
    } else {
        mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

void restore_terminal()
{
    if (console.have_saved_terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &console.saved_terminal);
    }
}

void echo_answer(const char* text, std::size_t length)
{
    if (!console.input_is_terminal) {
        console_write(text, length);
    }
}

}  // namespace

void console_start()
{
    console.input_is_terminal = ::isatty(STDIN_FILENO) == 1;
    console.output_is_terminal = ::isatty(STDOUT_FILENO) == 1;
    struct stat input_status {};
    if (::fstat(STDIN_FILENO, &input_status) == 0 && S_ISREG(input_status.st_mode)) {
        console.input_can_block = false;
    }
    if (console.input_is_terminal && ::tcgetattr(STDIN_FILENO, &console.saved_terminal) == 0) {
        console.have_saved_terminal = true;
        set_terminal_mode(false);
    }
}

void console_write(const char* text, std::size_t length)
{
    if (length > sizeof console.output - console.output_length) {
        console_flush();
        if (length >= sizeof console.output) {
            write_all(text, length);
            return;
        }
    }
    std::memcpy(console.output + console.output_length, text, length);
    console.output_length += length;
}

void console_print(const char* text)
{
    console_write(text, std::strlen(text));
}

void console_flush()
{
    write_all(console.output, console.output_length);
    console.output_length = 0;
}

void clear_screen()
{
    if (console.output_is_terminal) {
        // Normal attribute first, so the erased cells are plain.
        console_print("\x1b[0m\x1b[2J");
    }
}

void home_cursor()
{
    if (console.output_is_terminal) {
        console_print("\x1b[H");
    }
}

void wait_key()
{
    const int c = read_byte();
    if (c == '\r') {
        console.skip_line_feed = true;
    }
}

void begin_answer()
{
    console.answer_has_chars = false;
    set_terminal_mode(true);
}

int next_answer_char()
{
    int c = read_byte();
    if (c == '\r' && peek_byte() == '\n') {
        c = read_byte();
    }
    if (c == '\n') {
        echo_answer("\n", 1);
        return answer_line_end;
    }
    if (c < 0) {
        if (console.answer_has_chars) {
            echo_answer("\n", 1);
        }
        return answer_input_end;
    }
    console.answer_has_chars = true;
    const char byte = static_cast<char>(c);
    echo_answer(&byte, 1);
    return c;
}

void end_answer()
{
    set_terminal_mode(false);
}

void end_program(int status)
{
    console_flush();
    restore_terminal();
    std::exit(status);
}
