// How a table run reads and writes its table, as the command line chose
// it: one value, built once from the options and passed on by reference.
#pragma once

#include "case_text/case_inputs.h"
#include "case_text/case_settings.h"
#include "table/input_layout.h"

struct TableSettings {
    // The options' units (or the defaults) and reference methods. A
    // source's header may name the units where no option did.
    CaseSettings cases;
    // A unit an option named; a header that names another is refused.
    bool temperature_unit_set = false;
    bool pressure_unit_set = false;
    // The inputs an option gave for every case (--h2s): a column that gives
    // one of them too is refused.
    InputSet inputs_given_by_option = 0;
    // --pseudo-critical named a rule: a row's gas analysis keeps it rather
    // than taking Kay's.
    bool pseudo_critical_named = false;
    // --columns: the columns that give the inputs, by name or position.
    ColumnsOption columns;
    // Fields split by ';', tabs or spaces, and a comma for the decimal mark,
    // in the rows read and in those written.
    bool decimal_comma = false;
    // Every line through the strict reader: the fast path's reference, for tests.
    bool strict_only = false;
    // A progress line on standard error for a long file, where a person
    // sees it (--no-progress: never).
    bool show_progress = true;
};
