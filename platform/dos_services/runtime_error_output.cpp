// The run-time error line, one character at a time through standard output,
// and the end of a program it stops where main gives the exit code.
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos_services/standard_output.hpp"

namespace dos_services {

void write_runtime_error(const RuntimeStop& stop) {
    const std::string line = runtime_error_text(stop) + std::string(LINE_END);
    for (const char c : line) put(std::string_view(&c, 1));
}

int end_with_runtime_error(const RuntimeStop& stop) {
    write_runtime_error(stop);
    return exit_code_of(stop.code);
}

}  // namespace dos_services
