#include "maker/title/colour_space.hpp"

#include "maker/maths/maths.hpp"

namespace maker::title {

namespace {

// sRGB primaries to CIE XYZ, D65 white (IEC 61966-2-1).
constexpr double XR = 0.4124564, XG = 0.3575761, XB = 0.1804375;
constexpr double YR = 0.2126729, YG = 0.7151522, YB = 0.0721750;
constexpr double ZR = 0.0193339, ZG = 0.1191920, ZB = 0.9503041;
// The D65 white point that L*a*b* is relative to.
constexpr double WHITE_X = 0.95047, WHITE_Z = 1.08883;

// CIE's cube root, with its straight part near black (epsilon = (6/29)^3).
float lab_f(double t) {
    constexpr double EPSILON = 216.0 / 24389.0;
    constexpr double KAPPA = 24389.0 / 27.0;
    return static_cast<float>(t > EPSILON ? maths::cbrt(t) : (KAPPA * t + 16.0) / 116.0);
}

}  // namespace

double srgb_to_linear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : maths::pow((encoded + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * maths::pow(linear, 1.0 / 2.4) - 0.055;
}

const std::array<float, 256>& linear_of_byte() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(srgb_to_linear(i / 255.0));
        return t;
    }();
    return table;
}

float lightness_of_luminance(float y) { return 116.0f * lab_f(y) - 16.0f; }

float luminance_of(const LinearRgb& c) { return static_cast<float>(YR * c.red + YG * c.green + YB * c.blue); }

float lightness_of(const LinearRgb& colour) { return lightness_of_luminance(luminance_of(colour)); }

Lab lab_of(const LinearRgb& c) {
    const double x = XR * c.red + XG * c.green + XB * c.blue;
    const double y = YR * c.red + YG * c.green + YB * c.blue;
    const double z = ZR * c.red + ZG * c.green + ZB * c.blue;
    const float fx = lab_f(x / WHITE_X), fy = lab_f(y), fz = lab_f(z / WHITE_Z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace maker::title
