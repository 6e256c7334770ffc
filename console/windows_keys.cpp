#include "console/windows_keys.h"

namespace {

constexpr char16_t ctrl_z = 0x1A;
constexpr char32_t replacement_character = 0xFFFD;

// Console mode bits.
constexpr std::uint32_t enable_processed_input = 0x0001;
constexpr std::uint32_t enable_line_input = 0x0002;
constexpr std::uint32_t enable_echo_input = 0x0004;
constexpr std::uint32_t enable_window_input = 0x0008;
constexpr std::uint32_t enable_mouse_input = 0x0010;
constexpr std::uint32_t enable_virtual_terminal_input = 0x0200;
constexpr std::uint32_t enable_processed_output = 0x0001;
constexpr std::uint32_t enable_wrap_at_eol_output = 0x0002;
constexpr std::uint32_t disable_newline_auto_return = 0x0008;

bool is_high_surrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool is_low_surrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool is_modifier(std::uint16_t key)
{
    return key == virtual_key::shift || key == virtual_key::control || key == virtual_key::alt ||
           key == virtual_key::caps_lock || key == virtual_key::left_windows || key == virtual_key::right_windows ||
           key == virtual_key::num_lock || key == virtual_key::scroll_lock ||
           (key >= virtual_key::left_shift && key <= virtual_key::right_alt);
}

// Keys that type no character but are keys all the same: the cursor and
// editing block, the function keys, Pause, the menu key.
bool is_key_without_character(std::uint16_t key)
{
    return (key >= virtual_key::page_up && key <= virtual_key::down) || key == virtual_key::insert ||
           key == virtual_key::delete_key || (key >= virtual_key::f1 && key <= virtual_key::f24) ||
           key == virtual_key::pause || key == virtual_key::applications;
}

bool ctrl_is_down(const KeyEvent& event)
{
    return (event.control_state & (left_ctrl_pressed | right_ctrl_pressed)) != 0;
}

KeyPress press_of(KeyMeaning meaning)
{
    KeyPress press;
    press.meaning = meaning;
    return press;
}

KeyPress character_press(char32_t c)
{
    KeyPress press = press_of(KeyMeaning::character);
    unsigned char* out = press.utf8;
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        press.utf8_length = 1;
    } else if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        press.utf8_length = 2;
    } else if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        press.utf8_length = 3;
    } else {
        out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        press.utf8_length = 4;
    }
    return press;
}

// The character of a key event, joined with a pending high surrogate.
KeyPress character_of(KeyEventReader& reader, char16_t c)
{
    const char16_t high = reader.high_surrogate;
    reader.high_surrogate = 0;
    if (is_high_surrogate(c)) {
        reader.high_surrogate = c;  // a high half left alone is dropped when something else comes
        return press_of(KeyMeaning::none);
    }
    if (is_low_surrogate(c)) {
        if (high == 0) {
            return character_press(replacement_character);
        }
        return character_press(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (c - 0xDC00));
    }
    return character_press(c);
}

// Control characters typed with Ctrl mean what their keys mean: Ctrl+M is
// Enter, Ctrl+H erases, Ctrl+[ is Escape.
KeyMeaning editing_meaning_of(char16_t c)
{
    switch (c) {
    case u'\r':
    case u'\n':
        return KeyMeaning::enter;
    case 0x08:
        return KeyMeaning::erase_char;
    case 0x7F:
        return KeyMeaning::erase_word;
    case 0x1B:
        return KeyMeaning::erase_answer;
    default:
        return KeyMeaning::none;
    }
}

// Where the answer's first Ctrl-Z stands, or its length if it holds none.
std::size_t ctrl_z_at(const AnswerEditor& editor)
{
    for (std::size_t i = 0; i < editor.length; ++i) {
        if (editor.text[i] == ctrl_z) {
            return i;
        }
    }
    return editor.length;
}

}  // namespace

KeyPress read_key_event(KeyEventReader& reader, const KeyEvent& event)
{
    if (!event.key_down) {
        // Alt with a code typed on the number pad gives its character when Alt is let go.
        if (event.virtual_key == virtual_key::alt && event.character != 0) {
            return character_of(reader, event.character);
        }
        return press_of(KeyMeaning::none);
    }
    switch (event.virtual_key) {
    case virtual_key::backspace:
        reader.high_surrogate = 0;
        return press_of(ctrl_is_down(event) ? KeyMeaning::erase_word : KeyMeaning::erase_char);
    case virtual_key::escape:
        reader.high_surrogate = 0;
        return press_of(KeyMeaning::erase_answer);
    case virtual_key::enter:
        reader.high_surrogate = 0;
        return press_of(KeyMeaning::enter);
    default:
        break;
    }
    if (event.character != 0) {
        const KeyMeaning editing = editing_meaning_of(event.character);
        if (editing != KeyMeaning::none) {
            reader.high_surrogate = 0;
            return press_of(editing);
        }
        return character_of(reader, event.character);
    }
    if (is_modifier(event.virtual_key) || !is_key_without_character(event.virtual_key)) {
        return press_of(KeyMeaning::none);  // a modifier alone, or a dead key: its character comes with the next key
    }
    reader.high_surrogate = 0;
    return press_of(KeyMeaning::key);
}

bool closes_key_wait(const KeyPress& press)
{
    return press.meaning != KeyMeaning::none;
}

AnswerStep apply_key_press(AnswerEditor& editor, const KeyPress& press)
{
    switch (press.meaning) {
    case KeyMeaning::none:
    case KeyMeaning::key:
        break;  // a cursor or function key has no place in a number
    case KeyMeaning::character:
        for (std::size_t i = 0; i < press.utf8_length; ++i) {
            add_answer_byte(editor, press.utf8[i]);
        }
        break;
    case KeyMeaning::erase_char:
        erase_answer_char(editor);
        break;
    case KeyMeaning::erase_word:
        erase_answer_word(editor);
        break;
    case KeyMeaning::erase_answer:
        erase_answer(editor);
        break;
    case KeyMeaning::enter: {
        echo_answer_end(editor);
        const std::size_t cut = ctrl_z_at(editor);
        if (cut < editor.length) {
            editor.length = cut;
            return AnswerStep::input_ended;
        }
        return AnswerStep::line_ended;
    }
    }
    return AnswerStep::goes_on;
}

std::uint32_t key_input_mode(std::uint32_t found)
{
    const std::uint32_t off = enable_line_input | enable_echo_input | enable_window_input | enable_mouse_input |
                              enable_virtual_terminal_input;
    return (found & ~off) | enable_processed_input;
}

std::uint32_t program_output_mode(std::uint32_t found)
{
    return (found | enable_processed_output | enable_wrap_at_eol_output) & ~disable_newline_auto_return;
}

bool control_event_ends_program(std::uint32_t event)
{
    return event == control_event::ctrl_c || event == control_event::ctrl_break || event == control_event::close;
}
