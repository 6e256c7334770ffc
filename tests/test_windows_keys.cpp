// The Windows console's key events as veldran takes them: which events are
// key presses, what each does to an answer, the console modes while the
// program runs, and the control events that end it. The close button, AltGr,
// dead keys, Alt with a number-pad code and Ctrl-Z on a console are only
// reachable here: wine on a terminal cannot send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/windows_keys.h"

namespace {

KeyEvent down(std::uint16_t key, char16_t character, std::uint32_t state = 0)
{
    return KeyEvent{true, key, character, state};
}

KeyEvent up(std::uint16_t key, char16_t character, std::uint32_t state = 0)
{
    return KeyEvent{false, key, character, state};
}

const char* name_of(KeyMeaning meaning)
{
    switch (meaning) {
    case KeyMeaning::none:
        return "none";
    case KeyMeaning::key:
        return "key";
    case KeyMeaning::character:
        return "character";
    case KeyMeaning::erase_char:
        return "erase char";
    case KeyMeaning::erase_word:
        return "erase word";
    case KeyMeaning::erase_answer:
        return "erase answer";
    case KeyMeaning::enter:
        return "enter";
    }
    return "?";
}

std::string utf8_of(const KeyPress& press)
{
    return std::string(reinterpret_cast<const char*>(press.utf8), press.utf8_length);
}

constexpr std::uint16_t vk_a = 0x41;
constexpr std::uint16_t vk_h = 0x48;
constexpr std::uint16_t vk_m = 0x4D;
constexpr std::uint16_t vk_q = 0x51;
constexpr std::uint16_t vk_z = 0x5A;
constexpr std::uint16_t vk_up = 0x26;
constexpr std::uint16_t vk_home = 0x24;
constexpr std::uint16_t vk_tab = 0x09;
constexpr std::uint16_t vk_numpad_1 = 0x61;
constexpr std::uint16_t vk_acute_dead_key = 0xDD;  // a layout's dead key: an OEM key code
constexpr std::uint16_t vk_e = 0x45;
constexpr std::uint32_t altgr = right_alt_pressed | left_ctrl_pressed;

struct EventCase {
    const char* name;
    KeyEvent event;
    KeyMeaning meaning;
    std::string utf8;
};

TEST(WindowsKeys, EachEventAlone)
{
    const EventCase cases[] = {
        {"a letter", down(vk_a, u'a'), KeyMeaning::character, "a"},
        {"a letter let go", up(vk_a, u'a'), KeyMeaning::none, ""},
        {"Shift alone", down(virtual_key::shift, 0, shift_pressed), KeyMeaning::none, ""},
        {"left Shift alone", down(virtual_key::left_shift, 0, shift_pressed), KeyMeaning::none, ""},
        {"Ctrl alone", down(virtual_key::control, 0, left_ctrl_pressed), KeyMeaning::none, ""},
        {"Alt alone", down(virtual_key::alt, 0, left_alt_pressed), KeyMeaning::none, ""},
        {"right Alt alone", down(virtual_key::right_alt, 0, right_alt_pressed), KeyMeaning::none, ""},
        {"Caps Lock", down(virtual_key::caps_lock, 0), KeyMeaning::none, ""},
        {"the Windows key", down(virtual_key::left_windows, 0), KeyMeaning::none, ""},
        {"Num Lock", down(virtual_key::num_lock, 0), KeyMeaning::none, ""},
        {"Up", down(vk_up, 0), KeyMeaning::key, ""},
        {"Home", down(vk_home, 0), KeyMeaning::key, ""},
        {"Delete", down(virtual_key::delete_key, 0), KeyMeaning::key, ""},
        {"F1", down(virtual_key::f1, 0), KeyMeaning::key, ""},
        {"F12", down(virtual_key::f12, 0), KeyMeaning::key, ""},
        {"Enter", down(virtual_key::enter, u'\r'), KeyMeaning::enter, ""},
        {"Ctrl+Enter", down(virtual_key::enter, u'\n', left_ctrl_pressed), KeyMeaning::enter, ""},
        {"Ctrl+M", down(vk_m, u'\r', left_ctrl_pressed), KeyMeaning::enter, ""},
        {"Escape", down(virtual_key::escape, 0x1B), KeyMeaning::erase_answer, ""},
        {"Escape with no character (wine)", down(virtual_key::escape, 0), KeyMeaning::erase_answer, ""},
        {"Backspace", down(virtual_key::backspace, 0x08), KeyMeaning::erase_char, ""},
        {"Ctrl+H", down(vk_h, 0x08, left_ctrl_pressed), KeyMeaning::erase_char, ""},
        {"Ctrl+Backspace", down(virtual_key::backspace, 0x7F, left_ctrl_pressed), KeyMeaning::erase_word, ""},
        {"right Ctrl+Backspace", down(virtual_key::backspace, 0x7F, right_ctrl_pressed), KeyMeaning::erase_word, ""},
        {"Ctrl+Alt+Backspace (wine's ESC DEL)",
         down(virtual_key::backspace, 0x7F, left_ctrl_pressed | left_alt_pressed), KeyMeaning::erase_word, ""},
        {"AltGr+Q on a German layout", down(vk_q, u'@', altgr), KeyMeaning::character, "@"},
        {"Alt+a", down(vk_a, u'a', left_alt_pressed), KeyMeaning::character, "a"},
        {"a dead key", down(vk_acute_dead_key, 0), KeyMeaning::none, ""},
        {"e acute, two bytes", down(0, u'\u00e9'), KeyMeaning::character, "\xc3\xa9"},
        {"euro sign, three bytes", down(0, u'\u20ac'), KeyMeaning::character, "\xe2\x82\xac"},
        {"Ctrl-Z", down(vk_z, 0x1A, left_ctrl_pressed), KeyMeaning::character, "\x1a"},
        {"Tab", down(vk_tab, u'\t'), KeyMeaning::character, "\t"},
        {"a number-pad digit while Alt is held", down(vk_numpad_1, 0, left_alt_pressed), KeyMeaning::none, ""},
        {"Alt let go after a number-pad code", up(virtual_key::alt, u'\u00e9'), KeyMeaning::character, "\xc3\xa9"},
        {"Alt let go alone", up(virtual_key::alt, 0), KeyMeaning::none, ""},
        {"a lone low surrogate", down(0, 0xDE00), KeyMeaning::character, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        KeyEventReader reader;
        const KeyPress press = read_key_event(reader, c.event);
        EXPECT_STREQ(name_of(press.meaning), name_of(c.meaning)) << c.name;
        EXPECT_EQ(utf8_of(press), c.utf8) << c.name;
        EXPECT_EQ(closes_key_wait(press), c.meaning != KeyMeaning::none) << c.name;
    }
}

// The presses a stream of events gives, as text: each character's UTF-8,
// other meanings by name in brackets.
std::string presses_of(const std::vector<KeyEvent>& events)
{
    KeyEventReader reader;
    std::string shown;
    for (const KeyEvent& event : events) {
        const KeyPress press = read_key_event(reader, event);
        if (press.meaning == KeyMeaning::character) {
            shown += utf8_of(press);
        } else if (press.meaning != KeyMeaning::none) {
            shown += std::string("[") + name_of(press.meaning) + "]";
        }
    }
    return shown;
}

TEST(WindowsKeys, StreamsOfEvents)
{
    const struct {
        const char* name;
        std::vector<KeyEvent> events;
        std::string presses;
    } cases[] = {
        {"a capital: Shift, the letter, both let go",
         {down(virtual_key::shift, 0, shift_pressed), down(vk_a, u'A', shift_pressed), up(vk_a, u'A', shift_pressed),
          up(virtual_key::shift, 0)},
         "A"},
        {"a dead key, then the letter it accents",
         {down(vk_acute_dead_key, 0), up(vk_acute_dead_key, 0), down(vk_e, u'\u00e9'), up(vk_e, u'\u00e9')},
         "\xc3\xa9"},
        {"an emoji as a surrogate pair, each half pressed and let go",
         {down(0, 0xD83D), up(0, 0xD83D), down(0, 0xDE00), up(0, 0xDE00)},
         "\xf0\x9f\x98\x80"},
        {"a high surrogate left alone is dropped", {down(0, 0xD83D), down(vk_a, u'a')}, "a"},
        {"a high surrogate before an editing key",
         {down(0, 0xD83D), down(virtual_key::escape, 0), down(0, 0xDE00)},
         "[erase answer]\xef\xbf\xbd"},
        {"Alt and a number-pad code",
         {down(virtual_key::alt, 0, left_alt_pressed), down(vk_numpad_1, 0, left_alt_pressed),
          up(vk_numpad_1, 0, left_alt_pressed), up(virtual_key::alt, u'\u00e9')},
         "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presses_of(c.events), c.presses) << c.name;
    }
}

void append_echo(void* context, const char* text, std::size_t length)
{
    static_cast<std::string*>(context)->append(text, length);
}

struct Typed {
    std::string answer;
    std::string echo;
    AnswerStep step = AnswerStep::goes_on;
};

Typed type_events(const std::vector<KeyEvent>& events)
{
    Typed typed;
    AnswerEditor editor;
    start_answer(editor, EchoSink{append_echo, &typed.echo});
    KeyEventReader reader;
    for (const KeyEvent& event : events) {
        typed.step = apply_key_press(editor, read_key_event(reader, event));
        if (typed.step != AnswerStep::goes_on) {
            break;
        }
    }
    for (int c = hand_on_answer_byte(editor); c >= 0; c = hand_on_answer_byte(editor)) {
        typed.answer += static_cast<char>(c);
    }
    return typed;
}

std::vector<KeyEvent> text(const std::string& characters)
{
    std::vector<KeyEvent> events;
    for (const char c : characters) {
        events.push_back(down(0, static_cast<char16_t>(static_cast<unsigned char>(c))));
    }
    return events;
}

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<KeyEvent> enter = {down(virtual_key::enter, u'\r')};
const std::vector<KeyEvent> backspace = {down(virtual_key::backspace, 0x08)};
const std::vector<KeyEvent> ctrl_backspace = {down(virtual_key::backspace, 0x7F, left_ctrl_pressed)};
const std::vector<KeyEvent> escape = {down(virtual_key::escape, 0x1B)};
const std::vector<KeyEvent> ctrl_z = {down(vk_z, 0x1A, left_ctrl_pressed)};
const std::vector<KeyEvent> arrow = {down(vk_up, 0)};
const std::string rub = "\b \b";

TEST(WindowsKeys, AnswersEditedByTheWindowsKeys)
{
    const struct {
        const char* name;
        std::vector<KeyEvent> events;
        std::string answer;
        std::string echo;
        AnswerStep step;
    } cases[] = {
        {"Enter ends the answer", text("150") + enter + text("9"), "150", "150\n", AnswerStep::line_ended},
        {"Backspace erases one character", text("12") + backspace + text("3") + enter, "13", "12" + rub + "3\n",
         AnswerStep::line_ended},
        {"Backspace erases a UTF-8 character whole",
         std::vector<KeyEvent>{down(0, u'\u00e9')} + backspace + text("5") + enter, "5", "\xc3\xa9" + rub + "5\n",
         AnswerStep::line_ended},
        {"Ctrl+Backspace erases the last word", text("1000 junk") + ctrl_backspace + enter, "1000 ",
         "1000 junk" + rub + rub + rub + rub + "\n", AnswerStep::line_ended},
        {"Escape erases the whole answer", text("999") + escape + text("1000") + enter, "1000",
         "999" + rub + rub + rub + "1000\n", AnswerStep::line_ended},
        {"a cursor key leaves no trace", text("10") + arrow + text("00") + enter, "1000", "1000\n",
         AnswerStep::line_ended},
        {"Ctrl-Z then Enter on an empty answer ends the input", ctrl_z + enter, "", "^Z\n", AnswerStep::input_ended},
        {"after Ctrl-Z the answer goes on until Enter", ctrl_z + text("5"),
         "\x1a"
         "5",
         "^Z5", AnswerStep::goes_on},
        {"Ctrl-Z then Enter after text: the text is the answer, the input ends",
         text("12") + ctrl_z + text("7") + enter, "12", "12^Z7\n", AnswerStep::input_ended},
        {"a Ctrl-Z erased is forgotten", ctrl_z + backspace + text("5") + enter, "5", "^Z" + rub + rub + "5\n",
         AnswerStep::line_ended},
    };
    for (const auto& c : cases) {
        const Typed typed = type_events(c.events);
        EXPECT_EQ(typed.answer, c.answer) << c.name;
        EXPECT_EQ(typed.echo, c.echo) << c.name;
        EXPECT_EQ(typed.step, c.step) << c.name;
    }
}

TEST(WindowsKeys, ConsoleModesWhileTheProgramRuns)
{
    // A console's usual input mode: processed, line, echo, mouse, insert,
    // quick edit, extended flags, auto position.
    constexpr std::uint32_t usual_input = 0x01F7;
    EXPECT_EQ(key_input_mode(usual_input), 0x01E1U) << "no line input, echo or mouse; the rest kept";
    // Line input and window events on, Ctrl-C processing off, terminal sequences for keys.
    EXPECT_EQ(key_input_mode(0x020A), 0x0001U) << "Ctrl-C back with the console, keys as key events";
    EXPECT_EQ(program_output_mode(0x0000), 0x0003U) << "processed output, wrap at the end of a row";
    // Terminal sequences on and no return after a line feed, as Windows Terminal may leave them.
    EXPECT_EQ(program_output_mode(0x000C), 0x0007U) << "a line feed returns to the first column";
}

TEST(WindowsKeys, ControlEventsThatEndTheProgram)
{
    const struct {
        std::uint32_t event;
        bool ends;
    } cases[] = {
        {control_event::ctrl_c, true},  {control_event::ctrl_break, true}, {control_event::close, true},
        {control_event::logoff, false}, {control_event::shutdown, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(control_event_ends_program(c.event), c.ends) << "event " << c.event;
    }
    EXPECT_EQ(status_control_c_exit, 0xC000013AU);
}

}  // namespace
