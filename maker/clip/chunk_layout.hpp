// Where the player's HALVE starts afresh: the reader delivers a sound block
// in chunks of 20000 samples from the block's start, and each chunk is
// converted by itself; a clip is one sound block, continued by as many
// continuation blocks as its 24-bit length field asks for, each as full as
// the field allows (the first holds two bytes of its own before its samples).
#pragma once

#include <algorithm>
#include <cstdint>

#include "player/voc_data.hpp"
#include "player/voc_io.hpp"

namespace maker::clip {

inline constexpr std::int64_t FIRST_BLOCK_SAMPLES = VOC_IO::MAX_BLOCK_LENGTH - 2;  // after the time constant and pack bytes
inline constexpr std::int64_t CONTINUATION_SAMPLES = VOC_IO::MAX_BLOCK_LENGTH;

// The samples in the chunk that starts at sample `at` (a chunk's start):
// 20000, or fewer at the end of a block.
inline std::int64_t chunk_samples_from(std::int64_t at) {
    std::int64_t block_end = FIRST_BLOCK_SAMPLES;
    if (at >= FIRST_BLOCK_SAMPLES) {
        block_end += ((at - FIRST_BLOCK_SAMPLES) / CONTINUATION_SAMPLES + 1) * CONTINUATION_SAMPLES;
    }
    return std::min<std::int64_t>(VOC_DATA::MAX_DATA, block_end - at);
}

// The values HALVE sounds of a chunk of n samples: two per byte of (n - 1) / 2 bytes.
inline std::int64_t chunk_values(std::int64_t n) { return 2 * ((n - 1) / 2); }

}  // namespace maker::clip
