// Text from outside as messages show it: what is escaped, what UTF-8 keeps,
// and where a long text is cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/message_text.h"

namespace {

std::string escaped(const std::string& text, std::size_t limit, MessageCharacters characters)
{
    std::vector<char> out(escaped_capacity(limit));
    return {out.data(), escape_message_text(text, limit, characters, out.data())};
}

TEST(MessageText, EscapesWhatATerminalWouldActOnAndCutsLongText)
{
    const struct {
        std::string text;
        MessageCharacters characters;
        std::string shown;
    } cases[] = {
        {"cases.csv", MessageCharacters::utf8, "cases.csv"},
        {"a\"b'c\\d", MessageCharacters::ascii, "a\\\"b\\'c\\\\d"},
        {std::string("\x00\x07\x1b\n\r\t\x7f", 7), MessageCharacters::utf8, "\\x00\\x07\\x1b\\x0a\\x0d\\x09\\x7f"},
        {"\xd0\xb4\xd0\xb0\xd0\xbd.csv", MessageCharacters::utf8, "\xd0\xb4\xd0\xb0\xd0\xbd.csv"},
        {"\xd0\xb4", MessageCharacters::ascii, "\\xd0\\xb4"},
        // A C1 control (CSI as U+009B), an overlong slash, a surrogate, a
        // character cut short and one beyond U+10FFFF: each byte escaped.
        {"\xc2\x9b", MessageCharacters::utf8, "\\xc2\\x9b"},
        {"\xc0\xaf", MessageCharacters::utf8, "\\xc0\\xaf"},
        {"\xed\xa0\x80", MessageCharacters::utf8, "\\xed\\xa0\\x80"},
        {"\xe2\x82", MessageCharacters::utf8, "\\xe2\\x82"},
        {"\xf4\x90\x80\x80", MessageCharacters::utf8, "\\xf4\\x90\\x80\\x80"},
        {"\xf0\x9f\x98\x80", MessageCharacters::utf8, "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escaped(c.text, 40, c.characters), c.shown) << c.shown;
    }
}

TEST(MessageText, LongTextKeepsItsStartAndShowsTheCut)
{
    EXPECT_EQ(escaped(std::string(10, 'a'), 10, MessageCharacters::ascii), std::string(10, 'a'));
    EXPECT_EQ(escaped(std::string(11, 'a'), 10, MessageCharacters::ascii), std::string(7, 'a') + "...");
    // The cut never splits a UTF-8 character: one that does not fit whole is
    // shown as its bytes.
    EXPECT_EQ(escaped("abcdef\xd0\xb4xyz", 10, MessageCharacters::utf8), "abcdef\\xd0...");
    // Every byte escaped still fits the capacity.
    EXPECT_EQ(escaped(std::string(50, '\x1b'), 10, MessageCharacters::ascii).size(), 7 * 4 + 3);
}

}  // namespace
