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
// The kernel is tabulated at this many points per input sample and read
// between them linearly (computing its sine at every tap would take seconds
// a minute of sound).
constexpr int TABLE_STEPS = 64;

double blackman(double t) {  // t in -1 .. 1
    const double a = std::numbers::pi * (t + 1.0);
    return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
}

}  // namespace

std::vector<float> resample_for_measure(std::span<const float> in, double in_rate_hz, double out_rate_hz) {
    const double lower = std::min(in_rate_hz, out_rate_hz);
    const double cutoff = CUTOFF_SHARE * lower / in_rate_hz;  // cycles per input sample
    const double reach = HALF_WIDTH * in_rate_hz / lower;     // the kernel's half width in input samples
    // kernel[i] at i / TABLE_STEPS input samples from the centre.
    const auto table_size = static_cast<std::size_t>(std::ceil(reach * TABLE_STEPS)) + 2;
    std::vector<double> kernel(table_size);
    for (std::size_t i = 0; i < table_size; ++i) {
        const double t = static_cast<double>(i) / TABLE_STEPS;
        const double x = 2.0 * cutoff * t;
        const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        kernel[i] = t >= reach ? 0.0 : 2.0 * cutoff * sinc * blackman(t / reach);
    }
    const auto count = static_cast<std::size_t>(static_cast<double>(in.size()) * out_rate_hz / in_rate_hz);
    std::vector<float> out(count);
    const auto last_input = static_cast<std::ptrdiff_t>(in.size()) - 1;
    for (std::size_t n = 0; n < count; ++n) {
        const double centre = static_cast<double>(n) * in_rate_hz / out_rate_hz;
        const auto first = std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::ceil(centre - reach)), 0);
        const auto last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::floor(centre + reach)), last_input);
        double sum = 0.0;
        for (std::ptrdiff_t k = first; k <= last; ++k) {
            const double at = std::abs(static_cast<double>(k) - centre) * TABLE_STEPS;
            const auto i = static_cast<std::size_t>(at);
            const double f = at - static_cast<double>(i);
            sum += in[static_cast<std::size_t>(k)] * (kernel[i] + f * (kernel[i + 1] - kernel[i]));
        }
        out[n] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace maker::clip
