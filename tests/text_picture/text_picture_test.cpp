// The text screen as VGA pixels: glyphs from the console font, the ninth
// column, blinking characters and the cursor in their phases.
#include <gtest/gtest.h>

#include "platform/text_picture/console_font.hpp"
#include "platform/text_picture/text_picture.hpp"

namespace {

using text_picture::BlinkPhase;
using text_picture::CELL_HEIGHT;
using text_picture::CELL_WIDTH;
using text_picture::TextPicture;
using text_screen::VideoMemory;

// The colours of one cell's pixels, row by row.
std::vector<int> cell_pixels(const TextPicture& p, int column, int row) {
    std::vector<int> out;
    for (int y = 0; y < text_picture::CELL_HEIGHT; ++y) {
        for (int x = 0; x < text_picture::CELL_WIDTH; ++x) out.push_back(p.at((column - 1) * text_picture::CELL_WIDTH + x, (row - 1) * text_picture::CELL_HEIGHT + y));
    }
    return out;
}

int count(const std::vector<int>& pixels, int colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

TEST(ConsoleFont, HasTheVgaShapesOfCodePage437) {
    // The full block fills its 8 × 16; the blank and 0 are empty; the upper
    // and lower half blocks fill the cell between them, split after row 6
    // as in the VGA's own font.
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(text_picture::CONSOLE_FONT[0xDB][static_cast<std::size_t>(y)], 0xFF);
        EXPECT_EQ(text_picture::CONSOLE_FONT[0x20][static_cast<std::size_t>(y)], 0x00);
        EXPECT_EQ(text_picture::CONSOLE_FONT[0x00][static_cast<std::size_t>(y)], 0x00);
        EXPECT_EQ(text_picture::CONSOLE_FONT[0xDF][static_cast<std::size_t>(y)], y < 7 ? 0xFF : 0x00) << y;
        EXPECT_EQ(text_picture::CONSOLE_FONT[0xDC][static_cast<std::size_t>(y)], y < 7 ? 0x00 : 0xFF) << y;
    }
    // The smiling face is not a blank: the control codes show their symbols.
    int lit = 0;
    for (const std::uint8_t row : text_picture::CONSOLE_FONT[0x01]) lit += row != 0 ? 1 : 0;
    EXPECT_GT(lit, 4);
}

TEST(TextPicture, DrawsTheCellInItsColoursWithTheNinthColumnOfLineCharacters) {
    VideoMemory cells;
    cells.at(1, 1) = {0xDB, text_screen::attribute_of(text_screen::YELLOW, text_screen::BLUE)};   // full block: 8 columns lit, the ninth too
    cells.at(2, 1) = {'A', text_screen::attribute_of(text_screen::WHITE, text_screen::RED)};      // the ninth column is background
    cells.at(80, 25) = {0xC4, text_screen::attribute_of(text_screen::LIGHT_CYAN, text_screen::BLACK)};  // ─ joins its neighbour
    text_picture::TextPicture p;
    p.draw(cells, {1, 1}, false, {});
    EXPECT_EQ(count(cell_pixels(p, 1, 1), text_screen::YELLOW), 9 * 16);
    const std::vector<int> a = cell_pixels(p, 2, 1);
    EXPECT_EQ(count(a, text_screen::WHITE) + count(a, text_screen::RED), 9 * 16);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(p.at(text_picture::CELL_WIDTH + 8, y), text_screen::RED);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(p.at(79 * text_picture::CELL_WIDTH + 8, 24 * text_picture::CELL_HEIGHT + y), p.at(79 * text_picture::CELL_WIDTH + 7, 24 * text_picture::CELL_HEIGHT + y));
    // The rest of the screen: light grey on black blanks, all black.
    EXPECT_EQ(count(cell_pixels(p, 40, 12), text_screen::BLACK), 9 * 16);
}

TEST(TextPicture, BlinkingCharactersAndTheCursorComeAndGoWithTheirPhases) {
    VideoMemory cells;
    cells.at(5, 3) = {0xDB, static_cast<text_screen::Attribute>(text_screen::attribute_of(text_screen::WHITE, text_screen::GREEN) | text_screen::BLINK)};
    cells.at(6, 3) = {' ', text_screen::attribute_of(text_screen::LIGHT_RED, text_screen::BLACK)};
    text_picture::TextPicture p;
    p.draw(cells, {6, 3}, true, {.characters_shown = true, .cursor_shown = true});
    EXPECT_EQ(count(cell_pixels(p, 5, 3), text_screen::WHITE), 9 * 16);
    // The cursor: two scan lines in the cell's foreground.
    const std::vector<int> under = cell_pixels(p, 6, 3);
    EXPECT_EQ(count(under, text_screen::LIGHT_RED), 2 * 9);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(under[static_cast<std::size_t>(text_picture::CURSOR_FIRST_LINE * 9 + x)], text_screen::LIGHT_RED);

    p.draw(cells, {6, 3}, true, {.characters_shown = false, .cursor_shown = false});
    EXPECT_EQ(count(cell_pixels(p, 5, 3), text_screen::GREEN), 9 * 16);
    EXPECT_EQ(count(cell_pixels(p, 6, 3), text_screen::BLACK), 9 * 16);
    // A hidden cursor never shows.
    p.draw(cells, {6, 3}, false, {});
    EXPECT_EQ(count(cell_pixels(p, 6, 3), text_screen::BLACK), 9 * 16);
}

TEST(BlinkPhase, FollowsTheVgaFrameCounts) {
    // Characters: 16 frames shown, 16 hidden; the cursor twice as fast.
    EXPECT_EQ(BlinkPhase::at_frame(0), (text_picture::BlinkPhase{true, true}));
    EXPECT_EQ(BlinkPhase::at_frame(7), (text_picture::BlinkPhase{true, true}));
    EXPECT_EQ(BlinkPhase::at_frame(8), (text_picture::BlinkPhase{true, false}));
    EXPECT_EQ(BlinkPhase::at_frame(16), (text_picture::BlinkPhase{false, true}));
    EXPECT_EQ(BlinkPhase::at_frame(31), (text_picture::BlinkPhase{false, false}));
    EXPECT_EQ(BlinkPhase::at_frame(32), (text_picture::BlinkPhase{true, true}));
    // At 70 Hz: a character blink cycle of about 457 ms.
    EXPECT_NEAR(32 / text_picture::FRAMES_PER_SECOND, 0.457, 0.001);
}

}  // namespace
