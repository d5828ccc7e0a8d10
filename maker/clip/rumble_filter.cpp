#include "maker/clip/rumble_filter.hpp"

#include "maker/clip/biquad.hpp"

namespace maker::clip {
namespace {

// Under the speech's lowest band (150 Hz) and the speaker's own high-pass.
constexpr double RUMBLE_CUTOFF_HZ = 120.0;
// And a gentle slope (first order) from the lowest band down: HALVE's
// samples are the running sum of the levels it sounds, so a low tone at a
// high level runs them out of their range (the sum of a tone grows as its
// frequency falls), more so once the voice's peaks are lowered and it
// sounds near full swing for longer; the speaker sounds little of it. The
// measure found 150 Hz free on the tuning set, and worth 0.015 of STOI on a
// woman's voice whose samples ran out of range.
constexpr double SLOPE_CUTOFF_HZ = 150.0;

}  // namespace

void remove_rumble(std::span<float> samples, double rate_hz) {
    // Two sections: fourth order, steep enough for a hum at 50 Hz.
    Biquad first = Biquad::high_pass(RUMBLE_CUTOFF_HZ, rate_hz);
    Biquad second = first;
    Biquad slope = Biquad::gentle_high_pass(SLOPE_CUTOFF_HZ, rate_hz);
    for (float& v : samples) v = static_cast<float>(slope(second(first(v))));
}

}  // namespace maker::clip
