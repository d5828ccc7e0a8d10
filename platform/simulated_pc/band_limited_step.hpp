#pragma once
// One step of the speaker line as the 48 kHz output sees it through a
// low-pass below 20 kHz (a Kaiser-windowed sinc): for each phase of the step
// between two output samples, how much each of TAPS successive samples
// changes. A row adds up to exactly LINE_HIGH, so a run of steps never
// drifts: the output is 0 wherever the line has long been low and
// LINE_HIGH wherever it has long been high.
#include <array>
#include <cstdint>
#include <span>

namespace simulated_pc {

inline constexpr std::int32_t LINE_HIGH = 16384;

struct BandLimitedStep {
    // 1/2048 of a sample is 0.012 timer ticks. Coarser phases leave the
    // timing error of each step as spurs: a held level shows them near -72 dB
    // with 1024 phases and near -80 dB (the filter's own floor) with 2048.
    static constexpr int PHASES = 2048;
    static constexpr int TAPS = 32;
    // The step is felt this many samples before the sample it falls in (the
    // filter is centred, so the output is not delayed).
    static constexpr int LEAD = 14;
    // A row may be read shifted by up to SHIFTS samples, as WINDOW entries
    // that start on a multiple of SHIFTS: whole aligned vectors.
    static constexpr int SHIFTS = 16;
    static constexpr int WINDOW = TAPS + SHIFTS;

    // Slot p holds row p between SHIFTS zeros on each side: a power of two,
    // so that a position's row is found with shifts alone.
    static constexpr int SLOT = SHIFTS + TAPS + SHIFTS;
    std::array<std::int16_t, PHASES * SLOT> entries;

    std::span<const std::int16_t, TAPS> row(int phase) const {
        return std::span<const std::int16_t, TAPS>(entries.data() + phase * SLOT + SHIFTS, TAPS);
    }
    // WINDOW entries: `shift` zeros, the row, zeros.
    const std::int16_t* shifted(int phase, int shift) const { return entries.data() + phase * SLOT + SHIFTS - shift; }
};

// Made once, when the program is built. The change it makes from one sample
// to the next, summed over all the steps of any line whatever, stays inside
// 16 bits, and so does the level they add up to (make_step_table checks both).
const BandLimitedStep& band_limited_step();

}  // namespace simulated_pc
