#pragma once
// A loaded text's lines by where they start, read from the text's bytes
// when they are shown or searched. The bytes may change after loading (a
// file cut short or rewritten): a line shows what is there now, and the
// part of a text that is gone shows as empty lines.
#include <array>
#include <memory>

#include "viewer/line_scanner.hpp"
#include "viewer/line_table.hpp"
#include "viewer/text_bytes.hpp"

namespace viewer {

class IndexedLines final : public LineTable {
public:
    IndexedLines(std::unique_ptr<TextBytes> bytes, ScannedText text);

    LineNumber count() const override { return text_.starts.count(); }
    std::string_view line(LineNumber number) const override;
    // Through the text in large blocks; where the search text can only be
    // found among the bytes as they stand, only lines that hold it there
    // are made into cells.
    LineNumber find(LineNumber first, LineNumber last, std::string_view upper) const override;

private:
    // As the reads of loading: larger ones cost more than they save in calls.
    static constexpr std::size_t SEARCH_BLOCK = std::size_t{1} << 16;

    // The bytes line `number` may show, up to the text's end.
    std::uint64_t shown_end(LineNumber number) const;
    // Whether every match in the cells is also one among the bytes.
    bool found_among_bytes(std::string_view upper) const;

    std::unique_ptr<TextBytes> bytes_;
    ScannedText text_;
    mutable std::array<std::uint8_t, SHOWN_BYTES> raw_{};
    mutable std::array<char, LINE_LENGTH> cells_{};
    mutable std::unique_ptr<std::uint8_t[]> block_;
};

}  // namespace viewer
