#include "console/pipe_input.h"

#include "console/console.h"

namespace {

constexpr int ctrl_z = 0x1A;

void write_echo(PipeInput& input)
{
    if (input.echo.write != nullptr && input.echo_length > 0) {
        input.echo.write(input.echo.context, input.echo_text, input.echo_length);
    }
    input.echo_length = 0;
}

// Adds to the answer's echo; it goes out whole at the answer's end, or
// before the input would have to be waited for.
void echo(PipeInput& input, const char* text, std::size_t length)
{
    if (input.echo_length + length > sizeof input.echo_text) {
        write_echo(input);
    }
    for (std::size_t i = 0; i < length; ++i) {
        input.echo_text[input.echo_length++] = text[i];
    }
}

bool byte_ready(const PipeInput& input)
{
    return input.source.ready != nullptr && input.source.ready(input.source.context);
}

// The next byte by the rules, -1 once the input has ended.
int peek_byte(PipeInput& input)
{
    for (;;) {
        if (input.input_ended) {
            return -1;
        }
        const int c = input.source.peek(input.source.context);
        if (c < 0 || c == ctrl_z) {
            input.input_ended = true;
            return -1;
        }
        if (input.skip_line_feed) {
            input.skip_line_feed = false;
            if (c == '\n') {
                input.source.take(input.source.context);
                continue;
            }
        }
        return c;
    }
}

int read_byte(PipeInput& input)
{
    const int c = peek_byte(input);
    if (c >= 0) {
        input.source.take(input.source.context);
    }
    return c;
}

// What a lead byte asks of the bytes after it in well-formed UTF-8: how many
// continuation bytes, and the narrower range the first of them must lie in
// (no overlong forms, no surrogates, nothing beyond U+10FFFF).
struct Utf8Lead {
    int continuations;
    int first_low;
    int first_high;
};

Utf8Lead utf8_lead(int c)
{
    if (c >= 0xC2 && c <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (c == 0xE0) {
        return {2, 0xA0, 0xBF};
    }
    if (c == 0xED) {
        return {2, 0x80, 0x9F};
    }
    if (c >= 0xE1 && c <= 0xEF) {
        return {2, 0x80, 0xBF};
    }
    if (c == 0xF0) {
        return {3, 0x90, 0xBF};
    }
    if (c >= 0xF1 && c <= 0xF3) {
        return {3, 0x80, 0xBF};
    }
    if (c == 0xF4) {
        return {3, 0x80, 0x8F};
    }
    return {0, 0, 0};  // ASCII, or a byte that starts no character: a key by itself
}

// Takes the rest of the character that lead starts. Where the sequence breaks
// off, the key ends: the bytes so far are one key, as a UTF-8 decoder makes
// them one replacement character, and the next byte starts the next key.
void take_rest_of_character(PipeInput& input, int lead)
{
    const Utf8Lead rule = utf8_lead(lead);
    int low = rule.first_low;
    int high = rule.first_high;
    for (int i = 0; i < rule.continuations; ++i) {
        const int c = peek_byte(input);
        if (c < low || c > high) {
            return;
        }
        input.source.take(input.source.context);
        low = 0x80;
        high = 0xBF;
    }
}

}  // namespace

void start_pipe_input(PipeInput& input, ByteSource source, EchoSink echo)
{
    input = PipeInput{};
    input.source = source;
    input.echo = echo;
}

bool pipe_input_ended(const PipeInput& input)
{
    return input.input_ended;
}

void pipe_wait_key(PipeInput& input)
{
    const int c = read_byte(input);
    if (c == '\r') {
        input.skip_line_feed = true;
    } else if (c >= 0) {
        take_rest_of_character(input, c);
    }
}

void pipe_begin_answer(PipeInput& input)
{
    input.answer_has_chars = false;
}

int pipe_next_answer_char(PipeInput& input)
{
    if (input.echo_length > 0 && !byte_ready(input)) {
        write_echo(input);
    }
    int c = read_byte(input);
    if (c == '\r') {
        // A lone CR ends the line as LF does, for files with old Mac line
        // ends. The LF of a CR LF is skipped when the next byte is asked for,
        // so a CR typed into a pipe is handed on at once.
        input.skip_line_feed = true;
        c = '\n';
    }
    if (c == '\n') {
        echo(input, "\n", 1);
        write_echo(input);
        return answer_line_end;
    }
    if (c < 0) {
        if (input.answer_has_chars) {
            echo(input, "\n", 1);
        }
        write_echo(input);
        return answer_input_end;
    }
    input.answer_has_chars = true;
    char shown[2];
    echo(input, shown, shown_typed_byte(static_cast<unsigned char>(c), shown));
    return c;
}
