// Text from outside the program (a file name, an argument, a field of a
// table) as a message on standard error shows it. A message must never act
// on the terminal it lands on, nor pass for a line the program wrote: so
// printable ASCII stands as it is, a backslash and both quote characters are
// escaped with a backslash, and every other byte is written \xHH. Names may
// also keep their UTF-8 characters, as a file name in another script is
// shown as the user typed it. Text longer than its limit is cut, with a
// visible "..." after the part shown.
#pragma once

#include <cstddef>
#include <string_view>

enum class MessageCharacters {
    ascii,  // every byte outside printable ASCII as \xHH
    utf8,   // well-formed UTF-8 characters kept, unless they are control characters
};

// How much room the escaped form of limit bytes can take, "..." included.
constexpr std::size_t escaped_capacity(std::size_t limit)
{
    return 4 * limit + 3;
}

// Writes text's escaped form to out, which holds escaped_capacity(limit)
// characters; returns its length. No more than limit bytes of text are shown.
std::size_t escape_message_text(std::string_view text, std::size_t limit, MessageCharacters characters, char* out);
