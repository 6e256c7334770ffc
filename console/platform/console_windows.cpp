// The console on Windows: standard input and output as a console, pipes or
// files, through the Win32 console API.
//
// When standard input is a console the program reads it as key events
// (ReadConsoleInputW), with the console's own line editing and echo off from
// the start to the end, so a key wait takes one key press at once and shows
// nothing. An answer is edited and echoed by the program as it is typed, with
// the keys a Windows console user knows (console/windows_keys.h). Ctrl-C
// stays with the console, which hands it to a control handler; the handler
// puts the console back and ends the program as Ctrl-C ends any console
// program. The modes and code pages found at the start go back on every way
// out: the program's end, the end of the input, Ctrl-C, Ctrl-Break and the
// closing of the console window.
//
// Pipes and files are read and written through their handles, with no text
// translation: the bytes are those of the POSIX build. Screen operations
// act only on a console, through the console API, never on a redirected
// output.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/answer_editor.h"
#include "console/console.h"
#include "console/pipe_input.h"
#include "console/windows_keys.h"

namespace {

struct Console {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    HANDLE echo_output = INVALID_HANDLE_VALUE;  // the console, when input is one and output is not
    bool input_is_console = false;
    bool output_is_console = false;
    bool input_can_block = true;  // false for a disk file: nothing to wait for
    bool input_ended = false;     // no more console answers: Ctrl-Z then Enter, a console gone
    bool input_gone = false;      // no byte or key can come any more
    bool answer_line_ended = false;
    bool answer_end_echoed = false;  // Enter ended the answer, and its new row is echoed

    unsigned char input_bytes[65536];
    std::size_t input_at = 0;
    std::size_t input_length = 0;

    char output_bytes[65536];
    std::size_t output_length = 0;

    // The key event being taken, once for each of its repeats.
    KeyEvent pending_key{};
    unsigned pending_repeats = 0;
    KeyEventReader key_reader;
};

Console console;

// The C runtime opens standard input, output and error in text mode, where a
// line feed goes out as CR LF and a Ctrl-Z byte reads as the end of a file.
// Help, messages and tables go through it, some before any console call, so
// the three streams are put in binary mode before main: the same bytes as on
// POSIX. (mingw-w64's binmode.o changes only the files opened later.)
bool set_binary_streams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}

const bool streams_are_binary = set_binary_streams();

// The console's settings as found at the start. They are filled in before
// the control handler is installed; the handler only reads them.
struct FoundSettings {
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
    bool code_pages = false;
};

FoundSettings found;
volatile LONG settings_changed = 0;

// ---- Settings and the control handler --------------------------------------

// Puts back what start changed, once, from whichever thread ends the program.
void restore_console()
{
    if (InterlockedExchange(&settings_changed, 0) == 0) {
        return;
    }
    if (console.input_is_console) {
        SetConsoleMode(console.input, found.input_mode);
    }
    if (console.output_is_console) {
        SetConsoleMode(console.output, found.output_mode);
    }
    if (found.code_pages) {
        SetConsoleCP(found.input_code_page);
        SetConsoleOutputCP(found.output_code_page);
    }
}

// Runs on a thread of its own that the console starts for the event. It
// ends the process at once: ExitProcess would run the C runtime's own clean-up,
// which waits for locks the interrupted main thread may hold. Nothing is lost:
// the program's output buffer is its own, and a Ctrl-C drops it anyway.
BOOL WINAPI on_control_event(DWORD event)
{
    if (!control_event_ends_program(event)) {
        return FALSE;
    }
    restore_console();
    TerminateProcess(GetCurrentProcess(), status_control_c_exit);
    return TRUE;
}

void set_up_console()
{
    found.code_pages = console.input_is_console || console.output_is_console;
    if (found.code_pages) {
        found.input_code_page = GetConsoleCP();
        found.output_code_page = GetConsoleOutputCP();
    }
    SetConsoleCtrlHandler(on_control_event, TRUE);
    InterlockedExchange(&settings_changed, 1);
    if (console.input_is_console) {
        SetConsoleMode(console.input, key_input_mode(found.input_mode));
    }
    if (console.output_is_console) {
        SetConsoleMode(console.output, program_output_mode(found.output_mode));
    }
    // The program's text is UTF-8, whichever console call carries it.
    if (found.code_pages) {
        SetConsoleCP(CP_UTF8);
        SetConsoleOutputCP(CP_UTF8);
    }
}

// ---- Writing ----------------------------------------------------------------

// Writes all of it; 0, or the system's error code for what stopped it.
DWORD write_all(HANDLE handle, const char* data, std::size_t length)
{
    while (length > 0) {
        const DWORD chunk = length > 65536 ? 65536 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr)) {
            return GetLastError();
        }
        if (written == 0) {
            return ERROR_WRITE_FAULT;
        }
        data += written;
        length -= written;
    }
    return 0;
}

