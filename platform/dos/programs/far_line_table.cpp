/*
 * Keeps lines in a DOS block through far copies and hands them back one at a time through near_.
 * The constructor takes the block and the destructor returns it; without one, size_ stays 0 and
 * append refuses every line.
 */
#include "platform/dos/programs/far_line_table.hpp"

namespace dos {
namespace {

constexpr std::uint32_t ENTRY = sizeof(std::uint32_t);

}  // namespace

FarLineTable::FarLineTable() : block_(dos::take_largest_block()) {
    if (block_) size_ = std::uint32_t{block_->paragraphs} * dos::PARAGRAPH;
}

FarLineTable::~FarLineTable() {
    if (block_) dos::give_back(*block_);
}

bool FarLineTable::append(std::string_view text) {
    const std::uint32_t length = text.size() < MAX_LENGTH ? static_cast<std::uint32_t>(text.size()) : MAX_LENGTH;
    const std::uint32_t table_start = size_ - static_cast<std::uint32_t>(count_) * ENTRY;
    // Length byte, characters and the new table entry must all fit; 11 characters exactly fill an
    // empty 16-byte block.
    if (!block_ || lines_end_ + 1 + length + ENTRY > table_start) return false;
    const auto length_byte = static_cast<std::uint8_t>(length);
    copy_to_far(far_place(block_->segment, lines_end_), &length_byte, 1);
    copy_to_far(far_place(block_->segment, lines_end_ + 1), text.data(), static_cast<std::uint16_t>(length));
    copy_to_far(far_place(block_->segment, table_start - ENTRY), &lines_end_, ENTRY);
    lines_end_ += 1 + length;
    ++count_;
    return true;
}

std::string_view FarLineTable::line(viewer::LineNumber number) const {
    std::uint32_t start = 0;
    copy_from_far(&start, far_place(block_->segment, size_ - static_cast<std::uint32_t>(number) * ENTRY), ENTRY);
    std::uint8_t length = 0;
    copy_from_far(&length, far_place(block_->segment, start), 1);
    copy_from_far(near_.data(), far_place(block_->segment, start + 1), length);
    return {near_.data(), length};
}

}  // namespace dos
