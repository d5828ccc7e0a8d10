// The display module's entry points, called by the page (site/page.js).
#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/cell.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "platform/web/display/page_keys.hpp"

namespace display {
namespace {

struct Shown {
    text_screen::ScreenImage image{};
    text_screen::CursorPosition cursor;
    bool cursor_visible = false;
    text_picture::BlinkPhase phase;
    bool drawn = false;
    bool changes_by_itself = false;  // a blinking cell, or the cursor

    friend bool operator==(const Shown&, const Shown&) = default;
};

// The page's screen state: what was handed last, and its picture.
Shown shown;
text_screen::ScreenImage handed{};
text_picture::TextPicture picture;
std::array<std::uint32_t, text_picture::PICTURE_WIDTH * text_picture::PICTURE_HEIGHT> pixels{};

constexpr std::array<std::uint32_t, 16> rgba_palette() {
    std::array<std::uint32_t, 16> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const text_screen::Rgb c = text_screen::PC_PALETTE[i];
        // Little-endian RGBA, as the canvas's ImageData holds it.
        out[i] = 0xFF000000u | (std::uint32_t{c.blue} << 16) | (std::uint32_t{c.green} << 8) | c.red;
    }
    return out;
}
constexpr std::array<std::uint32_t, 16> RGBA = rgba_palette();

text_screen::VideoMemory memory_of(const text_screen::ScreenImage& image) {
    text_screen::VideoMemory cells;
    cells.load(image);
    return cells;
}

}  // namespace
}  // namespace display

extern "C" {

// The screen's shape, for the page: cells in columns and rows, and the
// picture in pixels.
EMSCRIPTEN_KEEPALIVE int kobalt_display_columns() { return text_screen::COLUMNS; }
EMSCRIPTEN_KEEPALIVE int kobalt_display_rows() { return text_screen::ROWS; }
EMSCRIPTEN_KEEPALIVE int kobalt_display_width() { return text_picture::PICTURE_WIDTH; }
EMSCRIPTEN_KEEPALIVE int kobalt_display_height() { return text_picture::PICTURE_HEIGHT; }

// Where the page puts the cells it hands over (a character and an
// attribute each, row by row).
EMSCRIPTEN_KEEPALIVE std::uint8_t* kobalt_display_cells() { return display::handed.data(); }

// Draws the handed cells `milliseconds` after the display started; 1 when
// the picture changed (the pixels are new), else 0.
EMSCRIPTEN_KEEPALIVE int kobalt_display_draw(int column, int row, int cursor_visible, double milliseconds) {
    using namespace display;
    const auto frame = static_cast<long long>(std::floor(milliseconds * text_picture::FRAMES_PER_SECOND / 1000.0));
    Shown now{handed, {column, row}, cursor_visible != 0, text_picture::BlinkPhase::at_frame(frame), true};
    // A phase that shows nowhere is no change: no blinking cell, no cursor.
    bool blinking = false;
    for (std::size_t i = 1; i < now.image.size(); i += 2) blinking = blinking || (now.image[i] & text_screen::BLINK) != 0;
    now.changes_by_itself = blinking || now.cursor_visible;
    if (!blinking) now.phase.characters_shown = true;
    if (!now.cursor_visible) now.phase.cursor_shown = true;
    if (now == shown) return 0;
    shown = now;
    picture.draw(memory_of(shown.image), shown.cursor, shown.cursor_visible, shown.phase);
    for (int y = 0; y < text_picture::PICTURE_HEIGHT; ++y) {
        const std::uint8_t* from = picture.row(y);
        std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y) * text_picture::PICTURE_WIDTH;
        for (int x = 0; x < text_picture::PICTURE_WIDTH; ++x) to[x] = RGBA[from[x]];
    }
    return 1;
}

// When the picture drawn last changes by itself, in milliseconds after the
// display started, at the first blink phase after `milliseconds` (the
// cursor's, the quicker one); -1 for a picture that stands still. The page
// asks for a frame only then.
EMSCRIPTEN_KEEPALIVE double kobalt_display_next_change(double milliseconds) {
    using namespace text_picture;
    if (!display::shown.changes_by_itself) return -1;
    const double frame = milliseconds * FRAMES_PER_SECOND / 1000.0;
    const double next = (std::floor(frame / CURSOR_BLINK_FRAMES) + 1) * CURSOR_BLINK_FRAMES;
    return next * 1000.0 / FRAMES_PER_SECOND;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* kobalt_display_pixels() { return display::pixels.data(); }

// The BIOS key for a page key (code | scan << 8), or -1.
EMSCRIPTEN_KEEPALIVE int kobalt_display_key(const char* name, int shift, int ctrl, int alt) {
    const auto key = display::key_of_name(name, {shift != 0, ctrl != 0, alt != 0});
    if (!key) return -1;
    return key->code | (key->scan << 8);
}

}
