#pragma once
// The PC text screen's cell: a character byte in code page 437 and an
// attribute byte (background × 16 + foreground, top bit blink).
#include <cstdint>

namespace text_screen {

inline constexpr int COLUMNS = 80;
inline constexpr int ROWS = 25;

using Attribute = std::uint8_t;

// Colours by number, as the PC names them.
enum Colour : std::uint8_t {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY,
    DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE,
};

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
