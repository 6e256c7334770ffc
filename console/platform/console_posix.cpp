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
// terminal that can draw them, and terminal settings are touched only when
// standard input is one. Every write of standard output is checked: one that
// fails, or a read that fails other than by the end of the input or a
// hang-up, ends the program with status 1 and the reason on standard error.
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/answer_editor.h"
#include "console/console.h"
#include "console/key_grammar.h"
#include "console/pipe_input.h"

namespace {

constexpr int wait_forever = -1;

// The screen sequences veldran writes, and only to a terminal that can draw
// them (TERM set, and not "dumb").
constexpr const char* reset_attributes_and_erase_screen = "\x1b[0m\x1b[2J";  // plain cells, cursor stays
constexpr const char* cursor_home = "\x1b[H";                                // row 0, column 0
constexpr const char* erase_to_end_of_row = "\x1b[K";

// The row being written, kept so that it can be written again after a stop:
// the prompt the program waits at. Longer rows keep their start.
constexpr std::size_t row_capacity = 256;

struct Console {
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool output_hung_up = false;     // standard output a terminal that hung up: nothing more reaches it
    bool screen_sequences = false;   // standard output a terminal that can draw them
    bool input_can_block = true;     // false for a regular file: nothing to wait for
    bool input_ended = false;        // no more terminal answers: Ctrl-D, a Ctrl-Z byte, a terminal gone
    bool input_gone = false;         // no byte can come any more: end of file, hang-up, read error
    bool answer_line_ended = false;  // the terminal answer ended with Enter, not yet handed on

    unsigned char input[65536];
    std::size_t input_at = 0;
    std::size_t input_length = 0;

    char output[65536];
    std::size_t output_length = 0;

    char row[row_capacity];
    std::size_t row_length = 0;
    bool editing_answer = false;  // a terminal answer is being typed: a reprint shows it too
};

Console console;

// The terminal settings found at the start and the program's two modes.
// They are filled in before any signal handler is installed; the handlers
// only read them, and mode_in_effect, to know what to put back.
enum TerminalMode : int { mode_original = 0, mode_key = 1 };
termios terminal_modes[2];
volatile sig_atomic_t mode_in_effect = mode_original;
// Set when the program is continued after a stop; the next wait for input
// writes the prompt and the answer so far again.
volatile sig_atomic_t continued = 0;

// The signals whose default action ends the process, and so must first give
// the terminal its settings back.
constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

// Waits until fd can take more: someone may have left it non-blocking.
void wait_until_writable(int fd)
{
    pollfd ready{fd, POLLOUT, 0};
    while (::poll(&ready, 1, wait_forever) < 0 && errno == EINTR) {
    }
}

// Writes all of it: a partial write goes on with the rest, EINTR is retried
// and EAGAIN waits. Returns 0, or the error that stopped it.
int write_all(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_until_writable(fd);
        } else {
            return written < 0 ? errno : EIO;
        }
    }
    return 0;
}

void restore_terminal();

// A write or read that failed ends the program with status 1: the terminal
// first gets its settings back, then standard error says what failed.
[[noreturn]] void end_by_failure(const char* what, int error)
{
    console.output_length = 0;  // nothing more can reach standard output
    restore_terminal();
    // One write, so the message stays whole beside anything else on stderr.
    char message[256];
    const int length = std::snprintf(message, sizeof message, "veldran: %s: %s\n", what, std::strerror(error));
    if (length > 0) {
        write_all(STDERR_FILENO, message, std::min(static_cast<std::size_t>(length), sizeof message - 1));
    }
    std::exit(1);
}

void write_standard_output(const char* data, std::size_t length)
{
    if (console.output_hung_up) {
        return;
    }
    const int error = write_all(STDOUT_FILENO, data, length);
    if (error == EIO && console.output_is_terminal) {
        // The terminal hung up. That is no failure: the next read finds the
        // input gone too and the program ends as at the end of its input.
        console.output_hung_up = true;
    } else if (error != 0) {
        end_by_failure("cannot write to standard output", error);
    }
}

// Queues text for standard output, written out when the buffer is full or
// before the program waits.
void queue_output(const char* text, std::size_t length)
{
    if (length > sizeof console.output - console.output_length) {
        const std::size_t queued = console.output_length;
        console.output_length = 0;
        write_standard_output(console.output, queued);
        if (length >= sizeof console.output) {
            write_standard_output(text, length);
            return;
        }
    }
    std::memcpy(console.output + console.output_length, text, length);
    console.output_length += length;
}

