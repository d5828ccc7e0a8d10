#include "maker/show/previews.hpp"

#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/pc_colours.hpp"

namespace maker::show {

std::vector<std::uint8_t> title_preview(const title::Screen& title, Host& host) {
    text_screen::VideoMemory cells;
    cells.load(title);
    text_picture::TextPicture picture;
    // Blinking cells with their characters, as the title first shows them.
    picture.draw(cells, {1, 1}, false, {.characters_shown = true, .cursor_shown = false});
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(text_picture::PICTURE_WIDTH * text_picture::PICTURE_HEIGHT * 3));
    for (int y = 0; y < text_picture::PICTURE_HEIGHT; ++y)
        for (int x = 0; x < text_picture::PICTURE_WIDTH; ++x) {
            const text_screen::Rgb c = text_screen::PC_PALETTE[picture.at(x, y)];
            rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        }
    return host.files.png_file(text_picture::PICTURE_WIDTH, text_picture::PICTURE_HEIGHT, rgb);
}

std::vector<std::uint8_t> clip_preview(const std::string& player, std::span<const std::uint8_t> clip, Host& host) {
    return host.files.speaker_render(player, clip);
}

}  // namespace maker::show
