// A sound's channels mixed to one, as every hosted home's sound reader
// does it: the same loop, so that the same file gives the same samples
// whichever home reads it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace sound_coding {

// Appends to `mono` each frame of `interleaved` (`channels` samples a
// frame) as the mean of its channels; a trailing part frame is left out.
void mix_down(std::span<const float> interleaved, std::size_t channels, std::vector<float>& mono);

}  // namespace sound_coding
