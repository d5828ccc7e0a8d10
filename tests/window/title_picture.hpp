#pragma once
// The title picture's cells, from the 4000-byte image the build makes.
#include "platform/screen/video_memory.hpp"
#include "tests/support/temp_dir.hpp"

namespace window_test {

inline screen::VideoMemory title_picture() {
    const std::vector<std::uint8_t> image = test_support::read_file(KOBALT_TITLE_PICTURE_IMAGE);
    screen::VideoMemory cells;
    for (int r = 1; r <= screen::ROWS; ++r) {
        for (int c = 1; c <= screen::COLUMNS; ++c) {
            const std::size_t at = static_cast<std::size_t>(((r - 1) * screen::COLUMNS + (c - 1)) * 2);
            cells.at(c, r) = {image.at(at), image.at(at + 1)};
        }
    }
    return cells;
}

}  // namespace window_test