// Keeps the text of the row being written: what follows the last newline.
void track_row(const char* text, std::size_t length)
{
    for (std::size_t i = length; i > 0; --i) {
        if (text[i - 1] == '\n') {
            console.row_length = 0;
            text += i;
            length -= i;
            break;
        }
    }
    const std::size_t kept = std::min(length, row_capacity - console.row_length);
    std::memcpy(console.row + console.row_length, text, kept);
    console.row_length += kept;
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
    continued = 1;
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

void reprint_after_continue();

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
    // A terminal is always waited for in poll, which a stop and continue
    // interrupts whatever SA_RESTART says, so the prompt can be written again.
    bool must_poll = timeout_ms >= 0 || console.input_is_terminal;
    for (;;) {
        if (continued != 0) {
            continued = 0;
            reprint_after_continue();
        }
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
        // A terminal that hangs up reads as the end of input or as EIO: the
        // end either way. Any other failure is an error to report.
        if (got < 0 && !(console.input_is_terminal && errno == EIO)) {
            end_by_failure("cannot read standard input", errno);
        }
        note_input_end();
        return false;
    }
}

// The next byte of the input, waiting up to timeout_ms for it; -1 if none
// came.
int peek_input_byte(int timeout_ms)
{
    if (console.input_at == console.input_length && !read_more(timeout_ms)) {
        return -1;
    }
    return console.input[console.input_at];
}

void take_input_byte()
{
    ++console.input_at;
}

// ---- Pipes and files ------------------------------------------------------

int peek_pipe_byte(void* /*context*/)
{
    return peek_input_byte(wait_forever);
}

void take_pipe_byte(void* /*context*/)
{
    take_input_byte();
}

void write_output(void* /*context*/, const char* text, std::size_t length)
{
    console_write(text, length);
}

PipeInput pipe_input;

// ---- Keys on a terminal ---------------------------------------------------

// The rest of a key whose first byte was taken, each byte given
// key_rest_wait_ms to come.
void take_key_rest(KeyGrammar& grammar, KeyStep step)
{
    while (step == KeyStep::goes_on) {
        const int c = peek_input_byte(key_rest_wait_ms);
        if (c < 0) {
            return;
        }
        step = continue_key(grammar, static_cast<unsigned char>(c));
        if (step != KeyStep::not_part) {
            take_input_byte();
        }
    }
}

void wait_terminal_key()
{
    const int first = peek_input_byte(wait_forever);
    if (first < 0) {
        return;  // the terminal is gone
    }
    take_input_byte();
    KeyGrammar grammar;
    take_key_rest(grammar, start_key(grammar, static_cast<unsigned char>(first)));
}

// ---- Answers on a terminal ------------------------------------------------

AnswerEditor terminal_line;

int key_of(cc_t special)
{
    return special == _POSIX_VDISABLE ? no_key : special;
}

// The user's editing keys as stty set them; word-erase, reprint and
// literal-next only with the extensions on.
EditingKeys editing_keys()
{
    const termios& modes = terminal_modes[mode_original];
    const bool extended = (modes.c_lflag & IEXTEN) != 0;
    EditingKeys keys;
    keys.erase = key_of(modes.c_cc[VERASE]);
    keys.kill = key_of(modes.c_cc[VKILL]);
    keys.end_of_file = key_of(modes.c_cc[VEOF]);
    keys.end_of_line = key_of(modes.c_cc[VEOL]);
    keys.end_of_line_2 = key_of(modes.c_cc[VEOL2]);
    if (extended) {
        keys.word_erase = key_of(modes.c_cc[VWERASE]);
        keys.reprint = key_of(modes.c_cc[VREPRINT]);
        keys.literal_next = key_of(modes.c_cc[VLNEXT]);
    }
    return keys;
}

// The echo goes where the user looks: the screen when it is standard output,
// else straight back to the terminal the keys came from.
void echo_to_terminal(void* /*context*/, const char* text, std::size_t length)
{
    if (console.output_is_terminal) {
        queue_output(text, length);  // not part of the row the program wrote
    } else {
        // A terminal that fails here has hung up, which the next read finds.
        write_all(STDIN_FILENO, text, length);
    }
}

