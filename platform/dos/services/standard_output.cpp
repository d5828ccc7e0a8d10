// Console output through DOS handle 1 (function 40h): DOS does the
// redirection, so a file named after ">" gets exactly these bytes.
#include "platform/dos_services/standard_output.hpp"

#include "platform/dos_services/files.hpp"

namespace dos_services {
namespace {
bool line_start = true;  // the state of handle 1, owned by this layer
constexpr Handle STANDARD_OUTPUT = 1;
}  // namespace

void put(std::string_view text) {
    if (text.empty()) return;
    // Function 40h moves at most 65535 bytes a call; texts are far shorter.
    std::size_t done = 0;
    while (done < text.size()) {
        const std::size_t part = text.size() - done < 0xFFFF ? text.size() - done : 0xFFFF;
        const Answer a = write(STANDARD_OUTPUT, text.data() + done, static_cast<std::uint16_t>(part));
        // A full disk or a closed handle: output to a device never fails on DOS.
        if (a.carry || a.value == 0) break;
        done += a.value;
    }
    line_start = text.back() == '\n';
}

void new_line() { put(LINE_END); }

bool at_line_start() { return line_start; }

}  // namespace dos_services
