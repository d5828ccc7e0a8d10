#include "maker/maths/maths.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

// Only std::floor, std::frexp, std::ldexp, std::fabs and std::sqrt come from
// the library here: each gives the exact (or, sqrt, the correctly rounded)
// result by IEEE 754, on every home alike. The constants are written in hex
// so that no compiler's decimal conversion comes between; the series'
// coefficients are exact ratios, divided once at compile time.
namespace maker::maths {
namespace {

constexpr double INFINITY_ = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// ln 2 in two parts: the first has 29 significant bits, so that k times it
// is exact for any exponent k of a double.
constexpr double LN2_HI = 0x1.62e42ffp-1;
constexpr double LN2_LO = -0x1.718432a1b0e26p-35;
constexpr double INVERSE_LN2 = 0x1.71547652b82fep+0;

// pi / 2 in three parts of 33, 33 and 53 bits (k times the first two is
// exact for |k| below 2^20), and 2 / pi.
constexpr double PIO2_1 = 0x1.921fb544p+0;
constexpr double PIO2_2 = 0x1.0b4611a6p-34;
constexpr double PIO2_3 = 0x1.3198a2e037073p-69;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
// pi / 4, pi / 2 and pi, each as the nearest double and what it leaves out.
constexpr double PIO4_HI = 0x1.921fb54442d18p-1, PIO4_LO = 0x1.1a62633145c07p-55;
constexpr double PIO2_HI = 0x1.921fb54442d18p+0, PIO2_LO = 0x1.1a62633145c07p-54;
constexpr double PI_HI = 0x1.921fb54442d18p+1, PI_LO = 0x1.1a62633145c07p-53;
// tan(pi / 8) and sqrt(1 / 2), where the reductions switch.
constexpr double TAN_PI_8 = 0x1.a827999fcef32p-2;
constexpr double SQRT_HALF = 0x1.6a09e667f3bcdp-1;

// e^x beyond these is infinite or below the smallest double.
constexpr double EXP_OVERFLOW = 0x1.62e42fefa39efp+9;
constexpr double EXP_UNDERFLOW = -0x1.74910d52d3052p+9;

constexpr double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

// Taylor coefficients, highest power first for Horner's rule.
// e^r = 1 + r + r^2 (1/2! + r/3! + ... + r^12/14!), |r| <= ln 2 / 2.
constexpr std::array<double, 13> EXP_SERIES = [] {
    std::array<double, 13> c{};
    for (int i = 0; i < 13; ++i) c[static_cast<std::size_t>(i)] = 1.0 / factorial(14 - i);
    return c;
}();
// sin r = r + r z (-1/3! + z/5! - ... + z^7/17!), z = r^2, |r| <= pi / 4.
constexpr std::array<double, 8> SIN_SERIES = [] {
    std::array<double, 8> c{};
    for (int i = 0; i < 8; ++i) c[static_cast<std::size_t>(i)] = ((7 - i) % 2 == 0 ? -1.0 : 1.0) / factorial(17 - 2 * i);
    return c;
}();
// cos r = 1 - z/2 + z^2 (1/4! - z/6! + ... + z^7/18!).
constexpr std::array<double, 8> COS_SERIES = [] {
    std::array<double, 8> c{};
    for (int i = 0; i < 8; ++i) c[static_cast<std::size_t>(i)] = ((7 - i) % 2 == 0 ? 1.0 : -1.0) / factorial(18 - 2 * i);
    return c;
}();
// atan u = u + u z (-1/3 + z/5 - ... + z^19/41), |u| <= tan(pi / 8).
constexpr std::array<double, 20> ATAN_SERIES = [] {
    std::array<double, 20> c{};
    for (int i = 0; i < 20; ++i) c[static_cast<std::size_t>(i)] = ((19 - i) % 2 == 0 ? -1.0 : 1.0) / (41 - 2 * i);
    return c;
}();
// 2 atanh s = 2s + s R, R = 2z/3 + 2z^2/5 + ... + 2z^11/23, z = s^2.
constexpr std::array<double, 11> LOG_SERIES = [] {
    std::array<double, 11> c{};
    for (int i = 0; i < 11; ++i) c[static_cast<std::size_t>(i)] = 2.0 / (23 - 2 * i);
    return c;
}();

template <std::size_t N>
double horner(const std::array<double, N>& c, double x) {
    double sum = c[0];
    for (std::size_t i = 1; i < N; ++i) sum = sum * x + c[i];
    return sum;
}

double sin_near(double r) {
    const double z = r * r;
    return r + r * z * horner(SIN_SERIES, z);
}

// 1 - z/2 summed so that what the subtraction rounds away is added back.
double cos_near(double r) {
    const double z = r * r, half = 0.5 * z, w = 1.0 - half;
    return w + (((1.0 - w) - half) + z * z * horner(COS_SERIES, z));
}

// x = k pi/2 + r, |r| <= pi/4; the quadrant is k mod 4.
struct Reduced {
    double r = 0.0;
    int quadrant = 0;
};

Reduced reduced(double x) {
    const double k = std::floor(x * TWO_OVER_PI + 0.5);
    return {((x - k * PIO2_1) - k * PIO2_2) - k * PIO2_3, static_cast<int>(static_cast<std::int64_t>(k) & 3)};
}

// atan u for |u| <= tan(pi / 8).
double atan_near(double u) {
    const double z = u * u;
    return u + u * z * horner(ATAN_SERIES, z);
}

// atan t for 0 <= t <= 1: beyond tan(pi / 8), pi/4 + atan((t - 1) / (t + 1)).
double atan_unit(double t) {
    if (t <= TAN_PI_8) return atan_near(t);
    return PIO4_HI + (atan_near((t - 1.0) / (t + 1.0)) + PIO4_LO);
}

// a + b as the rounded sum and what it rounded away (exact, Knuth).
struct Sum {
    double high = 0.0, low = 0.0;
};

Sum two_sum(double a, double b) {
    const double sum = a + b, b_part = sum - a;
    return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// a b as the rounded product and what it rounded away (exact, Dekker:
// each factor split into halves of 26 bits whose products are exact).
Sum two_product(double a, double b) {
    constexpr double SPLITTER = 0x1p27 + 1.0;
    const auto halves = [](double v) {
        const double c = SPLITTER * v, high = c - (c - v);
        return Sum{high, v - high};
    };
    const double product = a * b;
    const Sum ah = halves(a), bh = halves(b);
    return {product, ((ah.high * bh.high - product) + ah.high * bh.low + ah.low * bh.high) + ah.low * bh.low};
}

// e^(x + tail), tail far smaller than x.
double exp_of_sum(double x, double tail) {
    if (x != x) return x;
    if (x > EXP_OVERFLOW) return INFINITY_;
    if (x < EXP_UNDERFLOW) return 0.0;
    // x = k ln 2 + r, the first product exact and the difference too.
    const double k = std::floor(x * INVERSE_LN2 + 0.5);
    const double r = ((x - k * LN2_HI) - k * LN2_LO) + tail;
    const double e_r = 1.0 + (r + r * r * horner(EXP_SERIES, r));
    return std::ldexp(e_r, static_cast<int>(k));
}

// The natural logarithm as a sum of two doubles.
Sum log_parts(double x) {
    if (x != x || x == INFINITY_) return {x, 0.0};
    if (x <= 0.0) return {x == 0.0 ? -INFINITY_ : NOT_A_NUMBER, 0.0};
    // x = 2^k (1 + f), sqrt(1/2) <= 1 + f < sqrt(2): f is exact.
    int exponent = 0;
    double m = std::frexp(x, &exponent);
    if (m < SQRT_HALF) m *= 2.0, --exponent;
    const double f = m - 1.0, k = exponent;
    // log(1 + f) = 2 atanh(s), s = f / (2 + f), written as
    // f - f^2/2 + s (f^2/2 + R): the exact k ln2_hi and f carry the most,
    // the rest is small beside them.
    const double s = f / (2.0 + f), z = s * s;
    const double half_f2 = 0.5 * f * f;
    const double r = z * horner(LOG_SERIES, z);
    const double rest = (s * (half_f2 + r) + k * LN2_LO) - half_f2;
    const Sum first = two_sum(k * LN2_HI, f);
    const Sum whole = two_sum(first.high, rest);
    return {whole.high, whole.low + first.low};
}

}  // namespace

double exp(double x) { return exp_of_sum(x, 0.0); }

double log(double x) {
    const Sum parts = log_parts(x);
    return parts.high + parts.low;
}

// y log x carried in two doubles, so that the logarithm's rounding is not
// multiplied by y.
double pow(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (y == 1.0) return x;
    if (x == 0.0) return y > 0.0 ? 0.0 : INFINITY_;
    const Sum l = log_parts(x);
    if (l.high != l.high || std::fabs(l.high) == INFINITY_) return exp(y * l.high);
    const Sum product = two_product(y, l.high);
    return exp_of_sum(product.high, product.low + y * l.low);
}

double cbrt(double x) {
    if (x == 0.0 || x != x || std::fabs(x) == INFINITY_) return x;
    if (x < 0.0) return -cbrt(-x);
    // x = m 2^(3q), 1/2 <= m < 4; Newton's steps from 1 meet cbrt(m).
    int exponent = 0;
    double m = std::frexp(x, &exponent);
    const int rest = ((exponent % 3) + 3) % 3;
    m = std::ldexp(m, rest);
    double y = 1.0;
    for (int step = 0; step < 8; ++step) y -= (y * y * y - m) / (3.0 * y * y);
    return std::ldexp(y, (exponent - rest) / 3);
}

double sin(double x) {
    const Reduced a = reduced(x);
    switch (a.quadrant) {
        case 0: return sin_near(a.r);
        case 1: return cos_near(a.r);
        case 2: return -sin_near(a.r);
        default: return -cos_near(a.r);
    }
}

double cos(double x) {
    const Reduced a = reduced(x);
    switch (a.quadrant) {
        case 0: return cos_near(a.r);
        case 1: return -sin_near(a.r);
        case 2: return -cos_near(a.r);
        default: return sin_near(a.r);
    }
}

double tan(double x) {
    const Reduced a = reduced(x);
    return a.quadrant % 2 == 0 ? sin_near(a.r) / cos_near(a.r) : -cos_near(a.r) / sin_near(a.r);
}

double atan2(double y, double x) {
    if (x != x || y != y) return x + y;
    if (x == 0.0 && y == 0.0) return 0.0;
    const double ax = std::fabs(x), ay = std::fabs(y);
    double angle = ay <= ax ? atan_unit(ay / ax) : PIO2_HI - (atan_unit(ax / ay) - PIO2_LO);
    if (x < 0.0) angle = PI_HI - (angle - PI_LO);
    return y < 0.0 ? -angle : angle;
}

}  // namespace maker::maths
