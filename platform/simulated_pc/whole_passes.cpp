#include "platform/simulated_pc/whole_passes.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/pc/speaker_ports.hpp"

namespace simulated_pc {
namespace {

// Bit j: the speaker bit of write j.
std::uint32_t speaker_bits(const PassRow& row) {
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
void changes_of(PassChanges& c, std::uint32_t bits, bool before_high, const PassShape& shape, Tick ticks_per_access) {
    c.count = 0;
    const std::uint32_t previous = (bits << 1 | (before_high ? 1u : 0u)) & 0xFFFF;
    for (std::uint32_t changed = bits ^ previous; changed != 0; changed &= changed - 1) {
        const auto j = static_cast<std::uint32_t>(std::countr_zero(changed));
        c.at[c.count] = static_cast<std::uint16_t>(shape.write_access[j] * ticks_per_access);
        c.high[c.count] = ((bits >> j) & 1u) != 0;
        ++c.count;
    }
}

}  // namespace

void WholePasses::change_shape(const PassShape& shape, SpeakerLine* line) {
    // Runs held point at changes worked out for the shape before.
    if (run_count_ != 0) hand_runs(line);
    for (KnownRow& known : known_rows_) known.holds_a_row = false;
    shape_ = &shape;
    pass_ticks_ = shape.accesses * ticks_per_access_;
    // ceil(2^32 / pass): margin * it / 2^32 is margin / pass, truncated,
    // for every margin below 32768 and pass below 65536.
    pass_reciprocal_ = 0xFFFFFFFFull / static_cast<std::uint64_t>(std::max<Tick>(1, pass_ticks_)) + 1;
}

const PassChanges& WholePasses::work_out(KnownRow& known, const PassRow& row, bool before_high, SpeakerLine* line) {
    if (!known.holds_a_row || known.row != row) {
        // Runs held may point at what the entry holds.
        if (run_count_ != 0) hand_runs(line);
        known.row = row;
        known.holds_a_row = true;
        known.worked_out = {false, false};
    }
    const std::size_t level = before_high ? 1 : 0;
    changes_of(known.changes[level], speaker_bits(row), before_high, *shape_, ticks_per_access_);
    known.worked_out[level] = true;
    return known.changes[level];
}

}  // namespace simulated_pc
