/*
 * Stores and looks up line offsets, joining each stored low half with the high half found in
 * steps_.
 */
#include "viewer/line_starts.hpp"

#include <algorithm>

namespace viewer {

void LineStarts::add_block() { blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(BLOCK_LINES)); }

std::uint64_t LineStarts::operator[](LineNumber number) const {
    const auto index = static_cast<std::size_t>(number - 1);
    const std::uint32_t low = blocks_[index >> BLOCK_BITS][index % BLOCK_LINES];
    std::uint32_t high = steps_.back().high;
    if (steps_.size() > 1) {
        const auto after = std::upper_bound(steps_.begin(), steps_.end(), number - 1,
                                            [](LineNumber n, const Step& s) { return n < s.first_line; });
        high = std::prev(after)->high;
    }
    return (std::uint64_t{high} << 32) | low;
}

LineNumber LineStarts::line_at(std::uint64_t offset, LineNumber first, LineNumber last) const {
    while (first < last) {
        // Rounds up so that the range shrinks: with 4 and 5 left, rounding down would pick 4
        // forever.
        const LineNumber middle = first + (last - first + 1) / 2;
        if ((*this)[middle] <= offset) {
            first = middle;
        } else {
            last = middle - 1;
        }
    }
    return first;
}

}  // namespace viewer
