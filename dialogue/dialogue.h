// The question-and-answer loop. Never returns: a zero temperature ends the program.
#pragma once

[[noreturn]] void run_dialogue();
