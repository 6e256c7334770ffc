#include "console/answer_editor.h"

#include "console/key_grammar.h"

namespace {

constexpr unsigned char backspace = 0x08;
constexpr unsigned char ctrl_z = 0x1A;
constexpr unsigned char delete_char = 0x7F;

bool is_key(unsigned char c, int key)
{
    return key != no_key && c == key;
}

bool is_word_char(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_control(unsigned char c)
{
    return c < 0x20 || c == delete_char;
}

void echo(const AnswerEditor& editor, const char* text, std::size_t length)
{
    if (editor.echo.write != nullptr) {
        editor.echo.write(editor.echo.context, text, length);
    }
}

void echo_byte(const AnswerEditor& editor, unsigned char c)
{
    echo_typed_byte(editor.echo, c);
}

std::size_t columns_of(unsigned char c)
{
    if (c != '\t' && is_control(c)) {
        return 2;
    }
    return (c & 0xC0) == 0x80 ? 0 : 1;  // a UTF-8 continuation byte shares its character's column
}

// Takes the line back to new_length, rubbing out the echo of what goes.
void rub_out(AnswerEditor& editor, std::size_t new_length)
{
    std::size_t columns = 0;
    for (std::size_t i = new_length; i < editor.length; ++i) {
        columns += columns_of(editor.text[i]);
    }
    for (std::size_t i = 0; i < columns; ++i) {
        echo(editor, "\b \b", 3);
    }
    editor.length = new_length;
}

// Where the last character starts: a UTF-8 character goes as a whole.
std::size_t last_char_start(const AnswerEditor& editor)
{
    std::size_t at = editor.length;
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && (editor.text[at] & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// Where the last word starts: the word and the blanks after it go together.
std::size_t last_word_start(const AnswerEditor& editor)
{
    std::size_t at = editor.length;
    while (at > 0 && !is_word_char(editor.text[at - 1])) {
        --at;
    }
    while (at > 0 && is_word_char(editor.text[at - 1])) {
        --at;
    }
    return at;
}

// An editing key's effect on the line; false when c is not one.
bool apply_editing_key(AnswerEditor& editor, const EditingKeys& keys, unsigned char c)
{
    // Many terminals send ^H for Backspace whatever stty says; it erases too.
    if (is_key(c, keys.erase) || c == delete_char || c == backspace) {
        erase_answer_char(editor);
    } else if (is_key(c, keys.kill)) {
        erase_answer(editor);
    } else if (is_key(c, keys.word_erase)) {
        erase_answer_word(editor);
    } else if (is_key(c, keys.reprint)) {
        reprint_answer(editor);
    } else {
        return false;
    }
    return true;
}

bool ends_line(const EditingKeys& keys, unsigned char c)
{
    return c == '\n' || c == '\r' || is_key(c, keys.end_of_line) || is_key(c, keys.end_of_line_2);
}

}  // namespace

std::size_t shown_typed_byte(unsigned char c, char* out)
{
    if (c == '\t') {
        out[0] = ' ';
        return 1;
    }
    if (is_control(c)) {
        out[0] = '^';
        out[1] = static_cast<char>(c ^ 0x40);
        return 2;
    }
    out[0] = static_cast<char>(c);
    return 1;
}

void echo_typed_byte(const EchoSink& sink, unsigned char c)
{
    if (sink.write == nullptr) {
        return;
    }
    char shown[2];
    sink.write(sink.context, shown, shown_typed_byte(c, shown));
}

void start_answer(AnswerEditor& editor, EchoSink sink)
{
    editor.length = 0;
    editor.handed_on = 0;
    editor.literal_next = false;
    editor.end_echoed = false;
    editor.echo = sink;
}

void add_answer_byte(AnswerEditor& editor, unsigned char c)
{
    if (editor.length < answer_line_capacity) {
        editor.text[editor.length++] = c;
        echo_byte(editor, c);
    }
}

void erase_answer_char(AnswerEditor& editor)
{
    rub_out(editor, last_char_start(editor));
}

void erase_answer_word(AnswerEditor& editor)
{
    rub_out(editor, last_word_start(editor));
}

void erase_answer(AnswerEditor& editor)
{
    rub_out(editor, 0);
}

void reprint_answer(AnswerEditor& editor)
{
    echo(editor, "^R\n", 3);
    echo_answer_text(editor);
}

void echo_answer_text(AnswerEditor& editor)
{
    for (std::size_t i = 0; i < editor.length; ++i) {
        echo_byte(editor, editor.text[i]);
    }
}

void echo_answer_end(AnswerEditor& editor)
{
    editor.end_echoed = true;
    echo(editor, "\n", 1);
}

int hand_on_answer_byte(AnswerEditor& editor)
{
    if (editor.handed_on < editor.length) {
        return editor.text[editor.handed_on++];
    }
    return -1;
}

AnswerStep feed_answer_byte(AnswerEditor& editor, const EditingKeys& keys, unsigned char c)
{
    if (editor.literal_next) {
        editor.literal_next = false;
        add_answer_byte(editor, c);
    } else if (ends_line(keys, c)) {
        echo_answer_end(editor);
        return AnswerStep::line_ended;
    } else if (c == ctrl_z || (is_key(c, keys.end_of_file) && editor.length == 0)) {
        return AnswerStep::input_ended;
    } else if (is_key(c, keys.end_of_file)) {
        // Elsewhere in a line it only hands the line on so far: the answer goes on.
    } else if (is_key(c, keys.literal_next)) {
        editor.literal_next = true;
    } else if (c == escape_byte) {
        return AnswerStep::escape_started;  // a cursor or function key has no place in a number
    } else if (!apply_editing_key(editor, keys, c)) {
        add_answer_byte(editor, c);
    }
    return AnswerStep::goes_on;
}
