// The window: stored lines on rows 1 to 24, written straight into video
// memory, and the moves. A one-line move shifts 23 rows within the video
// memory and draws one new row, so only that row and the page number change.
#include <algorithm>

#include "viewer/viewer.hpp"

namespace viewer {

void Viewer::DrawLine(int row, LineNumber line) {
    text_screen::Row& cells = cells_.row(row);
    cells = BlankRow_;
    const std::string_view text = document_.lines.line(line);
    // Every code shows as its symbol; control characters are not acted on.
    for (std::size_t i = 0; i < text.size(); ++i) cells[i].character = static_cast<std::uint8_t>(text[i]);
}

void Viewer::ShowWindow(LineNumber top) {
    WaitPosition();
    const LineNumber last = std::min(top + WINDOW_ROWS - 1, document_.TotalLines);
    for (LineNumber l = top; l <= last; ++l) DrawLine(static_cast<int>(l - top + 1), l);
    for (int row = static_cast<int>(last - top + 2); row <= WINDOW_ROWS; ++row) cells_.row(row) = BlankRow_;
    ShowPageNumber(last);
}

void Viewer::LineForward() {
    if (TopLine_ + WINDOW_ROWS > document_.TotalLines) return;
    cells_.move_rows(2, WINDOW_ROWS, 1);
    cells_.row(WINDOW_ROWS) = BlankRow_;
    DrawLine(WINDOW_ROWS, TopLine_ + WINDOW_ROWS);
    ShowPageNumber(TopLine_ + WINDOW_ROWS);
    ++TopLine_;
}

void Viewer::LineBack() {
    if (TopLine_ <= 1) return;
    cells_.move_rows(1, WINDOW_ROWS - 1, 2);
    cells_.row(1) = BlankRow_;
    DrawLine(1, TopLine_ - 1);
    --TopLine_;
    ShowPageNumber(TopLine_ + WINDOW_ROWS - 1);
}

void Viewer::PageForward() {
    if (TopLine_ + WINDOW_ROWS > document_.TotalLines) return;
    TopLine_ += WINDOW_ROWS;
    ShowWindow(TopLine_);
}

void Viewer::PageBack() {
    TopLine_ = std::max<LineNumber>(TopLine_ - WINDOW_ROWS, 1);
    ShowWindow(TopLine_);
}

void Viewer::FirstPage() {
    TopLine_ = 1;
    ShowWindow(TopLine_);
}

void Viewer::LastPage() {
    TopLine_ = std::max<LineNumber>(document_.TotalLines - (WINDOW_ROWS - 1), 1);
    ShowWindow(TopLine_);
}

}  // namespace viewer
