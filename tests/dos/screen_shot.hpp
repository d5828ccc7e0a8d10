#pragma once
// DOSBox's text screen read back from its screenshots (Ctrl+F5: a PNG of
// 640 x 400 in 80 x 25 text mode, 8 x 16 pixels a cell). The glyphs and the
// 16 colours are not assumed: they are taken once from a shot of a screen
// that shows them all (glyph_program.hpp), and every later shot is read
// cell by cell against them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen/cell.hpp"
#include "platform/text_screen/text_screen.hpp"
#include "platform/text_screen/video_memory.hpp"

namespace dos_screen {

inline constexpr int CELL_WIDTH = 8;
inline constexpr int CELL_HEIGHT = 16;

// A PNG as RGB pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Throws std::runtime_error when the file is not a readable PNG.
Image read_png(const std::filesystem::path& path);

// One cell's pixels: a bit per pixel, one byte a pixel row, leftmost pixel
// in the top bit.
using Glyph = std::array<std::uint8_t, CELL_HEIGHT>;

class Glyphs {
public:
    // From a shot of the glyph program's screen.
    explicit Glyphs(const Image& shot);

    const Glyph& glyph(std::uint8_t character) const { return glyphs_[character]; }
    std::uint32_t colour(int number) const { return palette_[static_cast<std::size_t>(number)]; }
    // The colour number of a pixel, or nothing for a colour of no PC colour.
    std::optional<int> colour_number(std::uint32_t rgb) const;
    // The character that shows as `glyph` (the printable one where several
    // look alike: space rather than 0 or FFh).
    std::optional<std::uint8_t> character_of(const Glyph& glyph) const;

    // Whether two cells look the same: the same glyph pixels in the same
    // colours (a space in any foreground is a space). A blinking cell may
    // be caught in either phase.
    bool look_alike(text_screen::Cell expected, text_screen::Cell shown) const;

private:
    std::array<Glyph, 256> glyphs_{};
    std::array<std::uint32_t, 16> palette_{};
};

// A shot read as cells, and its pixels for exact comparisons.
class ScreenShot {
public:
    ScreenShot(Image image, const Glyphs& glyphs);

    // The cells as read: for each cell a character and attribute that look
    // as it does (a blink bit is never read; unreadable cells are '?' in
    // attribute FFh).
    const text_screen::VideoMemory& cells() const { return cells_; }
    std::string text(int row) const { return cells_.text(row); }
    // Cells that are no glyph in two of the PC's colours: a shot taken
    // while DOSBox was drawing a change over them, or the cursor.
    int unreadable_cells() const;

    // Whether the cell looks as `expected` would. The cursor, drawn over a
    // cell's bottom rows when it is visible, is allowed for in one cell.
    bool shows(int column, int row, text_screen::Cell expected) const;
    // The first cell of rows `first` to `last` that does not look as in
    // `expected`, or nothing.
    std::optional<text_screen::CursorPosition> first_difference(const text_screen::VideoMemory& expected, int first = 1,
                                                           int last = text_screen::ROWS) const;

private:
    bool cell_pixels_match(int column, int row, text_screen::Cell expected, int pixel_rows) const;

    Image image_;
    const Glyphs& glyphs_;
    text_screen::VideoMemory cells_;
};

// Rows `first` to `last` as text, and each cell's attribute in hex beside
// it, for a failure message.
std::string describe(const text_screen::VideoMemory& cells, int first = 1, int last = text_screen::ROWS);

}  // namespace dos_screen
