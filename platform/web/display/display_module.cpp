// The display module's entry points, called by the page (site/page.js).
#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/cell.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "platform/web/display/page_keys.hpp"

namespace display {
namespace {

// What a cell looks like in a phase: its character and attribute, its
// glyph drawn or only its background, the cursor's lines over it or not.
// A cell is drawn again only when its look changes.
struct CellLook {
    text_screen::Cell cell{};
    bool glyph_shown = false;
    bool cursor_here = false;

    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The part of the picture that changed at the last draw, in pixels: the
// page hands the canvas only that.
struct Changed {
    int x = 0, y = 0, width = 0, height = 0;
};

// The page's screen state: the cells handed last, each cell's look as
// drawn (none before the first draw), what the picture has that changes by
// itself, and the picture.
text_screen::ScreenImage handed{};
std::array<std::optional<CellLook>, text_screen::COLUMNS * text_screen::ROWS> drawn{};
bool characters_blink = false;
bool cursor_shows = false;
Changed changed;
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

// Draws the handed cells `milliseconds` after the display started, only
// the cells whose look has changed; 1 when any has (their pixels are new,
// within kobalt_display_changed()), else 0.
EMSCRIPTEN_KEEPALIVE int kobalt_display_draw(int column, int row, int cursor_visible, double milliseconds) {
    using namespace display;
    using text_screen::COLUMNS;
    using text_screen::ROWS;
    const auto frame = static_cast<long long>(std::floor(milliseconds * text_picture::FRAMES_PER_SECOND / 1000.0));
    const text_picture::BlinkPhase phase = text_picture::BlinkPhase::at_frame(frame);
    characters_blink = false;
    cursor_shows = cursor_visible != 0 && column >= 1 && column <= COLUMNS && row >= 1 && row <= ROWS;
    int left = COLUMNS, right = 0, top = ROWS, bottom = 0;  // the changed cells, counted from 0
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            const std::size_t at = static_cast<std::size_t>(r * COLUMNS + c);
            const text_screen::Cell cell{handed[2 * at], handed[2 * at + 1]};
            const bool blinks = text_screen::blinks(cell.attribute);
            characters_blink = characters_blink || blinks;
            const CellLook look{cell, !blinks || phase.characters_shown,
                                cursor_shows && phase.cursor_shown && c + 1 == column && r + 1 == row};
            if (drawn[at] == look) continue;
            drawn[at] = look;
            picture.draw_cell(c + 1, r + 1, cell, look.glyph_shown, look.cursor_here);
            left = std::min(left, c);
            right = std::max(right, c);
            top = std::min(top, r);
            bottom = std::max(bottom, r);
        }
    }
    if (right < left) return 0;
    changed = {left * text_picture::CELL_WIDTH, top * text_picture::CELL_HEIGHT, (right - left + 1) * text_picture::CELL_WIDTH,
               (bottom - top + 1) * text_picture::CELL_HEIGHT};
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        const std::uint8_t* from = picture.row(y);
        std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y) * text_picture::PICTURE_WIDTH;
        for (int x = changed.x; x < changed.x + changed.width; ++x) to[x] = RGBA[from[x]];
    }
    return 1;
}

// The part of the picture the last draw changed: x, y, width and height in pixels.
EMSCRIPTEN_KEEPALIVE const int* kobalt_display_changed() { return &display::changed.x; }

// When the picture drawn last changes by itself, in milliseconds after the
// display started: at the cursor's next blink phase while it shows, else at
// the characters' next one while any blinks; -1 for a picture that stands
// still. The page asks for a frame only then.
EMSCRIPTEN_KEEPALIVE double kobalt_display_next_change(double milliseconds) {
    using namespace text_picture;
    const int period = display::cursor_shows ? CURSOR_BLINK_FRAMES : display::characters_blink ? CHARACTER_BLINK_FRAMES : 0;
    if (period == 0) return -1;
    const double frame = milliseconds * FRAMES_PER_SECOND / 1000.0;
    const double next = (std::floor(frame / period) + 1) * period;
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
