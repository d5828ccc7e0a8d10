// The .ans screen as DOS's ANSI.SYS draws it: code page 437 bytes and only
// the escape codes ANSI.SYS knows (SGR 0, 1, 5, 30-37, 40-47, and the
// screen cleared first); every row fills all 80 columns and so wraps by
// itself, without CR LF; Ctrl-Z, then a SAUCE record: character/ANSi,
// 80 x 25, font "IBM VGA", 9-pixel letter spacing, no iCE colours.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "maker/title/convert.hpp"

namespace maker::title {

// Whether an ANSI stream can carry the glyph: not the codes that DOS's
// console acts on instead of drawing (0, 7-10, 13, 26, 27).
constexpr bool ansi_carries(std::uint8_t glyph) {
    return !(glyph == 0 || (glyph >= 7 && glyph <= 10) || glyph == 13 || glyph == 26 || glyph == 27);
}

// Gives every cell whose glyph an ANSI stream cannot carry the glyph that
// looks most like it (perhaps in swapped colours); the number of cells changed.
int make_ansi_safe(Screen& screen);

// The .ans file of a screen whose glyphs are all carried (make_ansi_safe).
std::vector<std::uint8_t> ansi_bytes(const Screen& screen, std::string_view title);

}  // namespace maker::title
