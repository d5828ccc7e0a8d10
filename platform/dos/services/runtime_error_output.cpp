// The run-time error line on DOS: one character at a time through
// function 06h, which goes to standard output and checks for no break.
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos_services/standard_output.hpp"

namespace dos_services {

void write_runtime_error(const RuntimeStop& stop) {
    const std::string line = runtime_error_text(stop) + std::string(LINE_END);
    for (const char c : line) {
        std::uint16_t ax = 0x0600;
        std::uint16_t dx = static_cast<std::uint8_t>(c);
        __asm__ volatile("int $0x21" : "+a"(ax), "+d"(dx) : : "memory", "cc");
    }
}

}  // namespace dos_services
