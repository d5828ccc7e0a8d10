// The few library functions that header-only parts of the standard library
// call on a failed precondition (string_view::substr out of range and the
// like), and the compiler's hooks. Without exceptions a broken
// precondition ends the program, as an assertion would.
#include "platform/dos/runtime/program_exit.hpp"

namespace {
[[noreturn]] void broken_precondition() { dos::exit_program(dos::BROKEN_PRECONDITION_EXIT_CODE); }
}  // namespace

namespace std {
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { broken_precondition(); }
[[noreturn]] void __throw_out_of_range(const char*) { broken_precondition(); }
[[noreturn]] void __throw_length_error(const char*) { broken_precondition(); }
[[noreturn]] void __throw_logic_error(const char*) { broken_precondition(); }
[[noreturn]] void __throw_bad_alloc() { broken_precondition(); }
[[noreturn]] void __throw_bad_array_new_length() { broken_precondition(); }
}  // namespace std

extern "C" {
[[noreturn]] void __cxa_pure_virtual() { broken_precondition(); }
}
