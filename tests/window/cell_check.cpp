/*
 * Checks a screenshot against 25 rows of 80 expected text cells by working out the colour of each
 * cell's pixels and comparing them with the picture. check_cells finds the scale and the margins,
 * then tries the looks a cell may have, with or without its glyph and its cursor, through
 * cell_matches and expected_colour. A cell that fits none of them adds a line to differences,
 * which describe joins for a test's message.
 */
#include "tests/window/cell_check.hpp"

#include <cstdio>

#include "platform/text_screen/pc_colours.hpp"
#include "platform/text_picture/console_font.hpp"

namespace window_test {
namespace {

constexpr int WIDTH = 9, HEIGHT = 16;

std::uint32_t rgb(int colour) {
    const text_screen::Rgb c = text_screen::PC_PALETTE[static_cast<std::size_t>(colour)];
    return (static_cast<std::uint32_t>(c.red) << 16) | (c.green << 8) | c.blue;
}

// The colour of pixel (x, y) of a cell, drawn as the VGA draws it.
int expected_colour(const text_screen::Cell& cell, int x, int y, bool glyph_shown, bool cursor_shown) {
    // Bit 7 of the attribute is the blink flag, so it is masked out of the background: 9Fh gives
    // foreground 15 on background 1.
    const int fg = cell.attribute & 0x0F, bg = (cell.attribute >> 4) & 0x07;
    // Tested before the glyph, so the cursor's two rows stay in the foreground while a blinking
    // character is hidden.
    if (cursor_shown && (y == 13 || y == 14)) return fg;
    if (!glyph_shown) return bg;
    const std::uint8_t row = text_picture::CONSOLE_FONT[cell.character][static_cast<std::size_t>(y)];
    bool lit = false;
    // Bit 7 of a font row is its leftmost pixel. The ninth column has no bit of its own: it stays
    // background, except that C0h to DFh repeat the eighth pixel, so that horizontal line
    // characters join.
    if (x < 8) lit = ((row >> (7 - x)) & 1) != 0;
    else if (cell.character >= 0xC0 && cell.character <= 0xDF) lit = (row & 1) != 0;
    return lit ? fg : bg;
}

struct Placement {
    int scale, left, top;
};

bool cell_matches(const Screenshot& shot, Placement p, int column, int row, const text_screen::Cell& cell, bool glyph_shown,
                  bool cursor_shown) {
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // Samples the middle of each scaled pixel: at scale 2 and left 0, the first pixel of
            // column 2 is read at 9 * 2 + 1 = 19.
            const int sx = p.left + ((column - 1) * WIDTH + x) * p.scale + p.scale / 2;
            const int sy = p.top + ((row - 1) * HEIGHT + y) * p.scale + p.scale / 2;
            if (shot.at(sx, sy) != rgb(expected_colour(cell, x, y, glyph_shown, cursor_shown))) return false;
        }
    }
    return true;
}

// Also true when foreground and background are the same colour, whatever the character.
bool glyph_blank(const text_screen::Cell& cell) {
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (expected_colour(cell, x, y, true, false) != expected_colour(cell, x, y, false, false)) return false;
        }
    }
    return true;
}

}  // namespace

CellCheck check_cells(const Screenshot& shot, const text_screen::VideoMemory& cells, std::optional<text_screen::CursorPosition> cursor) {
    CellCheck check;
    // Whole scales only, with the rest split into margins: 1500 x 900 gives scale 2, left 30 and
    // top 50.
    const int scale = std::min(shot.width / (80 * WIDTH), shot.height / (25 * HEIGHT));
    if (scale < 1) {
        check.differences.push_back("the window is " + std::to_string(shot.width) + " x " + std::to_string(shot.height));
        return check;
    }
    const Placement p{scale, (shot.width - 80 * WIDTH * scale) / 2, (shot.height - 25 * HEIGHT * scale) / 2};
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const text_screen::Cell cell = cells.at(c, r);
            const bool blinking = (cell.attribute & 0x80) != 0;
            const bool cursor_here = cursor && cursor->column == c && cursor->row == r;
            bool matched = false;
            // The first look that fits wins, and the one without the cursor comes first, so
            // cursor_seen needs a cursor that changes the cell's pixels.
            for (const bool glyph_shown : {true, false}) {
                if (!glyph_shown && !blinking) continue;
                for (const bool cursor_shown : {false, true}) {
                    if (cursor_shown && !cursor_here) continue;
                    if (matched || !cell_matches(shot, p, c, r, cell, glyph_shown, cursor_shown)) continue;
                    matched = true;
                    // A blank cell looks alike in both phases, so it tells nothing about blinking.
                    if (blinking && !glyph_blank(cell)) (glyph_shown ? check.blinking_shown : check.blinking_hidden) = true;
                    if (cursor_shown) check.cursor_seen = true;
                }
            }
            if (!matched) {
                char text[96];
                std::snprintf(text, sizeof text, "row %d column %d: not character %02Xh in attribute %02Xh", r, c,
                              cell.character, cell.attribute);
                check.differences.emplace_back(text);
            }
        }
    }
    return check;
}

std::string describe(const CellCheck& check, std::size_t limit) {
    std::string text = std::to_string(check.differences.size()) + " cells differ";
    for (std::size_t i = 0; i < check.differences.size() && i < limit; ++i) text += "\n  " + check.differences[i];
    return text;
}

}  // namespace window_test
