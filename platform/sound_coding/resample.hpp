// A sound taken to another rate by libsamplerate's band-limited sinc
// converter, on every hosted home. Its conversion is plain C arithmetic
// over fixed coefficient tables (no maths-library call but exact ones), so
// Debian's library and the page's build of the same source give the same
// floats for the same samples.
#pragma once

#include <span>
#include <vector>

namespace sound_coding {

// The samples at `to_hz`, as many as their length at the new rate (at
// least one of a sound that has any), the filter's tail flushed and the
// rest, if any is missing, silence. Throws std::runtime_error with the
// library's words when it refuses the ratio.
std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz);

}  // namespace sound_coding
