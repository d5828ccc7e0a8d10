#include "maker/clip/shaped_levels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "maker/clip/chunk_layout.hpp"
#include "maker/clip/engine_timing.hpp"
#include "maker/clip/halve_model.hpp"
#include "maker/maths/maths.hpp"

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
// The fed-back error is held to this many steps of the levels (a long
// overload would otherwise wind the loop up).
constexpr double MOST_FEEDBACK_STEPS = 4.0;
// Where speech starts or stops, the line's resting point moves this slowly
// (a step there would thump through the speaker).
constexpr double CENTRE_SECONDS = 0.030;
// How strongly a written sample away from the middle pulls the levels back
// (the samples must stay within 0 to 255; HALVE sounds their differences).
constexpr int MIDDLE_SAMPLE = 128;
constexpr double DRIFT_PULL = 0.01;
// ... and the slow part of that pull, which moves the resting point itself:
// a voice whose waveform is lopsided needs more levels on one side of rest
// than the other to keep its samples in range (the measure found this
// worth 0.02 of STOI on such a voice).
constexpr double DRIFT_INTEGRAL = 0.00003;
constexpr double MOST_BIAS_STEPS = 3.0;
// ... and a pull that grows with the cube of the distance, so that samples
// near the ends of their range come back before levels become unreachable
// (the measure found it worth 0.01 of STOI on the tuning set).
constexpr double DRIFT_EDGE = 0.02;
// The look-ahead: the two nearest reachable levels each tried with the
// next value chosen after it, through HALVE's real state (the gap at rest
// and the samples' range make the nearest level now a poor one for the
// next value at times). Further ahead, the loop's own weighting of the
// error no longer tells what is heard: the measure found one value best.
constexpr int LOOK_CHOICES = 2;
constexpr std::size_t LOOK_AHEAD = 1;
// Between two chunks the engine leaves the line in its quiet state while the
// next chunk is read and converted: a short gap of lost high time, a click
// in a pause. There a chunk's last value is raised by about as much high
// time as the gap loses (the measure, a pause rendered across a boundary,
// found one narrow step best: the click 11 dB quieter, two steps only
// 0.3 dB). In speech the click is masked, and the lift cost intelligibility.
constexpr double BOUNDARY_LIFT_STEPS = 1.0;
// Better still, a chunk ends where no pause is measured or heard: each chunk
// is a block of its own, cut in a pause just after speech or just before it
// (what is left of the click lies beside the word), as late as it can be, but
// no earlier than half a full chunk (a short chunk starts HALVE's gain
// afresh sooner). Without an onset there, the chunk is full. (A cut inside
// speech, where the gap's click is masked too, cost intelligibility.)
constexpr double CUT_BEFORE_SPEECH_SECONDS = 0.020;
constexpr std::size_t SHORTEST_CUT = static_cast<std::size_t>(chunk_values(MOST_BLOCK_SAMPLES)) / 2;

// The values of the chunk that starts at value `from`: a full chunk's, or
// fewer so that it ends in a pause beside speech, or what is left, rounded
// up to a whole byte.
std::size_t chunk_length(const std::vector<bool>& speech, std::size_t from, double rate_hz) {
    const auto full = static_cast<std::size_t>(chunk_values(MOST_BLOCK_SAMPLES));
    const std::size_t left = speech.size() - from;
    if (left <= full) return left + left % 2;
    const auto lead = static_cast<std::size_t>(CUT_BEFORE_SPEECH_SECONDS * rate_hz);
    // Backwards from the full chunk's end, the first value of speech seen
    // so far kept: a cut at `at` (the next chunk's first value) in a pause
    // that speech follows within `lead`, or at the pause's first values
    // after speech.
    const std::size_t end = from + full;
    std::size_t next_speech = speech.size();
    for (std::size_t at = std::min(speech.size() - 1, end + lead); at >= from + SHORTEST_CUT; --at) {
        if (speech[at]) {
            next_speech = at;
            continue;
        }
        std::size_t cut = at;
        if (speech[at - 1]) {
            cut += (at - from) % 2;  // speech ends at `at - 1`: the cut there, or a value on for a whole byte
        } else if (next_speech - at > lead || (at - from) % 2 != 0) {
            continue;
        }
        if (cut <= end) return cut - from;
    }
    return full;
}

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
        const std::array<double, 3> s{1.0, -2.0 * radius * maths::cos(w), radius * radius};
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

