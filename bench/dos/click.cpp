// CLICK.EXE: a 1 kHz beep (timer channel 2 through the speaker) until the
// BIOS tick has changed twice, then the speaker off: a mark on a capture
// from which the next program's first sound can be timed.
#include "platform/dos/pc/pc_ports.hpp"

extern "C" int main() {
    constexpr std::uint16_t COUNT = 1193;  // 1 kHz
    dos::out_byte(pc::TIMER_CONTROL_PORT, 0xB6);  // channel 2, low then high byte, square wave
    dos::out_byte(0x42, COUNT & 0xFF);
    dos::out_byte(0x42, COUNT >> 8);
    const std::uint8_t quiet = dos::in_byte(pc::SPEAKER_PORT);
    dos::out_byte(pc::SPEAKER_PORT, quiet | 3);
    for (int ticks = 0; ticks < 2; ++ticks) {
        const std::uint16_t t = dos::bios_word(pc::BIOS_TICKS_OFFSET);
        while (dos::bios_word(pc::BIOS_TICKS_OFFSET) == t) {
        }
    }
    dos::out_byte(pc::SPEAKER_PORT, quiet & 0xFC);
    return 0;
}
