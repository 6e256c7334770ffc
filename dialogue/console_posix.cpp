// The console on a POSIX system: standard input and output as terminals,
// pipes or files.
//
// When standard input is a terminal the program keeps it in a key mode of its
// own (no line editing, no echo) from the start to the end, so a key wait
// takes one key at once and shows nothing. An answer is edited and echoed by
// the program as it reads it, with the user's erase, kill and word-erase keys
// as stty sets them: the echo then follows the program's own output, so a
// paste of several answers shows each after its own prompt, and keys typed
// ahead can be erased like any others. The settings found at the start are put
// back on every way out: the program's end, the end of the input, the signals
// that end it, and a suspend (the key mode comes back on continue).
//
// Escape sequences for the screen are written only when standard output is a
// terminal, and terminal settings are touched only when standard input is one.
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "dialogue/console.h"

namespace {

constexpr unsigned char ctrl_z = 0x1A;
constexpr unsigned char escape = 0x1B;
constexpr unsigned char delete_char = 0x7F;

// A terminal sends the bytes of one key in one write, so they arrive
// together. After the first byte of a key the wait gives the rest this long;
// an Escape with nothing after it in that time was the Escape key itself.
constexpr int key_rest_wait_ms = 50;
constexpr int wait_forever = -1;

struct Console {
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool input_can_block = true;  // false for a regular file: nothing to wait for
    bool input_ended = false;     // no more answers: end of file, a Ctrl-Z byte, Ctrl-D
    bool input_gone = false;      // no byte can come any more: end of file, hang-up, read error
    bool skip_line_feed = false;  // a key wait took a CR; its LF belongs to it
    bool answer_has_chars = false;
    bool answer_line_ended = false;  // the terminal answer ended with Enter, not yet handed on

    unsigned char input[65536];
    std::size_t input_at = 0;
    std::size_t input_length = 0;

    char output[65536];
    std::size_t output_length = 0;
};

Console console;

// The terminal settings found at the start and the program's two modes.
// They are filled in before any signal handler is installed; the handlers
// only read them, and mode_in_effect, to know what to put back.
enum TerminalMode : int { mode_original = 0, mode_key = 1 };
termios terminal_modes[2];
volatile sig_atomic_t mode_in_effect = mode_original;

// The signals whose default action ends the process, and so must first give
// the terminal its settings back.
constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

void write_all(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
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

// ---- Terminal modes and signals -------------------------------------------

// Only the foreground process group may set the terminal; from the
// background a set would stop the process instead (SIGTTOU), and the
// terminal then belongs to the shell anyway.
bool in_foreground()
{
    const pid_t group = ::tcgetpgrp(STDIN_FILENO);
    return group != -1 && group == ::getpgrp();
}

void apply_mode(int mode)
{
    mode_in_effect = mode;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal_modes[mode]);
}

void set_terminal_mode(TerminalMode mode)
{
    if (console.input_is_terminal && mode_in_effect != mode) {
        apply_mode(mode);
    }
}

void restore_terminal()
{
    if (console.input_is_terminal) {
        apply_mode(mode_original);
    }
}

// Signal handlers: only async-signal-safe calls from here on.

extern "C" void on_ending_signal(int signal_number)
{
    if (in_foreground()) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal_modes[mode_original]);
    }
    // SA_RESETHAND has put the default action back and SA_NODEFER leaves the
    // signal unblocked, so this ends the process by the same signal.
    ::raise(signal_number);
}

void reapply_mode()
{
    if (in_foreground()) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal_modes[mode_in_effect]);
    }
}

extern "C" void on_continue(int /*signal_number*/)
{
    const int saved_errno = errno;
    reapply_mode();
    errno = saved_errno;
}

void install_handler(int signal_number, void (*handler)(int), int flags);

extern "C" void on_suspend(int /*signal_number*/)
{
    const int saved_errno = errno;
    if (in_foreground()) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal_modes[mode_original]);
    }
    // Stop by the default action. In an orphaned process group the system
    // discards it, and the program simply carries on.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(SIGTSTP, &default_action, nullptr);
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
    ::raise(SIGTSTP);
    // Continued (the SIGCONT handler has already set the mode again).
    install_handler(SIGTSTP, on_suspend, SA_RESTART);
    reapply_mode();
    errno = saved_errno;
}

