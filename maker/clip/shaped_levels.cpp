#include "maker/clip/shaped_levels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "maker/clip/biquad.hpp"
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
// The search: each value's two nearest reachable levels tried on each of
// the best paths so far, through HALVE's real state (the gap at rest and
// the samples' range make the nearest level now a poor one for the next
// values at times), the paths with the least cost kept; the choices of the
// best path are written where it meets a pause or the chunk's end. (On the
// tuning part, with the drive below, STOI / ESTOI: one path 0.938 / 0.872,
// two 0.942 / 0.883, three 0.942 / 0.885, eight 0.943 / 0.886; three levels
// tried no better. Each path costs about 0.11 s a minute of sound: three
// keep a minute's preparation and estimate within a second.)
constexpr std::size_t SURVIVORS = 3;
constexpr int CHOICES = 2;
// A path's cost: the white error's power (what the loop itself makes
// small) and, weighted this much more, the shaped error's power in the
// band the speaker sounds and the measure hears, 300 to 4500 Hz. (The band
// alone left the noise outside it free to grow and lost intelligibility;
// the white error alone chose less well, the more so the longer the paths.)
constexpr double HEARD_WEIGHT = 3.0;
constexpr double HEARD_LOW_HZ = 300.0;
constexpr double HEARD_HIGH_HZ = 4500.0;
// The speech driven this far past the top and bottom levels: its peaks
// take the end levels, and the line is louder the rest of the time (by
// 0.85 dB for each dB). Beyond half the widest step (the gap at rest), an
// error is no rounding but an overload: fed back whole, it winds up the
// loop (a white error held to 2 steps lost 0.05 of STOI), so the feedback
// takes only that much of it and the excess is left unshaped. (On the
// tuning part, STOI / ESTOI and loudness against the plain recipe's: no
// drive 0.958 / 0.898, -3.0 dB, at worst -7.5 dB; 2 dB 0.949 / 0.892,
// -1.2 dB; 3 dB 0.942 / 0.885, -0.4 dB, at worst -4.8 dB; 4 dB 0.933 /
// 0.872, +0.4 dB. 3 dB leaves a margin on the loudest gap, 6 dB, and on
// ESTOI, 0.86.)
constexpr double DRIVE_DB = 3.0;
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
// afresh sooner). Where a long pause lies across that half, a quarter of a
// chunk is the shortest: a full chunk would end inside the pause, its click
// heard alone (on espeak's man a single click there made the pauses 1.7 dB
// louder on the mean). Without a pause beside speech even then, the chunk is
// full. (A cut inside speech, where the gap's click is masked too, cost
// intelligibility.)
constexpr double CUT_BEFORE_SPEECH_SECONDS = 0.020;
constexpr std::size_t SHORTEST_CUT = static_cast<std::size_t>(chunk_values(MOST_BLOCK_SAMPLES)) / 2;
constexpr std::size_t SHORTEST_LAST_RESORT = static_cast<std::size_t>(chunk_values(MOST_BLOCK_SAMPLES)) / 4;