// The choice of one value: the sample written and the level it sounds.
struct Choice {
    int sample = 0;
    int level = 8;
};

// The shaping loop's state: HALVE's model and the errors fed back.
struct Shaper {
    const std::array<double, 16>* line = nullptr;
    const Polynomial* b = nullptr;
    const Polynomial* a = nullptr;
    double most_feedback = 0.0;
    HalveModel model;
    std::array<double, ORDER> e{};  // white errors, newest first
    std::array<double, ORDER> u{};  // shaped errors, newest first

    // The line value that leaves the white error smallest, for `target`:
    // the target plus the shaped error predicted from the past, u = (B/A) e.
    double wanted(double target) const {
        double p = 0.0;
        for (int i = 1; i <= ORDER; ++i) p += b->c[i] * e[i - 1] - a->c[i] * u[i - 1];
        return target + std::clamp(p, -most_feedback, most_feedback);
    }

    // Up to `out.size()` reachable levels nearest to `wanted`, nearest
    // first: outwards from where `wanted` falls among the rising levels.
    int nearest(double wanted, std::span<Choice> out) const {
        int found = 0;
        int above = 0;
        while (above < 16 && (*line)[above] < wanted) ++above;
        int below = above - 1;
        while (found < static_cast<int>(out.size()) && (below >= 0 || above < 16)) {
            const bool take_above = below < 0 || (above < 16 && (*line)[above] - wanted < wanted - (*line)[below]);
            const int q = take_above ? above++ : below--;
            int candidate = sample_for_level(model, q);
            if (candidate < 0 && (q == 0 || q == 15)) candidate = clipping_sample(model, q == 15);
            if (candidate < 0) continue;
            out[found++] = {candidate, level_of_value(model.value_for(candidate))};
        }
        return found;
    }

    // Takes the choice; returns its white error.
    double take(const Choice& c, double target, double wanted) {
        const double white = (*line)[c.level] - wanted;
        std::rotate(e.rbegin(), e.rbegin() + 1, e.rend());
        std::rotate(u.rbegin(), u.rbegin() + 1, u.rend());
        e[0] = white;
        u[0] = (*line)[c.level] - target;
        model.take(c.sample);
        return white;
    }

