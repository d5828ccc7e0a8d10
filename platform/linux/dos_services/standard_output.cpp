/*
 * Writes text straight to handle 1 and remembers whether the last text ended with a line break,
 * which at_line_start reports.
 */
#include "platform/dos_services/standard_output.hpp"

#include <unistd.h>

#include <cerrno>

namespace dos_services {
namespace {
bool line_start = true;  // the state of handle 1, owned by this layer
}

void put(std::string_view text) {
    // Empty text leaves the line state as it was; back() below needs a character.
    if (text.empty()) return;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(1, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    line_start = text.back() == '\n';
}

void new_line() { put(LINE_END); }

bool at_line_start() { return line_start; }

}  // namespace dos_services
