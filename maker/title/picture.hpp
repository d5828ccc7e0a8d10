// A decoded picture as the title converter takes it: 8-bit sRGB, three
// bytes a pixel, rows from the top, any transparency already composed on
// black by the reader.
#pragma once

#include <cstdint>
#include <vector>

namespace maker::title {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

}  // namespace maker::title
