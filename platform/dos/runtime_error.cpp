/*
 * Builds the run-time error line as text and sends it, with its line end, to put.
 */
#include "platform/dos/runtime_error.hpp"

#include <cstdio>

#include "platform/dos/standard_output.hpp"

namespace dos {

std::string runtime_error_text(ErrorCode code, CodeLocation where) {
    // Error 203 at 0012:0ABC takes 31 characters and the closing zero, so 48 leaves room.
    char text[48];
    std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(code),
                  static_cast<unsigned>(where.segment), static_cast<unsigned>(where.offset));
    return text;
}

void write_runtime_error(ErrorCode code, CodeLocation where) {
    const std::string line = runtime_error_text(code, where) + std::string(LINE_END);
    for (const char c : line) put(std::string_view(&c, 1));
}

}  // namespace dos
