// Draws the title picture's screen image as the window shows it (the VGA
// font, the PC's colours, blinking cells with their characters) and writes
// it as a square PNG icon: the 720 × 400 picture in the middle of a
// transparent 720 × 720 square.
//
//   make_icon TITLE.BIN kobalt.png
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/picture_coding/picture_coding.hpp"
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

std::vector<std::uint8_t> png_of(const text_picture::TextPicture& picture) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(SIDE * SIDE * 4));
    for (int y = 0; y < SIDE; ++y) {
        const bool inside = y >= TOP && y < TOP + text_picture::PICTURE_HEIGHT;
        for (int x = 0; x < SIDE; ++x) {
            if (!inside) {
                rgba.insert(rgba.end(), {0, 0, 0, 0});
                continue;
            }
            const text_screen::Rgb c = text_screen::PC_PALETTE[picture.at(x, y - TOP)];
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, 0xFF});
        }
    }
    std::vector<std::uint8_t> png = picture_coding::encode_png(SIDE, SIDE, 4, rgba);
    if (png.empty()) throw std::runtime_error("cannot encode the picture");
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
