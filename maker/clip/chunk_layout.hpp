// Where the player's HALVE starts afresh: the reader delivers a sound block
// in chunks of 20000 samples from the block's start (a continuation block's
// start too), and each chunk is converted by itself. The clip is written as
// one sound block and continuation blocks of at most one chunk each, cut
// where the preparation chose (prepare.hpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/voc_data.hpp"

namespace maker::clip {

// The most samples in one of the clip's blocks: one chunk.
inline constexpr std::size_t MOST_BLOCK_SAMPLES = VOC_DATA::MAX_DATA;

// The values HALVE sounds of a chunk of n samples: two per byte of (n - 1) / 2 bytes.
inline constexpr std::int64_t chunk_values(std::int64_t n) { return 2 * ((n - 1) / 2); }

}  // namespace maker::clip
