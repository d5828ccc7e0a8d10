#include "tests/support/png_builder.hpp"

#include <zlib.h>

#include <stdexcept>

namespace test_support {
namespace {

void put_word(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    put_word(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put_word(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<std::uint8_t> packed(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) throw std::runtime_error("compress");
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> png_of(int width, int height, int channels, const std::vector<std::uint8_t>& raw) {
    static constexpr std::uint8_t COLOUR_TYPE[] = {0, 0, 4, 2, 6};
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_word(header, static_cast<std::uint32_t>(width));
    put_word(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, COLOUR_TYPE[channels], 0, 0, 0});
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace

std::vector<std::uint8_t> png_file(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> raw;
    const auto row = static_cast<std::size_t>(width * channels);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * row), pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    return png_of(width, height, channels, raw);
}

std::vector<std::uint8_t> png_claiming(int width, int height) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * 3 + 1, 0);
    return png_of(width, height, 3, raw);
}

}  // namespace test_support
