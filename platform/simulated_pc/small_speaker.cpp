#include "platform/simulated_pc/small_speaker.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "platform/simulated_pc/audio_output.hpp"
#include "platform/simulated_pc/small_speaker_vectors.hpp"

namespace simulated_pc {
namespace {

using Section = SmallSpeaker::Section;

constexpr double HIGH_PASS_HZ = 300;
constexpr double CONE_LOW_PASS_HZ = 4000;
constexpr double CASE_LOW_PASS_HZ = 1500;
// A third-order Bessel filter's pole pair.
constexpr double CONE_QUALITY = 0.691;
constexpr double RATE_HZ = OUTPUT_RATE_HZ;

// The bilinear transform's pre-warped frequency.
double warped(double hz) { return std::tan(std::numbers::pi * hz / RATE_HZ); }

Section normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    const double b = b0 / a0;
    return {b, (b1 - a1 * b0 / a0) / a0, (b2 - a2 * b0 / a0) / a0, a1 / a0, a2 / a0};
}

// Second order, quality q: Butterworth for q = 1/sqrt(2).
Section high_pass(double hz, double q) {
    const double k = warped(hz);
    const double a0 = 1 + k / q + k * k;
    return normalised(1, -2, 1, a0, 2 * (k * k - 1), 1 - k / q + k * k);
}
Section low_pass(double hz, double q) {
    const double k = warped(hz);
    const double a0 = 1 + k / q + k * k;
    return normalised(k * k, 2 * k * k, k * k, a0, 2 * (k * k - 1), 1 - k / q + k * k);
}
// Two first-order low-passes in one section.
Section low_pass_pair(double hz1, double hz2) {
    const double k1 = warped(hz1);
    const double k2 = warped(hz2);
    // (k1 (1 + z^-1) / ((1 + k1) + (k1 - 1) z^-1)) times the same for k2.
    const double p1 = k1 - 1;
    const double p2 = k2 - 1;
    return normalised(k1 * k2, 2 * k1 * k2, k1 * k2, (1 + k1) * (1 + k2), (1 + k1) * p2 + (1 + k2) * p1, p1 * p2);
}

// The sections' poles as one polynomial 1 + a[1] z^-1 + ... + a[ORDER] z^-ORDER,
// and their gains: the recursion y[n] = gain w[n] - a[1] y[n-1] - ... on the zeros' output w.
struct Poles {
    std::array<double, SmallSpeaker::ORDER + 1> a{1};
    double gain = 1;
};

Poles poles(const std::array<Section, 3>& sections) {
    Poles p;
    std::size_t order = 0;
    for (const Section& s : sections) {
        for (std::size_t k = order + 2; k >= 1; --k) p.a[k] += s.a1 * p.a[k - 1] + (k >= 2 ? s.a2 * p.a[k - 2] : 0);
        order += 2;
        p.gain *= s.b0;
    }
    return p;
}

// The recursion's first BLOCK outputs, from ORDER earlier ones and BLOCK inputs.
std::array<double, SmallSpeaker::BLOCK> outputs(const Poles& p, const std::array<double, SmallSpeaker::ORDER>& before,
                                                const std::array<double, SmallSpeaker::BLOCK>& w) {
    constexpr std::size_t ORDER = SmallSpeaker::ORDER;
    std::array<double, ORDER + SmallSpeaker::BLOCK> y{};
    std::copy(before.begin(), before.end(), y.begin());
    for (std::size_t n = ORDER; n < y.size(); ++n) {
        double sum = p.gain * w[n - ORDER];
        for (std::size_t k = 1; k <= ORDER; ++k) sum -= p.a[k] * y[n - k];
        y[n] = sum;
    }
    std::array<double, SmallSpeaker::BLOCK> out;
    std::copy(y.begin() + ORDER, y.end(), out.begin());
    return out;
}

SmallSpeaker::LookAhead look_ahead(const std::array<Section, 3>& sections) {
    const Poles p = poles(sections);
    SmallSpeaker::LookAhead m;
    for (std::size_t j = 0; j < SmallSpeaker::ORDER; ++j) {
        std::array<double, SmallSpeaker::ORDER> before{};
        before[j] = 1;
        m.from_past[j] = outputs(p, before, {});
    }
    const std::array<double, SmallSpeaker::BLOCK> response = outputs(p, {}, {1});
    m.from_input.fill(0);
    std::copy(response.begin(), response.end(), m.from_input.begin() + 3);
    return m;
}

constexpr std::size_t CHUNK = LOOK_AHEAD_CHUNK;

}  // namespace

SmallSpeaker::SmallSpeaker()
    : sections_{high_pass(HIGH_PASS_HZ, std::numbers::sqrt2 / 2),
                // The cone's pair; its first-order pole joins the case's in one section.
                low_pass(CONE_LOW_PASS_HZ, CONE_QUALITY), low_pass_pair(CONE_LOW_PASS_HZ, CASE_LOW_PASS_HZ)},
      ahead_(look_ahead(sections_)) {}

void SmallSpeaker::shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) {
    // Where vectors are half as wide, the look-ahead costs more than the
    // plain cascade saves: the cascade, on its own state.
    static const bool look_ahead = look_ahead_supported();
    if (!look_ahead) {
        // The state in registers for the block, not in memory from sample to sample.
        std::array<Section, 3> s = sections_;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const double x = static_cast<double>(line[i]);
            // The clamp is never reached (see the header); kept so that no input can wrap.
            const double y = std::clamp(s[2].step(s[1].step(s[0].step(x))), -32768.0, 32767.0);
            // Rounded half away from zero.
            sound[i] = static_cast<std::int16_t>(y < 0 ? y - 0.5 : y + 0.5);
        }
        sections_ = s;
        return;
    }
    for (std::size_t done = 0; done < line.size();) {
        const std::size_t left = line.size() - done;
        if (open_ == 0 && left >= BLOCK) {
            // Whole blocks, straight from the line into the sound.
            const std::size_t end = std::min(left / BLOCK * BLOCK, CHUNK);
            run_look_ahead(ahead_, recent_.data(), line.data() + done, end, past_, sound.data() + done);
            std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(done + end - ORDER), ORDER, recent_.begin());
            done += end;
            continue;
        }
        // The open block: its samples so far again, as many new ones as it
        // takes, and 0 for those not given yet (no output before them depends on them).
        const std::size_t take = std::min(left, BLOCK - open_);
        std::array<std::int32_t, BLOCK> block{};
        std::copy_n(recent_.begin() + ORDER, open_, block.begin());
        std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(done), take, block.begin() + static_cast<std::ptrdiff_t>(open_));
        std::array<double, BLOCK> past = past_;
        std::array<std::int16_t, BLOCK> out;
        run_look_ahead(ahead_, recent_.data(), block.data(), BLOCK, past, out.data());
        std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(open_), take, sound.begin() + static_cast<std::ptrdiff_t>(done));
        open_ += take;
        if (open_ == BLOCK) {
            past_ = past;
            std::copy_n(block.end() - ORDER, ORDER, recent_.begin());
            open_ = 0;
        } else {
            std::copy_n(block.begin(), open_, recent_.begin() + ORDER);
        }
        done += take;
    }
}

}  // namespace simulated_pc
