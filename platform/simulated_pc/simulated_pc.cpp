#include "platform/simulated_pc/simulated_pc.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace simulated_pc {
namespace {

constexpr Tick NEVER = std::numeric_limits<Tick>::max();
// A pass of the speaker engine in accesses: writes 0 to 14, the latch, write 15, two reads.
constexpr Tick PASS_ACCESSES = 19;
constexpr std::uint8_t LATCH_COMMAND = 0;  // access bits 00 in a control word
constexpr std::uint8_t ACCESS_LOW = 1;
constexpr std::uint8_t ACCESS_HIGH = 2;

constexpr std::uint8_t low_byte(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
constexpr std::uint8_t high_byte(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

}  // namespace

SimulatedPc::SimulatedPc(const Start& start, SpeakerLine* line)
    : ticks_per_access_(start.ticks_per_access),
      whole_passes_(start.whole_passes),
      // ceil(2^32 / pass): margin * it / 2^32 is margin / pass, truncated,
      // for every margin below 32768 and pass below 65536.
      pass_reciprocal_(0xFFFFFFFFull / static_cast<std::uint64_t>(std::max<Tick>(1, PASS_ACCESSES * start.ticks_per_access)) + 1),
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

namespace {

// Bit j: the speaker bit of write j.
std::uint32_t speaker_bits(const std::array<std::uint8_t, 16>& row) {
    static_assert(pc::SPEAKER_DATA == 0x02);
    std::uint64_t half[2];
    std::memcpy(half, row.data(), sizeof half);
    std::uint32_t bits = 0;
    for (int h = 0; h < 2; ++h) {
        // Bit 1 of each byte moved to bit 0, then all eight gathered into
        // the top byte, byte k's at bit k (bytes in memory order: little-endian).
        const std::uint64_t ones = (half[h] >> 1) & 0x0101010101010101ULL;
        bits |= static_cast<std::uint32_t>((ones * 0x0102040810204080ULL) >> 56) << (8 * h);
    }
    return bits;
}

// The changes of a pass whose writes have speaker bits `bits`, after a pass
// or write that left the line high or low.
void changes_of(PassChanges& c, std::uint32_t bits, bool before_high, Tick ticks_per_access) {
    c.count = 0;
    const std::uint32_t previous = (bits << 1 | (before_high ? 1u : 0u)) & 0xFFFF;
    for (std::uint32_t changed = bits ^ previous; changed != 0; changed &= changed - 1) {
        const int j = std::countr_zero(changed);
        // Write 15 comes after the latch.
        c.at[c.count] = static_cast<std::uint16_t>((j < 15 ? j : j + 1) * ticks_per_access);
        c.high[c.count] = ((bits >> j) & 1u) != 0;
        ++c.count;
    }
}

}  // namespace

// The same writes after the same level change the line the same way: each
// is worked out once. The engine's rows stay where they are, so a row's
// place picks its entry, which keeps a copy of the row it holds.
inline const PassChanges& SimulatedPc::pass_changes(const std::array<std::uint8_t, 16>& row, bool before_high) {
    KnownRow& known = known_rows_[reinterpret_cast<std::uintptr_t>(&row) / sizeof row % known_rows_.size()];
    const std::size_t level = before_high ? 1 : 0;
    if (known.holds_a_row && known.row == row && known.worked_out[level]) return known.changes[level];
    return work_out(known, row, before_high);
}

const PassChanges& SimulatedPc::work_out(KnownRow& known, const std::array<std::uint8_t, 16>& row, bool before_high) {
    if (!known.holds_a_row || known.row != row) {
        // Runs held may point at what the entry holds.
        if (run_count_ != 0) hand_runs();
        known.row = row;
        known.holds_a_row = true;
        known.worked_out = {false, false};
    }
    const std::size_t level = before_high ? 1 : 0;
    changes_of(known.changes[level], speaker_bits(row), before_high, ticks_per_access_);
    known.worked_out[level] = true;
    return known.changes[level];
}

bool SimulatedPc::run_passes(const std::array<std::uint8_t, 16>& row, std::uint16_t deadline) {
    constexpr Tick LATCH_ACCESS = 15;
    constexpr std::uint16_t PASSED = 0x8000;
    if (!whole_passes_ || PASS_ACCESSES * ticks_per_access_ > 0xFFFF) return false;
    // The channel counts down in mode 2 with no latch or byte pending.
    if (!counting_ || mode_ != 2 || latched_ || access_mode_ != 3 || read_high_next_) return false;
    const Tick pass = PASS_ACCESSES * ticks_per_access_;
    const Tick start = now_;
    const Tick latch = start + LATCH_ACCESS * ticks_per_access_;
    // Up to the next interrupt the count is the ticks left until it: the
    // next interrupt is due at the end of the count's current round.
    const Tick left = next_interrupt_ - latch;
    if (left <= 0 || left > reload_) return false;
    const auto count = static_cast<std::uint16_t>(left & 0xFFFF);
    // The count falls by one pass's ticks from pass to pass: the hold ends
    // with the first pass whose test finds the deadline passed.
    const auto margin = static_cast<std::uint16_t>(count - deadline);
    const Tick holding = margin >= PASSED ? 1 : static_cast<Tick>(margin * pass_reciprocal_ >> 32) + 2;
    // The last pass's last access stays before the next interrupt.
    const Tick passes = start + holding * pass < next_interrupt_ ? holding : (next_interrupt_ - 1 - start) / pass;
    if (passes <= 0) return false;

    if (change_count_ > 0) {
        if (line_ != nullptr) line_->follow({changes_.data(), change_count_}, start);
        change_count_ = 0;
    }
    // (Finding the changes may hand on the runs held.)
    const bool ends_high = (row[15] & pc::SPEAKER_DATA) != 0;
    const PassChanges& steady = pass_changes(row, ends_high);
    // The first pass starts from the line as the last one left it, most often the same.
    const PassChanges& first = speaker_high() == ends_high ? steady : pass_changes(row, speaker_high());
    PassRun& run = runs_[run_count_++];
    run.start = start;
    run.length = pass;
    run.count = passes;
    run.first = &first;
    run.steady = &steady;
    speaker_port_ = row[15];
    now_ = run.end();
    if (run_count_ == runs_.size() || now_ >= next_flush_) {
        hand_runs();
        next_flush_ = now_ + FLUSH_INTERVAL;
    }
    whole_passes_run_ += passes;
    return passes == holding;
}

void SimulatedPc::idle_until(Tick tick) {
    if (tick > now_) now_ = tick;
    flush();
}

void SimulatedPc::hand_runs() {
    if (line_ != nullptr) line_->follow_passes({runs_.data(), run_count_});
    run_count_ = 0;
}

void SimulatedPc::flush() {
    if (run_count_ != 0) hand_runs();
    if (line_ != nullptr) line_->follow({changes_.data(), change_count_}, now_);
    change_count_ = 0;
    next_flush_ = now_ + FLUSH_INTERVAL;
}

}  // namespace simulated_pc
