#include "console/key_grammar.h"

namespace {

bool in_range(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

bool is_utf8_continuation(unsigned char c)
{
    return in_range(c, 0x80, 0xBF);
}

// ECMA-48: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, and one
// final byte 0x40-0x7E.
bool is_final_byte(unsigned char c)
{
    return in_range(c, 0x40, 0x7E);
}

KeyStep after_final_or_not(unsigned char c)
{
    return is_final_byte(c) ? KeyStep::complete : KeyStep::not_part;
}

KeyStep start_utf8_rest(KeyGrammar& grammar, unsigned char lead)
{
    grammar.utf8_left = utf8_continuation_count(lead);
    if (grammar.utf8_left == 0) {
        return KeyStep::complete;
    }
    grammar.state = KeyGrammar::State::utf8_rest;
    return KeyStep::goes_on;
}

// After ESC: a control sequence, a single shift, Alt with a key (ESC then
// the key's own bytes), or nothing, for the Escape key alone. A UTF-8
// continuation byte cannot follow ESC in any key, so it starts the next.
KeyStep after_escape(KeyGrammar& grammar, unsigned char c, bool after_alt)
{
    if (is_utf8_continuation(c)) {
        return KeyStep::not_part;
    }
    if (c == '[') {
        grammar.state = KeyGrammar::State::csi_start;
        return KeyStep::goes_on;
    }
    if (c == 'O') {
        grammar.state = KeyGrammar::State::single_shift;
        return KeyStep::goes_on;
    }
    if (c == escape_byte && !after_alt) {
        grammar.state = KeyGrammar::State::after_alt_escape;
        return KeyStep::goes_on;
    }
    if (c >= 0xC0) {
        return start_utf8_rest(grammar, c);
    }
    return KeyStep::complete;  // Alt with a one-byte key
}

KeyStep in_control_sequence(KeyGrammar& grammar, unsigned char c)
{
    if (in_range(c, 0x20, 0x3F)) {
        grammar.state = KeyGrammar::State::csi_parameters;
        return KeyStep::goes_on;
    }
    return after_final_or_not(c);
}

// Some terminals put a modifier parameter before the final byte of SS3.
KeyStep in_single_shift(unsigned char c)
{
    if (in_range(c, 0x30, 0x3F)) {
        return KeyStep::goes_on;
    }
    return after_final_or_not(c);
}

// A byte that does not continue the character (a Latin-1 terminal's single
// byte) is left for the next key.
KeyStep in_utf8_rest(KeyGrammar& grammar, unsigned char c)
{
    if (!is_utf8_continuation(c)) {
        return KeyStep::not_part;
    }
    --grammar.utf8_left;
    return grammar.utf8_left == 0 ? KeyStep::complete : KeyStep::goes_on;
}

}  // namespace

int utf8_continuation_count(unsigned char lead)
{
    if (lead >= 0xF8) {
        return 0;
    }
    if (lead >= 0xF0) {
        return 3;
    }
    if (lead >= 0xE0) {
        return 2;
    }
    return lead >= 0xC0 ? 1 : 0;
}

KeyStep start_key(KeyGrammar& grammar, unsigned char first)
{
    grammar = KeyGrammar{};
    if (first == escape_byte) {
        grammar.state = KeyGrammar::State::after_escape;
        return KeyStep::goes_on;
    }
    return start_utf8_rest(grammar, first);
}

KeyStep continue_key(KeyGrammar& grammar, unsigned char next)
{
    switch (grammar.state) {
    case KeyGrammar::State::after_escape:
        return after_escape(grammar, next, false);
    case KeyGrammar::State::after_alt_escape:
        return after_escape(grammar, next, true);
    case KeyGrammar::State::csi_start:
        if (next == '[') {  // the Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E
            grammar.state = KeyGrammar::State::linux_f_key;
            return KeyStep::goes_on;
        }
        return in_control_sequence(grammar, next);
    case KeyGrammar::State::csi_parameters:
        return in_control_sequence(grammar, next);
    case KeyGrammar::State::linux_f_key:
        return after_final_or_not(next);
    case KeyGrammar::State::single_shift:
        return in_single_shift(next);
    case KeyGrammar::State::utf8_rest:
        return in_utf8_rest(grammar, next);
    }
    return KeyStep::not_part;
}
