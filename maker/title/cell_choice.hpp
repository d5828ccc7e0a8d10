// The choice of one cell: the glyph and its two colours whose mix, sub-block
// by sub-block, comes closest to the cell's part of the picture.
//
// A cell is judged on two grids. From afar (sub-blocks of 3 × 4 pixels) the
// mix's colour in L*a*b* counts; up close (sub-blocks of 3 × 2 pixels) its
// lightness does, which keeps letters out of flat areas, where their pattern
// would show as noise. The glyph's pixels mix in linear light, as they do on
// the screen seen from a distance.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "maker/title/colour_space.hpp"
#include "maker/title/convert.hpp"
#include "maker/title/glyph_coverage.hpp"

namespace maker::title {

inline constexpr CoverageGrid FAR_GRID{3, 4, 3, 4};
inline constexpr CoverageGrid NEAR_GRID{3, 2, 3, 8};
inline constexpr int FAR_BLOCKS = FAR_GRID.blocks();
inline constexpr int NEAR_BLOCKS = NEAR_GRID.blocks();

struct CellTarget {
    std::array<Lab, FAR_BLOCKS> far{};
    std::array<float, NEAR_BLOCKS> near{};  // L*
};

struct CellChoice {
    std::uint8_t glyph = ' ';
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;  // 0-7, or 0-15 with bright backgrounds
    float cost = 0;

    // The cell's attribute byte: a bright background sets the blink bit.
    std::uint8_t attribute() const {
        return static_cast<std::uint8_t>(((background & 7) << 4) | foreground | (background >= 8 ? 0x80 : 0));
    }
};

struct ChoiceSettings {
    // From afar, ΔL*² counts twice beside Δa*² + Δb*²: the far view's SSIM
    // sees only lightness, and CIEDE2000 forgives chroma more than ΔE76.
    float far_lightness = 2.0f;
    float near = 2.0f;  // weight of the near view's ΔL*²
    // The colour pairs judged sub-block by sub-block: those whose mixes come
    // nearest the cell's mean (all 128 or 256 to search them all).
    std::size_t pairs_judged = 32;
};

class CellChooser {
public:
    explicit CellChooser(const ConvertOptions& options, ChoiceSettings settings = {});

    // The best glyph and colours for the target.
    CellChoice choose(const CellTarget& target) const;

    int backgrounds() const { return backgrounds_; }

private:
    // 0 to all lit pixels of a far or a near sub-block.
    static constexpr int FAR_LEVELS = FAR_GRID.pixels_per_block() + 1;
    static constexpr int NEAR_LEVELS = NEAR_GRID.pixels_per_block() + 1;
    struct GlyphCounts {
        std::uint8_t code;
        std::array<std::uint8_t, FAR_BLOCKS> far;
        std::array<std::uint8_t, NEAR_BLOCKS> near;
    };

    float far_error(const Lab& shown, const Lab& wanted) const;
    CellChoice plainest(CellChoice choice) const;

    ChoiceSettings settings_;
    int backgrounds_;
    std::vector<GlyphCounts> glyphs_;
    // The mix of foreground f and background b with n of N pixels lit:
    // [(f * 16 + b) * LEVELS + n].
    std::vector<Lab> far_mix_;
    std::vector<float> near_mix_;
};

}  // namespace maker::title
