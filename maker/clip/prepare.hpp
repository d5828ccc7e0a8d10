// A sound prepared as the voice clip: 8-bit unsigned samples chosen so that
// the player's HALVE turns them into the levels the preparation chose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace maker::clip {

// The rate a clip is written at: the voice file's time constant, and the
// rate the player really plays it at (the timer's divisor rounds it).
struct ClipRate {
    std::uint8_t time_constant = 0;
    double playing_rate_hz = 0.0;
};

// The rate for a rate asked for (none: the default the measure shows best).
// A Refusal (maker/host.hpp) when it is outside what the player takes.
ClipRate clip_rate(std::optional<double> asked_hz);

struct PreparedClip {
    ClipRate rate;
    // 8-bit unsigned, as the blocks hold them, one after the other.
    std::vector<std::uint8_t> samples;
    // The samples of each block: a sound block, then continuation blocks,
    // each at most one chunk of HALVE's (chunk_layout.hpp), adding up to
    // the samples. HALVE starts afresh at every block, and the samples were
    // chosen for exactly those chunks.
    std::vector<std::size_t> blocks;
    int levels_used = 0;                // of the speaker's 16
    double clipped_share = 0.0;         // of the samples, 0 to 1
};

// Mono samples in -1 to 1, already at rate.playing_rate_hz.
PreparedClip prepare_clip(std::span<const float> samples, ClipRate rate);

class SoundReader;  // maker/clip/sound_reader.hpp

// The estimated intelligibility (STOI, 0 to 1) of the prepared clip as the
// `pc` speaker model sounds it, against the source at the same rate; both
// are taken to the measure's rate by the home's resampler (its converter for
// samples only measured).
double intelligibility_estimate(std::span<const float> source, const PreparedClip& clip, SoundReader& sounds);

}  // namespace maker::clip
