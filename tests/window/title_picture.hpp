#pragma once
// The title picture's cells, from the 4000-byte image the build makes.
#include <algorithm>
#include <stdexcept>

#include "platform/text_screen/video_memory.hpp"
#include "tests/support/temp_dir.hpp"

namespace window_test {

inline text_screen::VideoMemory title_picture() {
    const std::vector<std::uint8_t> bytes = test_support::read_file(KOBALT_TITLE_PICTURE_IMAGE);
    text_screen::ScreenImage image{};
    if (bytes.size() != image.size()) throw std::runtime_error("the title picture's image is not 4000 bytes");
    std::copy(bytes.begin(), bytes.end(), image.begin());
    text_screen::VideoMemory cells;
    cells.load(image);
    return cells;
}

}  // namespace window_test
