// The command tail as DOS left it in the program segment prefix, which
// starts the program's own segment: its length at 80h, the text from 81h.
#include "platform/dos/services/program_prefix.hpp"

// Placed at offset 0 by the linker script.
extern "C" const volatile std::uint8_t __program_prefix[0x100];

namespace dos_services {
namespace {

constexpr std::size_t TAIL_OFFSET = 0x80;

CommandTail process_tail;  // copied once at start, before any disk call can reuse the area

}  // namespace

void set_command_tail(const CommandTail& tail) { process_tail = tail; }

const CommandTail& command_tail() { return process_tail; }

}  // namespace dos_services

dos_services::CommandTail dos::tail_from_prefix() {
    const volatile std::uint8_t* prefix = __program_prefix + dos_services::TAIL_OFFSET;
    dos_services::CommandTail tail;
    const std::size_t length = prefix[0] < dos_services::TAIL_CAPACITY ? prefix[0] : dos_services::TAIL_CAPACITY;
    tail.length = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) tail.chars[i] = static_cast<char>(prefix[1 + i]);
    tail.chars[length] = '\r';
    return tail;
}
