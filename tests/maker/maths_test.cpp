// The maker's own elementary functions against the C++ library's in long
// double: within a stated number of units in the last place (of the
// double result) over the ranges the converters use and beyond, and exact
// where the exact value is a double.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "maker/maths/maths.hpp"

namespace {

namespace maths = maker::maths;

// How many doubles lie between `value` and the double nearest `exact`.
double ulps_between(double value, long double exact) {
    const double nearest = static_cast<double>(exact);
    if (value == nearest) return 0.0;
    const double ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(value) - exact) / ulp);
}

enum class Spacing { even, by_ratio };

struct MathsCase {
    std::string name;
    std::function<double(double)> ours;
    std::function<long double(long double)> exact;
    double from, to;
    Spacing spacing;
    double most_ulps;
};

void PrintTo(const MathsCase& c, std::ostream* out) { *out << c.name; }

class MakerMaths : public testing::TestWithParam<MathsCase> {};

TEST_P(MakerMaths, AgreesWithTheLibraryWithinItsUlps) {
    const MathsCase& c = GetParam();
    constexpr int POINTS = 20001;
    double worst = 0.0, worst_at = c.from;
    for (int i = 0; i < POINTS; ++i) {
        const double share = static_cast<double>(i) / (POINTS - 1);
        const double x = c.spacing == Spacing::even ? c.from + share * (c.to - c.from)
                                                    : std::exp(std::log(c.from) + share * (std::log(c.to) - std::log(c.from)));
        const double ulps = ulps_between(c.ours(x), c.exact(x));
        if (ulps > worst) worst = ulps, worst_at = x;
    }
    EXPECT_LE(worst, c.most_ulps) << "at x = " << worst_at;
    std::printf("%s: at most %.2f ulps (at %.17g)\n", c.name.c_str(), worst, worst_at);
}

// The sRGB curve's ends (the decoding's (0.04045 + 0.055) / 1.055 and the
// encoding's 0.0031308), CIE's cube root's threshold (6/29)^3, the widest
// angle of the colour difference (4 h - 63 degrees, h below 360) and the
// filters' (pi f / rate below pi / 2).
constexpr double SRGB_DECODE_FROM = (0.04045 + 0.055) / 1.055, SRGB_ENCODE_FROM = 0.0031308;
constexpr double LAB_FROM = 216.0 / 24389.0;
constexpr double WIDEST_ANGLE = (4 * 360.0 - 63.0) * std::numbers::pi / 180.0;

const MathsCase CASES[] = {
    {"ExpOfTheKernelsAndSmoothings", maths::exp, [](long double x) { return std::exp(x); }, -130.0, 0.0, Spacing::even, 1.0},
    {"ExpOverItsRange", maths::exp, [](long double x) { return std::exp(x); }, -700.0, 700.0, Spacing::even, 1.0},
    {"LogOverItsRange", maths::log, [](long double x) { return std::log(x); }, 1e-300, 1e300, Spacing::by_ratio, 1.0},
    {"LogNearOne", maths::log, [](long double x) { return std::log(x); }, 0.5, 2.0, Spacing::even, 1.0},
    {"PowSrgbDecoding", [](double x) { return maths::pow(x, 2.4); },
     [](long double x) { return std::pow(x, static_cast<long double>(2.4)); }, SRGB_DECODE_FROM, 1.0, Spacing::even, 2.0},
    {"PowSrgbEncoding", [](double x) { return maths::pow(x, 1.0 / 2.4); },
     [](long double x) { return std::pow(x, static_cast<long double>(1.0 / 2.4)); }, SRGB_ENCODE_FROM, 1.0, Spacing::by_ratio, 2.0},
    {"PowGammaTenth", [](double x) { return maths::pow(x, 1.0 / 0.1); },
     [](long double x) { return std::pow(x, static_cast<long double>(1.0 / 0.1)); }, 1.0 / 255, 1.0, Spacing::even, 3.0},
    {"PowGammaTen", [](double x) { return maths::pow(x, 1.0 / 10); },
     [](long double x) { return std::pow(x, static_cast<long double>(1.0 / 10)); }, 1.0 / 255, 1.0, Spacing::even, 2.0},
    {"PowTenOfDecibels", [](double x) { return maths::pow(10.0, x / 20.0); },
     [](long double x) { return std::pow(10.0L, static_cast<long double>(x / 20.0)); }, -60.0, 60.0, Spacing::even, 6.0},
    {"CbrtOfLab", maths::cbrt, [](long double x) { return std::cbrt(x); }, LAB_FROM, 1.2, Spacing::even, 1.0},
    {"CbrtOverItsRange", maths::cbrt, [](long double x) { return std::cbrt(x); }, 1e-300, 1e300, Spacing::by_ratio, 1.0},
    {"SinOfTheAngles", maths::sin, [](long double x) { return std::sin(x); }, -WIDEST_ANGLE, WIDEST_ANGLE, Spacing::even, 2.0},
    {"CosOfTheAngles", maths::cos, [](long double x) { return std::cos(x); }, -WIDEST_ANGLE, WIDEST_ANGLE, Spacing::even, 2.0},
    {"SinFarOut", maths::sin, [](long double x) { return std::sin(x); }, -8e5, 8e5, Spacing::even, 2.0},
    {"TanOfTheFilters", maths::tan, [](long double x) { return std::tan(x); }, 0.0, 1.5, Spacing::even, 3.0},
    // (x, 70 - |x|) goes round all four quadrants.
    {"Atan2OfTheHues", [](double x) { return maths::atan2(x, 70.0 - std::fabs(x)); },
     [](long double x) { return std::atan2(x, static_cast<long double>(70.0 - std::fabs(static_cast<double>(x)))); }, -130.0, 130.0,
     Spacing::even, 3.0},
};

INSTANTIATE_TEST_SUITE_P(Ranges, MakerMaths, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<MathsCase>& info) { return info.param.name; });

// Where the exact result is a double, it is what each gives.
TEST(MakerMaths, IsExactWhereTheResultIsADouble) {
    EXPECT_EQ(maths::exp(0.0), 1.0);
    EXPECT_EQ(maths::log(1.0), 0.0);
    EXPECT_EQ(maths::pow(0.3, 1.0), 0.3);
    EXPECT_EQ(maths::pow(0.0, 2.4), 0.0);
    EXPECT_EQ(maths::pow(1.0, 7.5), 1.0);
    EXPECT_EQ(maths::pow(0.7, 0.0), 1.0);
    EXPECT_EQ(maths::cbrt(-8.0), -2.0);
    EXPECT_EQ(maths::cbrt(27.0), 3.0);
    EXPECT_EQ(maths::sin(0.0), 0.0);
    EXPECT_EQ(maths::cos(0.0), 1.0);
    EXPECT_EQ(maths::atan2(0.0, 0.0), 0.0);
    EXPECT_EQ(maths::atan2(0.0, -1.0), std::numbers::pi);
    EXPECT_EQ(maths::atan2(-1.0, 0.0), -std::numbers::pi / 2);
    EXPECT_EQ(maths::exp(-800.0), 0.0);
    EXPECT_EQ(maths::exp(710.0), INFINITY);
}

}  // namespace
