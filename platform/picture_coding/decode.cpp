#include "platform/picture_coding/picture_coding.hpp"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>

#include <stb/stb_image.h>

namespace picture_coding {
namespace {

// stb's pixels, given back to it at scope end.
struct StbPixels {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Where a JPEG's data begins after its start marker, as stb finds it: FFh,
// any fill bytes FFh, D8h.
std::optional<std::size_t> jpeg_start(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes[0] != 0xFF) return std::nullopt;
    std::size_t at = 1;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at < bytes.size() && bytes[at] == 0xD8) return at + 1;
    return std::nullopt;
}

// The format a file's first bytes name, if they name one (TGA has no such
// bytes).
std::string format_of(std::span<const std::uint8_t> bytes) {
    const auto starts = [&](std::initializer_list<std::uint8_t> signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return "PNG";
    if (jpeg_start(bytes)) return "JPEG";
    if (starts({'G', 'I', 'F', '8'})) return "GIF";
    if (starts({'B', 'M'})) return "BMP";
    if (starts({'8', 'B', 'P', 'S'})) return "PSD";
    return "";
}

// The size a known format's header gives, read here: stb refuses a size
// it deems too large under the same words as a file it does not know.
std::optional<Size> header_size(std::span<const std::uint8_t> bytes) {
    const auto big = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
        return static_cast<int>(std::min<std::uint32_t>(v, INT32_MAX));
    };
    const auto little = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
        return static_cast<int>(std::min<std::uint32_t>(v, INT32_MAX));
    };
    const std::string format = format_of(bytes);
    if (format == "PNG" && bytes.size() >= 24) return Size{big(16, 4), big(20, 4)};
    if (format == "GIF" && bytes.size() >= 10) return Size{little(6, 2), little(8, 2)};
    if (format == "BMP" && bytes.size() >= 26) return Size{little(18, 4), std::abs(little(22, 4))};
    if (format == "PSD" && bytes.size() >= 22) return Size{big(18, 4), big(14, 4)};
    if (format == "JPEG") {
        // The frame header (SOF0-SOF15 but DHT, JPG and DAC) among the segments.
        for (std::size_t at = 2; at + 9 <= bytes.size() && bytes[at] == 0xFF;) {
            const std::uint8_t marker = bytes[at + 1];
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                return Size{big(at + 7, 2), big(at + 5, 2)};
            }
            at += 2 + static_cast<std::size_t>(big(at + 2, 2));
        }
    }
    return std::nullopt;
}

// Whether every Huffman table of a JPEG holds at most 256 codes. Debian's
// stb_image (2.27) builds a table without that check and writes past its
// arrays for one that has more, so such a file is refused before it sees
// it. The segments are walked as stb walks them: a marker's length, and
// the entropy-coded data byte by byte to the next marker.
bool jpeg_tables_fit(std::span<const std::uint8_t> bytes, std::size_t at) {
    const auto at_or_zero = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0; };
    while (at + 1 < bytes.size()) {
        const std::uint8_t marker = bytes[at + 1];
        if (bytes[at] != 0xFF || marker == 0xFF || marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at;  // data, a fill byte, a stuffed zero, a restart
            continue;
        }
        if (marker == 0xD9) break;  // the end of the picture
        const std::size_t end = at + 2 + (at_or_zero(at + 2) << 8 | at_or_zero(at + 3));
        if (marker == 0xC4) {
            for (std::size_t table = at + 4; table < end && table < bytes.size();) {
                unsigned codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += at_or_zero(table + i);
                if (codes > 256) return false;
                table += 17 + codes;
            }
        }
        at = std::max(end, at + 2);
    }
    return true;
}

