#include "platform/window/text_picture.hpp"

#include "platform/window/console_font.hpp"

namespace screen {

void TextPicture::draw(const VideoMemory& cells, CursorPosition cursor, bool cursor_visible, BlinkPhase phase) {
    for (int r = 1; r <= ROWS; ++r) {
        for (int c = 1; c <= COLUMNS; ++c) {
            const Cell cell = cells.at(c, r);
            const auto foreground = static_cast<std::uint8_t>(foreground_of(cell.attribute));
            const auto background = static_cast<std::uint8_t>(background_of(cell.attribute));
            const bool glyph_shown = !blinks(cell.attribute) || phase.characters_shown;
            const bool cursor_here = cursor_visible && phase.cursor_shown && cursor.column == c && cursor.row == r;
            const Glyph& glyph = CONSOLE_FONT[cell.character];
            for (int y = 0; y < CELL_HEIGHT; ++y) {
                std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(((r - 1) * CELL_HEIGHT + y) * PICTURE_WIDTH +
                                                                              (c - 1) * CELL_WIDTH);
                const bool cursor_line = cursor_here && y >= CURSOR_FIRST_LINE && y <= CURSOR_LAST_LINE;
                for (int x = 0; x < CELL_WIDTH; ++x) {
                    const int from = x < GLYPH_WIDTH ? x : (repeats_eighth_column(cell.character) ? GLYPH_WIDTH - 1 : -1);
                    const bool lit = cursor_line || (glyph_shown && from >= 0 && glyph_pixel(glyph, from, y));
                    out[x] = lit ? foreground : background;
                }
            }
        }
    }
}

}  // namespace screen