    // The greedy choice: the nearest reachable level.
    Choice greedy(double wanted) const {
        std::array<Choice, 1> c{Choice{model.sample, 8}};
        nearest(wanted, c);
        return c[0];
    }
};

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
    const double centre_smoothing = maths::exp(-1.0 / (CENTRE_SECONDS * rate.playing_rate_hz));

    const Polynomial b = sections(1.0, rate.playing_rate_hz);
    const Polynomial a = sections(POLE_RADIUS, rate.playing_rate_hz);
    Shaper shaper{&line, &b, &a, MOST_FEEDBACK_STEPS * step, {}, {}, {}};

    const auto file_rate = static_cast<std::int16_t>(1'000'000 / (256 - rate.time_constant));
    ShapedLevels out;
    const std::size_t values = signal.size();
    out.levels.reserve(values);
    out.samples.reserve(values + values / SHORTEST_CUT + 2);
    std::size_t chunk_start = 0;       // the current chunk's first sample
    std::size_t chunk_capacity = 0;    // the values it sounds
    std::size_t in_chunk = 0;          // values sounded in it so far
    double centre = rest;
    double bias = 0.0;  // the resting point's slow correction, against drift
    for (std::size_t k = 0; k < values; ++k) {
        HalveModel& model = shaper.model;
        if (in_chunk == chunk_capacity) {
            // A new chunk, a block of its own: HALVE starts afresh, from a
            // first sample in the middle, and sounds its values exactly
            // (an even count, one sample more than that).
            if (k > 0) out.blocks.push_back(out.samples.size() - chunk_start);
            chunk_start = out.samples.size();
            chunk_capacity = chunk_length(speech, k, rate.playing_rate_hz);
            out.samples.push_back(MIDDLE_SAMPLE);
            model = HalveModel::start(file_rate, MIDDLE_SAMPLE);
            in_chunk = 0;
        }
        ++in_chunk;
        centre = centre_smoothing * centre + (1.0 - centre_smoothing) * (speech[k] ? speech_centre : rest);
        Choice chosen{model.sample, 8};
        if (!speech[k] && model.carry == 0) {
            // A pause: the line held at rest, the shaping started again.
            shaper.e.fill(0.0);
            shaper.u.fill(0.0);
            if (in_chunk == chunk_capacity && k + 1 < values) shaper.nearest(rest + BOUNDARY_LIFT_STEPS * step, std::span<Choice>(&chosen, 1));
            model.take(chosen.sample);
        } else {
            bias = std::clamp(bias + DRIFT_INTEGRAL * (MIDDLE_SAMPLE - model.sample) * step, -MOST_BIAS_STEPS * step, MOST_BIAS_STEPS * step);
            const double off = static_cast<double>(MIDDLE_SAMPLE - model.sample);
            const double drift = (DRIFT_PULL * off + DRIFT_EDGE * off * off * off / (128.0 * 128.0)) * step + bias;
            auto target_at = [&](std::size_t j) { return centre + swing * std::clamp<double>(signal[j], -1.0, 1.0) + drift; };
            const double target = target_at(k);
            if (std::abs(signal[k]) > 1.0f) ++out.overloaded;
            const double wanted = shaper.wanted(target);
            std::array<Choice, LOOK_CHOICES> choices{};
            const int n = shaper.nearest(wanted, std::span<Choice>(choices.data(), LOOK_CHOICES));
            chosen = n > 0 ? choices[0] : chosen;
            // Looking ahead: each near choice followed by greedy ones over the
            // next values; the choice whose run leaves the least weighted error.
            // Within a chunk only, and not into a pause.
            const std::size_t horizon = std::min<std::size_t>({LOOK_AHEAD, values - 1 - k, chunk_capacity - in_chunk});
            if (n > 1 && horizon > 0) {
                double best = 1e300;
                for (int c = 0; c < n; ++c) {
                    Shaper trial = shaper;
                    double w = trial.take(choices[c], target, wanted);
                    double cost = w * w;
                    for (std::size_t j = 1; j <= horizon && cost < best; ++j) {
                        const double t = target_at(k + j);
                        const double wj = trial.wanted(t);
                        w = trial.take(trial.greedy(wj), t, wj);
                            cost += w * w;
                    }
                    if (cost < best) {
                        best = cost;
                        chosen = choices[c];
                    }
                }
            }
            shaper.take(chosen, target, wanted);
        }
        out.samples.push_back(static_cast<std::uint8_t>(chosen.sample));
        out.levels.push_back(static_cast<std::uint8_t>(chosen.level));
    }
    // The last chunk: HALVE sounds 2 x ((n - 1) / 2) values of n samples, so
    // an odd count of values wants one more, at rest, to sound the last.
    if (in_chunk % 2 == 1) {
        HalveModel& model = shaper.model;
        const int value = model.take(model.sample);
        out.samples.push_back(out.samples.back());
        out.levels.push_back(static_cast<std::uint8_t>(level_of_value(value)));
    }
    if (!out.samples.empty()) out.blocks.push_back(out.samples.size() - chunk_start);
    return out;
}

}  // namespace maker::clip
