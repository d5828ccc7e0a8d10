#pragma once
// Text video memory: 25 rows of 80 cells that the programs write directly,
// as they would at segment B800h. Columns and rows count from 1. A backend
// shows it (platform/text_screen/text_screen.hpp); writing here shows nothing by
// itself until the backend is next brought up to date.
#include <array>
#include <span>
#include <string>

#include "platform/text_screen/cell.hpp"

namespace text_screen {

using Row = std::array<Cell, COLUMNS>;

// A whole screen as video memory holds it: row by row, each cell its
// character byte and then its attribute byte.
inline constexpr std::size_t SCREEN_IMAGE_SIZE = static_cast<std::size_t>(ROWS) * COLUMNS * 2;
using ScreenImage = std::array<std::uint8_t, SCREEN_IMAGE_SIZE>;

class VideoMemory {
public:
    VideoMemory() { clear(BLANK_CELL); }

    Cell& at(int column, int row) { return rows_[index(row)][index_column(column)]; }
    const Cell& at(int column, int row) const { return rows_[index(row)][index_column(column)]; }
    Row& row(int row) { return rows_[index(row)]; }
    const Row& row(int row) const { return rows_[index(row)]; }

    void clear(Cell with);
    // One straight copy of a whole screen's image.
    void load(std::span<const std::uint8_t, SCREEN_IMAGE_SIZE> image);
    // BIOS "clear window": every cell of the rectangle becomes a space in
    // `attribute`. Corners beyond the screen are brought inside it; an empty
    // rectangle (right < left or bottom < top) changes nothing.
    void clear_window(int left, int top, int right, int bottom, Attribute attribute);
    // Copies rows first..last onto the rows starting at `to`, as one block
    // move: overlapping ranges come out as if copied through a buffer. Rows
    // that would land beyond the screen are dropped.
    void move_rows(int first, int last, int to);

    // The row's character bytes, 80 of them, for tests and messages.
    std::string text(int row) const;

    friend bool operator==(const VideoMemory&, const VideoMemory&) = default;

private:
    static std::size_t index(int row) { return static_cast<std::size_t>(row - 1); }
    static std::size_t index_column(int column) { return static_cast<std::size_t>(column - 1); }

    std::array<Row, ROWS> rows_;
};

}  // namespace text_screen
