#pragma once
// The console layer over the text screen and keyboard, as the programs'
// runtime gives it on the PC: writes at the cursor in the current colours,
// cursor movement, clearing, and keys read one code at a time.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text_screen/keyboard.hpp"
#include "platform/text_screen/text_screen.hpp"

namespace text_screen {

class Console {
public:
    Console(TextScreen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

    TextScreen& screen() { return screen_; }
    Keyboard& keyboard() { return keyboard_; }

    // Cursor, columns and rows from 1.
    void place_cursor(int column, int row) { screen_.place_cursor(column, row); }
    int cursor_column() const { return screen_.cursor().column; }
    int cursor_row() const { return screen_.cursor().row; }

    // Colours of later writes. A text colour keeps the background; 16 and
    // above add blink, as on the PC (colour + 128 in its attribute).
    void set_text_colour(int colour);
    void set_background_colour(int colour);
    Attribute attribute() const { return attribute_; }
    void set_attribute(Attribute a) { attribute_ = a; }

    // Characters at the cursor in the current colours; the cursor moves on.
    // Carriage return goes to column 1, line feed a row down, backspace a
    // column back (not past column 1); every other byte shows as its symbol.
    // Past column 80 the cursor goes on at column 1 of the next row, and
    // below row 25 the screen scrolls up by one row.
    void write(std::string_view text);
    void write(char character);
    // The byte as its symbol, control codes included.
    void write_symbol(std::uint8_t character);
    // Right-aligned in a field of `width`; wider numbers take the room they need.
    void write_number(long long value, int width);
    void write_line_end();

    // Every cell a space in the current colours; cursor to column 1, row 1.
    void clear_screen();

    // One code per read: an extended key gives 0, and its scan code at the
    // next read.
    std::uint8_t read_key();
    // True when a code waits, also a scan code kept for the next read.
    bool key_pending();
    // The keyboard is closed (see Keyboard::closed) and no code is kept.
    bool keyboard_closed() { return !kept_scan_code_.has_value() && keyboard_.closed(); }

private:
    void advance();
    void line_feed();

    TextScreen& screen_;
    Keyboard& keyboard_;
    Attribute attribute_ = NORMAL_ATTRIBUTE;
    std::optional<std::uint8_t> kept_scan_code_;
};

}  // namespace text_screen
