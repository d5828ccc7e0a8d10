#include "viewer/document.hpp"

#include <algorithm>
#include <array>

namespace viewer {

std::size_t ExpandTabs(std::string_view line, std::span<char, LINE_LENGTH> out) {
    // Whatever lies beyond column 80 is cut off at the end, so it need
    // never be made.
    std::size_t length = 0;
    for (const char c : line) {
        if (length == out.size()) break;
        if (c == '\t') {
            const std::size_t stop = std::min(length + TAB_WIDTH - length % TAB_WIDTH, out.size());
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(length), out.begin() + static_cast<std::ptrdiff_t>(stop), ' ');
            length = stop;
        } else {
            out[length++] = c;
        }
    }
    return length;
}

Document LoadDocument(TextSource& source) {
    Document document;
    std::array<char, LINE_LENGTH> read{};
    std::array<char, LINE_LENGTH> expanded{};
    while (!source.ended()) {
        const std::size_t n = source.read_line(read);
        source.skip_line();
        const std::size_t length = ExpandTabs({read.data(), n}, expanded);
        document.lines.append({expanded.data(), length});
    }
    const LineNumber text_lines = document.lines.count();
    document.TotalLines = (text_lines / LINES_PER_PAGE + 1) * LINES_PER_PAGE;
    // The end line and the filler lines behind it.
    document.lines.append_empty(document.TotalLines - text_lines);
    document.PageCount = document.TotalLines / LINES_PER_PAGE;
    return document;
}

}  // namespace viewer
