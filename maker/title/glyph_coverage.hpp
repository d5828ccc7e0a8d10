// Which pixels of a 9 × 16 cell each glyph lights, as the VGA draws them
// (the console font, the ninth column rule), and the glyphs a choice may use.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "maker/title/convert.hpp"

namespace maker::title {

inline constexpr int CELL_W = 9;
inline constexpr int CELL_H = 16;
inline constexpr int CELL_PIXELS = CELL_W * CELL_H;

// Bit y * 9 + x is set where the glyph lights pixel (x, y).
using GlyphMask = std::bitset<CELL_PIXELS>;

const std::array<GlyphMask, 256>& glyph_masks();

// The glyphs the options allow, each shape once: where several codes draw
// the same shape (the blank 0, 32 and 255 ...), the space or the block
// character is kept.
std::vector<std::uint8_t> allowed_glyphs(const ConvertOptions& options);

// The fraction of each sub-block that a glyph lights, sub-blocks of
// block_w × block_h pixels in rows from the top.
struct CoverageGrid {
    int block_w = 0, block_h = 0;
    int columns = 0, rows = 0;
    constexpr int pixels_per_block() const { return block_w * block_h; }
    constexpr int blocks() const { return columns * rows; }
};
// Lit pixels of each sub-block of `glyph` (0 to pixels_per_block()).
std::vector<std::uint8_t> lit_counts(const GlyphMask& glyph, const CoverageGrid& grid);

}  // namespace maker::title
