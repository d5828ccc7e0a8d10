#pragma once
// The run-time error stop on DOS: the line, then the end with the error
// number as exit code at once, nothing tidied up, as the programs' runtime
// did. Callable from anywhere, so that a stop deep in the text's storage
// needs no way back to main.
#include "platform/dos_services/runtime_error.hpp"

namespace dos {

[[noreturn]] void stop_with_runtime_error(const dos_services::RuntimeStop& stop);

}  // namespace dos
