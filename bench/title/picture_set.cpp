#include "bench/title/picture_set.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

#include "platform/text_picture/console_font.hpp"

namespace title_bench {

using maker::title::Picture;

namespace {

// scikit-image's sample pictures (Debian: python3-skimage).
const std::string SAMPLES = "/usr/lib/python3/dist-packages/skimage/data/";

struct Rgbf {
    double r, g, b;
};

Picture drawn(int width, int height, const std::function<Rgbf(double, double)>& colour_at) {
    // Four samples a pixel, so edges are smooth as a photograph's are.
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgbf sum{0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                const Rgbf c = colour_at(x + 0.25 + 0.5 * (s % 2), y + 0.25 + 0.5 * (s / 2));
                sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4};
            }
            std::uint8_t* out = &p.rgb[static_cast<std::size_t>((y * width + x) * 3)];
            out[0] = static_cast<std::uint8_t>(std::clamp(sum.r, 0.0, 255.0));
            out[1] = static_cast<std::uint8_t>(std::clamp(sum.g, 0.0, 255.0));
            out[2] = static_cast<std::uint8_t>(std::clamp(sum.b, 0.0, 255.0));
        }
    }
    return p;
}

Rgbf blend(const Rgbf& a, const Rgbf& b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Whether the console font's glyph of `text`, scaled by `scale` from
// (x0, y0), covers the point.
bool in_text(const std::string& text, double x0, double y0, double scale, double x, double y) {
    const double gx = (x - x0) / scale, gy = (y - y0) / scale;
    if (gx < 0 || gy < 0 || gy >= 16 || gx >= 8.0 * static_cast<double>(text.size())) return false;
    const auto index = static_cast<std::size_t>(gx / 8);
    const auto& glyph = text_picture::CONSOLE_FONT[static_cast<std::uint8_t>(text[index])];
    return text_picture::glyph_pixel(glyph, static_cast<int>(gx) % 8, static_cast<int>(gy));
}

// A concert poster: a dark gradient, a sun, a title and two lines of text.
Picture poster() {
    return drawn(800, 600, [](double x, double y) {
        Rgbf c = blend({20, 10, 70}, {150, 30, 90}, y / 600);
        if (std::hypot(x - 600, y - 200) < 110) c = blend({255, 200, 40}, {255, 120, 20}, (y - 90) / 220);
        if (y > 430 && y < 440) c = {240, 240, 240};
        if (in_text("KOBALT", 60, 60, 12, x, y)) c = {255, 230, 60};
        if (in_text("LIVE IN CONCERT", 60, 300, 4, x, y)) c = {255, 255, 255};
        if (in_text("Saturday 9 pm - Hall 3", 60, 470, 3, x, y)) c = {120, 220, 255};
        return c;
    });
}

double distance_to_segment(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// Line art: a house, a tree and a sun, black strokes on white.
Picture line_art() {
    return drawn(800, 600, [](double x, double y) {
        double d = 1e9;
        const double house[][4] = {{100, 500, 400, 500}, {100, 500, 100, 300}, {400, 500, 400, 300}, {100, 300, 250, 170},
                                   {400, 300, 250, 170}, {220, 500, 220, 400}, {280, 500, 280, 400}, {220, 400, 280, 400},
                                   {130, 340, 190, 340}, {130, 390, 190, 390}, {130, 340, 130, 390}, {190, 340, 190, 390},
                                   {0, 520, 800, 520}, {560, 520, 560, 400}};
        for (const auto& s : house) d = std::min(d, distance_to_segment(x, y, s[0], s[1], s[2], s[3]));
        d = std::min(d, std::abs(std::hypot(x - 560, y - 330) - 75));
        d = std::min(d, std::abs(std::hypot(x - 680, y - 100) - 45));
        for (int ray = 0; ray < 8; ++ray) {
            const double a = ray * std::numbers::pi / 4;
            d = std::min(d, distance_to_segment(x, y, 680 + 60 * std::cos(a), 100 + 60 * std::sin(a), 680 + 85 * std::cos(a),
                                                100 + 85 * std::sin(a)));
        }
        const double ink = std::clamp(2.5 - d, 0.0, 1.0);
        return blend({255, 255, 255}, {10, 10, 10}, ink);
    });
}

// A bright scene: a pale sky, a soft sun, green hills and a lake.
Picture bright_scene() {
    return drawn(800, 600, [](double x, double y) {
        Rgbf c = blend({170, 210, 250}, {250, 250, 255}, y / 350);
        const double sun = std::hypot(x - 200, y - 140);
        if (sun < 140) c = blend({255, 250, 200}, c, std::clamp((sun - 60) / 80, 0.0, 1.0));
        const double hill1 = 330 + 40 * std::sin(x / 90.0), hill2 = 390 + 30 * std::sin(x / 60.0 + 1.5);
        if (y > hill1) c = blend({190, 230, 150}, {150, 200, 110}, std::clamp((y - hill1) / 200, 0.0, 1.0));
        if (y > hill2) c = blend({120, 190, 100}, {200, 240, 170}, std::clamp((y - hill2) / 200, 0.0, 1.0));
        if (y > 480) c = blend({200, 230, 250}, {150, 200, 240}, (y - 480) / 120 + 0.1 * std::sin(x / 7.0 + y / 3.0));
        return c;
    });
}

}  // namespace

Picture read_picture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> data(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!data) return {};
    Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3)};
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * static_cast<std::size_t>(h); ++i) {
        const unsigned alpha = data.get()[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c) p.rgb[i * 3 + c] = static_cast<std::uint8_t>(data.get()[i * 4 + c] * alpha / 255);
    }
    return p;
}

