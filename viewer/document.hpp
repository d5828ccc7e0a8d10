#pragma once
// The text as the viewer shows it: every line with its tabs expanded and
// cut to 80 cells, padded with empty lines to whole pages of 24.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "viewer/cells.hpp"
#include "viewer/line_table.hpp"
#include "viewer/text_source.hpp"

namespace viewer {

inline constexpr LineNumber LINES_PER_PAGE = 24;

// The text's lines, then the empty end line and the filler lines.
class DocumentLines {
public:
    DocumentLines() = default;
    DocumentLines(std::unique_ptr<const LineTable> text, LineNumber total)
        : text_(std::move(text)), text_lines_(text_ ? text_->count() : 0), total_(total) {}

    LineNumber count() const { return total_; }
    std::string_view line(LineNumber number) const {
        return number <= text_lines_ ? text_->line(number) : std::string_view{};
    }
    // The first line from `first` to `last` that holds `upper` (not empty); 0 for none.
    LineNumber find(LineNumber first, LineNumber last, std::string_view upper) const {
        return text_lines_ > 0 ? text_->find(first, std::min(last, text_lines_), upper) : 0;
    }

private:
    std::unique_ptr<const LineTable> text_;
    LineNumber text_lines_ = 0;
    LineNumber total_ = 0;
};

struct Document {
    // Lines 1 to L are the text's; line L + 1 is the empty end line, which
    // is always there; the lines behind it up to TotalLines are empty.
    DocumentLines lines;
    LineNumber TotalLines = 0;  // the smallest multiple of 24 above L
    LineNumber PageCount = 0;   // TotalLines / 24
};

// The line with each tab replaced by the spaces up to the next tab stop,
// cut to its first 80 characters; writes into `out` and gives the length.
std::size_t ExpandTabs(std::string_view line, std::span<char, LINE_LENGTH> out);

// The document of the lines that `text` holds.
Document DocumentOf(std::unique_ptr<const LineTable> text);

// Reads the whole text. Throws dos_services::RuntimeStop on a read failure,
// std::bad_alloc when memory runs out.
Document LoadDocument(TextSource& source);

}  // namespace viewer
