#include "tests/maker/title_fixtures.hpp"

#include <algorithm>
#include <cmath>

#include "maker/title/colour_space.hpp"
#include "maker/title/filters.hpp"
#include "maker/title/vga_view.hpp"

namespace title_fixtures {

using maker::title::Picture;

Picture scene() {
    constexpr int W = 640, H = 480;
    Picture p{W, H, std::vector<std::uint8_t>(W * H * 3)};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            double r = 40 + 100.0 * y / H, g = 90 + 120.0 * y / H, b = 230 - 60.0 * x / W;
            if (std::hypot(x - 420, y - 150) < 90) r = 220, g = 40, b = 30;
            if (y > 300 + 30 * std::sin(x / 50.0)) r = 50, g = 160 - 0.2 * (y - 300), b = 60;
            if (x < 200 && y > 60 && y < 280) r = g = b = (y / 20) % 2 ? 230 : 30;
            if (y > 420) r = g = b = (x / 24) % 2 ? 250 : 10;
            std::uint8_t* out = &p.rgb[static_cast<std::size_t>((y * W + x) * 3)];
            out[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
            out[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0));
            out[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
        }
    }
    return p;
}

Picture flat(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i) p.rgb.insert(p.rgb.end(), {red, green, blue});
    return p;
}

Picture picture_of_screen(const maker::title::Screen& screen) {
    using namespace maker::title;
    const RgbPlanes view = vga_view(screen);
    const Plane channels[3] = {area_resize(view.red, 720, 540), area_resize(view.green, 720, 540), area_resize(view.blue, 720, 540)};
    Picture p{720, 540, std::vector<std::uint8_t>(720 * 540 * 3)};
    for (std::size_t i = 0; i < 720 * 540; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            p.rgb[i * 3 + c] = static_cast<std::uint8_t>(std::lround(255 * linear_to_srgb(std::clamp(channels[c].values[i], 0.0f, 1.0f))));
        }
    }
    return p;
}

}  // namespace title_fixtures
