// The program's own entry point, renamed so the fuzzing process can call it
// once per input; end_program then unwinds back to the caller.
#define main veldran_main
#include "dialogue/main.cpp"  // NOLINT(bugprone-suspicious-include)
#undef main
