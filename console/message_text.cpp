#include "console/message_text.h"

namespace {

constexpr std::string_view cut_mark = "...";

bool is_printable_ascii(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

// How many bytes the well-formed UTF-8 character at text[at] takes: 0 when
// it is not one (an invalid or cut sequence, an overlong form, a surrogate,
// beyond U+10FFFF) or when it is a C1 control character (U+0080 to U+009F).
std::size_t utf8_character_length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (c < low || c > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    const bool c1_control = lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    return c1_control ? 0 : length;
}

char hex_digit(unsigned value)
{
    return "0123456789abcdef"[value & 0xF];
}

}  // namespace

std::size_t escape_message_text(std::string_view text, std::size_t limit, MessageCharacters characters, char* out)
{
    const bool cut = text.size() > limit;
    const std::size_t shown = cut ? limit - cut_mark.size() : text.size();
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < shown) {
        const auto c = static_cast<unsigned char>(text[at]);
        const std::size_t character =
            characters == MessageCharacters::utf8 && c >= 0x80 ? utf8_character_length(text, at) : 0;
        if (character > 0 && at + character <= shown) {
            for (std::size_t i = 0; i < character; ++i) {
                out[written++] = text[at++];
            }
            continue;
        }
        if (c == '\\' || c == '"' || c == '\'') {
            out[written++] = '\\';
            out[written++] = static_cast<char>(c);
        } else if (is_printable_ascii(c)) {
            out[written++] = static_cast<char>(c);
        } else {
            out[written++] = '\\';
            out[written++] = 'x';
            out[written++] = hex_digit(c >> 4U);
            out[written++] = hex_digit(c);
        }
        ++at;
    }
    if (cut) {
        written += cut_mark.copy(out + written, cut_mark.size());
    }
    return written;
}
