#pragma once
// The text as the viewer shows it: every line with its tabs expanded and
// cut to 80 characters, padded with empty lines to whole pages of 24.
#include <cstddef>
#include <span>
#include <string_view>

#include "viewer/line_table.hpp"
#include "viewer/text_source.hpp"

namespace viewer {

inline constexpr LineNumber LINES_PER_PAGE = 24;
inline constexpr std::size_t LINE_LENGTH = LineTable::MAX_LENGTH;
// Tabs stop every 8 columns: at columns 9, 17, 25 and so on.
inline constexpr std::size_t TAB_WIDTH = 8;

struct Document {
    // Lines 1 to L are the text's; line L + 1 is the empty end line, which
    // is always there; the lines behind it up to TotalLines are empty.
    LineTable lines;
    LineNumber TotalLines = 0;  // the smallest multiple of 24 above L
    LineNumber PageCount = 0;   // TotalLines / 24
};

// The line with each tab replaced by the spaces up to the next tab stop,
// cut to its first 80 characters; writes into `out` and gives the length.
std::size_t ExpandTabs(std::string_view line, std::span<char, LINE_LENGTH> out);

// Reads the whole text. Throws RunStop on a read failure; std::bad_alloc
// when memory runs out.
Document LoadDocument(TextSource& source);

}  // namespace viewer
