// The 16-level quantisation: each sample written is chosen, through an exact
// model of the player's HALVE, for the level it makes the speaker line take,
// with the rounding error fed back (noise shaping) so that it falls outside
// the speech band, where the small speaker sounds little of it; a short
// search over paths of such choices keeps the one whose error is least
// heard, and the speech is driven past the end levels for loudness.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "maker/clip/prepare.hpp"

namespace maker::clip {

struct ShapedLevels {
    std::vector<std::uint8_t> samples;  // as written, chunk by chunk
    std::vector<std::size_t> blocks;    // the samples of each chunk, each a block of its own
    std::vector<std::uint8_t> levels;   // the level each value sounds, in order
    std::size_t overloaded = 0;         // values the drive took past the top or bottom level
};

// `signal` in -1 to 1 (full scale the speaker's loudest), one value a
// sample; `speech` false where it pauses (the line is held still there).
ShapedLevels shape_levels(std::span<const float> signal, const std::vector<bool>& speech, ClipRate rate);

}  // namespace maker::clip
