// What the DOS player needs of a slow PC at a rate: between two chunks it
// reads and prepares the next one while the speaker waits, so the clip
// lasts longer there than its samples do.
#pragma once

namespace maker::clip {

// Measured in DOSBox (doc/dos.md, "The pause between chunks"): 12.8
// instructions a sample read and prepared; a slow 386SX runs about 2000
// instructions a millisecond.
inline constexpr double PREPARATION_INSTRUCTIONS_PER_SAMPLE = 12.8;
inline constexpr double SLOW_PC_INSTRUCTIONS_PER_SECOND = 2.0e6;
// More pause than this share of the sound's own time is falling behind:
// the gaps are heard as stutter and the clip outlasts its picture.
inline constexpr double LONGEST_SLOW_PC_LAG = 0.10;

// How much longer than its samples a clip at rate_hz lasts on the slow PC, as a share.
constexpr double slow_pc_lag(double rate_hz) {
    return rate_hz * PREPARATION_INSTRUCTIONS_PER_SAMPLE / SLOW_PC_INSTRUCTIONS_PER_SECOND;
}

// The highest rate at which the slow PC keeps up.
constexpr double highest_slow_pc_rate() {
    return LONGEST_SLOW_PC_LAG * SLOW_PC_INSTRUCTIONS_PER_SECOND / PREPARATION_INSTRUCTIONS_PER_SAMPLE;
}

}  // namespace maker::clip
