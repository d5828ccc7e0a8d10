// Colours as the converter and its measure work with them: sRGB bytes, linear
// light (where light mixes and blurs), CIE XYZ under D65 and CIE L*a*b*.
#pragma once

#include <array>
#include <cstdint>

namespace maker::title {

struct LinearRgb {
    float red = 0, green = 0, blue = 0;
};

struct Lab {
    float l = 0, a = 0, b = 0;
};

// What a cell shows from afar where `lit` of its pixels are `lit_colour`
// and the rest `unlit_colour`: light adds up linearly.
constexpr LinearRgb mix(const LinearRgb& lit_colour, const LinearRgb& unlit_colour, float lit) {
    return {unlit_colour.red + lit * (lit_colour.red - unlit_colour.red), unlit_colour.green + lit * (lit_colour.green - unlit_colour.green),
            unlit_colour.blue + lit * (lit_colour.blue - unlit_colour.blue)};
}

// The sRGB transfer function, both ways (values 0 to 1).
double srgb_to_linear(double encoded);
double linear_to_srgb(double linear);

// Each sRGB byte in linear light.
const std::array<float, 256>& linear_of_byte();

// CIE L* of a relative luminance Y (0 to 1).
float lightness_of_luminance(float y);
float luminance_of(const LinearRgb& colour);
float lightness_of(const LinearRgb& colour);
Lab lab_of(const LinearRgb& colour);

}  // namespace maker::title
