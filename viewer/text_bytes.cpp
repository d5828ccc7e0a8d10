/*
 * Keeps a text that arrives once: room() offers space, keep() counts what was filled, and
 * read_at() copies it out across block borders.
 */
#include "viewer/text_bytes.hpp"

#include <algorithm>
#include <cstring>

namespace viewer {

std::span<std::uint8_t> KeptText::room() {
    const auto used = static_cast<std::size_t>(size_ % BLOCK_SIZE);
    // Calling room() again without keep() reuses the empty last block.
    if (used == 0 && size_ / BLOCK_SIZE == blocks_.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(BLOCK_SIZE));
    }
    return {blocks_.back().get() + used, BLOCK_SIZE - used};
}

BytesRead KeptText::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t count = 0;
    while (count < out.size() && offset < size_) {
        const auto in_block = static_cast<std::size_t>(offset % BLOCK_SIZE);
        // With 64 bytes wanted at offset 1048570, the first pass copies 6 and the next takes 58
        // from the following block.
        const std::size_t n = std::min({out.size() - count, BLOCK_SIZE - in_block, static_cast<std::size_t>(size_ - offset)});
        std::memcpy(out.data() + count, blocks_[static_cast<std::size_t>(offset / BLOCK_SIZE)].get() + in_block, n);
        count += n;
        offset += n;
    }
    return {count, 0};
}

}  // namespace viewer
