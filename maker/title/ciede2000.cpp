#include "maker/title/ciede2000.hpp"

#include <cmath>
#include <numbers>

#include "maker/maths/maths.hpp"

namespace maker::title {

namespace {

constexpr double DEGREE = std::numbers::pi / 180.0;

// Hue angle in degrees, 0 to 360; 0 for a neutral colour.
double hue_degrees(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = maths::atan2(b, a) / DEGREE;
    return h < 0.0 ? h + 360.0 : h;
}

// The chroma of (a, b): its distance from the neutral axis.
double chroma(double a, double b) { return std::sqrt(a * a + b * b); }

// 25^7, the chroma where the hue's weight is half its most.
constexpr double C25_7 = 25.0 * 25.0 * 25.0 * 25.0 * 25.0 * 25.0 * 25.0;

double square(double x) { return x * x; }

double seventh_power(double x) {
    const double x2 = x * x;
    return x2 * x2 * x2 * x;
}

}  // namespace

double ciede2000(const Lab& first, const Lab& second) {
    const double l1 = first.l, a1 = first.a, b1 = first.b;
    const double l2 = second.l, a2 = second.a, b2 = second.b;

    const double c_mean = (chroma(a1, b1) + chroma(a2, b2)) / 2.0;
    const double c7 = seventh_power(c_mean);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + C25_7)));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = chroma(a1p, b1), c2p = chroma(a2p, b2);
    const double h1p = hue_degrees(b1, a1p), h2p = hue_degrees(b2, a2p);

    const double dl = l2 - l1;
    const double dc = c2p - c1p;
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2p - h1p;
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    const double dhh = 2.0 * std::sqrt(c1p * c2p) * maths::sin(dh / 2.0 * DEGREE);

    const double lp_mean = (l1 + l2) / 2.0;
    const double cp_mean = (c1p + c2p) / 2.0;
    double hp_mean = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1p - h2p) <= 180.0) hp_mean /= 2.0;
        else hp_mean = h1p + h2p < 360.0 ? (hp_mean + 360.0) / 2.0 : (hp_mean - 360.0) / 2.0;
    }

    const double t = 1.0 - 0.17 * maths::cos((hp_mean - 30.0) * DEGREE) + 0.24 * maths::cos(2.0 * hp_mean * DEGREE) +
                     0.32 * maths::cos((3.0 * hp_mean + 6.0) * DEGREE) - 0.20 * maths::cos((4.0 * hp_mean - 63.0) * DEGREE);
    const double d_theta = 30.0 * maths::exp(-square((hp_mean - 275.0) / 25.0));
    const double cp7 = seventh_power(cp_mean);
    const double rc = 2.0 * std::sqrt(cp7 / (cp7 + C25_7));
    const double l50 = (lp_mean - 50.0) * (lp_mean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cp_mean;
    const double sh = 1.0 + 0.015 * cp_mean * t;
    const double rt = -maths::sin(2.0 * d_theta * DEGREE) * rc;

    const double tl = dl / sl, tc = dc / sc, th = dhh / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

}  // namespace maker::title
