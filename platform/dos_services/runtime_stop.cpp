// The run-time error stop where C++ exceptions exist: thrown to main, which gives the
// terminal back and writes the line.
#include "platform/dos_services/runtime_error.hpp"

namespace dos_services {

void stop_with_runtime_error(ErrorCode code, CodeLocation where) { throw RuntimeStop{code, where}; }

}  // namespace dos_services
