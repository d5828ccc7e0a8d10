#pragma once
// The PC's speaker and timer as every platform and the engine know them:
// the timer's input clock, the port numbers and the speaker line's bit.
#include <cstdint>

namespace pc {

// Timer (8253/8254) input clock: every channel counts at this rate.
inline constexpr std::uint32_t TIMER_INPUT_HZ = 1'193'180;

inline constexpr std::uint16_t TIMER_COUNT_PORT = 0x40;    // channel 0's count
inline constexpr std::uint16_t TIMER_CONTROL_PORT = 0x43;  // mode and latch commands
inline constexpr std::uint16_t SPEAKER_PORT = 0x61;        // system control port B

// Bit 1 of port 61h: the speaker line follows it at once.
inline constexpr std::uint8_t SPEAKER_DATA = 0x02;

// The BIOS timer-tick word, advanced by every timer interrupt: 0040:006Ch.
inline constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x0040;
inline constexpr std::uint16_t BIOS_TICKS_OFFSET = 0x006C;

}  // namespace pc
