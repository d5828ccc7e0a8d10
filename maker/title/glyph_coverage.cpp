#include "maker/title/glyph_coverage.hpp"

#include <algorithm>

#include "platform/text_picture/console_font.hpp"
#include "platform/text_picture/text_picture.hpp"

namespace maker::title {

static_assert(CELL_W == text_picture::CELL_WIDTH && CELL_H == text_picture::CELL_HEIGHT);

const std::array<GlyphMask, 256>& glyph_masks() {
    static const std::array<GlyphMask, 256> masks = [] {
        std::array<GlyphMask, 256> m{};
        for (int code = 0; code < 256; ++code) {
            const auto character = static_cast<std::uint8_t>(code);
            const text_picture::Glyph& glyph = text_picture::CONSOLE_FONT[character];
            for (int y = 0; y < CELL_H; ++y) {
                for (int x = 0; x < CELL_W; ++x) {
                    const int from = x < text_picture::GLYPH_WIDTH ? x
                                     : text_picture::repeats_eighth_column(character) ? text_picture::GLYPH_WIDTH - 1
                                                                                      : -1;
                    if (from >= 0 && text_picture::glyph_pixel(glyph, from, y)) m[character].set(static_cast<std::size_t>(y * CELL_W + x));
                }
            }
        }
        return m;
    }();
    return masks;
}

std::vector<std::uint8_t> allowed_glyphs(const ConvertOptions& options) {
    // The shades and the blank and full cells; the blocks add the halves.
    constexpr std::array<std::uint8_t, 5> SHADES{0x20, 0xB0, 0xB1, 0xB2, 0xDB};
    constexpr std::array<std::uint8_t, 4> HALVES{0xDC, 0xDD, 0xDE, 0xDF};
    // What an ANSI stream takes as a control, not a glyph.
    constexpr std::array<std::uint8_t, 8> ANSI_CONTROLS{0, 7, 8, 9, 10, 13, 26, 27};

    // The blocks first, so that of the shapes that repeat (the blank 0, 32
    // and 255; the full block), the screen gets the space and 219.
    std::vector<std::uint8_t> candidates(SHADES.begin(), SHADES.end());
    if (options.glyphs != GlyphSet::shades) candidates.insert(candidates.end(), HALVES.begin(), HALVES.end());
    if (options.glyphs == GlyphSet::all) {
        for (int code = 0; code < 256; ++code) candidates.push_back(static_cast<std::uint8_t>(code));
    }
    const auto& masks = glyph_masks();
    std::vector<std::uint8_t> kept;
    for (std::uint8_t code : candidates) {
        if (options.ansi_safe && std::find(ANSI_CONTROLS.begin(), ANSI_CONTROLS.end(), code) != ANSI_CONTROLS.end()) continue;
        const bool repeat = std::any_of(kept.begin(), kept.end(), [&](std::uint8_t k) { return masks[k] == masks[code]; });
        if (!repeat) kept.push_back(code);
    }
    return kept;
}

std::vector<std::uint8_t> lit_counts(const GlyphMask& glyph, const CoverageGrid& grid) {
    std::vector<std::uint8_t> counts(static_cast<std::size_t>(grid.blocks()), 0);
    for (int y = 0; y < CELL_H; ++y) {
        for (int x = 0; x < CELL_W; ++x) {
            if (glyph.test(static_cast<std::size_t>(y * CELL_W + x))) {
                ++counts[static_cast<std::size_t>((y / grid.block_h) * grid.columns + x / grid.block_w)];
            }
        }
    }
    return counts;
}

}  // namespace maker::title
