// Which bytes make one key: the grammar fed byte by byte, as a terminal's
// input would feed it, with the end of each text standing for a wait in
// which nothing more came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_grammar.h"

namespace {

// How many bytes at the start of text make one key.
std::size_t first_key_length(const std::string& text)
{
    KeyGrammar grammar;
    KeyStep step = start_key(grammar, static_cast<unsigned char>(text[0]));
    std::size_t taken = 1;
    while (step == KeyStep::goes_on && taken < text.size()) {
        step = continue_key(grammar, static_cast<unsigned char>(text[taken]));
        if (step != KeyStep::not_part) {
            ++taken;
        }
    }
    return taken;
}

std::vector<std::string> split_into_keys(std::string text)
{
    std::vector<std::string> keys;
    while (!text.empty()) {
        const std::size_t length = first_key_length(text);
        keys.push_back(text.substr(0, length));
        text.erase(0, length);
    }
    return keys;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::size_t key_length;
};

TEST(KeyGrammar, HowManyBytesMakeTheFirstKey)
{
    const KeyCase cases[] = {
        {"a letter", "ab", 1},
        {"Enter", "\r\n", 1},
        {"Escape alone, nothing after it in time", "\x1b", 1},
        {"Up", "\x1b[Ax", 3},
        {"Ctrl+Right with parameters", "\x1b[1;5Cx", 6},
        {"F5 as CSI 15 ~", "\x1b[15~x", 5},
        {"CSI cut short by the wait", "\x1b[1;5", 5},
        {"CSI broken by a byte that is no final byte", "\x1b[1\x1b", 3},
        {"F1 as SS3", "\x1bOPx", 3},
        {"Shift+F1 as SS3 with a modifier", "\x1bO2Px", 4},
        {"SS3 broken by a control byte", "\x1bO\r", 2},
        {"Linux console F1", "\x1b[[Ax", 4},
        {"Linux console F-key cut short", "\x1b[[1", 3},
        {"Alt+a",
         "\x1b"
         "ab",
         2},
        {"Alt+Up", "\x1b\x1b[Ax", 4},
        {"Alt+Escape", "\x1b\x1b\x1b\x1b", 3},
        {"Alt+SS3 key", "\x1b\x1bOQx", 4},
        {"Alt with a UTF-8 character", "\x1b\xc3\xa9x", 3},
        {"Escape then a stray continuation byte", "\x1b\xa9", 1},
        {"two-byte UTF-8", "\xc3\xa9x", 2},
        {"three-byte UTF-8", "\xe2\x82\xac\xe2", 3},
        {"four-byte UTF-8", "\xf0\x9f\x98\x80\x80", 4},
        {"a Latin-1 byte before ASCII",
         "\xe9"
         "a",
         1},
        {"UTF-8 cut short by the wait", "\xe2\x82", 2},
        {"UTF-8 broken by ASCII",
         "\xe2\x82"
         "a",
         2},
        {"a lone continuation byte", "\x80\x80", 1},
        {"a byte that leads nothing", "\xf8\x80\x80", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_key_length(c.bytes), c.key_length) << c.name;
    }
}

TEST(KeyGrammar, AStreamOfTypedAheadKeysSplitsAtEachKey)
{
    const std::vector<std::string> expected = {"a", "\x1b[A", "\x1bOP", "\xc3\xa9", "\x1b\x1b[B", "\r", "\x1b"};
    std::string stream;
    for (const auto& key : expected) {
        stream += key;
    }
    EXPECT_EQ(split_into_keys(stream), expected);
}

TEST(KeyGrammar, Utf8LengthsFromTheLeadByte)
{
    struct LeadCase {
        unsigned char lead;
        int continuation_bytes;
    };
    const LeadCase cases[] = {{'a', 0},  {0x7F, 0}, {0x80, 0}, {0xBF, 0}, {0xC0, 1}, {0xDF, 1},
                              {0xE0, 2}, {0xEF, 2}, {0xF0, 3}, {0xF7, 3}, {0xF8, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_continuation_count(c.lead), c.continuation_bytes) << static_cast<int>(c.lead);
    }
}

}  // namespace
