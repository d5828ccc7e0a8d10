// Pictures as the converter and its measure compute with them: one float a
// pixel, rows from the top.
#pragma once

#include <cstddef>
#include <vector>

namespace maker::title {

struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Plane() = default;
    Plane(int w, int h, float fill = 0.0f) : width(w), height(h), values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// A colour picture in linear light, one plane a primary.
struct RgbPlanes {
    Plane red, green, blue;

    RgbPlanes() = default;
    RgbPlanes(int w, int h) : red(w, h), green(w, h), blue(w, h) {}
    int width() const { return red.width; }
    int height() const { return red.height; }
};

}  // namespace maker::title
