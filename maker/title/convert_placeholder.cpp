// A stand-in for the converter until it comes: each cell the PC colour
// nearest the picture's colour at the cell's middle, as a full block in a
// foreground colour or a space on a background; the picture stretched over
// the screen whatever the options; every score zero.
#include <limits>

#include "maker/title/convert.hpp"
#include "platform/text_screen/cell.hpp"
#include "platform/text_screen/pc_colours.hpp"

namespace maker::title {

Screen convert_picture(const Picture& picture, const ConvertOptions&) {
    constexpr std::uint8_t FULL_BLOCK = 0xDB;
    Screen screen{};
    for (int row = 0; row < text_screen::ROWS; ++row) {
        for (int column = 0; column < text_screen::COLUMNS; ++column) {
            const int x = (2 * column + 1) * picture.width / (2 * text_screen::COLUMNS);
            const int y = (2 * row + 1) * picture.height / (2 * text_screen::ROWS);
            const std::uint8_t* p = picture.rgb.data() + (static_cast<std::size_t>(y) * picture.width + x) * 3;
            int nearest = 0;
            long fewest = std::numeric_limits<long>::max();
            for (int c = 0; c < 16; ++c) {
                const text_screen::Rgb rgb = text_screen::PC_PALETTE[static_cast<std::size_t>(c)];
                const long apart = (p[0] - rgb.red) * (p[0] - rgb.red) + (p[1] - rgb.green) * (p[1] - rgb.green) +
                                   (p[2] - rgb.blue) * (p[2] - rgb.blue);
                if (apart < fewest) {
                    fewest = apart;
                    nearest = c;
                }
            }
            const std::size_t at = static_cast<std::size_t>(row * text_screen::COLUMNS + column) * 2;
            screen[at] = nearest < 8 ? ' ' : FULL_BLOCK;
            screen[at + 1] = nearest < 8 ? text_screen::attribute_of(0, nearest) : text_screen::attribute_of(nearest, 0);
        }
    }
    return screen;
}

Score score_screen(const Picture&, const Screen&) { return {}; }

}  // namespace maker::title
