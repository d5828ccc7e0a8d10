/*
 * Turns a PNG screenshot into text cells and compares the shot's pixels with the cells a test
 * expects. A reference shot goes through read_png into Glyphs, which learns the palette and the
 * 256 glyph shapes from it. ScreenShot decodes later shots against that Glyphs object, which it
 * holds by reference and which must outlive it. Decoding gives one character and attribute a cell,
 * while shows and first_difference go back to the pixels, since cells of different values can look
 * the same. Rows and columns count from 1, pixels from 0.
 */
#include "tests/dos/screen_shot.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tests/dos/glyph_program.hpp"

namespace dos_screen {
namespace {

// What a cell reads as when it is no glyph in two colours.
constexpr text_screen::Cell UNREADABLE{'?', 0xFF};

// The cursor is drawn over a cell's bottom pixel rows; the rows above
// them are the glyph's alone.
constexpr int ROWS_ABOVE_CURSOR = 13;

int pixel_x(int column) { return (column - 1) * CELL_WIDTH; }
int pixel_y(int row) { return (row - 1) * CELL_HEIGHT; }

// Bit 7 is the leftmost pixel: with a row byte of 80h, x = 0 shifts by 7 and gives 1, while x = 1
// to 7 give 0.
bool glyph_bit(const Glyph& glyph, int x, int y) { return ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0; }

// The pixels of a cell drawn in one of its phases: blinking characters
// vanish into their background in the "off" phase.
std::uint32_t drawn_pixel(const Glyphs& glyphs, text_screen::Cell cell, bool blink_off, int x, int y) {
    const int foreground = text_screen::foreground_of(cell.attribute);
    const int background = text_screen::background_of(cell.attribute);
    const bool lit = glyph_bit(glyphs.glyph(cell.character), x, y) && !(blink_off && text_screen::blinks(cell.attribute));
    return glyphs.colour(lit ? foreground : background);
}

}  // namespace

Image read_png(const std::filesystem::path& path) {
    png_image png{};
    // libpng checks this field on the first call and refuses a png_image whose version is not set.
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0)
        throw std::runtime_error("cannot read " + path.string() + ": " + png.message);
    // The format must be chosen before PNG_IMAGE_SIZE, which works out the buffer from it: three
    // bytes a pixel here, 768000 for 640 x 400.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        throw std::runtime_error("cannot decode " + path.string() + ": " + png.message);
    }
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    return image;
}

