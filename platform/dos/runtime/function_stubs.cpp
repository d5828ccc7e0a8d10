// std::function's call of an empty target, which the launcher and the
// viewer never make: without exceptions a broken precondition ends the
// program, as the library stubs do for the others.
#include "platform/dos/runtime/program_exit.hpp"

namespace std {
[[noreturn]] void __throw_bad_function_call() { dos::exit_program(dos::BROKEN_PRECONDITION_EXIT_CODE); }
}  // namespace std
