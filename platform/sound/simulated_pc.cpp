#include "platform/sound/simulated_pc.hpp"

#include <algorithm>
#include <limits>

namespace sound {
namespace {

constexpr Tick NEVER = std::numeric_limits<Tick>::max();
constexpr std::uint8_t LATCH_COMMAND = 0;  // access bits 00 in a control word
constexpr std::uint8_t ACCESS_LOW = 1;
constexpr std::uint8_t ACCESS_HIGH = 2;

constexpr std::uint8_t low_byte(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
constexpr std::uint8_t high_byte(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

}  // namespace

SimulatedPc::SimulatedPc(const Start& start, SpeakerLine* line)
    : ticks_per_access_(start.ticks_per_access),
      whole_passes_(start.whole_passes),
      speaker_port_(start.speaker_port),
      line_(line),
      // The BIOS programmed the timer a while ago: its last interrupt came
      // 65536 - next_bios_tick_in ticks before the start.
      origin_(start.next_bios_tick_in - 65536),
      next_interrupt_(start.next_bios_tick_in),
      bios_ticks_(start.bios_ticks) {}

std::uint16_t SimulatedPc::count_at(Tick tick) const {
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

void SimulatedPc::write_timer_control(std::uint8_t value) {
    const unsigned channel = value >> 6;
    const std::uint8_t access_bits = (value >> 4) & 3;
    // Channels 1 and 2 and the read-back command play no part in the sound.
    if (channel == 0) {
        if (access_bits == LATCH_COMMAND) {
            // A second latch before the first is read changes nothing.
            if (!latched_) {
                latch_ = count_at(now_);
                latched_ = true;
            }
        } else {
            take_interrupts();
            frozen_count_ = count_at(now_);
            std::uint8_t mode = (value >> 1) & 7;
            if (mode > 5) mode -= 4;  // 6 and 7 are aliases of 2 and 3
            mode_ = mode;
            access_mode_ = access_bits;
            // The channel stops until its count is written.
            counting_ = false;
            latched_ = false;
            read_high_next_ = false;
            write_high_next_ = false;
            next_interrupt_ = NEVER;
        }
    }
    access();
}

void SimulatedPc::load_count(std::uint32_t reload) {
    reload_ = reload == 0 ? 65536 : reload;
    origin_ = now_;
    counting_ = true;
    next_interrupt_ = origin_ + reload_;
}

void SimulatedPc::write_timer_count(std::uint8_t value) {
    switch (access_mode_) {
        case ACCESS_LOW:
            load_count(value);
            break;
        case ACCESS_HIGH:
            load_count(static_cast<std::uint32_t>(value) << 8);
            break;
        default:
            if (!write_high_next_) {
                low_written_ = value;
                write_high_next_ = true;
            } else {
                write_high_next_ = false;
                load_count(low_written_ | static_cast<std::uint32_t>(value) << 8);
            }
            break;
    }
    access();
}

std::uint8_t SimulatedPc::read_timer_count() {
    const std::uint16_t count = latched_ ? latch_ : count_at(now_);
    std::uint8_t byte;
    switch (access_mode_) {
        case ACCESS_LOW:
            byte = low_byte(count);
            latched_ = false;
            break;
        case ACCESS_HIGH:
            byte = high_byte(count);
            latched_ = false;
            break;
        default:
            if (!read_high_next_) {
                byte = low_byte(count);
                read_high_next_ = true;
            } else {
                byte = high_byte(count);
                read_high_next_ = false;
                latched_ = false;
            }
            break;
    }
    access();
    return byte;
}

void SimulatedPc::take_interrupts() {
    if (!interrupts_enabled_ || now_ < next_interrupt_) return;
    // Interrupts that fell due while masked are taken now.
    const Tick taken = (now_ - next_interrupt_) / reload_ + 1;
    bios_ticks_ = static_cast<std::uint16_t>(bios_ticks_ + taken);
    next_interrupt_ += taken * reload_;
}

std::uint16_t SimulatedPc::read_bios_ticks() {
    take_interrupts();
    const std::uint16_t value = bios_ticks_;
    access();
    return value;
}

void SimulatedPc::run_passes(const std::array<std::uint8_t, 16>& row, std::uint16_t deadline) {
    // A pass in accesses: writes 0 to 14, the latch, write 15, two reads.
    constexpr Tick PASS_ACCESSES = 19;
    constexpr Tick LATCH_ACCESS = 15;
    constexpr std::uint16_t PASSED = 0x8000;
    if (!whole_passes_) return;
    // Steady: the port holds the row's last value, the channel counts down
    // in mode 2 with no latch or byte pending.
    if (speaker_port_ != row[15] || !counting_ || mode_ != 2 || latched_ || access_mode_ != 3 || read_high_next_) return;
    const Tick pass = PASS_ACCESSES * ticks_per_access_;
    const Tick start = now_;
    const Tick latch = start + LATCH_ACCESS * ticks_per_access_;
    // Up to the next interrupt the count is the ticks left until it.
    const std::uint16_t count = count_at(latch);
    if (latch >= next_interrupt_ || count != static_cast<std::uint16_t>((next_interrupt_ - latch) & 0xFFFF)) return;
    const auto margin = static_cast<std::uint16_t>(count - deadline);
    if (margin >= PASSED) return;
    // The count falls by one pass's ticks from pass to pass: this many tests
    // find the deadline not yet passed.
    Tick passes = margin / pass + 1;
    // The last pass's last access stays before the next interrupt and flush.
    passes = std::min(passes, (std::min(next_interrupt_, next_flush_) - 1 - start) / pass);

    std::array<Tick, 16> change_at{};
    std::array<bool, 16> change_high{};
    std::size_t changes_per_pass = 0;
    std::uint8_t before = row[15];
    for (std::size_t j = 0; j < row.size(); ++j) {
        if (((row[j] ^ before) & pc::SPEAKER_DATA) != 0) {
            // Write 15 comes after the latch.
            change_at[changes_per_pass] = static_cast<Tick>(j < 15 ? j : j + 1) * ticks_per_access_;
            change_high[changes_per_pass] = (row[j] & pc::SPEAKER_DATA) != 0;
            ++changes_per_pass;
        }
        before = row[j];
    }
    // The log is handed on when it fills: it must not fill inside.
    if (changes_per_pass > 0) {
        passes = std::min(passes, static_cast<Tick>((changes_.size() - 1 - change_count_) / changes_per_pass));
    }
    if (passes <= 0) return;
    for (Tick i = 0; i < passes; ++i) {
        const Tick at = start + i * pass;
        for (std::size_t c = 0; c < changes_per_pass; ++c) changes_[change_count_++] = {at + change_at[c], change_high[c]};
    }
    now_ = start + passes * pass;
    whole_passes_run_ += passes;
}

void SimulatedPc::idle_until(Tick tick) {
    if (tick > now_) now_ = tick;
    flush();
}

void SimulatedPc::flush() {
    if (line_ != nullptr) line_->follow({changes_.data(), change_count_}, now_);
    change_count_ = 0;
    next_flush_ = now_ + FLUSH_INTERVAL;
}

}  // namespace sound
