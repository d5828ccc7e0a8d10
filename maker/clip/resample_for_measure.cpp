#include "maker/clip/resample_for_measure.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace maker::clip {
namespace {

// The pass band's edge, as a share of the lower rate: the measure looks no
// higher than 4.3 kHz of 10 kHz.
constexpr double CUTOFF_SHARE = 0.45;
// The kernel's half width, in samples of the lower rate.
constexpr double HALF_WIDTH = 12.0;

double blackman(double t) {  // t in -1 .. 1
    const double a = std::numbers::pi * (t + 1.0);
    return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
}

}  // namespace

std::vector<float> resample_for_measure(std::span<const float> in, double in_rate_hz, double out_rate_hz) {
    const double lower = std::min(in_rate_hz, out_rate_hz);
    const double cutoff = CUTOFF_SHARE * lower;       // Hz
    const double half_seconds = HALF_WIDTH / lower;   // the kernel reaches this far each side
    const auto count = static_cast<std::size_t>(static_cast<double>(in.size()) * out_rate_hz / in_rate_hz);
    std::vector<float> out(count);
    const double reach = half_seconds * in_rate_hz;   // in input samples
    for (std::size_t n = 0; n < count; ++n) {
        const double centre = static_cast<double>(n) * in_rate_hz / out_rate_hz;
        const auto first = static_cast<std::ptrdiff_t>(std::ceil(centre - reach));
        const auto last = static_cast<std::ptrdiff_t>(std::floor(centre + reach));
        double sum = 0.0;
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(first, 0); k <= last && k < static_cast<std::ptrdiff_t>(in.size()); ++k) {
            const double t = (static_cast<double>(k) - centre) / in_rate_hz;  // seconds
            const double x = 2.0 * cutoff * t;
            const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            sum += in[static_cast<std::size_t>(k)] * 2.0 * cutoff / in_rate_hz * sinc * blackman(t / half_seconds);
        }
        out[n] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace maker::clip
