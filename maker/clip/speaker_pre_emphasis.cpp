#include "maker/clip/speaker_pre_emphasis.hpp"

#include <algorithm>

#include "maker/clip/biquad.hpp"

namespace maker::clip {
namespace {

// The case's roll-off starts here; the shelf rises from it and levels off
// at SHELF_TOP_HZ (a gain of SHELF_TOP_HZ / SHELF_START_HZ there), under
// the speaker cone's own steep roll-off at 4 kHz.
constexpr double SHELF_START_HZ = 1500.0;
constexpr double SHELF_TOP_HZ = 4500.0;
// Above this the speaker sounds little (its cone falls off at 4 kHz, third
// order) and the measure looks at nothing: left out (fourth order), it would
// only take the levels' headroom (sibilants' peaks set the full scale).
constexpr double SPEAKER_TOP_HZ = 5000.0;

}  // namespace

void pre_emphasise(std::span<float> samples, double rate_hz) {
    Biquad shelf = Biquad::shelf(SHELF_START_HZ, std::min(SHELF_TOP_HZ, 0.45 * rate_hz), rate_hz);
    if (SPEAKER_TOP_HZ >= 0.45 * rate_hz) {  // a low rate leaves nothing above it
        for (float& v : samples) v = static_cast<float>(shelf(v));
        return;
    }
    Biquad first = Biquad::low_pass(SPEAKER_TOP_HZ, rate_hz);
    Biquad second = first;
    for (float& v : samples) v = static_cast<float>(second(first(shelf(v))));
}

}  // namespace maker::clip