// The size is checked first because Image::at does no bounds check. The palette must come before
// the glyphs, since a glyph bit is set wherever the pixel differs from the palette's black.
Glyphs::Glyphs(const Image& shot) {
    if (shot.width != text_screen::COLUMNS * CELL_WIDTH || shot.height != text_screen::ROWS * CELL_HEIGHT)
        throw std::runtime_error("the glyph shot is not an 80 x 25 text screen of 8 x 16 cells");
    // Index 0 is column 1 of row 1, and index 80 wraps to column 1 of row 2.
    const auto cell_of = [](int index) {
        return text_screen::CursorPosition{index % text_screen::COLUMNS + 1, index / text_screen::COLUMNS + 1};
    };
    // The colours first: each a full block, in the middle of its cell.
    for (int c = 0; c < 16; ++c) {
        const text_screen::CursorPosition at = cell_of(glyph_program::COLOUR_CELLS + c);
        palette_[static_cast<std::size_t>(c)] = shot.at(pixel_x(at.column) + 4, pixel_y(at.row) + 8);
    }
    for (int ch = 0; ch < 256; ++ch) {
        const text_screen::CursorPosition at = cell_of(glyph_program::GLYPH_CELLS + ch);
        Glyph& glyph = glyphs_[static_cast<std::size_t>(ch)];
        for (int y = 0; y < CELL_HEIGHT; ++y)
            for (int x = 0; x < CELL_WIDTH; ++x)
                if (shot.at(pixel_x(at.column) + x, pixel_y(at.row) + y) != palette_[text_screen::BLACK])
                    glyph[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
}

std::optional<int> Glyphs::colour_number(std::uint32_t rgb) const {
    for (int c = 0; c < 16; ++c)
        if (palette_[static_cast<std::size_t>(c)] == rgb) return c;
    return std::nullopt;
}

std::optional<std::uint8_t> Glyphs::character_of(const Glyph& glyph) const {
    // Printable characters before the control codes and 00h and FFh, which
    // look like some of them.
    for (int ch = 0x20; ch < 0x100 + 0x20; ++ch) {
        // The loop runs on to 11Fh, and the mask folds 100h to 11Fh back to 00h to 1Fh. A blank
        // glyph thus matches at 20h before FFh or 00h is tried.
        const auto c = static_cast<std::uint8_t>(ch & 0xFF);
        if (glyphs_[c] == glyph) return c;
    }
    return std::nullopt;
}

bool Glyphs::look_alike(text_screen::Cell expected, text_screen::Cell shown) const {
    // The first pass draws expected with its character, the second with a blinking character gone;
    // for a cell that does not blink both passes agree. shown is drawn with its character in both,
    // so the two arguments are not interchangeable.
    for (const bool blink_off : {false, true}) {
        bool same = true;
        for (int y = 0; y < CELL_HEIGHT && same; ++y)
            for (int x = 0; x < CELL_WIDTH && same; ++x)
                same = drawn_pixel(*this, expected, blink_off, x, y) == drawn_pixel(*this, shown, false, x, y);
        if (same) return true;
    }
    return false;
}

ScreenShot::ScreenShot(Image image, const Glyphs& glyphs) : image_(std::move(image)), glyphs_(glyphs) {
    if (image_.width != text_screen::COLUMNS * CELL_WIDTH || image_.height != text_screen::ROWS * CELL_HEIGHT)
        throw std::runtime_error("the shot is not an 80 x 25 text screen of 8 x 16 cells");
    for (int row = 1; row <= text_screen::ROWS; ++row)
        for (int column = 1; column <= text_screen::COLUMNS; ++column) {
            // The cell's colours, then the glyph that one of them draws over
            // the other (the background is one of 0 to 7).
            std::vector<int> colours;
            bool readable = true;
            for (int y = 0; y < CELL_HEIGHT && readable; ++y)
                for (int x = 0; x < CELL_WIDTH; ++x) {
                    const std::optional<int> c = glyphs_.colour_number(image_.at(pixel_x(column) + x, pixel_y(row) + y));
                    if (!c) {
                        readable = false;
                        break;
                    }
                    if (std::find(colours.begin(), colours.end(), *c) == colours.end()) colours.push_back(*c);
                }
            text_screen::Cell read = UNREADABLE;
            if (readable && colours.size() == 1) {
                // A cell in one colour hides its character. Colours 0 to 7 can be a background, so
                // they read as a space; 8 to 15 cannot, so they read as a full block in that
                // colour.
                read = colours[0] < 8 ? text_screen::Cell{' ', text_screen::attribute_of(text_screen::LIGHT_GREY, colours[0])}
                                      : text_screen::Cell{0xDB, text_screen::attribute_of(colours[0], text_screen::BLACK)};
            } else if (readable && colours.size() == 2) {
                // Either colour may be the foreground, so both orders are tried, starting with the
                // top-left pixel's colour as foreground. A lower half block in 7 on 5 therefore
                // reads as DFh in 5 on 7, which has the same pixels.
                for (const auto& [foreground, background] : {std::pair{colours[0], colours[1]}, std::pair{colours[1], colours[0]}}) {
                    if (background >= 8) continue;
                    Glyph glyph{};
                    for (int y = 0; y < CELL_HEIGHT; ++y)
                        for (int x = 0; x < CELL_WIDTH; ++x)
                            if (glyphs_.colour_number(image_.at(pixel_x(column) + x, pixel_y(row) + y)) == foreground)
                                glyph[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
                    if (const std::optional<std::uint8_t> ch = glyphs_.character_of(glyph)) {
                        read = {*ch, text_screen::attribute_of(foreground, background)};
                        break;
                    }
                }
            }
            cells_.at(column, row) = read;
        }
}

int ScreenShot::unreadable_cells() const {
    int count = 0;
    for (int row = 1; row <= text_screen::ROWS; ++row)
        for (int column = 1; column <= text_screen::COLUMNS; ++column)
            if (cells_.at(column, row) == UNREADABLE) ++count;
    return count;
}

// Works from the pixels, not from cells_, so a blinking cell can match in either phase, but it
// must match wholly in one of them. Rows from pixel_rows down are left unexamined; pixel_rows may
// be at most CELL_HEIGHT.
bool ScreenShot::cell_pixels_match(int column, int row, text_screen::Cell expected, int pixel_rows) const {
    for (const bool blink_off : {false, true}) {
        bool same = true;
        for (int y = 0; y < pixel_rows && same; ++y)
            for (int x = 0; x < CELL_WIDTH && same; ++x)
                same = drawn_pixel(glyphs_, expected, blink_off, x, y) == image_.at(pixel_x(column) + x, pixel_y(row) + y);
        if (same) return true;
    }
    return false;
}

bool ScreenShot::shows(int column, int row, text_screen::Cell expected) const {
    return cell_pixels_match(column, row, expected, CELL_HEIGHT);
}

std::optional<text_screen::CursorPosition> ScreenShot::first_difference(const text_screen::VideoMemory& expected, int first,
                                                                   int last) const {
    bool cursor_allowed = true;
    for (int row = first; row <= last; ++row)
        for (int column = 1; column <= text_screen::COLUMNS; ++column) {
            const text_screen::Cell cell = expected.at(column, row);
            if (shows(column, row, cell)) continue;
            // Reached after the full comparison has failed, so the one allowance is not spent on a
            // cell that matches. Pixel rows 13 to 15 are ignored here; a second cell that differs
            // just there is reported.
            if (cursor_allowed && cell_pixels_match(column, row, cell, ROWS_ABOVE_CURSOR)) {
                cursor_allowed = false;
                continue;
            }
            return text_screen::CursorPosition{column, row};
        }
    return std::nullopt;
}

std::string describe(const text_screen::VideoMemory& cells, int first, int last) {
    std::string out;
    for (int row = first; row <= last; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d |", row);
        out += number;
        for (int column = 1; column <= text_screen::COLUMNS; ++column) {
            // Characters outside 20h to 7Eh, such as the full block DBh, become dots, which keeps
            // the line printable ASCII with one character a column.
            const std::uint8_t ch = cells.at(column, row).character;
            out += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '.';
        }
        out += "|";
        // The attributes, run-length coded: "07x79 70x1".
        for (int column = 1; column <= text_screen::COLUMNS;) {
            const text_screen::Attribute a = cells.at(column, row).attribute;
            // The column bound is tested before the next cell is read, so a run stops at the last
            // column and does not carry into the next row.
            int run = 1;
            while (column + run <= text_screen::COLUMNS && cells.at(column + run, row).attribute == a) ++run;
            char part[16];
            std::snprintf(part, sizeof part, " %02Xx%d", a, run);
            out += part;
            column += run;
        }
        out += "\n";
    }
    return out;
}

}  // namespace dos_screen
