#include "platform/dos/services/break_check.hpp"

#include <cstdint>

#include "platform/dos/services/int21.hpp"
#include "platform/dos/runtime/program_exit.hpp"

namespace dos {
namespace {

// An interrupt handler that does nothing: one IRET, in the program's segment.
constexpr std::uint8_t IRET = 0xCF;
const std::uint8_t ignore_interrupt[] = {IRET};

constexpr std::uint8_t BIOS_BREAK_VECTOR = 0x1B;
constexpr std::uint8_t DOS_BREAK_VECTOR = 0x23;

// DOS puts INT 23h back from the program segment prefix at the end, not INT 1Bh.
dos::FarAddress saved_bios_break{};

void give_back_bios_break() { dos::set_interrupt_vector(BIOS_BREAK_VECTOR, saved_bios_break); }

}  // namespace

void break_check_off() {
    // Function 33h, 01h: DOS checks for Ctrl-C only in its console calls.
    dos::Registers r;
    r.ax = 0x3301;
    r.dx = 0;
    dos::call_dos(r);
    saved_bios_break = dos::interrupt_vector(BIOS_BREAK_VECTOR);
    dos::on_exit(give_back_bios_break);
    const dos::FarAddress ignore{dos::offset_of(ignore_interrupt), dos::code_segment()};
    dos::set_interrupt_vector(BIOS_BREAK_VECTOR, ignore);
    dos::set_interrupt_vector(DOS_BREAK_VECTOR, ignore);
}

}  // namespace dos
