// The clip's rate. A voice file gives its rate as a time constant: the
// player reads 1000000 / (256 - constant) samples per second, truncated, and
// its timer then counts 1193180 / that rate ticks per sample, truncated
// again; so it plays at 1193180 / ticks, most rates a little fast (2 % at
// 22050 Hz). The clip is prepared at that playing rate, so that it is
// neither fast nor slow. Where the ticks are a whole number of the engine's
// passes, every sample lasts the same number of passes; elsewhere the
// samples alternate between two lengths, a jitter that adds noise.
#include "maker/clip/clip_rate.hpp"

#include <cmath>
#include <sstream>

#include "maker/clip/engine_timing.hpp"
#include "maker/host.hpp"
#include "platform/pc/speaker_ports.hpp"
#include "player/voc_data.hpp"

namespace maker::clip {
namespace {

// The time constants the player reads: rates from 3906 (constant 0) to
// 32258 (constant 225); 226 would give 33333, above what it takes.
constexpr int LAST_TIME_CONSTANT = 225;

// The default: 20833 samples per second as the file says, 57 ticks (three
// whole passes) a sample, played at 20933 Hz. The measure (bench/clip)
// finds it the best through the small speaker: high enough to push the
// rounding noise above the speech band, low enough that HALVE's gain stays
// fine within each chunk.
constexpr std::uint8_t DEFAULT_TIME_CONSTANT = 208;

int file_rate(int time_constant) { return 1'000'000 / (256 - time_constant); }

}  // namespace

int ticks_per_sample(std::uint8_t time_constant) {
    return static_cast<int>(pc::TIMER_INPUT_HZ / static_cast<unsigned>(file_rate(time_constant)));
}

bool plays_evenly(std::uint8_t time_constant) {
    return ticks_per_sample(time_constant) % engine_timing().pass_ticks == 0;
}

ClipRate rate_of(std::uint8_t time_constant) {
    return {time_constant, static_cast<double>(pc::TIMER_INPUT_HZ) / ticks_per_sample(time_constant)};
}

ClipRate clip_rate(std::optional<double> asked_hz) {
    if (!asked_hz) return rate_of(DEFAULT_TIME_CONSTANT);
    const double asked = *asked_hz;
    const int highest = file_rate(LAST_TIME_CONSTANT);
    if (!(asked >= VOC_DATA::MIN_RATE && asked <= highest)) {
        std::ostringstream message;
        message << "the rate " << asked << " Hz is outside what the player takes (" << VOC_DATA::MIN_RATE << " to "
                << highest << " Hz)";
        throw Refusal(message.str());
    }
    // The time constant whose real rate lies nearest.
    ClipRate best = rate_of(0);
    for (int tc = 1; tc <= LAST_TIME_CONSTANT; ++tc) {
        const ClipRate rate = rate_of(static_cast<std::uint8_t>(tc));
        if (std::abs(rate.playing_rate_hz - asked) < std::abs(best.playing_rate_hz - asked)) best = rate;
    }
    return best;
}

}  // namespace maker::clip
