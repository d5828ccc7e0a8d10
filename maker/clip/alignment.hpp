// Where a render lies against its source: the delay (in samples, the render
// later by that much) that makes them agree best, by cross-correlation.
#pragma once

#include <span>
#include <vector>

namespace maker::clip {

// The best delay in 0 .. max_delay.
int best_delay(std::span<const float> source, std::span<const float> render, int max_delay);

// The render moved earlier by `delay` and cut or padded to the source's length.
std::vector<float> aligned(std::span<const float> render, int delay, std::size_t length);

}  // namespace maker::clip
