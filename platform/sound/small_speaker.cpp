#include "platform/sound/small_speaker.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/audio_output.hpp"

namespace sound {
namespace {

using Section = SmallSpeaker::Section;

constexpr double HIGH_PASS_HZ = 300;
constexpr double CONE_LOW_PASS_HZ = 4000;
constexpr double CASE_LOW_PASS_HZ = 1500;
// A third-order Bessel filter's pole pair.
constexpr double CONE_QUALITY = 0.691;
constexpr double RATE_HZ = OUTPUT_RATE_HZ;

// The bilinear transform's pre-warped frequency.
double warped(double hz) { return std::tan(std::numbers::pi * hz / RATE_HZ); }

Section normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    const double b = b0 / a0;
    return {b, (b1 - a1 * b0 / a0) / a0, (b2 - a2 * b0 / a0) / a0, a1 / a0, a2 / a0};
}

// Second order, quality q: Butterworth for q = 1/sqrt(2).
Section high_pass(double hz, double q) {
    const double k = warped(hz);
    const double a0 = 1 + k / q + k * k;
    return normalised(1, -2, 1, a0, 2 * (k * k - 1), 1 - k / q + k * k);
}
Section low_pass(double hz, double q) {
    const double k = warped(hz);
    const double a0 = 1 + k / q + k * k;
    return normalised(k * k, 2 * k * k, k * k, a0, 2 * (k * k - 1), 1 - k / q + k * k);
}
// Two first-order low-passes in one section.
Section low_pass_pair(double hz1, double hz2) {
    const double k1 = warped(hz1);
    const double k2 = warped(hz2);
    // (k1 (1 + z^-1) / ((1 + k1) + (k1 - 1) z^-1)) times the same for k2.
    const double p1 = k1 - 1;
    const double p2 = k2 - 1;
    return normalised(k1 * k2, 2 * k1 * k2, k1 * k2, (1 + k1) * (1 + k2), (1 + k1) * p2 + (1 + k2) * p1, p1 * p2);
}

}  // namespace

SmallSpeaker::SmallSpeaker()
    : sections_{high_pass(HIGH_PASS_HZ, std::numbers::sqrt2 / 2),
                // The cone's pair; its first-order pole joins the case's in one section.
                low_pass(CONE_LOW_PASS_HZ, CONE_QUALITY), low_pass_pair(CONE_LOW_PASS_HZ, CASE_LOW_PASS_HZ)} {}

void SmallSpeaker::shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) {
    // The filter's state in registers for the block, not in memory from sample to sample.
    std::array<Section, 3> s = sections_;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double x = static_cast<double>(line[i]);
        // The clamp is never reached (see the header); kept so that no input can wrap.
        const double y = std::clamp(s[2].step(s[1].step(s[0].step(x))), -32768.0, 32767.0);
        // Rounded half away from zero.
        sound[i] = static_cast<std::int16_t>(y < 0 ? y - 0.5 : y + 0.5);
    }
    sections_ = s;
}

}  // namespace sound
