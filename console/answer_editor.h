// One answer line at a terminal, edited and echoed by the program as it is
// typed: the console is in a key mode of its own, so the program, not the
// terminal, rubs out and reprints. The editor knows nothing of where keys
// come from or where the echo goes: the platform feeds it and gives it a sink
// for the echo.
#pragma once

#include <cstddef>

// Where the echo of an answer goes.
struct EchoSink {
    void (*write)(void* context, const char* text, std::size_t length);
    void* context;
};

// Writes the echo of one typed byte to sink as a terminal shows it: a
// control character as ^X (ESC as ^[, DEL as ^?), a tab as one blank, any
// other byte as it is. So an echo never moves the cursor or starts a screen
// sequence, whether the byte was typed or came down a pipe.
void echo_typed_byte(const EchoSink& sink, unsigned char c);
// The same bytes into out (room for 2); returns how many.
std::size_t shown_typed_byte(unsigned char c, char* out);

// As long as a POSIX terminal's own line: it takes no more either.
constexpr std::size_t answer_line_capacity = 4095;

struct AnswerEditor {
    unsigned char text[answer_line_capacity];
    std::size_t length = 0;
    std::size_t handed_on = 0;
    bool literal_next = false;
    bool end_echoed = false;  // the echo of the answer's end has moved to a new row
    EchoSink echo{};
};

// Empties the line for a new answer; the echo goes to sink.
void start_answer(AnswerEditor& editor, EchoSink sink);

// The editing actions, whichever keys the platform maps to them.
void add_answer_byte(AnswerEditor& editor, unsigned char c);  // kept and echoed, unless the line is full
void erase_answer_char(AnswerEditor& editor);                 // the last character, a UTF-8 one whole
void erase_answer_word(AnswerEditor& editor);                 // the last word and the blanks after it
void erase_answer(AnswerEditor& editor);                      // the whole line
void reprint_answer(AnswerEditor& editor);                    // on a new row, after ^R
void echo_answer_text(AnswerEditor& editor);                  // the line so far, shown as it was typed
void echo_answer_end(AnswerEditor& editor);                   // Enter: the echo moves to a new row

// The next byte of the edited line, or -1 once all of it is handed on.
int hand_on_answer_byte(AnswerEditor& editor);

// The editing keys of a terminal, as its settings name them; no_key where a
// key is not set (or its extension is off).
constexpr int no_key = -1;
struct EditingKeys {
    int erase = no_key;
    int kill = no_key;
    int word_erase = no_key;
    int reprint = no_key;
    int literal_next = no_key;
    int end_of_file = no_key;
    int end_of_line = no_key;
    int end_of_line_2 = no_key;
};

// What one byte typed at a terminal did to the answer.
enum class AnswerStep {
    goes_on,         // edited or kept: read the next byte
    line_ended,      // Enter (or another line end): the answer is complete
    input_ended,     // the end of input, for good: Ctrl-D on an empty line, a Ctrl-Z byte
    escape_started,  // ESC: the caller takes and drops the rest of that key
};

// Applies one byte typed at a terminal, with the terminal's editing keys.
AnswerStep feed_answer_byte(AnswerEditor& editor, const EditingKeys& keys, unsigned char c);
