// The console on a POSIX system: standard input and output as terminals,
// pipes or files.
//
// When standard input is a terminal the program switches it between two
// modes of its own. The key mode (no line editing, no echo) is in effect from
// the start and whenever no answer is being typed, so a key wait takes one
// key at once and shows nothing. The answer mode (the terminal's canonical
// input with echo) is in effect while an answer is typed, so the terminal
// itself echoes it and edits it with the user's erase, kill and word-erase
// keys as stty sets them. The settings found at the start are put back on
// every way out: the program's end, the end of the input, the signals that
// end it, and a suspend (the mode in effect comes back on continue).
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
enum TerminalMode : int { mode_original = 0, mode_key = 1, mode_answer = 2 };
termios terminal_modes[3];
volatile sig_atomic_t mode_in_effect = mode_original;

// The signals whose default action ends the process, and so must first give
// the terminal its settings back.
constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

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
    // Built from the original, not from the key mode: on some systems VMIN
    // and VEOF share a slot.
    termios& answer = terminal_modes[mode_answer];
    answer = original;
    answer.c_lflag |= ICANON | ECHO;

    install_signal_handlers();
    set_terminal_mode(mode_key);
}

// ---- Reading input --------------------------------------------------------

void note_input_end(bool read_gave_zero)
{
    console.input_ended = true;
    // On a terminal in canonical mode a read of nothing is Ctrl-D on an
    // empty line: the answers are over, but keys can still come. Anything
    // else is the end of a file, a hang-up or a read error.
    if (!console.input_is_terminal || !read_gave_zero || mode_in_effect != mode_answer) {
        console.input_gone = true;
    }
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
        note_input_end(got == 0);
        return false;
    }
}

// The next byte of an answer, or of a key wait when the input is not a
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
            if (!console.input_is_terminal) {
                console.input_gone = true;
            }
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
    set_terminal_mode(mode_key);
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

bool is_special(unsigned char c, cc_t special)
{
    return special != _POSIX_VDISABLE && c == special;
}

bool is_word_char(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::size_t erase_char(std::size_t start, std::size_t kept)
{
    if (kept == start) {
        return kept;
    }
    --kept;
#ifdef IUTF8
    if ((terminal_modes[mode_original].c_iflag & IUTF8) != 0) {
        while (kept > start && (console.input[kept] & 0xC0) == 0x80) {
            --kept;
        }
    }
#endif
    return kept;
}

std::size_t erase_word(std::size_t start, std::size_t kept)
{
    while (kept > start && !is_word_char(console.input[kept - 1])) {
        --kept;
    }
    while (kept > start && is_word_char(console.input[kept - 1])) {
        --kept;
    }
    return kept;
}

// Shows typed-ahead text as the terminal's echo would: control characters
// as ^X, so a stray escape sequence cannot move the cursor.
void show_typed(const unsigned char* text, std::size_t length)
{
    if (!console.output_is_terminal) {
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if ((c < 0x20 && c != '\t' && c != '\n') || c == delete_char) {
            const char shown[2] = {'^', static_cast<char>(c ^ 0x40)};
            console_write(shown, 2);
        } else {
            console_write(reinterpret_cast<const char*>(&c), 1);
        }
    }
}

// Keys typed before the answer began were read in key mode, so the terminal
// neither echoed nor edited them (and switching to canonical mode with them
// still queued would hand them over as a finished line). So the program
// takes everything queued first, applies the erase, kill and word-erase keys
// to the start of the line itself, and shows what is left. Returns true when
// that line is already complete.
bool take_typed_ahead()
{
    while (read_more(0)) {
    }
    const termios& keys = terminal_modes[mode_original];
    const bool word_erase = (keys.c_lflag & IEXTEN) != 0;
    const std::size_t start = console.input_at;
    std::size_t kept = start;
    std::size_t at = start;
    bool complete = false;
    for (; at < console.input_length; ++at) {
        const unsigned char c = console.input[at];
        if (c == '\n' || c == ctrl_z) {
            complete = true;
            break;
        }
        if (is_special(c, keys.c_cc[VEOF])) {
            if (kept == start) {
                console.input_at = at + 1;  // Ctrl-D on an empty line
                console.input_ended = true;
                return true;
            }
            continue;  // elsewhere it only hands over the line so far
        }
        if (is_special(c, keys.c_cc[VERASE])) {
            kept = erase_char(start, kept);
        } else if (is_special(c, keys.c_cc[VKILL])) {
            kept = start;
        } else if (word_erase && is_special(c, keys.c_cc[VWERASE])) {
            kept = erase_word(start, kept);
        } else {
            console.input[kept++] = c;
        }
    }
    std::memmove(console.input + kept, console.input + at, console.input_length - at);
    console.input_length -= at - kept;
    const bool line_end = complete && console.input[kept] == '\n';
    show_typed(console.input + start, kept - start + (line_end ? 1 : 0));
    return complete;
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
    if (console.input_is_terminal && !console.input_ended && !take_typed_ahead()) {
        set_terminal_mode(mode_answer);
    }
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
        if (console.input_is_terminal) {
            // No Enter was echoed: keep the next prompt off this answer's row.
            if (console.output_is_terminal) {
                console_write("\n", 1);
            }
        } else if (console.answer_has_chars) {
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
    set_terminal_mode(mode_key);
}

void end_program(int status)
{
    console_flush();
    restore_terminal();
    std::exit(status);
}
