#include "tests/maker/picture_files.hpp"

#include <webp/encode.h>

#include <random>
#include <tuple>

#include <stb/stb_image_write.h>

#include "platform/text_screen/pc_colours.hpp"
#include "tests/support/png_builder.hpp"

namespace maker_tests {
namespace {

template <typename F>
Pixels by_formula(int width, int height, F colour) {
    Pixels p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto [r, g, b] = colour(x, y);
            p.rgb.insert(p.rgb.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
        }
    }
    return p;
}

void put_little(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

Pixels colour_bars(int width, int height) {
    return by_formula(width, height, [&](int x, int y) {
        const int bar = x * 24 / width;
        if (bar < 16 && y < height / 2) {
            const text_screen::Rgb c = text_screen::PC_PALETTE[static_cast<std::size_t>(bar)];
            return std::tuple{int{c.red}, int{c.green}, int{c.blue}};
        }
        const int v = (bar * 255) / 23;
        return std::tuple{v, v, v};
    });
}

Pixels gradient(int width, int height) {
    return by_formula(width, height, [&](int x, int y) { return std::tuple{x * 255 / (width - 1), y * 255 / (height - 1), 128}; });
}

Pixels checkerboard(int width, int height, int square) {
    return by_formula(width, height, [&](int x, int y) {
        const bool on = ((x / square) + (y / square)) % 2 == 0;
        return on ? std::tuple{255, 255, 85} : std::tuple{0, 0, 170};
    });
}

Pixels noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    return by_formula(width, height, [&](int, int) {
        return std::tuple{static_cast<int>(random() & 255), static_cast<int>(random() & 255), static_cast<int>(random() & 255)};
    });
}

Pixels flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return by_formula(width, height, [&](int, int) { return std::tuple{int{r}, int{g}, int{b}}; });
}

std::vector<std::uint8_t> png_of(const Pixels& p) { return test_support::png_file(p.width, p.height, 3, p.rgb); }

std::vector<std::uint8_t> bmp_of(const Pixels& p) {
    // 24-bit, rows from the bottom, each padded to four bytes, BGR.
    const int row = (p.width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out{'B', 'M'};
    put_little(out, static_cast<std::uint32_t>(54 + row * p.height), 4);
    put_little(out, 0, 4);
    put_little(out, 54, 4);
    put_little(out, 40, 4);
    put_little(out, static_cast<std::uint32_t>(p.width), 4);
    put_little(out, static_cast<std::uint32_t>(p.height), 4);
    put_little(out, 1, 2);
    put_little(out, 24, 2);
    for (int i = 0; i < 6; ++i) put_little(out, 0, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* c = &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
            out.insert(out.end(), {c[2], c[1], c[0]});
        }
        out.resize(out.size() + static_cast<std::size_t>(row - p.width * 3), 0);
    }
    return out;
}

std::vector<std::uint8_t> tga_of(const Pixels& p) {
    // Uncompressed true colour, rows from the top (descriptor bit 5), BGR.
    std::vector<std::uint8_t> out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put_little(out, static_cast<std::uint32_t>(p.width), 2);
    put_little(out, static_cast<std::uint32_t>(p.height), 2);
    out.insert(out.end(), {24, 0x20});
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) out.insert(out.end(), {p.rgb[i + 2], p.rgb[i + 1], p.rgb[i]});
    return out;
}

std::vector<std::uint8_t> jpeg_of(const Pixels& p) {
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
            bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, p.width, p.height, 3, p.rgb.data(), 95);
    return out;
}

std::vector<std::uint8_t> webp_of(const Pixels& p) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGB(p.rgb.data(), p.width, p.height, p.width * 3, &encoded);
    std::vector<std::uint8_t> out(encoded, encoded + size);
    WebPFree(encoded);
    return out;
}

}  // namespace maker_tests
