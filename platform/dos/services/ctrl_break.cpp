#include "platform/dos/services/ctrl_break.hpp"

#include <cstdint>

#include "platform/dos/services/int21.hpp"
#include "platform/dos/pc/pc_ports.hpp"
#include "platform/dos/runtime/program_exit.hpp"

// Set by the INT 1Bh handler in the start-up code.
extern "C" volatile std::uint8_t dos_break_pressed;
volatile std::uint8_t dos_break_pressed = 0;

extern "C" void dos_break_interrupt();
extern "C" void dos_break_by_dos();

namespace dos {
namespace {

constexpr std::uint8_t BIOS_BREAK_VECTOR = 0x1B;
constexpr std::uint8_t DOS_BREAK_VECTOR = 0x23;

// DOS puts INT 23h back from the program segment prefix at the end, but not INT 1Bh.
FarAddress saved_bios_break;

void give_back_break_vector() { dos::set_interrupt_vector(BIOS_BREAK_VECTOR, saved_bios_break); }

// The BIOS keyboard buffer in the BIOS data area: a ring of (scan code,
// character) words between the start and end offsets, read at the head.
constexpr std::uint16_t BUFFER_HEAD = 0x1A;
constexpr std::uint16_t BUFFER_TAIL = 0x1C;
constexpr std::uint16_t BUFFER_START = 0x80;
constexpr std::uint16_t BUFFER_END = 0x82;
constexpr std::uint8_t CTRL_C = 0x03;

bool take_waiting_ctrl_c() {
    const dos::Flags flags = dos::mask_interrupts();
    const std::uint16_t head = dos::bios_word(BUFFER_HEAD);
    const bool found = head != dos::bios_word(BUFFER_TAIL) && (dos::bios_word(head) & 0xFF) == CTRL_C;
    if (found) {
        const std::uint16_t next = static_cast<std::uint16_t>(head + 2);
        dos::set_bios_word(BUFFER_HEAD, next >= dos::bios_word(BUFFER_END) ? dos::bios_word(BUFFER_START) : next);
    }
    dos::restore_interrupts(flags);
    return found;
}

FarAddress here(void (*handler)()) { return {offset_of(reinterpret_cast<const void*>(handler)), code_segment()}; }

}  // namespace

void catch_ctrl_break() {
    saved_bios_break = dos::interrupt_vector(BIOS_BREAK_VECTOR);
    dos::on_exit(give_back_break_vector);
    dos::set_interrupt_vector(BIOS_BREAK_VECTOR, here(dos_break_interrupt));
    dos::set_interrupt_vector(DOS_BREAK_VECTOR, here(dos_break_by_dos));
}

void end_if_break_pressed() {
    if (dos_break_pressed != 0 || take_waiting_ctrl_c()) dos::exit_program(dos::CTRL_BREAK_EXIT_CODE);
}

}  // namespace dos

extern "C" [[noreturn]] void dos_end_on_break() { dos::exit_program(dos::CTRL_BREAK_EXIT_CODE); }
