#pragma once
// The text screen as a VGA shows it in 80 × 25 text mode: 720 × 400 pixels,
// cells of 9 × 16 drawn with the console font, each pixel one of the PC's
// 16 colours.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/text_screen/text_screen.hpp"

namespace text_picture {

inline constexpr int CELL_WIDTH = 9;
inline constexpr int CELL_HEIGHT = 16;
inline constexpr int PICTURE_WIDTH = text_screen::COLUMNS * CELL_WIDTH;
inline constexpr int PICTURE_HEIGHT = text_screen::ROWS * CELL_HEIGHT;

// The underline cursor covers these scan lines of its cell (the VGA's
// normal cursor in a 16-line font).
inline constexpr int CURSOR_FIRST_LINE = 13;
inline constexpr int CURSOR_LAST_LINE = 14;

// The VGA counts its blinking in frames of its 70 Hz display: the cursor
// changes every 8 frames, blinking characters every 16.
inline constexpr double FRAMES_PER_SECOND = 25'175'000.0 / (800.0 * 449.0);
inline constexpr int CURSOR_BLINK_FRAMES = 8;
inline constexpr int CHARACTER_BLINK_FRAMES = 16;

struct BlinkPhase {
    bool characters_shown = true;  // blinking characters drawn, else only their background
    bool cursor_shown = true;      // the cursor drawn, if it is visible

    // The phase `frame` frames after the display started.
    static constexpr BlinkPhase at_frame(long long frame) {
        return {(frame / CHARACTER_BLINK_FRAMES) % 2 == 0, (frame / CURSOR_BLINK_FRAMES) % 2 == 0};
    }
    friend constexpr bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// One PC colour number (0-15) per pixel, rows from the top.
class TextPicture {
public:
    TextPicture() : pixels_(static_cast<std::size_t>(PICTURE_WIDTH * PICTURE_HEIGHT), 0) {}

    void draw(const text_screen::VideoMemory& cells, text_screen::CursorPosition cursor, bool cursor_visible, BlinkPhase phase);
    // One cell (counted from 1): its glyph drawn or only its background
    // (`glyph_shown`), the cursor's lines over it or not (`cursor_here`).
    void draw_cell(int column, int row, text_screen::Cell cell, bool glyph_shown, bool cursor_here);

    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * PICTURE_WIDTH + x)]; }
    const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y * PICTURE_WIDTH); }

private:
    std::vector<std::uint8_t> pixels_;
};

// Whether the ninth pixel column of a cell repeats the eighth: the line
// drawing characters C0h-DFh join up with their neighbours, as on the VGA.
constexpr bool repeats_eighth_column(std::uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

}  // namespace text_picture