// The cut in a pause beside speech nearest the end of a chunk of `full`
// values from `from`, none sooner than `shortest` values in; 0 if there is none.
std::size_t cut_beside_speech(const std::vector<bool>& speech, std::size_t from, std::size_t full, std::size_t shortest, std::size_t lead) {
    // Backwards from the full chunk's end, the first value of speech seen
    // so far kept: a cut at `at` (the next chunk's first value) in a pause
    // that speech follows within `lead`, or at the pause's first values
    // after speech.
    const std::size_t end = from + full;
    std::size_t next_speech = speech.size();
    for (std::size_t at = std::min(speech.size() - 1, end + lead); at >= from + shortest && at > from; --at) {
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
    return 0;
}

// The values of the chunk that starts at value `from`: a full chunk's, or
// fewer so that it ends in a pause beside speech, or what is left, rounded
// up to a whole byte.
std::size_t chunk_length(const std::vector<bool>& speech, std::size_t from, double rate_hz) {
    const auto full = static_cast<std::size_t>(chunk_values(MOST_BLOCK_SAMPLES));
    const std::size_t left = speech.size() - from;
    if (left <= full) return left + left % 2;
    const auto lead = static_cast<std::size_t>(CUT_BEFORE_SPEECH_SECONDS * rate_hz);
    if (const std::size_t cut = cut_beside_speech(speech, from, full, SHORTEST_CUT, lead)) return cut;
    // A full chunk would end inside a long pause, where its click is heard
    // alone: a shorter chunk that ends beside speech is better.
    if (const std::size_t cut = cut_beside_speech(speech, from, full, SHORTEST_LAST_RESORT, lead)) return cut;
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

// What the shaping loop works with: the line's levels, the noise-transfer
// function B / A and the bounds of what it feeds back.
struct Loop {
    std::array<double, 16> line{};
    Polynomial b, a;
    double most_feedback = 0.0;
    double most_white = 0.0;  // an overload's error beyond it is not fed back
};

// The shaping loop's state: HALVE's model and the errors fed back.
struct Shaper {
    const Loop* loop = nullptr;
    HalveModel model;
    std::array<double, ORDER> e{};  // white errors, newest first
    std::array<double, ORDER> u{};  // shaped errors, newest first

    // The line value that leaves the white error smallest, for `target`:
    // the target plus the shaped error predicted from the past, u = (B/A) e.
    double wanted(double target) const {
        double p = 0.0;
        for (int i = 1; i <= ORDER; ++i) p += loop->b.c[i] * e[i - 1] - loop->a.c[i] * u[i - 1];
        return target + std::clamp(p, -loop->most_feedback, loop->most_feedback);
    }

    // Up to `out.size()` reachable levels nearest to `wanted`, nearest
    // first: outwards from where `wanted` falls among the rising levels.
    int nearest(double wanted, std::span<Choice> out) const {
        const std::array<double, 16>& line = loop->line;
        int found = 0;
        int above = 0;
        while (above < 16 && line[above] < wanted) ++above;
        int below = above - 1;
        while (found < static_cast<int>(out.size()) && (below >= 0 || above < 16)) {
            const bool take_above = below < 0 || (above < 16 && line[above] - wanted < wanted - line[below]);
            const int q = take_above ? above++ : below--;
            int candidate = sample_for_level(model, q);
            if (candidate < 0 && (q == 0 || q == 15)) candidate = clipping_sample(model, q == 15);
            if (candidate < 0) continue;
            out[found++] = {candidate, level_of_value(model.value_for(candidate))};
        }
        return found;
    }

    // The white error the loop would keep for `c`, and its shaped error.
    std::pair<double, double> errors(const Choice& c, double target, double wanted) const {
        const double white = loop->line[c.level] - wanted;
        if (std::abs(white) <= loop->most_white) return {white, loop->line[c.level] - target};
        const double held = std::clamp(white, -loop->most_white, loop->most_white);
        return {held, held + (wanted - target)};
    }

    // Takes the choice.
    void take(const Choice& c, double target, double wanted) {
        const auto [white, shaped] = errors(c, target, wanted);
        for (int i = ORDER - 1; i > 0; --i) {
            e[i] = e[i - 1];
            u[i] = u[i - 1];
        }
        e[0] = white;
        u[0] = shaped;
        model.take(c.sample);
    }
};

// The heard error's weighting: the band HEARD_LOW_HZ to HEARD_HIGH_HZ, a
// second-order high-pass and a fourth-order low-pass.
using HeardWeight = std::array<Biquad, 3>;

HeardWeight heard_weight(double rate_hz) {
    return {Biquad::high_pass(HEARD_LOW_HZ, rate_hz), Biquad::low_pass(HEARD_HIGH_HZ, rate_hz), Biquad::low_pass(HEARD_HIGH_HZ, rate_hz)};
}

// The weighting is linear: its output for an input x is what it gives for
// none, plus x times the sections' gain for the input in hand.
double peek(const HeardWeight& w, double x) { return w[2].peek(w[1].peek(w[0].peek(x))); }
double input_gain(const HeardWeight& w) { return w[0].b0 * w[1].b0 * w[2].b0; }
void advance(HeardWeight& w, double x) { w[2](w[1](w[0](x))); }

// One path of the search: the loop's state after its choices, the slow
// correction of the resting point, the weighting's state and the cost.
struct Path {
    Shaper shaper;
    double bias = 0.0;
    HeardWeight weight;
    double cost = 0.0;
    int node = -1;  // its last choice in the tree of choices
};

// The tree of choices the paths share: each choice and the one before it.
struct Node {
    Choice choice;
    int parent = -1;
};

// A path continued by one more choice, before it is made.
struct Step {
    int path = 0;
    Choice choice;
    double cost = 0.0;
};

// What a path aims at for the value in hand.
struct Aim {
    double target = 0.0, wanted = 0.0, bias = 0.0;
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
    const double drive = maths::pow(10.0, DRIVE_DB / 20.0);
    const double swing = drive * std::min(line[15] - speech_centre, speech_centre - line[0]);
    const double step = (line[15] - line[0]) / 17.0;  // the narrow step
    double widest = 0.0;
    for (std::size_t q = 1; q < line.size(); ++q) widest = std::max(widest, line[q] - line[q - 1]);
    const double centre_smoothing = maths::exp(-1.0 / (CENTRE_SECONDS * rate.playing_rate_hz));

    const Loop loop{line, sections(1.0, rate.playing_rate_hz), sections(POLE_RADIUS, rate.playing_rate_hz), MOST_FEEDBACK_STEPS * step,
                    widest / 2.0};
    Shaper shaper{&loop, {}, {}, {}};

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

    // The search's paths (none while the line rests) and the choices they share.
    const HeardWeight weight = heard_weight(rate.playing_rate_hz);
    const double weight_gain = input_gain(weight);
    std::vector<Path> paths;
    paths.reserve(SURVIVORS);
    std::vector<bool> taken;
    std::vector<std::uint8_t> first_seen(SURVIVORS, 0);
    std::vector<std::size_t> slots;
    std::vector<Step> steps;
    std::vector<Aim> aims;
    std::vector<Node> nodes;
    std::vector<Choice> run;
    // The best path's choices written, its state the loop's.
    auto settle = [&] {
        if (paths.empty()) return;
        const Path& best = *std::min_element(paths.begin(), paths.end(), [](const Path& x, const Path& y) { return x.cost < y.cost; });
        run.clear();
        for (int n = best.node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) run.push_back(nodes[static_cast<std::size_t>(n)].choice);
        for (auto c = run.rbegin(); c != run.rend(); ++c) {
            out.samples.push_back(static_cast<std::uint8_t>(c->sample));
            out.levels.push_back(static_cast<std::uint8_t>(c->level));
        }
        shaper = best.shaper;
        bias = best.bias;
        paths.clear();
        nodes.clear();
    };

    for (std::size_t k = 0; k < values; ++k) {
        if (in_chunk == chunk_capacity || !speech[k]) settle();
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
        if (paths.empty() && !speech[k] && model.carry == 0) {
            // A pause: the line held at rest, the shaping started again.
            Choice chosen{model.sample, 8};
            shaper.e.fill(0.0);
            shaper.u.fill(0.0);
            if (in_chunk == chunk_capacity && k + 1 < values) shaper.nearest(rest + BOUNDARY_LIFT_STEPS * step, std::span<Choice>(&chosen, 1));
            model.take(chosen.sample);
            out.samples.push_back(static_cast<std::uint8_t>(chosen.sample));
            out.levels.push_back(static_cast<std::uint8_t>(chosen.level));
            continue;
        }
        if (paths.empty()) paths.push_back(Path{shaper, bias, weight, 0.0, -1});
        const double driven = swing * signal[k];
        if (std::abs(driven) > swing / drive) ++out.overloaded;
        // Every path continued by its nearest levels, each costed ...
        steps.clear();
        aims.clear();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const Path& p = paths[i];
            const int sample = p.shaper.model.sample;
            Aim aim;
            aim.bias = std::clamp(p.bias + DRIFT_INTEGRAL * (MIDDLE_SAMPLE - sample) * step, -MOST_BIAS_STEPS * step, MOST_BIAS_STEPS * step);
            const double off = static_cast<double>(MIDDLE_SAMPLE - sample);
            aim.target = centre + driven + (DRIFT_PULL * off + DRIFT_EDGE * off * off * off / (128.0 * 128.0)) * step + aim.bias;
            aim.wanted = p.shaper.wanted(aim.target);
            aims.push_back(aim);
            std::array<Choice, CHOICES> choices{};
            int n = p.shaper.nearest(aim.wanted, choices);
            if (n == 0) choices[n++] = Choice{sample, level_of_value(p.shaper.model.value_for(sample))};  // none reachable: held
            const double heard_before = peek(p.weight, 0.0);
            for (int c = 0; c < n; ++c) {
                const double white = line[choices[c].level] - aim.wanted;
                const double heard = heard_before + weight_gain * p.shaper.errors(choices[c], aim.target, aim.wanted).second;
                // Kept in order of cost (a handful: an insertion).
                Step next{static_cast<int>(i), choices[c], p.cost + white * white + HEARD_WEIGHT * heard * heard};
                std::size_t at = steps.size();
                steps.push_back(next);
                for (; at > 0 && steps[at - 1].cost > next.cost; --at) steps[at] = steps[at - 1];
                steps[at] = next;
            }
        }
        // ... and the cheapest kept: each path's first surviving step taken
        // in its own place, any further one on a copy of it (made before
        // the path moves on) in the place of a path that has none.
        const std::size_t keep = std::min(SURVIVORS, steps.size());
        taken.assign(paths.size(), false);
        for (std::size_t i = 0; i < keep; ++i) taken[static_cast<std::size_t>(steps[i].path)] = true;
        std::size_t spare = 0;  // the next place of a path no step continues
        slots.assign(keep, 0);
        for (std::size_t i = 0; i < keep; ++i) {
            const auto from = static_cast<std::size_t>(steps[i].path);
            if (first_seen[from] == 0) {
                first_seen[from] = 1;
                slots[i] = from;
                continue;
            }
            while (spare < taken.size() && taken[spare]) ++spare;
            if (spare < taken.size()) {
                slots[i] = spare++;
                paths[slots[i]] = paths[from];
            } else {
                slots[i] = paths.size();
                paths.push_back(paths[from]);
            }
        }
        for (std::size_t i = 0; i < keep; ++i) {
            const Step& s = steps[i];
            const Aim& aim = aims[static_cast<std::size_t>(s.path)];
            Path& p = paths[slots[i]];
            p.shaper.take(s.choice, aim.target, aim.wanted);
            advance(p.weight, p.shaper.u[0]);
            p.bias = aim.bias;
            p.cost = s.cost;
            nodes.push_back({s.choice, p.node});
            p.node = static_cast<int>(nodes.size()) - 1;
        }
        std::fill(first_seen.begin(), first_seen.end(), 0);
    }
    settle();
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
