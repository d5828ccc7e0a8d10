// A second-order filter section (direct form I), and the filters the
// preparation makes of it: the rumble's high-passes, the speaker's
// pre-emphasis shelf, the level search's weighting of the heard error.
#pragma once

#include <numbers>

#include "maker/maths/maths.hpp"

namespace maker::clip {

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // The output for `x`, the state left as it is.
    double peek(double x) const { return b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2; }

    double operator()(double x) {
        const double y = peek(x);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Butterworth high-pass and low-pass of second order (Q = 1/sqrt 2), by
    // the bilinear transform: the same poles, the zeros at DC or at half the rate.
    static Biquad high_pass(double cutoff_hz, double rate_hz) { return butterworth(cutoff_hz, rate_hz, -1.0); }
    static Biquad low_pass(double cutoff_hz, double rate_hz) { return butterworth(cutoff_hz, rate_hz, 1.0); }

    static Biquad butterworth(double cutoff_hz, double rate_hz, double low) {  // low: 1, high: -1
        const double w = 2.0 * std::numbers::pi * cutoff_hz / rate_hz;
        const double alpha = maths::sin(w) / std::numbers::sqrt2;
        const double a0 = 1.0 + alpha;
        const double n = 1.0 - low * maths::cos(w);
        Biquad f;
        f.b0 = n / 2.0 / a0;
        f.b1 = low * n / a0;
        f.b2 = f.b0;
        f.a1 = -2.0 * maths::cos(w) / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }

    // First-order high-pass (6 dB an octave under `cutoff_hz`), bilinear.
    static Biquad gentle_high_pass(double cutoff_hz, double rate_hz) {
        const double k = maths::tan(std::numbers::pi * cutoff_hz / rate_hz);
        Biquad f;
        f.b0 = 1.0 / (1.0 + k);
        f.b1 = -f.b0;
        f.a1 = (k - 1.0) / (1.0 + k);
        return f;
    }

    // First order: unity gain at low frequencies, rising from `zero_hz` and
    // levelling off at `pole_hz` (a gain of pole / zero above it).
    static Biquad shelf(double zero_hz, double pole_hz, double rate_hz) {
        // Pre-warped analogue (1 + s / wz) / (1 + s / wp), bilinear.
        const double k = 2.0 * rate_hz;
        const double wz = k * maths::tan(std::numbers::pi * zero_hz / rate_hz);
        const double wp = k * maths::tan(std::numbers::pi * pole_hz / rate_hz);
        const double n0 = 1.0 + k / wz, n1 = 1.0 - k / wz;
        const double d0 = 1.0 + k / wp, d1 = 1.0 - k / wp;
        Biquad f;
        f.b0 = n0 / d0;
        f.b1 = n1 / d0;
        f.a1 = d1 / d0;
        return f;
    }
};

}  // namespace maker::clip
