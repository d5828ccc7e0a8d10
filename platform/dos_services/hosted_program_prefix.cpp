// The command tail made from main's arguments and kept for the run, as
// DOS keeps it in the program segment prefix.
#include "platform/dos_services/program_prefix.hpp"

namespace dos_services {
namespace {
CommandTail process_tail;  // written once at start, like the PSP itself
}

CommandTail make_command_tail(int argc, const char* const* argv) {
    CommandTail tail;
    std::size_t n = 0;
    for (int i = 1; i < argc && n < TAIL_CAPACITY; ++i) {
        if (i > 1) tail.chars[n++] = ' ';
        for (const char* p = argv[i]; *p != '\0' && n < TAIL_CAPACITY; ++p) tail.chars[n++] = *p;
    }
    tail.length = static_cast<std::uint8_t>(n);
    tail.chars[n] = '\r';
    return tail;
}

void set_command_tail(const CommandTail& tail) { process_tail = tail; }

const CommandTail& command_tail() { return process_tail; }

}  // namespace dos_services
