// The source picture brought onto the 720 × 400 area of the screen, as a
// 4:3 monitor shows it: letterboxed on black, cropped or stretched, with the
// user's brightness, contrast and gamma, in linear light.
#pragma once

#include <array>

#include "maker/title/convert.hpp"
#include "maker/title/plane.hpp"

namespace maker::title {

// Each source byte, adjusted: contrast about the middle grey, then the
// brightness added, then the gamma (above 1 lightens), in linear light.
std::array<float, 256> tone_table(double brightness, double contrast, double gamma);

RgbPlanes fit_picture(const Picture& picture, Fit fit, const std::array<float, 256>& tone);

}  // namespace maker::title
