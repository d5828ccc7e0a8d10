// The filters the measure and the converter share: a Gaussian blur and an
// area-averaging resize.
#pragma once

#include "maker/title/plane.hpp"

namespace maker::title {

// Blurs by a Gaussian of these standard deviations (pixels across and down),
// the edges repeated outward; cut at three sigmas.
Plane gaussian_blur(const Plane& plane, double sigma_x, double sigma_y);

// The weights of an area average from `from` samples to `to` samples: output
// i covers the input interval [i * from / to, (i + 1) * from / to).
struct AreaWeights {
    struct Tap {
        int first = 0;                // first input sample
        std::vector<float> weights;  // summing to 1
    };
    std::vector<Tap> taps;  // one per output sample
};
AreaWeights area_weights(double first, double length, int from, int to);

// Each output pixel the mean of the input area it covers.
Plane area_resize(const Plane& plane, int width, int height);

}  // namespace maker::title
