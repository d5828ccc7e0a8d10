// Draws the title picture's screen image as the window shows it (the VGA
// font, the PC's colours, blinking cells with their characters) and writes
// it as a square PNG icon: the 720 × 400 picture in the middle of a
// transparent 720 × 720 square.
//
//   make_icon TITLE.BIN kobalt.png
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_screen/pc_colours.hpp"
#include "platform/text_picture/text_picture.hpp"

namespace {

// Turns one text-mode screen image into an icon, building the PNG container by hand on top of
// zlib. main checks the input size and has TextPicture draw the cells, png_of looks up each
// pixel's palette index and compresses the rows, and put_chunk and put_word frame the pieces. The
// whole PNG is built in memory before the output is opened, so bad input leaves an existing icon
// untouched.
constexpr int SIDE = text_picture::PICTURE_WIDTH;
// (720 - 400) / 2 = 160, so the picture fills rows 160 to 559 with 160 clear rows above and below.
constexpr int TOP = (SIDE - text_picture::PICTURE_HEIGHT) / 2;

// Most significant byte first, as PNG stores its integers: 720 goes out as 00 00 02 D0.
void put_word(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC covers type and data together, so both are
// joined in body first. The type must have at least four characters.
void put_chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    put_word(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put_word(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<std::uint8_t> png_of(const text_picture::TextPicture& picture) {
    // Rows of filter type 0, then RGBA.
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte and 720 * 4 colour bytes, 2881 in all.
    raw.reserve(static_cast<std::size_t>(SIDE * (SIDE * 4 + 1)));
    for (int y = 0; y < SIDE; ++y) {
        raw.push_back(0);
        const bool inside = y >= TOP && y < TOP + text_picture::PICTURE_HEIGHT;
        for (int x = 0; x < SIDE; ++x) {
            if (!inside) {
                raw.insert(raw.end(), {0, 0, 0, 0});
                continue;
            }
            // The picture counts its rows from 0, so TOP is taken off; the inside test keeps the
            // result within 0 to 399.
            const text_screen::Rgb c = text_screen::PC_PALETTE[picture.at(x, y - TOP)];
            raw.insert(raw.end(), {c.red, c.green, c.blue, 0xFF});
        }
    }
    // Goes in as the room available, the worst case for this input, and comes back from compress2
    // as the length used; the resize below cuts off the unused tail.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the picture");
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_word(header, SIDE);
    put_word(header, SIDE);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filters beyond type 0, not interlaced
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon TITLE.BIN ICON.png\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        text_screen::ScreenImage image{};
        in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // A short file fails the count. A longer one fails the peek, which must find the end right
        // after the last byte of the image.
        if (in.gcount() != static_cast<std::streamsize>(image.size()) || in.peek() != std::char_traits<char>::eof()) {
            throw std::runtime_error(std::string(argv[1]) + " is not a 4000-byte screen image");
        }
        text_screen::VideoMemory cells;
        cells.load(image);
        text_picture::TextPicture picture;
        picture.draw(cells, {1, 1}, false, {.characters_shown = true, .cursor_shown = false});
        const std::vector<std::uint8_t> png = png_of(picture);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Flushing brings out errors still hidden in the buffer; a file that could not be opened
        // is reported here too.
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_icon: %s\n", failure.what());
        return 1;
    }
    return 0;
}
