// The text screen as VGA pixels: glyphs from the console font, the ninth
// column, blinking characters and the cursor in their phases.
#include <gtest/gtest.h>

#include "platform/window/console_font.hpp"
#include "platform/window/text_picture.hpp"

namespace {

using screen::BlinkPhase;
using screen::CELL_HEIGHT;
using screen::CELL_WIDTH;
using screen::TextPicture;
using screen::VideoMemory;

// The colours of one cell's pixels, row by row.
std::vector<int> cell_pixels(const TextPicture& p, int column, int row) {
    std::vector<int> out;
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) out.push_back(p.at((column - 1) * CELL_WIDTH + x, (row - 1) * CELL_HEIGHT + y));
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
        EXPECT_EQ(screen::CONSOLE_FONT[0xDB][static_cast<std::size_t>(y)], 0xFF);
        EXPECT_EQ(screen::CONSOLE_FONT[0x20][static_cast<std::size_t>(y)], 0x00);
        EXPECT_EQ(screen::CONSOLE_FONT[0x00][static_cast<std::size_t>(y)], 0x00);
        EXPECT_EQ(screen::CONSOLE_FONT[0xDF][static_cast<std::size_t>(y)], y < 7 ? 0xFF : 0x00) << y;
        EXPECT_EQ(screen::CONSOLE_FONT[0xDC][static_cast<std::size_t>(y)], y < 7 ? 0x00 : 0xFF) << y;
    }
    // The smiling face is not a blank: the control codes show their symbols.
    int lit = 0;
    for (const std::uint8_t row : screen::CONSOLE_FONT[0x01]) lit += row != 0 ? 1 : 0;
    EXPECT_GT(lit, 4);
}

TEST(TextPicture, DrawsTheCellInItsColoursWithTheNinthColumnOfLineCharacters) {
    VideoMemory cells;
    cells.at(1, 1) = {0xDB, screen::attribute_of(screen::YELLOW, screen::BLUE)};   // full block: 8 columns lit, the ninth too
    cells.at(2, 1) = {'A', screen::attribute_of(screen::WHITE, screen::RED)};      // the ninth column is background
    cells.at(80, 25) = {0xC4, screen::attribute_of(screen::LIGHT_CYAN, screen::BLACK)};  // ─ joins its neighbour
    TextPicture p;
    p.draw(cells, {1, 1}, false, {});
    EXPECT_EQ(count(cell_pixels(p, 1, 1), screen::YELLOW), 9 * 16);
    const std::vector<int> a = cell_pixels(p, 2, 1);
    EXPECT_EQ(count(a, screen::WHITE) + count(a, screen::RED), 9 * 16);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(p.at(CELL_WIDTH + 8, y), screen::RED);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(p.at(79 * CELL_WIDTH + 8, 24 * CELL_HEIGHT + y), p.at(79 * CELL_WIDTH + 7, 24 * CELL_HEIGHT + y));
    // The rest of the screen: light grey on black blanks, all black.
    EXPECT_EQ(count(cell_pixels(p, 40, 12), screen::BLACK), 9 * 16);
}

TEST(TextPicture, BlinkingCharactersAndTheCursorComeAndGoWithTheirPhases) {
    VideoMemory cells;
    cells.at(5, 3) = {0xDB, static_cast<screen::Attribute>(screen::attribute_of(screen::WHITE, screen::GREEN) | screen::BLINK)};
    cells.at(6, 3) = {' ', screen::attribute_of(screen::LIGHT_RED, screen::BLACK)};
    TextPicture p;
    p.draw(cells, {6, 3}, true, {.characters_shown = true, .cursor_shown = true});
    EXPECT_EQ(count(cell_pixels(p, 5, 3), screen::WHITE), 9 * 16);
    // The cursor: two scan lines in the cell's foreground.
    const std::vector<int> under = cell_pixels(p, 6, 3);
    EXPECT_EQ(count(under, screen::LIGHT_RED), 2 * 9);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(under[static_cast<std::size_t>(screen::CURSOR_FIRST_LINE * 9 + x)], screen::LIGHT_RED);

    p.draw(cells, {6, 3}, true, {.characters_shown = false, .cursor_shown = false});
    EXPECT_EQ(count(cell_pixels(p, 5, 3), screen::GREEN), 9 * 16);
    EXPECT_EQ(count(cell_pixels(p, 6, 3), screen::BLACK), 9 * 16);
    // A hidden cursor never shows.
    p.draw(cells, {6, 3}, false, {});
    EXPECT_EQ(count(cell_pixels(p, 6, 3), screen::BLACK), 9 * 16);
}

TEST(BlinkPhase, FollowsTheVgaFrameCounts) {
    // Characters: 16 frames shown, 16 hidden; the cursor twice as fast.
    EXPECT_EQ(BlinkPhase::at_frame(0), (BlinkPhase{true, true}));
    EXPECT_EQ(BlinkPhase::at_frame(7), (BlinkPhase{true, true}));
    EXPECT_EQ(BlinkPhase::at_frame(8), (BlinkPhase{true, false}));
    EXPECT_EQ(BlinkPhase::at_frame(16), (BlinkPhase{false, true}));
    EXPECT_EQ(BlinkPhase::at_frame(31), (BlinkPhase{false, false}));
    EXPECT_EQ(BlinkPhase::at_frame(32), (BlinkPhase{true, true}));
    // At 70 Hz: a character blink cycle of about 457 ms.
    EXPECT_NEAR(32 / screen::FRAMES_PER_SECOND, 0.457, 0.001);
}

}  // namespace
