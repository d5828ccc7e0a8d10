// A stand-in for the preparation, so that the command works end to end
// until the real one comes: the rate by the nearest time constant, a plain
// 8-bit quantiser, no estimate.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "maker/clip/prepare.hpp"
#include "maker/clip/voc_format.hpp"
#include "maker/host.hpp"
#include "platform/pc/speaker_ports.hpp"

namespace maker::clip {
namespace {
constexpr double DEFAULT_RATE_HZ = 8000.0;
constexpr int HIGHEST_TIME_CONSTANT = 225;
constexpr double TIMER_HZ = pc::TIMER_INPUT_HZ;
}  // namespace

ClipRate clip_rate(std::optional<double> asked_hz) {
    const double asked = asked_hz.value_or(DEFAULT_RATE_HZ);
    const double tc = std::round(256.0 - 1000000.0 / asked);
    if (!(asked > 0) || tc < 0 || tc > HIGHEST_TIME_CONSTANT) {
        throw Refusal("a rate of " + std::to_string(static_cast<long long>(asked)) +
                      " Hz is outside what the player takes (3906 to 32258 Hz)");
    }
    const auto time_constant = static_cast<std::uint8_t>(tc);
    const auto ticks = static_cast<unsigned>(TIMER_HZ / voc::rate_of_time_constant(time_constant));
    return {time_constant, TIMER_HZ / ticks};
}

PreparedClip prepare_clip(std::span<const float> samples, ClipRate rate) {
    PreparedClip clip{rate, {}, 0, 0.0};
    std::size_t clipped = 0;
    std::set<int> levels;
    clip.samples.reserve(samples.size());
    for (const float x : samples) {
        const double value = std::round(static_cast<double>(x) * 128.0 + 128.0);
        if (value < 0 || value > 255) ++clipped;
        const auto byte = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
        levels.insert(byte / 16);
        clip.samples.push_back(byte);
    }
    clip.levels_used = static_cast<int>(levels.size());
    clip.clipped_share = samples.empty() ? 0.0 : static_cast<double>(clipped) / static_cast<double>(samples.size());
    return clip;
}

double intelligibility_estimate(std::span<const float>, const PreparedClip&) { return 0.0; }

}  // namespace maker::clip
