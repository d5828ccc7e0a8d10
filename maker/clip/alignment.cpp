#include "maker/clip/alignment.hpp"

#include <algorithm>
#include <cmath>

namespace maker::clip {
namespace {

// The signals are compared by their envelopes (squared, smoothed over a few
// samples), not their waveforms: the speaker and HALVE change the phase of
// what they pass (the plain recipe sounds the source's differences), which
// leaves the envelope where it was.
constexpr double ENVELOPE_SMOOTHING = 0.9;
// The delay is found on the opening stretch only: it does not change along a render.
constexpr std::size_t COMPARED_SAMPLES = 100'000;

std::vector<double> envelope(std::span<const float> x) {
    std::vector<double> e(x.size());
    double level = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        level = ENVELOPE_SMOOTHING * level + (1.0 - ENVELOPE_SMOOTHING) * x[i] * x[i];
        e[i] = level;
    }
    double mean = 0.0;
    for (double v : e) mean += v;
    mean /= std::max<std::size_t>(e.size(), 1);
    for (double& v : e) v -= mean;
    return e;
}

}  // namespace

int best_delay(std::span<const float> source, std::span<const float> render, int max_delay) {
    const std::vector<double> s = envelope(source);
    const std::vector<double> r = envelope(render);
    int best = 0;
    double best_score = -1e300;
    for (int d = 0; d <= max_delay; ++d) {
        if (r.size() <= static_cast<std::size_t>(d)) break;
        const std::size_t n = std::min({s.size(), r.size() - d, COMPARED_SAMPLES});
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) sum += s[i] * r[i + d];
        if (sum > best_score) {
            best_score = sum;
            best = d;
        }
    }
    return best;
}

std::vector<float> aligned(std::span<const float> render, int delay, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    for (std::size_t i = 0; i < length && i + delay < render.size(); ++i) out[i] = render[i + delay];
    return out;
}

}  // namespace maker::clip
