// The run-time error stop on DOS: the line, then the end with the error
// number as exit code, as the programs' runtime did.
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos/runtime/program_exit.hpp"

namespace dos_services {

void stop_with_runtime_error(ErrorCode code, CodeLocation where) {
    write_runtime_error(code, where);
    dos::exit_program(exit_code_of(code));
}

}  // namespace dos_services
