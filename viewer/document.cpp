/*
 * Builds the paged document over a line table and expands tabs for single lines.
 */
#include "viewer/document.hpp"

namespace viewer {

std::size_t ExpandTabs(std::string_view line, std::span<char, LINE_LENGTH> out) {
    return ShownCells({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()}, {}, out);
}

Document DocumentOf(std::unique_ptr<const LineTable> text) {
    // Counted before the table is moved away below.
    const LineNumber text_lines = text->count();
    Document document;
    // The division rounds down before adding a page: 23 lines give 24, 24 give 48.
    document.TotalLines = (text_lines / LINES_PER_PAGE + 1) * LINES_PER_PAGE;
    document.PageCount = document.TotalLines / LINES_PER_PAGE;
    document.lines = DocumentLines(std::move(text), document.TotalLines);
    return document;
}

}  // namespace viewer
