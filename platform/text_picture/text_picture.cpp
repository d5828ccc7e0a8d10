#include "platform/text_picture/text_picture.hpp"

#include "platform/text_picture/console_font.hpp"

namespace text_picture {

void TextPicture::draw(const text_screen::VideoMemory& cells, text_screen::CursorPosition cursor, bool cursor_visible, BlinkPhase phase) {
    for (int r = 1; r <= text_screen::ROWS; ++r) {
        for (int c = 1; c <= text_screen::COLUMNS; ++c) {
            const text_screen::Cell cell = cells.at(c, r);
            draw_cell(c, r, cell, !text_screen::blinks(cell.attribute) || phase.characters_shown,
                      cursor_visible && phase.cursor_shown && cursor.column == c && cursor.row == r);
        }
    }
}

void TextPicture::draw_cell(int column, int row, text_screen::Cell cell, bool glyph_shown, bool cursor_here) {
    const auto foreground = static_cast<std::uint8_t>(text_screen::foreground_of(cell.attribute));
    const auto background = static_cast<std::uint8_t>(text_screen::background_of(cell.attribute));
    const Glyph& glyph = CONSOLE_FONT[cell.character];
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        std::uint8_t* out =
            pixels_.data() + static_cast<std::size_t>(((row - 1) * CELL_HEIGHT + y) * PICTURE_WIDTH + (column - 1) * CELL_WIDTH);
        const bool cursor_line = cursor_here && y >= CURSOR_FIRST_LINE && y <= CURSOR_LAST_LINE;
        for (int x = 0; x < CELL_WIDTH; ++x) {
            const int from = x < GLYPH_WIDTH ? x : (repeats_eighth_column(cell.character) ? GLYPH_WIDTH - 1 : -1);
            const bool lit = cursor_line || (glyph_shown && from >= 0 && glyph_pixel(glyph, from, y));
            out[x] = lit ? foreground : background;
        }
    }
}

}  // namespace text_picture
