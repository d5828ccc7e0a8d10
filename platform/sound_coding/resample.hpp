// A sound taken to another rate by libsamplerate's band-limited sinc
// converter, on every hosted home. Its conversion is plain C arithmetic
// over fixed coefficient tables (no maths-library call but exact ones), so
// Debian's library and the page's build of the same source give the same
// floats for the same samples.
#pragma once

#include <span>
#include <vector>

namespace sound_coding {

// What the samples are for, which chooses how they are converted
// (resample.cpp gives the converters and their reasons).
enum class Quality {
    // Samples a listener hears, such as the clip's own, which decide its bytes.
    kept,
    // Samples only measured, by a measure that looks no higher than 4.3 kHz
    // (STOI): the same pass band to 4.5 kHz at 10 kHz, a band edge less
    // steep above it, sooner (taken far down, in two steps).
    for_measure,
};

// The samples at `to_hz`, as many as their length at the new rate (at
// least one of a sound that has any), the filter's tail flushed and the
// rest, if any is missing, silence. Throws std::runtime_error with the
// library's words when it refuses the ratio.
std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz, Quality quality);

}  // namespace sound_coding
