// A picture turned into an 80 × 25 text screen: 4000 bytes of character
// and attribute, as video memory holds them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "maker/title/picture.hpp"

namespace maker::title {

using Screen = std::array<std::uint8_t, 4000>;

enum class Fit { fit, fill, stretch };          // letterboxed on black, cropped, or stretched
enum class GlyphSet { all, shades, blocks };    // all 256, the shades, the block and shade characters

struct ConvertOptions {
    Fit fit = Fit::fit;
    GlyphSet glyphs = GlyphSet::all;
    bool dither = false;
    double brightness = 0.0;  // added to the source, -1 to 1
    double contrast = 1.0;    // 0 to 4
    double gamma = 1.0;       // 0.1 to 10
    bool blink = false;       // bright backgrounds by the blink bit
    // Leaves out the glyphs an ANSI stream cannot carry (0, 7-10, 13, 26, 27).
    bool ansi_safe = false;
};

Screen convert_picture(const Picture& picture, const ConvertOptions& options);

// How close a screen, as a VGA shows it at 4:3, is to the picture cropped to
// 4:3: the far view (SSIM of L* and mean CIEDE2000 at 160 × 100 after a
// blur of half a cell) and the near view (SSIM of L* at 720 × 400 after a
// blur of a quarter cell).
struct Score {
    double far_ssim = 0.0;
    double far_delta_e = 0.0;
    double near_ssim = 0.0;
};

Score score_screen(const Picture& picture, const Screen& screen);

// The score as kobalt-make says it: "far SSIM 0.812, far dE2000 4.12, near SSIM 0.634".
std::string score_words(const Score& score);

}  // namespace maker::title