Picture crop_to_screen(const Picture& picture) {
    int w = picture.width, h = picture.height, x0 = 0, y0 = 0;
    if (w * 3 > h * 4) {
        w = h * 4 / 3;
        x0 = (picture.width - w) / 2;
    } else {
        h = w * 3 / 4;
        y0 = (picture.height - h) / 2;
    }
    Picture out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 3))};
    for (int y = 0; y < h; ++y) {
        const auto from = picture.rgb.begin() + static_cast<std::ptrdiff_t>(((y0 + y) * picture.width + x0) * 3);
        std::copy(from, from + w * 3, out.rgb.begin() + static_cast<std::ptrdiff_t>(y * w * 3));
    }
    return out;
}

Picture enlarged(const Picture& picture, int width, int height) {
    Picture out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)};
    for (int y = 0; y < height; ++y) {
        const double sy = std::clamp((y + 0.5) * picture.height / height - 0.5, 0.0, picture.height - 1.001);
        const int y0 = static_cast<int>(sy);
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            const double sx = std::clamp((x + 0.5) * picture.width / width - 0.5, 0.0, picture.width - 1.001);
            const int x0 = static_cast<int>(sx);
            const double fx = sx - x0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int xx, int yy) { return picture.rgb[static_cast<std::size_t>((yy * picture.width + xx) * 3 + c)]; };
                const double v = (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) + fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
                out.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(v + 0.5);
            }
        }
    }
    return out;
}

std::vector<BenchPicture> picture_set(std::string& error) {
    struct Sample {
        const char* file;
        const char* name;
        const char* kind;
        bool held_out;
    };
    // Tuned on the first part; the held-out part was only measured.
    constexpr Sample SAMPLE_FILES[] = {
        {"astronaut.png", "astronaut", "face, photograph", false},
        {"coffee.png", "coffee", "photograph", false},
        {"logo.png", "logo", "logo, flat colours", false},
        {"hubble_deep_field.jpg", "hubble", "dark photograph", false},
        {"chelsea.png", "chelsea", "photograph (cat)", true},
        {"rocket.jpg", "rocket", "photograph", true},
        {"motorcycle_left.png", "motorcycle", "photograph", true},
        {"page.png", "page", "scanned text, bright", true},
    };
    std::vector<BenchPicture> set;
    for (const Sample& s : SAMPLE_FILES) {
        Picture p = read_picture(SAMPLES + s.file);
        if (p.width == 0) {
            error = SAMPLES + s.file + ": cannot be read (tools/setup installs python3-skimage)";
            return {};
        }
        set.push_back({s.name, s.kind, s.held_out, crop_to_screen(p)});
    }
    set.push_back({"poster", "poster with text", false, crop_to_screen(poster())});
    set.push_back({"line_art", "line art, bright", false, crop_to_screen(line_art())});
    set.push_back({"bright", "bright scene", true, crop_to_screen(bright_scene())});
    std::stable_partition(set.begin(), set.end(), [](const BenchPicture& p) { return !p.held_out; });
    return set;
}

}  // namespace title_bench
