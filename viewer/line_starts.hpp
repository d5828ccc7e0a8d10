#pragma once
// Where each line of a text starts, 4 bytes a line: the low 32 bits of each
// offset in blocks that are never moved once filled, and the line numbers
// at which the high bits step up.
#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/line_table.hpp"

namespace viewer {

class LineStarts {
public:
    // Offsets come in increasing order.
    void push(std::uint64_t offset) {
        const auto index = static_cast<std::size_t>(count_);
        if (index % BLOCK_LINES == 0) add_block();
        const auto high = static_cast<std::uint32_t>(offset >> 32);
        if (high != steps_.back().high) steps_.push_back({count_, high});
        blocks_.back()[index % BLOCK_LINES] = static_cast<std::uint32_t>(offset);
        ++count_;
    }
    LineNumber count() const { return count_; }
    // The start of line `number`, 1 to count().
    std::uint64_t operator[](LineNumber number) const;
    // The last line that starts at or before `offset`, from `first` to
    // `last` (the caller knows `first` starts there).
    LineNumber line_at(std::uint64_t offset, LineNumber first, LineNumber last) const;

private:
    static constexpr int BLOCK_BITS = 16;
    static constexpr std::size_t BLOCK_LINES = std::size_t{1} << BLOCK_BITS;

    void add_block();

    struct Step {
        LineNumber first_line;  // 0-based
        std::uint32_t high;
    };

    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
    std::vector<Step> steps_{{0, 0}};
    LineNumber count_ = 0;
};

}  // namespace viewer
