/*
 * Turns written bytes into cells and cursor moves, and keys into single codes. Text goes byte by
 * byte through write, which acts on three control codes itself and hands the rest to write_symbol;
 * that stores one cell, and advance and line_feed then wrap and scroll. The cursor lives in the
 * shared screen, so each step reads it afresh.
 */
#include "platform/text_screen/console.hpp"

#include <string>

namespace text_screen {

void Console::set_text_colour(int colour) {
    // Bit 4 of the colour would fall into the background bits, so the mask drops it and the next
    // line turns it into blink. Colour 20 (0x14) on attribute 0x17 gives 0x14 plus BLINK; a colour
    // without bits 4 and 7 ends an earlier blink.
    attribute_ = static_cast<Attribute>((attribute_ & 0x70) | (colour & 0x8F));
    if ((colour & 0x10) != 0) attribute_ |= BLINK;
}

void Console::set_background_colour(int colour) {
    attribute_ = static_cast<Attribute>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void Console::write(std::string_view text) {
    for (const char c : text) write(c);
}

void Console::write(char character) {
    const auto c = static_cast<std::uint8_t>(character);
    const CursorPosition at = screen_.cursor();
    switch (c) {
        case '\r': screen_.place_cursor(1, at.row); return;
        case '\n': line_feed(); return;
        case code::BACKSPACE:
            if (at.column > 1) screen_.place_cursor(at.column - 1, at.row);
            return;
        default: write_symbol(c); return;
    }
}

void Console::write_symbol(std::uint8_t character) {
    const CursorPosition at = screen_.cursor();
    screen_.cells().at(at.column, at.row) = Cell{character, attribute_};
    advance();
}

void Console::write_number(long long value, int width) {
    const std::string digits = std::to_string(value);
    // The sign counts as a digit: -42 in width 5 gets two spaces.
    for (int i = static_cast<int>(digits.size()); i < width; ++i) write(' ');
    write(digits);
}

void Console::write_line_end() {
    write('\r');
    write('\n');
}

void Console::clear_screen() {
    screen_.cells().clear_window(1, 1, COLUMNS, ROWS, attribute_);
    screen_.place_cursor(1, 1);
}

void Console::advance() {
    const CursorPosition at = screen_.cursor();
    if (at.column < COLUMNS) {
        screen_.place_cursor(at.column + 1, at.row);
        return;
    }
    // line_feed keeps the column, so the return to column 1 has to be made here.
    screen_.place_cursor(1, at.row);
    line_feed();
}

void Console::line_feed() {
    const CursorPosition at = screen_.cursor();
    if (at.row < ROWS) {
        screen_.place_cursor(at.column, at.row + 1);
        return;
    }
    VideoMemory& cells = screen_.cells();
    // The rows move up before the bottom one is blanked, or its text would be lost; the cursor
    // stays on the last row.
    cells.move_rows(2, ROWS, 1);
    cells.clear_window(1, ROWS, COLUMNS, ROWS, attribute_);
}

std::uint8_t Console::read_key() {
    // A kept scan code goes out before the keyboard is asked again: F1 reads as 0, then 59.
    if (kept_scan_code_) {
        const std::uint8_t scan_code = *kept_scan_code_;
        kept_scan_code_.reset();
        return scan_code;
    }
    const Key key = keyboard_.read_key();
    if (key.extended()) kept_scan_code_ = key.scan;
    return key.code;
}

bool Console::key_pending() { return kept_scan_code_.has_value() || keyboard_.key_pending(); }

}  // namespace text_screen
