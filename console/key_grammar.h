// Which bytes make one key at a terminal. A key that sends several bytes is
// taken whole, so a key wait closes once per key press and an answer never
// takes in the tail of a cursor or function key.
//
// The grammar is fed one byte at a time and knows nothing of where the bytes
// come from. A terminal sends the bytes of one key in one write, so they
// arrive together: the caller gives each byte after the first a short wait
// (key_rest_wait_ms), and when none comes in that time the key is complete.
// That is how the Escape key alone is told from the start of a sequence.
#pragma once

// How long the rest of a key is waited for after its first byte.
constexpr int key_rest_wait_ms = 50;

constexpr unsigned char escape_byte = 0x1B;

// What a byte does to the key being read.
enum class KeyStep {
    goes_on,   // the byte is part of the key, and more may follow
    complete,  // the byte is part of the key, and it is its last
    not_part,  // the byte is not part of the key: the key ended before it
};

struct KeyGrammar {
    enum class State {
        after_escape,      // ESC taken: what follows decides
        after_alt_escape,  // ESC ESC taken: Alt with a key that itself begins with ESC
        csi_start,         // ESC [ taken
        csi_parameters,    // parameter or intermediate bytes taken
        linux_f_key,       // ESC [ [ taken: the Linux console's F1 to F5
        single_shift,      // ESC O taken
        utf8_rest,         // a UTF-8 lead byte taken
    };
    State state = State::after_escape;
    int utf8_left = 0;
};

// How many continuation bytes a UTF-8 character with this lead byte has: 0
// for ASCII, a continuation byte itself or a byte that leads nothing.
int utf8_continuation_count(unsigned char lead);

// The first byte of a key: goes_on if more bytes may belong to it, complete
// if it is a key by itself.
KeyStep start_key(KeyGrammar& grammar, unsigned char first);

// A further byte, after start_key or continue_key said goes_on.
KeyStep continue_key(KeyGrammar& grammar, unsigned char next);
