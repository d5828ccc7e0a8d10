// The run-time error stop on DOS: the line, then the end with the error
// number as exit code, as the programs' runtime did.
#include "platform/dos/runtime_error.hpp"
#include "platform/pc_dos/runtime/program_exit.hpp"

namespace dos {

void stop_with_runtime_error(ErrorCode code, CodeLocation where) {
    write_runtime_error(code, where);
    exit_program(exit_code_of(code));
}

}  // namespace dos
