#include "viewer/line_table.hpp"

#include <cstring>

namespace viewer {

void LineTable::append(std::string_view text) {
    if (text.empty()) {
        table_.push_back(EMPTY_LINE);
        return;
    }
    const std::size_t length = text.size() < MAX_LENGTH ? text.size() : MAX_LENGTH;
    if (BLOCK_SIZE - block_used_ < length + 1) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(BLOCK_SIZE));
        block_used_ = 0;
    }
    std::uint8_t* stored = blocks_.back().get() + block_used_;
    stored[0] = static_cast<std::uint8_t>(length);
    std::memcpy(stored + 1, text.data(), length);
    block_used_ += length + 1;
    table_.push_back(stored);
}

void LineTable::append_empty(LineNumber count) {
    if (count > 0) table_.insert(table_.end(), static_cast<std::size_t>(count), EMPTY_LINE);
}

}  // namespace viewer