// Whether every chunk of a PNG fits in the file. stb grows its buffer for
// a chunk's data by the length the chunk claims before it reads the data,
// so a short file claiming a chunk of a gigabyte would have it allocate one.
bool png_chunks_fit(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t SIGNATURE = 8, HEADER = 8;
    for (std::size_t at = SIGNATURE; at + HEADER <= bytes.size();) {
        const std::size_t length = static_cast<std::size_t>(bytes[at]) << 24 | static_cast<std::size_t>(bytes[at + 1]) << 16 |
                                   static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - HEADER) return false;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND")) break;
        at += HEADER + length + 4;  // and the CRC
    }
    return true;
}

// The reasons stb gives, in a user's words. When a file begins as a known
// format does, stb's last reason is another format's, so the format is said.
std::string reason_of(std::span<const std::uint8_t> bytes, const char* stb_reason) {
    const std::string reason = stb_reason != nullptr ? stb_reason : "";
    const std::string format = format_of(bytes);
    if (!format.empty() && (reason.empty() || reason == "unknown image type")) return "damaged: not a whole " + format + " picture";
    if (reason == "unknown image type") return "not a picture in a format this program reads (PNG, JPEG, GIF, BMP, TGA, PSD)";
    if (reason.empty()) return "damaged: it cannot be decoded";
    return "damaged: " + reason;
}

}  // namespace

std::variant<Size, Failure> check_size(Size size, const Limits& limits) {
    if (size.width <= 0 || size.height <= 0) return Failure{"damaged: its header gives no size"};
    if (size.width > limits.max_side || size.height > limits.max_side ||
        static_cast<long long>(size.width) * size.height > limits.max_pixels) {
        return Failure{"is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                       " pixels; the largest picture taken has sides of at most " + std::to_string(limits.max_side) +
                       " and at most " + std::to_string(limits.max_pixels / (1024 * 1024)) + " Mpixel"};
    }
    return size;
}

std::variant<Pixels, Failure> decode(std::span<const std::uint8_t> bytes, const Limits& limits) {
    if (bytes.empty()) return Failure{"is empty"};
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Failure{"is too large a file"};
    const int length = static_cast<int>(bytes.size());
    if (format_of(bytes) == "PNG" && !png_chunks_fit(bytes)) return Failure{"damaged: a PNG chunk runs past the end of the file"};
    if (const auto start = jpeg_start(bytes); start && !jpeg_tables_fit(bytes, *start)) {
        return Failure{"damaged: a JPEG Huffman table of more than 256 codes"};
    }
    // The header first: a picture beyond the limits is refused before its
    // pixels are allocated.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        if (const auto size = header_size(bytes)) {
            if (auto refused = check_size(*size, limits); std::holds_alternative<Failure>(refused)) return std::get<Failure>(refused);
        }
        return Failure{reason_of(bytes, stbi_failure_reason())};
    }
    if (auto refused = check_size({width, height}, limits); std::holds_alternative<Failure>(refused)) {
        return std::get<Failure>(refused);
    }
    // Grey and colour without alpha come as RGB; with alpha as RGBA, which
    // is then composed on black.
    const bool alpha = channels == 2 || channels == 4;
    const int asked = alpha ? 4 : 3;
    int got_channels = 0;
    std::unique_ptr<stbi_uc, StbPixels> decoded(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &got_channels, asked));
    if (!decoded) return Failure{reason_of(bytes, stbi_failure_reason())};
    // The header may have said less than the decoder found (a GIF's frame).
    if (auto refused = check_size({width, height}, limits); std::holds_alternative<Failure>(refused)) {
        return std::get<Failure>(refused);
    }

    if (alpha) return composed_on_black(width, height, decoded.get());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    return Pixels{width, height, std::vector<std::uint8_t>(decoded.get(), decoded.get() + count)};
}

Pixels composed_on_black(int width, int height, const std::uint8_t* rgba) {
    Pixels picture{width, height, {}};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    picture.rgb.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        for (std::size_t k = 0; k < 3; ++k) {
            picture.rgb[i * 3 + k] = static_cast<std::uint8_t>((rgba[i * 4 + k] * a + 127) / 255);
        }
    }
    return picture;
}

}  // namespace picture_coding
