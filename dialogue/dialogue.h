// The question-and-answer loop.
#pragma once

#include "case_text/case_row.h"
#include "case_text/case_settings.h"
#include "gas/units.h"

// Told of each case once its report is written: a front end that shows more
// than the terminal (the web page's chart) takes the case's row here, with
// the settings it was filled with, as values, not from the text on the screen.
using CaseObserver = void (*)(const CaseRow& row, const CaseSettings& settings);

// Asked before each case page, once its key is in: a front end whose choices
// can change while the dialogue runs (the web page's options) gives the
// settings of the cases from then on, or returns false to keep those in
// force. The case under way is never changed.
using NextSettings = bool (*)(CaseSettings& settings);

// How a front end runs the dialogue, beyond its settings.
struct DialogueHooks {
    CaseObserver observe_case = nullptr;   // told of each case, if given
    NextSettings next_settings = nullptr;  // asked before each case, if given
    // Whether the opening pages are shown first (false with --skip-opening):
    // then the title page's key wait closes them, else the first case page
    // comes at once.
    bool opening_pages = true;
};

// Runs cases until a temperature of zero is answered (the end of the input
// reads as one); returns the program's exit status. A console failure ends
// the program from inside the console instead. The answers are in the given
// units; deg F and psia ask and report exactly as the calculator always has.
// Reference methods and the properties add lines below the report
// (format_page_extras); without them every byte is as always.
int run_dialogue(const CaseSettings& settings = {}, const DialogueHooks& hooks = {});
