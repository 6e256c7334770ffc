// The question-and-answer loop.
#pragma once

// Runs cases until a temperature of zero is answered (the end of the input
// reads as one); returns the program's exit status. A console failure ends
// the program from inside the console instead.
int run_dialogue();
