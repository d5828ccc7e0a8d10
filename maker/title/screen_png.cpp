#include "maker/title/screen_png.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "maker/title/colour_space.hpp"
#include "platform/picture_coding/picture_coding.hpp"
#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/pc_colours.hpp"

namespace maker::title {
namespace {

constexpr int FOUR_BY_THREE_HEIGHT = text_picture::PICTURE_WIDTH * 3 / 4;

std::uint8_t srgb_of(double linear) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(linear_to_srgb(linear), 0.0, 1.0) * 255.0));
}

// Each row of the 4:3 view mixes, in linear light, the VGA rows it covers
// by how much of each it covers.
picture_coding::Pixels four_by_three(const picture_coding::Pixels& vga) {
    picture_coding::Pixels out{vga.width, FOUR_BY_THREE_HEIGHT, {}};
    out.rgb.resize(static_cast<std::size_t>(out.width * out.height * 3));
    const std::array<float, 256>& linear = linear_of_byte();
    const double scale = static_cast<double>(vga.height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        const double top = y * scale;
        const double bottom = (y + 1) * scale;
        for (int x = 0; x < out.width; ++x) {
            for (int k = 0; k < 3; ++k) {
                double sum = 0.0;
                for (int from = static_cast<int>(top); from < bottom && from < vga.height; ++from) {
                    const double covered = std::min<double>(from + 1, bottom) - std::max<double>(from, top);
                    sum += covered * linear[vga.rgb[static_cast<std::size_t>((from * vga.width + x) * 3 + k)]];
                }
                out.rgb[static_cast<std::size_t>((y * out.width + x) * 3 + k)] = srgb_of(sum / scale);
            }
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> screen_png(const Screen& screen, PngView view) {
    text_screen::VideoMemory cells;
    cells.load(screen);
    text_picture::TextPicture picture;
    picture.draw(cells, {1, 1}, false, {.characters_shown = true, .cursor_shown = false});
    picture_coding::Pixels vga{text_picture::PICTURE_WIDTH, text_picture::PICTURE_HEIGHT, {}};
    vga.rgb.reserve(static_cast<std::size_t>(vga.width * vga.height * 3));
    for (int y = 0; y < vga.height; ++y) {
        for (int x = 0; x < vga.width; ++x) {
            const text_screen::Rgb c = text_screen::PC_PALETTE[picture.at(x, y)];
            vga.rgb.insert(vga.rgb.end(), {c.red, c.green, c.blue});
        }
    }
    return picture_coding::encode_png(view == PngView::four_by_three ? four_by_three(vga) : vga);
}

}  // namespace maker::title
