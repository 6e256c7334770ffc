// The question-and-answer loop.
#pragma once

#include "gas/units.h"

// Runs cases until a temperature of zero is answered (the end of the input
// reads as one); returns the program's exit status. A console failure ends
// the program from inside the console instead. The answers are in the given
// units; deg F and psia ask and report exactly as the calculator always has.
int run_dialogue(const UnitChoice& units = {});
