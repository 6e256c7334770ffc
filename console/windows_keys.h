// What the Windows console's input events mean to veldran: which key events
// close a key wait, and how a key event edits an answer. The console reports
// keys as events with a virtual-key code, a UTF-16 character and the state of
// the modifier keys; this unit turns one such event into one key press and
// knows nothing of the console API itself, so it is built and tested on every
// platform. The values are those the Win32 console reports.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/answer_editor.h"

namespace virtual_key {
constexpr std::uint16_t backspace = 0x08;
constexpr std::uint16_t enter = 0x0D;
constexpr std::uint16_t shift = 0x10;
constexpr std::uint16_t control = 0x11;
constexpr std::uint16_t alt = 0x12;
constexpr std::uint16_t pause = 0x13;
constexpr std::uint16_t caps_lock = 0x14;
constexpr std::uint16_t escape = 0x1B;
constexpr std::uint16_t page_up = 0x21;  // then page down, end, home, left, up, right, down
constexpr std::uint16_t down = 0x28;
constexpr std::uint16_t insert = 0x2D;
constexpr std::uint16_t delete_key = 0x2E;
constexpr std::uint16_t left_windows = 0x5B;
constexpr std::uint16_t right_windows = 0x5C;
constexpr std::uint16_t applications = 0x5D;
constexpr std::uint16_t f1 = 0x70;
constexpr std::uint16_t f12 = 0x7B;
constexpr std::uint16_t f24 = 0x87;
constexpr std::uint16_t num_lock = 0x90;
constexpr std::uint16_t scroll_lock = 0x91;
constexpr std::uint16_t left_shift = 0xA0;  // then right shift, left and right Ctrl, left and right Alt
constexpr std::uint16_t right_alt = 0xA5;
}  // namespace virtual_key

// The modifier bits of a key event's control-key state.
constexpr std::uint32_t right_alt_pressed = 0x0001;
constexpr std::uint32_t left_alt_pressed = 0x0002;
constexpr std::uint32_t right_ctrl_pressed = 0x0004;
constexpr std::uint32_t left_ctrl_pressed = 0x0008;
constexpr std::uint32_t shift_pressed = 0x0010;

// One key event as the console reports it, for one press (the caller takes
// an event with a repeat count of n as n presses).
struct KeyEvent {
    bool key_down = true;
    std::uint16_t virtual_key = 0;
    char16_t character = 0;
    std::uint32_t control_state = 0;
};

enum class KeyMeaning {
    none,          // not a key press: a modifier alone, a key release, a dead key, half a character
    key,           // a key with no character: an arrow, a function key
    character,     // a character, in utf8
    erase_char,    // Backspace
    erase_word,    // Ctrl+Backspace
    erase_answer,  // Escape
    enter,         // Enter
};

struct KeyPress {
    KeyMeaning meaning = KeyMeaning::none;
    unsigned char utf8[4] = {};
    std::size_t utf8_length = 0;
};

// A character outside the Basic Multilingual Plane comes as two events, one
// for each half of its UTF-16 surrogate pair: the reader keeps the first.
struct KeyEventReader {
    char16_t high_surrogate = 0;
};

KeyPress read_key_event(KeyEventReader& reader, const KeyEvent& event);

// Whether a press closes a key wait.
bool closes_key_wait(const KeyPress& press);

// Applies a press to the answer being typed. Enter ends it; when the line
// then holds a Ctrl-Z, what stands before the Ctrl-Z is the answer and the
// input ends for good, as Ctrl-Z then Enter ends the input of any Windows
// console program.
AnswerStep apply_key_press(AnswerEditor& editor, const KeyPress& press);

// The console's input and output modes while veldran runs, from the modes it
// found: keys one at a time without the console's own echo, Ctrl-C still
// handled by the console (so it reaches the control handler instead of
// arriving as a key), keys as key events rather than terminal sequences; and
// output in which a line feed returns to the first column and a backspace
// moves the cursor back.
std::uint32_t key_input_mode(std::uint32_t found);
std::uint32_t program_output_mode(std::uint32_t found);

// The console control events, and which of them end veldran: Ctrl-C,
// Ctrl-Break and the closing of the console window. For each the console is
// put back as found and the program ends with status_control_c_exit, the
// status Windows gives a console program that Ctrl-C ends.
namespace control_event {
constexpr std::uint32_t ctrl_c = 0;
constexpr std::uint32_t ctrl_break = 1;
constexpr std::uint32_t close = 2;
constexpr std::uint32_t logoff = 5;
constexpr std::uint32_t shutdown = 6;
}  // namespace control_event
constexpr std::uint32_t status_control_c_exit = 0xC000013A;

bool control_event_ends_program(std::uint32_t event);
