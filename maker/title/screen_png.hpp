// A screen as the PNG picture a VGA shows: 720 x 400 pixels, cells of
// 9 x 16 in the console font and the PC's colours (blinking cells with
// their characters shown); or the 4:3 view a monitor gives, 720 x 540.
#pragma once

#include <cstdint>
#include <vector>

#include "maker/title/convert.hpp"

namespace maker::title {

enum class PngView { vga, four_by_three };

std::vector<std::uint8_t> screen_png(const Screen& screen, PngView view);

}  // namespace maker::title
