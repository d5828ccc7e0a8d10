#pragma once
// The viewer's line table: every stored line is a length byte followed by
// its characters, exactly length + 1 bytes, packed into large blocks that
// the store owns; the table refers to them in order and grows as needed.
// Empty lines all refer to one shared empty line.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace viewer {

using LineNumber = std::int64_t;  // from 1

class LineTable {
public:
    static constexpr std::size_t MAX_LENGTH = 80;

    // `text` holds at most MAX_LENGTH characters.
    void append(std::string_view text);
    void append_empty(LineNumber count);

    LineNumber count() const { return static_cast<LineNumber>(table_.size()); }
    std::string_view line(LineNumber number) const {
        const std::uint8_t* stored = table_[static_cast<std::size_t>(number - 1)];
        return {reinterpret_cast<const char*>(stored + 1), stored[0]};
    }

private:
    static constexpr std::size_t BLOCK_SIZE = 1 << 20;
    static constexpr std::uint8_t EMPTY_LINE[1] = {0};

    std::vector<const std::uint8_t*> table_;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t block_used_ = BLOCK_SIZE;
};

}  // namespace viewer
