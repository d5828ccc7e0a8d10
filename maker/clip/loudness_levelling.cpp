#include "maker/clip/loudness_levelling.hpp"

#include <algorithm>
#include <cmath>

#include "maker/maths/maths.hpp"

namespace maker::clip {
namespace {

// The speech's level: the RMS of 25 ms frames, taken at this share of them
// from the quietest (the loud syllables, not one shout).
constexpr double FRAME_SECONDS = 0.025;
constexpr double SPEECH_PERCENTILE = 0.95;
// The envelope follows a rise within a millisecond or two (so that a
// syllable's start does not clip) and a fall over 300 ms (so that the gain
// does not pump within a word: the measure, like a listener, takes the
// envelopes' rise and fall over a few hundred milliseconds as the speech).
constexpr double ATTACK_SECONDS = 0.002;
constexpr double RELEASE_SECONDS = 0.300;
// Above and below the speech's level, 3 dB in give 2 dB out: gentle, since
// flattening the syllables' envelopes costs more intelligibility than the
// quiet ones gain (the measure found 1.5 best among 1 to 3).
constexpr double COMPRESSION_RATIO = 1.5;
// The most a quiet passage is raised: more would raise breaths and noise.
constexpr double MOST_BOOST_DB = 18.0;
// Where the envelope lies this far under the speech, the sound pauses (its
// gain is not raised further there, and the line is held still); speech is
// taken to go on a little after it falls there, so that the ends of words
// are kept.
// Pauses are found on an envelope of their own, quick both ways (the
// compressor's slow fall would take most of a pause to get there).
constexpr double PAUSE_UNDER_SPEECH_DB = 30.0;
constexpr double PAUSE_HOLD_SECONDS = 0.030;
constexpr double PAUSE_ENVELOPE_SECONDS = 0.005;
// The peak that full scale is set to, as a share of the levelled samples:
// the rest are clipped (the level is loud enough to be worth it).
constexpr double PEAK_PERCENTILE = 0.998;

double db_to_gain(double db) { return maths::pow(10.0, db / 20.0); }

double smoothing_for(double seconds, double rate_hz) { return maths::exp(-1.0 / (seconds * rate_hz)); }

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

}  // namespace

double speech_level(std::span<const float> samples, double rate_hz) {
    const auto frame = std::max<std::size_t>(1, static_cast<std::size_t>(FRAME_SECONDS * rate_hz));
    std::vector<double> rms;
    for (std::size_t start = 0; start + frame <= samples.size(); start += frame) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + frame; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        rms.push_back(std::sqrt(sum / static_cast<double>(frame)));
    }
    return percentile(std::move(rms), SPEECH_PERCENTILE);
}

LevelledSound level_loudness(std::span<const float> samples, double rate_hz) {
    LevelledSound out;
    out.samples.resize(samples.size());
    out.speech.resize(samples.size());
    const double reference = speech_level(samples, rate_hz);
    if (reference <= 0.0) return out;  // silence stays silence
    const double attack = smoothing_for(ATTACK_SECONDS, rate_hz);
    const double release = smoothing_for(RELEASE_SECONDS, rate_hz);
    const double pause_level = reference / db_to_gain(PAUSE_UNDER_SPEECH_DB);
    const double most_gain = db_to_gain(MOST_BOOST_DB);
    const auto hold = static_cast<std::size_t>(PAUSE_HOLD_SECONDS * rate_hz);
    // The envelope is the power's, its RMS the level compared.
    double power = reference * reference;
    const double quick = smoothing_for(PAUSE_ENVELOPE_SECONDS, rate_hz);
    double quick_power = 0.0;
    std::size_t since_speech = hold + 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i];
        const double p = x * x;
        power = p > power ? attack * power + (1.0 - attack) * p : release * power + (1.0 - release) * p;
        // A sine's RMS is its peak over sqrt 2: the envelope of a steady tone is its RMS.
        const double level = std::sqrt(2.0 * power);
        quick_power = quick * quick_power + (1.0 - quick) * p;
        since_speech = std::sqrt(2.0 * quick_power) >= pause_level ? 0 : since_speech + 1;
        out.speech[i] = since_speech <= hold;
        // Compression around the reference: level^(1/ratio - 1) relative to it.
        const double relative = std::max(level, pause_level) / reference;
        const double gain = std::min(most_gain, maths::pow(relative, 1.0 / COMPRESSION_RATIO - 1.0));
        out.samples[i] = static_cast<float>(x * gain / reference);
    }
    return out;
}

void scale_to_full(std::span<float> samples) {
    std::vector<double> peaks;
    peaks.reserve(samples.size());
    for (float v : samples) peaks.push_back(std::abs(v));
    const double peak = percentile(std::move(peaks), PEAK_PERCENTILE);
    if (peak > 0.0) {
        for (float& v : samples) v = static_cast<float>(v / peak);
    }
}

}  // namespace maker::clip
