// Standard input on DOS: function 4406h tells whether a byte waits (the
// keyboard for the console, not yet at its end for a file) without reading.
#include "platform/dos_services/standard_input.hpp"

#include "platform/dos/services/int21.hpp"

namespace dos_services {

Answer input_status(Handle handle) {
    dos::Registers r;
    r.ax = 0x4406;
    r.bx = handle;
    const bool carry = dos::call_dos(r);
    return {carry, carry ? r.ax : static_cast<std::uint16_t>(r.ax & 0xFF)};
}


// The console hands over keystrokes as they come on DOS: nothing to change.
KeystrokeInput::KeystrokeInput() = default;
KeystrokeInput::~KeystrokeInput() = default;

void restore_terminal_input() noexcept {}

}  // namespace dos_services