// After a stop and continue (Ctrl-Z, then fg) the shell has written on the
// terminal: the prompt waited at, and the answer typed so far, are written
// again at the start of the row, as the reprint key shows them.
void reprint_after_continue()
{
    echo_to_terminal(nullptr, "\r", 1);
    if (console.screen_sequences) {
        echo_to_terminal(nullptr, erase_to_end_of_row, std::strlen(erase_to_end_of_row));
    }
    echo_to_terminal(nullptr, console.row, console.row_length);
    if (console.editing_answer) {
        echo_answer_text(terminal_line);
    }
    console_flush();
}

// With standard output not a terminal, the typed answers go there too, each
// as its text and a newline, so that `veldran | tee case.log` logs what a
// pipe's transcript shows.
void log_answer()
{
    if (console.answer_line_ended || terminal_line.length > 0) {
        console_write(reinterpret_cast<const char*>(terminal_line.text), terminal_line.length);
        console_write("\n", 1);
    }
}

// Reads one answer from the terminal in key mode, editing and echoing it.
// Ends with Enter (echoed as a new row), with the end of the input (Ctrl-D on
// an empty line, a Ctrl-Z byte, a terminal gone), and keeps what was typed.
void edit_terminal_line()
{
    const EditingKeys keys = editing_keys();
    for (;;) {
        const int next = peek_input_byte(wait_forever);
        if (next < 0) {
            return;  // the terminal is gone
        }
        take_input_byte();
        const auto c = static_cast<unsigned char>(next);
        switch (feed_answer_byte(terminal_line, keys, c)) {
        case AnswerStep::goes_on:
            break;
        case AnswerStep::line_ended:
            console.answer_line_ended = true;
            return;
        case AnswerStep::input_ended:
            console.input_ended = true;
            return;
        case AnswerStep::escape_started: {
            KeyGrammar grammar;
            take_key_rest(grammar, start_key(grammar, c));
            break;
        }
        }
    }
}

// The next character of the edited answer, then how the answer ended.
int next_terminal_answer_char()
{
    const int c = hand_on_answer_byte(terminal_line);
    if (c >= 0) {
        return c;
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
    const char* term = std::getenv("TERM");
    console.screen_sequences =
        console.output_is_terminal && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
    struct stat input_status {};
    if (::fstat(STDIN_FILENO, &input_status) == 0 && S_ISREG(input_status.st_mode)) {
        console.input_can_block = false;
    }
    if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &terminal_modes[mode_original]) == 0) {
        console.input_is_terminal = true;
        set_up_terminal();
    }
    start_pipe_input(pipe_input, ByteSource{peek_pipe_byte, take_pipe_byte, nullptr}, EchoSink{write_output, nullptr});
}

void console_write(const char* text, std::size_t length)
{
    track_row(text, length);
    queue_output(text, length);
}

void console_print(const char* text)
{
    console_write(text, std::strlen(text));
}

void console_flush()
{
    const std::size_t length = console.output_length;
    console.output_length = 0;
    write_standard_output(console.output, length);
}

void clear_screen()
{
    if (console.screen_sequences) {
        // Normal attribute first, so the erased cells are plain.
        queue_output(reset_attributes_and_erase_screen, std::strlen(reset_attributes_and_erase_screen));
    }
}

void home_cursor()
{
    if (console.screen_sequences) {
        queue_output(cursor_home, std::strlen(cursor_home));
        console.row_length = 0;
    }
}

void wait_key()
{
    if (console.input_is_terminal) {
        wait_terminal_key();
        return;
    }
    pipe_wait_key(pipe_input);
}

void begin_answer()
{
    console.answer_line_ended = false;
    if (!console.input_is_terminal) {
        pipe_begin_answer(pipe_input);
        return;
    }
    start_answer(terminal_line, EchoSink{echo_to_terminal, nullptr});
    if (!console.input_ended) {
        console.editing_answer = true;
        edit_terminal_line();
        console.editing_answer = false;
    }
    if (console.answer_line_ended) {
        console.row_length = 0;  // the echoed Enter began a new row
    }
    if (!console.output_is_terminal) {
        log_answer();
    }
}

int next_answer_char()
{
    if (console.input_is_terminal) {
        return next_terminal_answer_char();
    }
    return pipe_next_answer_char(pipe_input);
}

void end_program(int status)
{
    console_flush();
    restore_terminal();
    std::exit(status);
}
