#include "bench/clip/clip_measures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "maker/clip/alignment.hpp"
#include "maker/clip/stoi.hpp"

namespace clip_bench {
namespace {

constexpr double FRAME_SECONDS = 0.025;
constexpr double PAUSE_UNDER_SPEECH_DB = 40.0;
constexpr double PAUSE_FROM_SPEECH_SECONDS = 0.100;
constexpr double MOST_DELAY_SECONDS = 0.050;

std::vector<double> frame_power(std::span<const float> x, std::size_t frame) {
    std::vector<double> p;
    for (std::size_t s = 0; s + frame <= x.size(); s += frame) {
        double sum = 0.0;
        for (std::size_t i = s; i < s + frame; ++i) sum += static_cast<double>(x[i]) * x[i];
        p.push_back(sum / static_cast<double>(frame));
    }
    return p;
}

double db(double power) { return 10.0 * std::log10(power + 1e-20); }

double loud_half_power(std::vector<double> p) {
    if (p.empty()) return 0.0;
    std::sort(p.begin(), p.end(), std::greater<>());
    double sum = 0.0;
    const std::size_t half = std::max<std::size_t>(1, p.size() / 2);
    for (std::size_t i = 0; i < half; ++i) sum += p[i];
    return sum / static_cast<double>(half);
}

}  // namespace

double loudness_db(std::span<const float> samples, double rate_hz) {
    return db(loud_half_power(frame_power(samples, static_cast<std::size_t>(FRAME_SECONDS * rate_hz))));
}

Measures measure_in_step(const Sound& source, const Sound& processed) {
    const double r = maker::clip::STOI_RATE_HZ;
    const auto clean = resample(source.samples, source.rate_hz, r);
    const auto heard = resample(processed.samples, processed.rate_hz, r);
    const auto scores = maker::clip::intelligibility(clean, heard);
    return {scores.stoi, scores.estoi, loudness_db(processed.samples, processed.rate_hz), std::nullopt};
}

Measures measure(const Sound& source, const Sound& render) {
    const double r = maker::clip::STOI_RATE_HZ;
    const auto clean = resample(source.samples, source.rate_hz, r);
    const auto heard = resample(render.samples, render.rate_hz, r);
    const int delay = maker::clip::best_delay(clean, heard, static_cast<int>(MOST_DELAY_SECONDS * r));
    const auto scores = maker::clip::intelligibility(clean, maker::clip::aligned(heard, delay, clean.size()));
    Measures m{scores.stoi, scores.estoi, loudness_db(render.samples, render.rate_hz), std::nullopt};

    // Pauses, at the render's rate, the source brought to it and in step.
    const auto source_there = resample(source.samples, source.rate_hz, render.rate_hz);
    const auto render_there = maker::clip::aligned(render.samples, static_cast<int>(std::lround(delay * render.rate_hz / r)), source_there.size());
    const auto frame = static_cast<std::size_t>(FRAME_SECONDS * render.rate_hz);
    const auto sp = frame_power(source_there, frame);
    const auto rp = frame_power(render_there, frame);
    const double pause_below = loud_half_power(sp) * std::pow(10.0, -PAUSE_UNDER_SPEECH_DB / 10.0);
    const auto reach = static_cast<std::ptrdiff_t>(std::ceil(PAUSE_FROM_SPEECH_SECONDS / FRAME_SECONDS));
    double sum = 0.0;
    std::size_t count = 0;
    // The player's start and end are left out: the line steps from its
    // quiet state to the resting level there (and back), the same thump for
    // every voice file, which a render's alignment would leave in one
    // measure and cut from another.
    const auto edge = static_cast<std::size_t>(reach);
    for (std::size_t f = edge; f + edge < sp.size() && f + edge < rp.size(); ++f) {
        bool far = true;
        for (std::ptrdiff_t g = static_cast<std::ptrdiff_t>(f) - reach; g <= static_cast<std::ptrdiff_t>(f) + reach && far; ++g) {
            if (g >= 0 && g < static_cast<std::ptrdiff_t>(sp.size()) && sp[static_cast<std::size_t>(g)] >= pause_below) far = false;
        }
        if (!far) continue;
        sum += rp[f];
        ++count;
    }
    if (count > 0) m.pause_depth_db = m.loudness_db - db(sum / static_cast<double>(count));
    return m;
}

}  // namespace clip_bench
