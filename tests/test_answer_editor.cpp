// The answer editor fed the bytes a terminal sends, with a terminal's usual
// editing keys: what the answer holds, what is echoed, and how it ends.
#include <gtest/gtest.h>

#include <string>

#include "console/answer_editor.h"

namespace {

constexpr char erase = 0x7F;         // ^?
constexpr char kill = 0x15;          // ^U
constexpr char word_erase = 0x17;    // ^W
constexpr char reprint = 0x12;       // ^R
constexpr char literal_next = 0x16;  // ^V
constexpr char end_of_file = 0x04;   // ^D

EditingKeys usual_keys()
{
    EditingKeys keys;
    keys.erase = erase;
    keys.kill = kill;
    keys.word_erase = word_erase;
    keys.reprint = reprint;
    keys.literal_next = literal_next;
    keys.end_of_file = end_of_file;
    return keys;
}

void append_echo(void* context, const char* text, std::size_t length)
{
    static_cast<std::string*>(context)->append(text, length);
}

struct Edited {
    std::string answer;
    std::string echo;
    AnswerStep step = AnswerStep::goes_on;
};

// Feeds typed until a byte ends the answer or the bytes run out.
Edited edit(const std::string& typed, const EditingKeys& keys = usual_keys())
{
    Edited result;
    AnswerEditor editor;
    start_answer(editor, EchoSink{append_echo, &result.echo});
    for (const char c : typed) {
        result.step = feed_answer_byte(editor, keys, static_cast<unsigned char>(c));
        if (result.step != AnswerStep::goes_on) {
            break;
        }
    }
    for (int c = hand_on_answer_byte(editor); c >= 0; c = hand_on_answer_byte(editor)) {
        result.answer += static_cast<char>(c);
    }
    return result;
}

const char* name_of(AnswerStep step)
{
    switch (step) {
    case AnswerStep::goes_on:
        return "goes on";
    case AnswerStep::line_ended:
        return "line ended";
    case AnswerStep::input_ended:
        return "input ended";
    case AnswerStep::escape_started:
        return "escape started";
    }
    return "?";
}

struct EditCase {
    const char* name;
    std::string typed;
    std::string answer;
    std::string echo;
    AnswerStep step;
};

void check(const EditCase& c, const EditingKeys& keys = usual_keys())
{
    const Edited got = edit(c.typed, keys);
    EXPECT_EQ(got.answer, c.answer) << c.name;
    EXPECT_EQ(got.echo, c.echo) << c.name;
    EXPECT_STREQ(name_of(got.step), name_of(c.step)) << c.name;
}

const std::string rub = "\b \b";

TEST(AnswerEditor, EditingKeysTable)
{
    const EditCase cases[] = {
        {"Enter as CR", "150\r", "150", "150\n", AnswerStep::line_ended},
        {"Enter as LF", "150\nx", "150", "150\n", AnswerStep::line_ended},
        {"erase one character",
         "15\x7f"
         "0\r",
         "10", "15" + rub + "0\n", AnswerStep::line_ended},
        {"^H erases whatever stty says", "15\b\r", "1", "15" + rub + "\n", AnswerStep::line_ended},
        {"erase on an empty line echoes nothing",
         "\x7f\x7f"
         "5\r",
         "5", "5\n", AnswerStep::line_ended},
        {"a UTF-8 character goes whole, one column", "a\xc3\xa9\x7f", "a", "a\xc3\xa9" + rub, AnswerStep::goes_on},
        {"a control character shows as ^X and rubs out two columns", "a\x01\x7f", "a", "a^A" + rub + rub,
         AnswerStep::goes_on},
        {"a tab shows as one blank", "1\t2", "1\t2", "1 2", AnswerStep::goes_on},
        {"word erase takes the word and the blanks after it", "12 34  \x17", "12 ", "12 34  " + rub + rub + rub + rub,
         AnswerStep::goes_on},
        {"word erase with no word left takes the blanks",
         "   \x17"
         "7",
         "7", "   " + rub + rub + rub + "7", AnswerStep::goes_on},
        {"kill takes the whole line",
         "1.5e3\x15"
         "9",
         "9", "1.5e3" + rub + rub + rub + rub + rub + "9", AnswerStep::goes_on},
        {"reprint on a new row", "1\t2\x12", "1\t2", "1 2^R\n1 2", AnswerStep::goes_on},
        {"literal-next keeps an erase key", "\x16\x7f", "\x7f", "^?", AnswerStep::goes_on},
        {"literal-next keeps Enter", "\x16\r", "\r", "^M", AnswerStep::goes_on},
        {"literal-next keeps Escape", "\x16\x1b", "\x1b", "^[", AnswerStep::goes_on},
        {"end of file on an empty line ends the input", "\x04", "", "", AnswerStep::input_ended},
        {"end of file inside a line does nothing",
         "5\x04"
         "0\r",
         "50", "50\n", AnswerStep::line_ended},
        {"end of file after erasing all ends the input", "5\x7f\x04", "", "5" + rub, AnswerStep::input_ended},
        {"a Ctrl-Z byte ends the input anywhere, keeping the line", "5\x1a", "5", "5", AnswerStep::input_ended},
        {"Escape asks for its key to be dropped", "5\x1b[A", "5", "5", AnswerStep::escape_started},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

TEST(AnswerEditor, KeysNotSetAreOrdinaryCharacters)
{
    EditingKeys keys = usual_keys();
    keys.word_erase = no_key;  // as with the terminal's extensions off
    keys.reprint = no_key;
    keys.literal_next = no_key;
    keys.kill = no_key;
    keys.end_of_file = no_key;
    const EditCase cases[] = {
        {"word erase", "ab\x17", "ab\x17", "ab^W", AnswerStep::goes_on},
        {"reprint", "a\x12", "a\x12", "a^R", AnswerStep::goes_on},
        {"literal-next", "\x16\x7f", "", "^V" + rub + rub, AnswerStep::goes_on},
        {"kill", "a\x15", "a\x15", "a^U", AnswerStep::goes_on},
        {"end of file", "\x04\r", "\x04", "^D\n", AnswerStep::line_ended},
    };
    for (const auto& c : cases) {
        check(c, keys);
    }
}

TEST(AnswerEditor, OtherLineEndKeysEndTheAnswer)
{
    EditingKeys keys = usual_keys();
    keys.end_of_line = ';';
    keys.end_of_line_2 = '#';
    check({"first", "12;3", "12", "12\n", AnswerStep::line_ended}, keys);
    check({"second", "12#3", "12", "12\n", AnswerStep::line_ended}, keys);
}

TEST(AnswerEditor, AFullLineTakesNoMoreAndEchoesNothingMore)
{
    const std::string full(answer_line_capacity, '7');
    const Edited got = edit(full + "89\r");
    EXPECT_EQ(got.answer, full);
    EXPECT_EQ(got.echo, full + "\n");
    EXPECT_EQ(got.step, AnswerStep::line_ended);
    const Edited erased = edit(full + "9\x7f\r");
    EXPECT_EQ(erased.answer, full.substr(1)) << "the erase takes the last kept character";
}

TEST(AnswerEditor, StartingAgainForgetsTheLastAnswer)
{
    std::string echo;
    AnswerEditor editor;
    start_answer(editor, EchoSink{append_echo, &echo});
    EXPECT_EQ(feed_answer_byte(editor, usual_keys(), '\x16'), AnswerStep::goes_on);
    EXPECT_EQ(feed_answer_byte(editor, usual_keys(), '4'), AnswerStep::goes_on);
    EXPECT_EQ(hand_on_answer_byte(editor), '4');
    start_answer(editor, EchoSink{append_echo, &echo});
    EXPECT_EQ(hand_on_answer_byte(editor), -1);
    EXPECT_EQ(feed_answer_byte(editor, usual_keys(), '\x16'), AnswerStep::goes_on);
    start_answer(editor, EchoSink{append_echo, &echo});
    EXPECT_EQ(feed_answer_byte(editor, usual_keys(), '\r'), AnswerStep::line_ended)
        << "a literal-next left pending belongs to the answer before";
}

}  // namespace
