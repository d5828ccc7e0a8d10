#pragma once
// The VGA text font: one 8 × 16 glyph per code page 437 byte, taken at build
// time from a console font of the system (tools/console_font).
#include <array>
#include <cstdint>

namespace text_picture {

inline constexpr int GLYPH_WIDTH = 8;
inline constexpr int GLYPH_HEIGHT = 16;

// Rows from the top; the top bit of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, GLYPH_HEIGHT>;

extern const std::array<Glyph, 256> CONSOLE_FONT;

constexpr bool glyph_pixel(const Glyph& glyph, int x, int y) {
    return ((glyph[static_cast<std::size_t>(y)] >> (GLYPH_WIDTH - 1 - x)) & 1) != 0;
}

}  // namespace text_picture
