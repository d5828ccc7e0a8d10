#include "platform/text_screen/video_memory.hpp"

#include <algorithm>

namespace text_screen {

void VideoMemory::clear(Cell with) {
    for (Row& r : rows_) r.fill(with);
}

void VideoMemory::load(std::span<const std::uint8_t, SCREEN_IMAGE_SIZE> image) {
    std::size_t at = 0;
    for (Row& r : rows_) {
        for (Cell& cell : r) {
            cell = {image[at], image[at + 1]};
            at += 2;
        }
    }
}

void VideoMemory::clear_window(int left, int top, int right, int bottom, Attribute attribute) {
    left = std::max(left, 1);
    top = std::max(top, 1);
    right = std::min(right, COLUMNS);
    bottom = std::min(bottom, ROWS);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) at(c, r) = Cell{' ', attribute};
    }
}

void VideoMemory::move_rows(int first, int last, int to) {
    first = std::max(first, 1);
    last = std::min(last, ROWS);
    if (last < first || to < 1) return;
    // The room from `to` downwards limits the count: rows 1 to 25 moved to row 3 copy only 23.
    const int count = std::min(last - first + 1, ROWS - to + 1);
    if (count <= 0 || to == first) return;
    const auto source = rows_.begin() + (first - 1);
    const auto target = rows_.begin() + (to - 1);
    // Moving up copies from the top and moving down from the bottom, so overlapping rows are read
    // before they are overwritten.
    if (to < first) {
        std::copy(source, source + count, target);
    } else {
        std::copy_backward(source, source + count, target + count);
    }
}

std::string VideoMemory::text(int r) const {
    std::string t;
    t.reserve(COLUMNS);
    for (const Cell& c : row(r)) t.push_back(static_cast<char>(c.character));
    return t;
}

}  // namespace text_screen
