#pragma once
// The PC text screen's cell: a character byte in code page 437 and an
// attribute byte (background × 16 + foreground, top bit blink).
#include <cstdint>

namespace text_screen {

inline constexpr int COLUMNS = 80;
inline constexpr int ROWS = 25;

using Attribute = std::uint8_t;

// Colours by number, as the PC names them.
inline constexpr int BLACK = 0;
inline constexpr int BLUE = 1;
inline constexpr int GREEN = 2;
inline constexpr int CYAN = 3;
inline constexpr int RED = 4;
inline constexpr int MAGENTA = 5;
inline constexpr int BROWN = 6;
inline constexpr int LIGHT_GREY = 7;
inline constexpr int DARK_GREY = 8;
inline constexpr int LIGHT_BLUE = 9;
inline constexpr int LIGHT_GREEN = 10;
inline constexpr int LIGHT_CYAN = 11;
inline constexpr int LIGHT_RED = 12;
inline constexpr int LIGHT_MAGENTA = 13;
inline constexpr int YELLOW = 14;
inline constexpr int WHITE = 15;

inline constexpr Attribute BLINK = 0x80;
// Light grey on black: a blank PC screen, and the programs' normal colours.
inline constexpr Attribute NORMAL_ATTRIBUTE = 0x07;

constexpr Attribute attribute_of(int foreground, int background) {
    return static_cast<Attribute>(((background & 0x07) << 4) | (foreground & 0x0F));
}
constexpr int foreground_of(Attribute a) { return a & 0x0F; }
constexpr int background_of(Attribute a) { return (a >> 4) & 0x07; }
constexpr bool blinks(Attribute a) { return (a & BLINK) != 0; }

struct Cell {
    std::uint8_t character = ' ';
    Attribute attribute = NORMAL_ATTRIBUTE;

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr Cell BLANK_CELL{' ', NORMAL_ATTRIBUTE};

}  // namespace text_screen