void install_handler(int signal_number, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int other : ending_signals) {
        if (other != signal_number) {
            sigaddset(&action.sa_mask, other);
        }
    }
    ::sigaction(signal_number, &action, nullptr);
}

bool signal_is_ignored(int signal_number)
{
    struct sigaction current {};
    ::sigaction(signal_number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void install_signal_handlers()
{
    // A signal ignored by whoever started the program (nohup, a background
    // job without job control) stays ignored.
    for (const int signal_number : ending_signals) {
        if (!signal_is_ignored(signal_number)) {
            install_handler(signal_number, on_ending_signal, SA_RESTART | SA_RESETHAND | SA_NODEFER);
        }
    }
    if (!signal_is_ignored(SIGTSTP)) {
        install_handler(SIGTSTP, on_suspend, SA_RESTART);
    }
    install_handler(SIGCONT, on_continue, SA_RESTART);
}

void set_up_terminal()
{
    const termios& original = terminal_modes[mode_original];
    termios& key = terminal_modes[mode_key];
    key = original;
    key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key.c_iflag &= ~static_cast<tcflag_t>(IXON);  // Ctrl-S and Ctrl-Q are keys like any other
    key.c_cc[VMIN] = 1;
    key.c_cc[VTIME] = 0;

    install_signal_handlers();
    set_terminal_mode(mode_key);
}

// ---- Reading input --------------------------------------------------------

void note_input_end()
{
    // In key mode a read of nothing is never Ctrl-D: it is the end of a file,
    // a hang-up or a read error, and no key can come any more.
    console.input_ended = true;
    console.input_gone = true;
}

// Waits until input is there, then appends to the buffer what has come.
// Returns false when nothing came: the time ran out, the buffer is full or
// the input is gone. A negative timeout waits as long as it takes.
bool read_more(int timeout_ms)
{
    if (console.input_gone) {
        return false;
    }
    if (console.input_at == console.input_length) {
        console.input_at = 0;
        console.input_length = 0;
    } else if (console.input_at > 0) {
        std::memmove(console.input, console.input + console.input_at, console.input_length - console.input_at);
        console.input_length -= console.input_at;
        console.input_at = 0;
    }
    if (console.input_length == sizeof console.input) {
        return false;
    }
    if (timeout_ms != 0 && console.input_can_block) {
        console_flush();
    }
    bool must_poll = timeout_ms >= 0;
    for (;;) {
        if (must_poll) {
            pollfd ready{STDIN_FILENO, POLLIN, 0};
            const int count = ::poll(&ready, 1, timeout_ms);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count == 0) {
                return false;
            }
            // Readable, hung up or in error: the read tells which.
        }
        const ssize_t got =
            ::read(STDIN_FILENO, console.input + console.input_length, sizeof console.input - console.input_length);
        if (got > 0) {
            console.input_length += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            must_poll = true;  // someone left the descriptor non-blocking: wait in poll instead
            continue;
        }
        note_input_end();
        return false;
    }
}

// The next byte of an answer or a key wait when the input is not a
// terminal; -1 once the input has ended. A Ctrl-Z byte ends it for good.
int peek_byte()
{
    for (;;) {
        if (console.input_ended) {
            return -1;
        }
        if (console.input_at == console.input_length && !read_more(wait_forever)) {
            return -1;
        }
        const int c = console.input[console.input_at];
        if (c == ctrl_z) {
            console.input_ended = true;
            console.input_gone = true;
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

// ---- Keys on a terminal ---------------------------------------------------

// The next byte of a key, waiting up to timeout_ms for it; -1 if none came.
int peek_key_byte(int timeout_ms)
{
    if (console.input_at == console.input_length && !read_more(timeout_ms)) {
        return -1;
    }
    return console.input[console.input_at];
}

// Takes the next byte if it comes in time and lies in [low, high].
bool take_key_byte(int low, int high)
{
    const int c = peek_key_byte(key_rest_wait_ms);
    if (c < low || c > high) {
        return false;
    }
    ++console.input_at;
    return true;
}

// The continuation bytes of a UTF-8 character after its lead byte. A byte
// that does not continue it (a Latin-1 terminal's single byte) is left alone.
void take_utf8_rest(int lead)
{
    int count = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    while (count-- > 0 && take_key_byte(0x80, 0xBF)) {
    }
}

// After CSI (ESC [): parameter and intermediate bytes, then one final byte.
void take_control_sequence()
{
    // The Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E.
    if (take_key_byte('[', '[')) {
        take_key_byte(0x40, 0x7E);
        return;
    }
    while (take_key_byte(0x20, 0x3F)) {
    }
    take_key_byte(0x40, 0x7E);
}

// After SS3 (ESC O): the final byte, with a modifier parameter before it on
// some terminals.
void take_single_shift()
{
    while (take_key_byte(0x30, 0x3F)) {
    }
    take_key_byte(0x40, 0x7E);
}

// After ESC: a control sequence, a single shift, Alt with a key (ESC then
// the key's own bytes), or nothing, for the Escape key alone.
void take_escape_rest(bool after_alt)
{
    const int c = peek_key_byte(key_rest_wait_ms);
    if (c < 0 || (c >= 0x80 && c < 0xC0)) {
        return;
    }
    ++console.input_at;
    if (c == '[') {
        take_control_sequence();
    } else if (c == 'O') {
        take_single_shift();
    } else if (c == escape && !after_alt) {
        take_escape_rest(true);  // Alt with a key that itself begins with ESC
    } else if (c >= 0xC0) {
        take_utf8_rest(c);
    }
}

void wait_terminal_key()
{
    const int first = peek_key_byte(wait_forever);
    if (first < 0) {
        return;  // the terminal is gone
    }
    ++console.input_at;
    if (first == escape) {
        take_escape_rest(false);
    } else if (first >= 0xC0) {
        take_utf8_rest(first);
    }
}

// ---- Answers on a terminal ------------------------------------------------

// As long as the terminal's own line: it takes no more either.
constexpr std::size_t terminal_line_capacity = 4095;
constexpr unsigned char backspace = 0x08;

struct TerminalLine {
    unsigned char text[terminal_line_capacity];
    std::size_t length = 0;
    std::size_t handed_on = 0;
};

TerminalLine terminal_line;

bool is_special(unsigned char c, cc_t special)
{
    return special != _POSIX_VDISABLE && c == special;
}

bool is_word_char(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_control(unsigned char c)
{
    return c < 0x20 || c == delete_char;
}

// The echo goes where the user looks: the screen when it is standard output,
// else straight back to the terminal the keys came from.
void echo_to_terminal(const char* text, std::size_t length)
{
    if (console.output_is_terminal) {
        console_write(text, length);
    } else {
        write_all(STDIN_FILENO, text, length);
    }
}

// Control characters show as ^X, as the terminal's own echo shows them, so a
// stray byte cannot move the cursor; a tab shows as one blank.
void echo_byte(unsigned char c)
{
    if (c == '\t') {
        echo_to_terminal(" ", 1);
    } else if (is_control(c)) {
        const char shown[2] = {'^', static_cast<char>(c ^ 0x40)};
        echo_to_terminal(shown, 2);
    } else {
        echo_to_terminal(reinterpret_cast<const char*>(&c), 1);
    }
}

std::size_t columns_of(unsigned char c)
{
    if (c != '\t' && is_control(c)) {
        return 2;
    }
    return (c & 0xC0) == 0x80 ? 0 : 1;  // a UTF-8 continuation byte shares its character's column
}

void echo_line()
{
    for (std::size_t i = 0; i < terminal_line.length; ++i) {
        echo_byte(terminal_line.text[i]);
    }
}

// Takes the line back to new_length, rubbing out the echo of what goes.
void rub_out(std::size_t new_length)
{
    std::size_t columns = 0;
    for (std::size_t i = new_length; i < terminal_line.length; ++i) {
        columns += columns_of(terminal_line.text[i]);
    }
    for (std::size_t i = 0; i < columns; ++i) {
        echo_to_terminal("\b \b", 3);
    }
    terminal_line.length = new_length;
}

// Where the last character starts: a UTF-8 character goes as a whole.
std::size_t last_char_start()
{
    std::size_t at = terminal_line.length;
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && (terminal_line.text[at] & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// Where the last word starts: the word and the blanks after it go together.
std::size_t last_word_start()
{
    std::size_t at = terminal_line.length;
    while (at > 0 && !is_word_char(terminal_line.text[at - 1])) {
        --at;
    }
    while (at > 0 && is_word_char(terminal_line.text[at - 1])) {
        --at;
    }
    return at;
}

void add_to_line(unsigned char c)
{
    if (terminal_line.length < terminal_line_capacity) {
        terminal_line.text[terminal_line.length++] = c;
        echo_byte(c);
    }
}

// An editing key's effect on the line; false when c is not one.
bool apply_editing_key(unsigned char c)
{
    const termios& keys = terminal_modes[mode_original];
    const bool extended = (keys.c_lflag & IEXTEN) != 0;
    // Many terminals send ^H for Backspace whatever stty says; it erases too.
    if (is_special(c, keys.c_cc[VERASE]) || c == delete_char || c == backspace) {
        rub_out(last_char_start());
    } else if (is_special(c, keys.c_cc[VKILL])) {
        rub_out(0);
    } else if (extended && is_special(c, keys.c_cc[VWERASE])) {
        rub_out(last_word_start());
    } else if (extended && is_special(c, keys.c_cc[VREPRINT])) {
        echo_to_terminal("^R\n", 3);
        echo_line();
    } else {
        return false;
    }
    return true;
}

bool ends_line(unsigned char c)
{
    const termios& keys = terminal_modes[mode_original];
    return c == '\n' || c == '\r' || is_special(c, keys.c_cc[VEOL]) || is_special(c, keys.c_cc[VEOL2]);
}

// Reads one answer from the terminal in key mode, editing and echoing it.
// Ends with Enter (echoed as a new row), with the end of the input (Ctrl-D on
// an empty line, a Ctrl-Z byte, a terminal gone), and keeps what was typed.
void edit_terminal_line()
{
    const termios& keys = terminal_modes[mode_original];
    const bool extended = (keys.c_lflag & IEXTEN) != 0;
    bool literal_next = false;
    for (;;) {
        const int next = peek_key_byte(wait_forever);
        if (next < 0) {
            return;  // the terminal is gone
        }
        ++console.input_at;
        const auto c = static_cast<unsigned char>(next);
        if (literal_next) {
            literal_next = false;
            add_to_line(c);
        } else if (ends_line(c)) {
            echo_to_terminal("\n", 1);
            console.answer_line_ended = true;
            return;
        } else if (c == ctrl_z || (is_special(c, keys.c_cc[VEOF]) && terminal_line.length == 0)) {
            console.input_ended = true;
            return;
        } else if (is_special(c, keys.c_cc[VEOF])) {
            // Elsewhere in a line it only hands the line on so far: the answer goes on.
        } else if (extended && is_special(c, keys.c_cc[VLNEXT])) {
            literal_next = true;
        } else if (c == escape) {
            take_escape_rest(false);  // a cursor or function key has no place in a number
        } else if (!apply_editing_key(c)) {
            add_to_line(c);
        }
    }
}

// The next character of the edited answer, then how the answer ended.
int next_terminal_answer_char()
{
    if (terminal_line.handed_on < terminal_line.length) {
        return terminal_line.text[terminal_line.handed_on++];
    }
    if (console.answer_line_ended) {
        console.answer_line_ended = false;
        return answer_line_end;
    }
    // No Enter was echoed: keep the next prompt off this answer's row.
    if (console.output_is_terminal) {
        console_write("\n", 1);
    }
    return answer_input_end;
}

}  // namespace

void console_start()
{
    console.output_is_terminal = ::isatty(STDOUT_FILENO) == 1;
    struct stat input_status {};
    if (::fstat(STDIN_FILENO, &input_status) == 0 && S_ISREG(input_status.st_mode)) {
        console.input_can_block = false;
    }
    if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &terminal_modes[mode_original]) == 0) {
        console.input_is_terminal = true;
        set_up_terminal();
    }
}

void console_write(const char* text, std::size_t length)
{
    if (length > sizeof console.output - console.output_length) {
        console_flush();
        if (length >= sizeof console.output) {
            write_all(STDOUT_FILENO, text, length);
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
    write_all(STDOUT_FILENO, console.output, console.output_length);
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
    if (console.input_is_terminal) {
        wait_terminal_key();
        return;
    }
    const int c = read_byte();
    if (c == '\r') {
        console.skip_line_feed = true;
    }
}

void begin_answer()
{
    console.answer_has_chars = false;
    console.answer_line_ended = false;
    terminal_line.length = 0;
    terminal_line.handed_on = 0;
    if (console.input_is_terminal && !console.input_ended) {
        edit_terminal_line();
    }
}

int next_answer_char()
{
    if (console.input_is_terminal) {
        return next_terminal_answer_char();
    }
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
    console_flush();
    restore_terminal();
    std::exit(status);
}
