#include "maker/clip/rumble_filter.hpp"

#include "maker/clip/biquad.hpp"

namespace maker::clip {
namespace {

// Under the speech's lowest band (150 Hz) and the speaker's own high-pass.
constexpr double RUMBLE_CUTOFF_HZ = 120.0;

}  // namespace

void remove_rumble(std::span<float> samples, double rate_hz) {
    // Two sections: fourth order, steep enough for a hum at 50 Hz.
    Biquad first = Biquad::high_pass(RUMBLE_CUTOFF_HZ, rate_hz);
    Biquad second = first;
    for (float& v : samples) v = static_cast<float>(second(first(v)));
}

}  // namespace maker::clip
