// A windowed-sinc resampler, for the intelligibility estimate only: it takes
// the source and the render to the measure's 10 kHz in every home (the
// host's resampler serves the clip's own samples).
#pragma once

#include <span>
#include <vector>

namespace maker::clip {

std::vector<float> resample_for_measure(std::span<const float> in, double in_rate_hz, double out_rate_hz);

}  // namespace maker::clip
