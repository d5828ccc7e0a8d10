#include "maker/clip/shaped_levels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "maker/clip/engine_timing.hpp"
#include "maker/clip/halve_model.hpp"

namespace maker::clip {
namespace {

// The noise-transfer function: zeros on the unit circle at these
// frequencies (the speech band that the measure and the ear weigh most),
// poles at the same angles inside it, which keep the noise pushed above
// the band from growing more than the levels can take (the measure found a
// radius of 0.65 best among 0.5 to 0.9: wider notches lower the noise in
// the band but feed back more than the 16 levels can hold).
constexpr std::array<double, 3> NOTCH_HZ{600.0, 1700.0, 3300.0};
constexpr double POLE_RADIUS = 0.65;
constexpr int ORDER = 2 * static_cast<int>(NOTCH_HZ.size());
// The fed-back error is held to this many steps of the levels: beyond, the
// shaping has lost its way (a long overload) and starts again.
constexpr double MOST_FEEDBACK_STEPS = 4.0;
// Where speech starts or stops, the line's resting point moves this slowly
// (a step there would thump through the speaker).
constexpr double CENTRE_SECONDS = 0.030;
// How strongly a written sample away from the middle pulls the levels back
// (the samples must stay within 0 to 255; HALVE sounds their differences).
constexpr double DRIFT_PULL = 0.01;
constexpr int MIDDLE_SAMPLE = 128;
// ... and the slow part of that pull, which moves the resting point itself:
// a voice whose waveform is lopsided needs more levels on one side of rest
// than the other to keep its samples in range (the measure found this
// worth 0.02 of STOI on such a voice).
constexpr double DRIFT_INTEGRAL = 0.00003;
constexpr double MOST_BIAS_STEPS = 3.0;

struct Polynomial {
    std::array<double, ORDER + 1> c{};
};

// The product of the sections (1 - 2 r cos w z^-1 + r^2 z^-2).
Polynomial sections(double radius, double rate_hz) {
    Polynomial p;
    p.c[0] = 1.0;
    int degree = 0;
    for (double hz : NOTCH_HZ) {
        const double w = 2.0 * std::numbers::pi * hz / rate_hz;
        const std::array<double, 3> s{1.0, -2.0 * radius * std::cos(w), radius * radius};
        Polynomial next;
        for (int i = 0; i <= degree; ++i) {
            for (int j = 0; j < 3; ++j) next.c[i + j] += p.c[i] * s[j];
        }
        p = next;
        degree += 2;
    }
    return p;
}

// The value range of level q: (S + 7) / 16 = q, 249 to 255 also level 15.
int lowest_value(int q) { return std::max(0, 16 * q - 7); }
int highest_value(int q) { return q == 15 ? 255 : 16 * q + 8; }

// The sample after `model.sample` that sounds level q without clipping,
// the nearest to the middle among those that do; -1 when none does.
int sample_for_level(const HalveModel& model, int q) {
    const int base = 128 + model.carry;
    const int g = model.gain;
    // g * d + base within [lowest, highest] and sample + d within 0 to 255.
    auto ceil_div = [](int a, int b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int d_low = std::max(ceil_div(lowest_value(q) - base, g), -model.sample);
    const int d_high = std::min(floor_div(highest_value(q) - base, g), 255 - model.sample);
    if (d_low > d_high) return -1;
    const int wanted = MIDDLE_SAMPLE - model.sample;
    return model.sample + std::clamp(wanted, d_low, d_high);
}

// The sample that sounds the bottom or top level by clipping a little
// (HALVE carries the excess into the next value), -1 when none is in range.
int clipping_sample(const HalveModel& model, bool top) {
    const int base = 128 + model.carry;
    const int g = model.gain;
    for (int d = top ? 1 : -1; std::abs(d) <= 255; d += top ? 1 : -1) {
        const int next = model.sample + d;
        if (next < 0 || next > 255) return -1;
        const int S = g * d + base;
        if (top ? S > 255 : S < 0) return next;
    }
    return -1;
}

}  // namespace

ShapedLevels shape_levels(std::span<const float> signal, const std::vector<bool>& speech, ClipRate rate) {
    const EngineTiming& engine = engine_timing();
    const std::array<double, 16>& line = engine.line_level;
    // The line's resting point: level 8, a difference of zero. While
    // speech sounds, the middle of its swing lies a third of the way from
    // level 8 to level 7 (the widest step): there, as many values fall below
    // level 8 as above it in HALVE's terms, and the samples do not drift.
    const double rest = line[8];
    const double speech_centre = line[8] - (line[8] - line[7]) / 3.0;
    const double swing = std::min(line[15] - speech_centre, speech_centre - line[0]);
    const double step = (line[15] - line[0]) / 17.0;  // the narrow step
    const double centre_smoothing = std::exp(-1.0 / (CENTRE_SECONDS * rate.playing_rate_hz));

    const Polynomial b = sections(1.0, rate.playing_rate_hz);
    const Polynomial a = sections(POLE_RADIUS, rate.playing_rate_hz);
    std::array<double, ORDER> e{};  // white errors, newest first
    std::array<double, ORDER> u{};  // shaped errors, newest first

    const auto file_rate = static_cast<std::int16_t>(1'000'000 / (256 - rate.time_constant));
    ShapedLevels out;
    const std::size_t values = signal.size();
    out.levels.reserve(values);
    out.samples.reserve(values + values / CHUNK_VALUES * 2 + 2);
    HalveModel model;
    int in_chunk = CHUNK_VALUES;  // values sounded in the current chunk
    double centre = rest;
    double bias = 0.0;  // the resting point's slow correction, against drift
    for (std::size_t k = 0; k < values; ++k) {
        if (in_chunk == CHUNK_VALUES) {
            // A new chunk: HALVE starts afresh, from a first sample in the middle.
            if (!out.samples.empty()) out.samples.push_back(out.samples.back());  // the chunk's last, unused
            out.samples.push_back(MIDDLE_SAMPLE);
            model = HalveModel::start(file_rate, MIDDLE_SAMPLE);
            in_chunk = 0;
        }
        ++in_chunk;
        centre = centre_smoothing * centre + (1.0 - centre_smoothing) * (speech[k] ? speech_centre : rest);
        int next = model.sample;
        if (!speech[k] && model.carry == 0) {
            // A pause: the line held at rest, the shaping started again.
            e.fill(0.0);
            u.fill(0.0);
        } else {
            bias = std::clamp(bias + DRIFT_INTEGRAL * (MIDDLE_SAMPLE - model.sample) * step, -MOST_BIAS_STEPS * step, MOST_BIAS_STEPS * step);
            const double drift = DRIFT_PULL * (MIDDLE_SAMPLE - model.sample) * step + bias;
            const double target = centre + swing * std::clamp<double>(signal[k], -1.0, 1.0) + drift;
            if (std::abs(signal[k]) > 1.0f) ++out.overloaded;
            // The shaped error so far, predicted for this value: u = (B/A) e.
            double p = 0.0;
            for (int i = 1; i <= ORDER; ++i) p += b.c[i] * e[i - 1] - a.c[i] * u[i - 1];
            p = std::clamp(p, -MOST_FEEDBACK_STEPS * step, MOST_FEEDBACK_STEPS * step);
            const double wanted = target + p;  // the line value that leaves the white error smallest
            // The reachable level nearest to it.
            double best_error = 1e9;
            for (int q = 0; q < 16; ++q) {
                const double err = std::abs(line[q] - wanted);
                if (err >= best_error) continue;
                int candidate = sample_for_level(model, q);
                if (candidate < 0 && (q == 0 || q == 15)) candidate = clipping_sample(model, q == 15);
                if (candidate < 0) continue;
                best_error = err;
                next = candidate;
            }
            const int level = level_of_value(model.value_for(next));
            const double white = line[level] - wanted;
            const double shaped = line[level] - target;
            std::rotate(e.rbegin(), e.rbegin() + 1, e.rend());
            std::rotate(u.rbegin(), u.rbegin() + 1, u.rend());
            e[0] = white;
            u[0] = shaped;
        }
        const int value = model.take(next);
        out.samples.push_back(static_cast<std::uint8_t>(next));
        out.levels.push_back(static_cast<std::uint8_t>(level_of_value(value)));
    }
    // The last chunk: HALVE sounds 2 x ((n - 1) / 2) values of n samples, so
    // an odd count of values wants one more, at rest, to sound the last.
    if (in_chunk % 2 == 1) {
        const int value = model.take(model.sample);
        out.samples.push_back(out.samples.back());
        out.levels.push_back(static_cast<std::uint8_t>(level_of_value(value)));
    }
    return out;
}

}  // namespace maker::clip
