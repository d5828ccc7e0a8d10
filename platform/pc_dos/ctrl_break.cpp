#include "platform/pc_dos/ctrl_break.hpp"

#include <cstdint>

#include "platform/pc_dos/int21.hpp"
#include "platform/pc_dos/runtime/program_exit.hpp"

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

void give_back_break_vector() { set_interrupt_vector(BIOS_BREAK_VECTOR, saved_bios_break); }

FarAddress here(void (*handler)()) { return {offset_of(reinterpret_cast<const void*>(handler)), code_segment()}; }

}  // namespace

void catch_ctrl_break() {
    saved_bios_break = interrupt_vector(BIOS_BREAK_VECTOR);
    on_exit(give_back_break_vector);
    set_interrupt_vector(BIOS_BREAK_VECTOR, here(dos_break_interrupt));
    set_interrupt_vector(DOS_BREAK_VECTOR, here(dos_break_by_dos));
}

void end_if_break_pressed() {
    if (dos_break_pressed != 0) exit_program(CTRL_BREAK_EXIT_CODE);
}

}  // namespace dos

extern "C" [[noreturn]] void dos_end_on_break() { dos::exit_program(dos::CTRL_BREAK_EXIT_CODE); }