// The C library's error for a system error, so that the message reads as
// the POSIX build's does for the same failure.
int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    default:
        return EIO;
    }
}

// A write or read that failed ends the program with status 1: the console
// first gets its settings back, then standard error says what failed.
[[noreturn]] void end_by_failure(const char* what, DWORD error)
{
    console.output_length = 0;  // nothing more can reach standard output
    restore_console();
    // One write, so the message stays whole beside anything else on stderr.
    char message[256];
    const int length =
        std::snprintf(message, sizeof message, "veldran: %s: %s\n", what, std::strerror(errno_of(error)));
    if (length > 0) {
        write_all(GetStdHandle(STD_ERROR_HANDLE), message,
                  std::min(static_cast<std::size_t>(length), sizeof message - 1));
    }
    std::exit(1);
}

// How much of text to convert at once: up to limit bytes, not cutting a
// UTF-8 character.
std::size_t whole_characters(const char* text, std::size_t length, std::size_t limit)
{
    if (length <= limit) {
        return length;
    }
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut == 0 ? limit : cut;
}

// A console takes text as UTF-16, whatever its code page.
void write_to_console(HANDLE handle, const char* text, std::size_t length)
{
    static wchar_t wide[8192];
    while (length > 0) {
        const std::size_t part = whole_characters(text, length, sizeof wide / sizeof wide[0]);
        const int count = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(part), wide,
                                              static_cast<int>(sizeof wide / sizeof wide[0]));
        const wchar_t* at = wide;
        DWORD left = count > 0 ? static_cast<DWORD>(count) : 0;
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, at, left, &written, nullptr) || written == 0) {
                return;
            }
            at += written;
            left -= written;
        }
        text += part;
        length -= part;
    }
}

void write_output(const char* text, std::size_t length)
{
    // Table mode writes without starting the console: its bytes go out as they are.
    if (console.output == INVALID_HANDLE_VALUE) {
        console.output = GetStdHandle(STD_OUTPUT_HANDLE);
    }
    if (console.output_is_console) {
        write_to_console(console.output, text, length);
    } else {
        const DWORD error = write_all(console.output, text, length);
        if (error != 0) {
            end_by_failure("cannot write to standard output", error);
        }
    }
}

// ---- Pipes and files --------------------------------------------------------

// Appends to the buffer what the pipe or file has; false at its end.
bool read_more()
{
    if (console.input_gone) {
        return false;
    }
    if (console.input_at == console.input_length) {
        console.input_at = 0;
        console.input_length = 0;
    }
    if (console.input_can_block) {
        console_flush();
    }
    DWORD got = 0;
    const DWORD room = static_cast<DWORD>(sizeof console.input_bytes - console.input_length);
    if (!ReadFile(console.input, console.input_bytes + console.input_length, room, &got, nullptr)) {
        // A pipe whose writer has closed it is at its end; anything else is an error to report.
        const DWORD error = GetLastError();
        if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
            end_by_failure("cannot read standard input", error);
        }
        got = 0;
    }
    if (got == 0) {
        console.input_gone = true;
        return false;
    }
    console.input_length += got;
    return true;
}

int peek_pipe_byte(void* /*context*/)
{
    if (console.input_at == console.input_length && !read_more()) {
        return -1;
    }
    return console.input_bytes[console.input_at];
}

void take_pipe_byte(void* /*context*/)
{
    ++console.input_at;
}

void write_answer_echo(void* /*context*/, const char* text, std::size_t length)
{
    console_write(text, length);
}

PipeInput pipe_input;

// ---- Keys on a console ------------------------------------------------------

// The next key press, or false once the console can give none.
bool next_key_press(KeyPress& press)
{
    for (;;) {
        if (console.pending_repeats > 0) {
            --console.pending_repeats;
            press = read_key_event(console.key_reader, console.pending_key);
            return true;
        }
        if (console.input_gone) {
            return false;
        }
        console_flush();
        INPUT_RECORD record{};
        DWORD count = 0;
        if (!ReadConsoleInputW(console.input, &record, 1, &count) || count == 0) {
            console.input_gone = true;
            return false;
        }
        // Mouse, focus, menu and window-size events are no keys.
        if (record.EventType != KEY_EVENT) {
            continue;
        }
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        console.pending_key.key_down = key.bKeyDown != FALSE;
        console.pending_key.virtual_key = key.wVirtualKeyCode;
        console.pending_key.character = static_cast<char16_t>(key.uChar.UnicodeChar);
        console.pending_key.control_state = key.dwControlKeyState;
        console.pending_repeats = key.wRepeatCount > 1 ? key.wRepeatCount : 1;
    }
}

void wait_console_key()
{
    KeyPress press;
    while (next_key_press(press)) {
        if (closes_key_wait(press)) {
            return;
        }
    }
}

