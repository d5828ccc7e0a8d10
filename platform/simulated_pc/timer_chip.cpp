#include "platform/simulated_pc/timer_chip.hpp"

#include <limits>

namespace simulated_pc {
namespace {

constexpr Tick NEVER = std::numeric_limits<Tick>::max();
constexpr std::uint8_t LATCH_COMMAND = 0;  // access bits 00 in a control word
constexpr std::uint8_t ACCESS_LOW = 1;
constexpr std::uint8_t ACCESS_HIGH = 2;

constexpr std::uint8_t low_byte(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
constexpr std::uint8_t high_byte(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

constexpr unsigned channel_of(std::uint8_t control) { return control >> 6; }
constexpr std::uint8_t access_bits_of(std::uint8_t control) { return (control >> 4) & 3; }

}  // namespace

// The last interrupt came 65536 - next_interrupt_in ticks before the start.
TimerChip::TimerChip(Tick next_interrupt_in) : origin_(next_interrupt_in - 65536), next_interrupt_(next_interrupt_in) {}

std::uint16_t TimerChip::count_at(Tick tick) const {
    if (!counting_) return frozen_count_;
    const Tick elapsed = tick - origin_;
    const Tick reload = reload_;
    Tick count;
    switch (mode_) {
        case 2:  // rate generator: reload, reload - 1, ..., 1, reload, ...
            count = reload - elapsed % reload;
            break;
        case 3: {  // square wave: falls by two per tick, reloading every half period
            const Tick half = (reload + 1) / 2;
            count = reload - 2 * (elapsed % half);
            break;
        }
        default:  // the one-shot modes: falls by one and wraps through zero
            count = reload - elapsed;
            break;
    }
    return static_cast<std::uint16_t>(count & 0xFFFF);
}

void TimerChip::write_control(std::uint8_t value, Tick now) {
    if (channel_of(value) != 0) return;
    if (access_bits_of(value) == LATCH_COMMAND) {
        // A second latch before the first is read changes nothing.
        if (!latched_) {
            latch_ = count_at(now);
            latched_ = true;
        }
        return;
    }
    frozen_count_ = count_at(now);
    std::uint8_t mode = (value >> 1) & 7;
    if (mode > 5) mode -= 4;  // 6 and 7 are aliases of 2 and 3
    mode_ = mode;
    access_mode_ = access_bits_of(value);
    // The channel stops until its count is written.
    counting_ = false;
    latched_ = false;
    read_high_next_ = false;
    write_high_next_ = false;
    next_interrupt_ = NEVER;
}

void TimerChip::load_count(std::uint32_t reload, Tick now) {
    reload_ = reload == 0 ? 65536 : reload;
    origin_ = now;
    counting_ = true;
    next_interrupt_ = origin_ + reload_;
}

void TimerChip::write_count(std::uint8_t value, Tick now) {
    switch (access_mode_) {
        case ACCESS_LOW:
            load_count(value, now);
            break;
        case ACCESS_HIGH:
            load_count(static_cast<std::uint32_t>(value) << 8, now);
            break;
        default:
            if (!write_high_next_) {
                low_written_ = value;
                write_high_next_ = true;
            } else {
                write_high_next_ = false;
                load_count(low_written_ | static_cast<std::uint32_t>(value) << 8, now);
            }
            break;
    }
}

std::uint8_t TimerChip::read_count(Tick now) {
    const std::uint16_t count = latched_ ? latch_ : count_at(now);
    switch (access_mode_) {
        case ACCESS_LOW:
            latched_ = false;
            return low_byte(count);
        case ACCESS_HIGH:
            latched_ = false;
            return high_byte(count);
        default:
            if (!read_high_next_) {
                read_high_next_ = true;
                return low_byte(count);
            }
            read_high_next_ = false;
            latched_ = false;
            return high_byte(count);
    }
}

}  // namespace simulated_pc
