#pragma once
// The PC's own speaker port and timer for the speaker engine: every access
// is one IN or OUT, inlined into the engine's passes.
#include <cstdint>

#include "platform/dos/services/ctrl_break.hpp"
#include "platform/dos/pc/pc_ports.hpp"

namespace dos {

class SpeakerAndTimer final {
public:
    using InterruptState = Flags;

    std::uint8_t read_speaker_port() { return in_byte(pc::SPEAKER_PORT); }
    void write_speaker_port(std::uint8_t v) { out_byte(pc::SPEAKER_PORT, v); }
    void write_timer_control(std::uint8_t v) { out_byte(pc::TIMER_CONTROL_PORT, v); }
    std::uint8_t read_timer_count() { return in_byte(pc::TIMER_COUNT_PORT); }
    void write_timer_count(std::uint8_t v) { out_byte(pc::TIMER_COUNT_PORT, v); }
    InterruptState mask_interrupts() { return dos::mask_interrupts(); }
    // Once a pass of the engine, with interrupts allowed again: the place
    // where a Ctrl-Break pressed during a sound ends the program.
    void restore_interrupts(InterruptState state) {
        dos::restore_interrupts(state);
        dos::end_if_break_pressed();
    }
    std::uint16_t read_bios_ticks() { return bios_word(pc::BIOS_TICKS_OFFSET); }
    // A read of port 61h: an ISA bus cycle, the timer's recovery time.
    void io_delay() { static_cast<void>(in_byte(pc::SPEAKER_PORT)); }
};

// The speaker line low and its gate closed: the state every way out leaves.
void speaker_off();

}  // namespace dos
