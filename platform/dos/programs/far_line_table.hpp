#pragma once
// The viewer's lines on DOS, in memory taken from DOS beyond the program's
// segment: as much as DOS gives, in one block. The lines fill it from the
// bottom, each a length byte and its characters; the table of where each
// line starts (4 bytes a line) fills it from the top down. The text is
// full when the two meet. A line is read by copying it into near memory.
#include <array>
#include <optional>
#include <string_view>

#include "platform/dos/services/dos_memory.hpp"
#include "viewer/line_table.hpp"

namespace dos {

class FarLineTable final : public viewer::LineTable {
public:
    FarLineTable();
    ~FarLineTable() override;
    FarLineTable(const FarLineTable&) = delete;
    FarLineTable& operator=(const FarLineTable&) = delete;

    static constexpr std::size_t MAX_LENGTH = 80;

    // Stores a line of up to 80 characters (more are cut); false when the
    // memory is full.
    bool append(std::string_view text);

    viewer::LineNumber count() const override { return count_; }
    std::string_view line(viewer::LineNumber number) const override;

private:
    std::optional<dos::Block> block_;
    std::uint32_t size_ = 0;       // bytes in the block
    std::uint32_t lines_end_ = 0;  // the first byte behind the stored lines
    viewer::LineNumber count_ = 0;
    mutable std::array<char, MAX_LENGTH> near_{};
};

}  // namespace dos
