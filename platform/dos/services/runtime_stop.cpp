#include "platform/dos/services/runtime_stop.hpp"

#include "platform/dos/runtime/program_exit.hpp"

namespace dos {

void stop_with_runtime_error(const dos_services::RuntimeStop& stop) {
    dos_services::write_runtime_error(stop);
    exit_program(dos_services::exit_code_of(stop.code));
}

}  // namespace dos
