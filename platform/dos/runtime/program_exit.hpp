#pragma once
// The one way out of a DOS program: what the program changed in the machine
// is put back (interrupt vectors, the speaker), then DOS function 4Ch.
#include <cstdint>

namespace dos {

// A broken precondition of the library (no exceptions to report it with).
inline constexpr int BROKEN_PRECONDITION_EXIT_CODE = 255;

// Run once on the way out, in the reverse order of registration. A program
// registers at most a few (the break vectors, the speaker).
using ExitStep = void (*)();
void on_exit(ExitStep step);

[[noreturn]] void exit_program(int exit_code);

}  // namespace dos

extern "C" [[noreturn]] void dos_exit(int exit_code);