AnswerEditor console_line;

// The echo goes where the user looks: the screen when it is standard output,
// else straight to the console the keys come from.
void echo_to_console(void* /*context*/, const char* text, std::size_t length)
{
    if (console.output_is_console) {
        console_write(text, length);
    } else if (console.echo_output != INVALID_HANDLE_VALUE) {
        write_to_console(console.echo_output, text, length);
    }
}

// With standard output not the console, the typed answers go there too,
// each as its text and a newline, so that `veldran | tee case.log` logs what
// a pipe's transcript shows.
void log_answer()
{
    if (console.answer_line_ended || console_line.length > 0) {
        console_write(reinterpret_cast<const char*>(console_line.text), console_line.length);
        console_write("\n", 1);
    }
}

void edit_console_line()
{
    KeyPress press;
    while (next_key_press(press)) {
        switch (apply_key_press(console_line, press)) {
        case AnswerStep::goes_on:
        case AnswerStep::escape_started:
            break;
        case AnswerStep::line_ended:
            console.answer_line_ended = true;
            console.answer_end_echoed = true;
            return;
        case AnswerStep::input_ended:
            console.answer_end_echoed = true;
            console.input_ended = true;
            return;
        }
    }
    console.input_ended = true;  // the console is gone
}

int next_console_answer_char()
{
    const int c = hand_on_answer_byte(console_line);
    if (c >= 0) {
        return c;
    }
    if (console.answer_line_ended) {
        console.answer_line_ended = false;
        return answer_line_end;
    }
    // No Enter was echoed: keep the next prompt off this answer's row.
    if (!console.answer_end_echoed && console.output_is_console) {
        console_write("\n", 1);
    }
    console.answer_end_echoed = true;
    return answer_input_end;
}

// ---- The screen -------------------------------------------------------------

bool visible_window(CONSOLE_SCREEN_BUFFER_INFO& info)
{
    if (!console.output_is_console) {
        return false;
    }
    console_flush();  // what was written before lands before the screen changes
    return GetConsoleScreenBufferInfo(console.output, &info) != FALSE;
}

}  // namespace

void console_start()
{
    console.input = GetStdHandle(STD_INPUT_HANDLE);
    console.output = GetStdHandle(STD_OUTPUT_HANDLE);
    console.input_is_console = GetConsoleMode(console.input, &found.input_mode) != FALSE;
    console.output_is_console = GetConsoleMode(console.output, &found.output_mode) != FALSE;
    console.input_can_block = GetFileType(console.input) != FILE_TYPE_DISK;
    if (console.input_is_console && !console.output_is_console) {
        console.echo_output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
    }
    set_up_console();
    start_pipe_input(pipe_input, ByteSource{peek_pipe_byte, take_pipe_byte, nullptr},
                     EchoSink{write_answer_echo, nullptr});
}

void console_write(const char* text, std::size_t length)
{
    if (length > sizeof console.output_bytes - console.output_length) {
        console_flush();
        if (length >= sizeof console.output_bytes) {
            write_output(text, length);
            return;
        }
    }
    std::memcpy(console.output_bytes + console.output_length, text, length);
    console.output_length += length;
}

void console_print(const char* text)
{
    console_write(text, std::strlen(text));
}

void console_flush()
{
    write_output(console.output_bytes, console.output_length);
    console.output_length = 0;
}

void clear_screen()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!visible_window(info)) {
        return;
    }
    const SMALL_RECT window = info.srWindow;
    const int columns = window.Right - window.Left + 1;
    const auto width = static_cast<DWORD>(columns);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const COORD start{window.Left, row};
        DWORD done = 0;
        FillConsoleOutputCharacterW(console.output, L' ', width, start, &done);
        FillConsoleOutputAttribute(console.output, info.wAttributes, width, start, &done);
    }
}

void home_cursor()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (visible_window(info)) {
        SetConsoleCursorPosition(console.output, COORD{info.srWindow.Left, info.srWindow.Top});
    }
}

void wait_key()
{
    if (console.input_is_console) {
        wait_console_key();
        return;
    }
    pipe_wait_key(pipe_input);
}

void begin_answer()
{
    console.answer_line_ended = false;
    console.answer_end_echoed = false;
    if (!console.input_is_console) {
        pipe_begin_answer(pipe_input);
        return;
    }
    start_answer(console_line, EchoSink{echo_to_console, nullptr});
    if (!console.input_ended) {
        edit_console_line();
    }
    if (!console.output_is_console) {
        log_answer();
    }
}

int next_answer_char()
{
    if (console.input_is_console) {
        return next_console_answer_char();
    }
    return pipe_next_answer_char(pipe_input);
}

void end_program(int status)
{
    console_flush();
    restore_console();
    std::exit(status);
}
