#include "maker/show/previews.hpp"

#include "maker/title/screen_png.hpp"

namespace maker::show {

std::vector<std::uint8_t> title_preview(const title::Screen& title) { return title::screen_png(title, title::PngView::vga); }

std::vector<std::uint8_t> clip_preview(const std::string& player, std::span<const std::uint8_t> clip, Host& host) {
    return host.files.speaker_render(player, clip);
}

}  // namespace maker::show
