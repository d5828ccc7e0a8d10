#include "platform/web/canvas/canvas_screen.hpp"

#include "platform/text_screen/video_memory.hpp"
#include "platform/web/page/page.hpp"

namespace canvas {
namespace {

// A wait for a key wakes at least this often, as a guard.
constexpr int KEY_WAIT_MS = 1000;

text_screen::Key key_of(int value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

}  // namespace

// Either way the program starts on a blank screen in light grey on black
// (what a terminal's saved screen is), the cursor at the top left.
CanvasScreen::CanvasScreen(text_screen::ScreenOptions) {}

void CanvasScreen::show() {
    text_screen::ScreenImage image;
    std::size_t at = 0;
    for (int row = 1; row <= text_screen::ROWS; ++row) {
        for (const text_screen::Cell& cell : cells_.row(row)) {
            image[at++] = cell.character;
            image[at++] = static_cast<std::uint8_t>(cell.attribute);
        }
    }
    kobalt_page_show(image.data(), cursor_.column, cursor_.row, cursor_visible_ ? 1 : 0);
}

text_screen::Key CanvasScreen::read_key() {
    show();
    while (kobalt_page_key_waiting() == 0) kobalt_page_wait_for_key(KEY_WAIT_MS);
    return key_of(kobalt_page_take_key());
}

bool CanvasScreen::key_pending() {
    show();
    return kobalt_page_key_waiting() != 0;
}

void CanvasScreen::pause(std::chrono::milliseconds duration) {
    show();
    kobalt_page_sleep(static_cast<int>(duration.count()));
}

}  // namespace canvas
