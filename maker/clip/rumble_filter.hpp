// DC and rumble removed: the small speaker sounds nothing under 300 Hz, so
// whatever lies there would only use up the levels' range (and an offset
// would move HALVE's samples off the middle); a gentle slope under the
// speech's lowest band keeps HALVE's samples in their range.
#pragma once

#include <span>

namespace maker::clip {

void remove_rumble(std::span<float> samples, double rate_hz);

}  // namespace maker::clip
