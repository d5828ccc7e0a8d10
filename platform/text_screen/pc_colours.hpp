#pragma once
// The PC's 16 colours as its VGA palette shows them, and their places in
// the terminal's colour numbering (curses numbers red and blue the other way
// round from the PC).
#include <array>
#include <cstdint>

namespace text_screen {

struct Rgb {
    std::uint8_t red, green, blue;
};

inline constexpr std::array<Rgb, 16> PC_PALETTE{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Terminal colour number (0-7 normal, 8-15 bright) of a PC colour 0-15.
constexpr int terminal_colour_of(int pc_colour) {
    constexpr std::array<int, 8> ORDER{0, 4, 2, 6, 1, 5, 3, 7};
    return ORDER[static_cast<std::size_t>(pc_colour & 7)] + ((pc_colour & 8) != 0 ? 8 : 0);
}

// The PC colour (0-15) of a terminal colour number, the other way round.
constexpr int pc_colour_of_terminal(int terminal_colour) {
    for (int pc = 0; pc < 16; ++pc) {
        if (terminal_colour_of(pc) == terminal_colour) return pc;
    }
    return 0;
}

}  // namespace text_screen
