#include "maker/title/vga_view.hpp"

#include "maker/title/glyph_coverage.hpp"
#include "platform/text_screen/pc_colours.hpp"

namespace maker::title {

const std::array<LinearRgb, 16>& pc_colours_linear() {
    static const std::array<LinearRgb, 16> colours = [] {
        std::array<LinearRgb, 16> c{};
        const auto& linear = linear_of_byte();
        for (std::size_t i = 0; i < 16; ++i) {
            const text_screen::Rgb& rgb = text_screen::PC_PALETTE[i];
            c[i] = {linear[rgb.red], linear[rgb.green], linear[rgb.blue]};
        }
        return c;
    }();
    return colours;
}

RgbPlanes vga_view(const Screen& screen) {
    RgbPlanes view(VIEW_W, VIEW_H);
    const auto& masks = glyph_masks();
    const auto& colours = pc_colours_linear();
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row * SCREEN_COLUMNS + column) * 2;
            const GlyphMask& mask = masks[screen[cell]];
            const std::uint8_t attribute = screen[cell + 1];
            const LinearRgb& fg = colours[static_cast<std::size_t>(foreground_colour(attribute))];
            const LinearRgb& bg = colours[static_cast<std::size_t>(background_colour(attribute))];
            for (int y = 0; y < CELL_H; ++y) {
                for (int x = 0; x < CELL_W; ++x) {
                    const LinearRgb& c = mask.test(static_cast<std::size_t>(y * CELL_W + x)) ? fg : bg;
                    const int px = column * CELL_W + x, py = row * CELL_H + y;
                    view.red.at(px, py) = c.red;
                    view.green.at(px, py) = c.green;
                    view.blue.at(px, py) = c.blue;
                }
            }
        }
    }
    return view;
}

}  // namespace maker::title
