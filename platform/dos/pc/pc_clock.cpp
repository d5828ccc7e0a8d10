#include "platform/dos/pc/pc_clock.hpp"

#include "platform/dos/services/ctrl_break.hpp"
#include "platform/dos/pc/pc_ports.hpp"
#include "platform/dos/pc/speaker_timer.hpp"

namespace dos {
namespace {

constexpr std::uint8_t LATCH_CHANNEL_0 = 0x00;
constexpr std::uint16_t PIC_COMMAND_PORT = 0x20;
constexpr std::uint8_t READ_REQUESTS = 0x0A;  // OCW3: the next read gives the request register
constexpr std::uint32_t TICKS_PER_DAY = 0x1800B0;  // where the BIOS sets the count back to 0 at midnight

// Timer ticks since the BIOS count's midnight: the tick count and the
// elapsed part of the current period, read together with interrupts off.
// A period that has just ended with its interrupt still pending counts.
std::uint64_t timer_ticks() {
    const Flags flags = mask_interrupts();
    out_byte(pc::TIMER_CONTROL_PORT, LATCH_CHANNEL_0);
    const std::uint8_t low = in_byte(pc::TIMER_COUNT_PORT);
    const std::uint8_t high = in_byte(pc::TIMER_COUNT_PORT);
    std::uint32_t ticks = bios_dword(pc::BIOS_TICKS_OFFSET);
    out_byte(PIC_COMMAND_PORT, READ_REQUESTS);
    const bool pending = (in_byte(PIC_COMMAND_PORT) & 1) != 0;
    restore_interrupts(flags);
    const auto elapsed = static_cast<std::uint16_t>(0x10000 - (high << 8 | low));
    if (pending && elapsed < 0x8000) ++ticks;
    return static_cast<std::uint64_t>(ticks) << 16 | elapsed;
}

}  // namespace

pc::SoundClock::Time PcClock::now() {
    dos::end_if_break_pressed();
    std::uint64_t t = timer_ticks() + past_midnights_;
    // Only the BIOS's midnight sets the count back by much.
    if (t + (static_cast<std::uint64_t>(TICKS_PER_DAY) << 15) < last_) {
        past_midnights_ += static_cast<std::uint64_t>(TICKS_PER_DAY) << 16;
        t += static_cast<std::uint64_t>(TICKS_PER_DAY) << 16;
    }
    last_ = t;
    if (!started_) {
        started_ = true;
        start_ = t;
    }
    const std::uint64_t since = t - start_;
    const std::uint64_t seconds = since / pc::TIMER_INPUT_HZ;
    const std::uint64_t rest = since % pc::TIMER_INPUT_HZ;
    return Time(static_cast<std::int64_t>(seconds * 1'000'000'000 + rest * 1'000'000'000 / pc::TIMER_INPUT_HZ));
}

void speaker_off() { out_byte(pc::SPEAKER_PORT, static_cast<std::uint8_t>(in_byte(pc::SPEAKER_PORT) & 0xFC)); }

}  // namespace dos
