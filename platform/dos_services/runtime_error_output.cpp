// The run-time error line, one character at a time through standard output.
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos_services/standard_output.hpp"

namespace dos_services {

void write_runtime_error(ErrorCode code, CodeLocation where) {
    const std::string line = runtime_error_text(code, where) + std::string(LINE_END);
    for (const char c : line) put(std::string_view(&c, 1));
}

}  // namespace dos_services
