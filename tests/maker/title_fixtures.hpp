// Pictures the title converter's tests build: a scene of gradients, a disc
// and stripes, flat colours, and a screen's own VGA view as a picture.
#pragma once

#include <cstdint>

#include "maker/title/convert.hpp"
#include "maker/title/picture.hpp"

namespace title_fixtures {

// A 640 × 480 scene: a sky gradient, a red disc, green hills, and
// black-and-white stripes across at the left and down at the foot.
maker::title::Picture scene();

maker::title::Picture flat(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The screen as a 4:3 monitor shows it, as a 720 × 540 picture.
maker::title::Picture picture_of_screen(const maker::title::Screen& screen);

}  // namespace title_fixtures
