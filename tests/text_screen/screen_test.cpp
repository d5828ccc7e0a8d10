// The shared text screen: video memory, the console layer, the in-memory
// backend's key script, and the terminal's key and symbol tables.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_screen/code_page_437.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/memory_screen.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "platform/linux/terminal/terminal_keys.hpp"

namespace {

using namespace text_screen;
using namespace std::chrono_literals;

void label_rows(VideoMemory& cells) {
    for (int r = 1; r <= ROWS; ++r) cells.at(1, r).character = static_cast<std::uint8_t>('A' + r - 1);
}

std::string first_column(const VideoMemory& cells) {
    std::string s;
    for (int r = 1; r <= ROWS; ++r) s.push_back(static_cast<char>(cells.at(1, r).character));
    return s;
}

TEST(VideoMemory, MovesOverlappingRowsAsOneBlock) {
    struct Case {
        int first, last, to;
        std::string expected;
    };
    const Case cases[] = {
        {2, 24, 1, "BCDEFGHIJKLMNOPQRSTUVWXXY"},  // up by one: row 24 stays as well
        {1, 23, 2, "AABCDEFGHIJKLMNOPQRSTUVWY"},  // down by one
        {1, 25, 3, "ABABCDEFGHIJKLMNOPQRSTUVW"},  // rows beyond the screen are dropped
        {5, 5, 5, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const Case& c : cases) {
        VideoMemory cells;
        label_rows(cells);
        cells.move_rows(c.first, c.last, c.to);
        EXPECT_EQ(first_column(cells), c.expected) << c.first << ".." << c.last << " to " << c.to;
    }
}

TEST(VideoMemory, ClearWindowKeepsInsideTheScreenAndIgnoresEmptyRectangles) {
    VideoMemory cells;
    cells.clear(Cell{'x', 0x1E});
    cells.clear_window(79, 24, 200, 30, 0x70);
    EXPECT_EQ(cells.at(78, 25), (Cell{'x', 0x1E}));
    EXPECT_EQ(cells.at(79, 24), (Cell{' ', 0x70}));
    EXPECT_EQ(cells.at(80, 25), (Cell{' ', 0x70}));
    const VideoMemory before = cells;
    cells.clear_window(10, 5, 20, 4, 0x00);
    cells.clear_window(10, 5, 9, 6, 0x00);
    EXPECT_EQ(cells, before);
}

class ConsoleTest : public ::testing::Test {
protected:
    MemoryScreen screen;
    Console console{screen, screen};
};

TEST_F(ConsoleTest, WritesAtTheCursorInTheCurrentColoursAndMovesOn) {
    console.set_text_colour(BLACK);
    console.set_background_colour(LIGHT_GREY);
    console.place_cursor(78, 3);
    console.write("abcd");
    EXPECT_EQ(screen.cells().at(78, 3), (Cell{'a', 0x70}));
    EXPECT_EQ(screen.cells().at(80, 3), (Cell{'c', 0x70}));
    EXPECT_EQ(screen.cells().at(1, 4), (Cell{'d', 0x70}));
    EXPECT_EQ(screen.cursor(), (CursorPosition{2, 4}));
}

TEST_F(ConsoleTest, ControlCodesMoveTheCursorAndOtherCodesShowAsSymbols) {
    console.place_cursor(10, 5);
    console.write("ab\bc\rd\ne");
    EXPECT_EQ(screen.cells().text(5).substr(0, 12), "d        ac ");
    EXPECT_EQ(screen.cells().at(2, 6).character, 'e');
    console.place_cursor(1, 7);
    console.write('\b');
    EXPECT_EQ(screen.cursor(), (CursorPosition{1, 7}));
    console.write_symbol('\n');
    EXPECT_EQ(screen.cells().at(1, 7).character, '\n');
    EXPECT_EQ(screen.cursor(), (CursorPosition{2, 7}));
}

TEST_F(ConsoleTest, WritingPastTheLastCellScrollsTheScreenUp) {
    label_rows(screen.cells());
    console.set_attribute(0x1F);
    console.place_cursor(80, 25);
    console.write('!');
    EXPECT_EQ(first_column(screen.cells()).substr(0, 24), "BCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(screen.cells().at(80, 24).character, '!');
    EXPECT_EQ(screen.cells().at(1, 25), (Cell{' ', 0x1F}));
    EXPECT_EQ(screen.cursor(), (CursorPosition{1, 25}));
}

TEST_F(ConsoleTest, TextColourKeepsTheBackgroundAndSixteenOrMoreBlinks) {
    console.set_background_colour(BLUE);
    console.set_text_colour(YELLOW);
    EXPECT_EQ(console.attribute(), 0x1E);
    console.set_text_colour(RED + 16);
    EXPECT_EQ(console.attribute(), 0x94);
    console.set_background_colour(WHITE);  // only 0 to 7 as background
    EXPECT_EQ(console.attribute(), 0xF4);
}

TEST_F(ConsoleTest, NumbersAreRightAlignedInTheirField) {
    console.place_cursor(1, 1);
    console.write_number(7, 3);
    console.write_number(1234, 3);
    console.write_number(0, 1);
    EXPECT_EQ(screen.cells().text(1).substr(0, 9), "  712340 ");
}

TEST_F(ConsoleTest, ClearScreenUsesTheCurrentColoursAndHomesTheCursor) {
    console.set_attribute(0x4E);
    console.place_cursor(40, 12);
    console.clear_screen();
    EXPECT_EQ(screen.cells().at(1, 1), (Cell{' ', 0x4E}));
    EXPECT_EQ(screen.cells().at(80, 25), (Cell{' ', 0x4E}));
    EXPECT_EQ(screen.cursor(), (CursorPosition{1, 1}));
}

TEST_F(ConsoleTest, AnExtendedKeyReadsAsZeroAndThenItsScanCodeWhichCountsAsPending) {
    screen.type({extended_key(scan::F1), ordinary_key('a')});
    EXPECT_EQ(console.read_key(), 0);
    EXPECT_TRUE(console.key_pending());
    EXPECT_EQ(console.read_key(), scan::F1);
    EXPECT_TRUE(console.key_pending());
    EXPECT_EQ(console.read_key(), 'a');
    EXPECT_FALSE(console.key_pending());
}

TEST(MemoryScreen, ABurstIsPendingWhileItLastsAndTheNextArrivesWhenTheProgramWaits) {
    MemoryScreen screen;
    screen.type({ordinary_key('a'), ordinary_key('b')});
    screen.type({ordinary_key('c')});
    EXPECT_FALSE(screen.key_pending());  // nothing typed until the program waits
    EXPECT_EQ(screen.read_key(), ordinary_key('a'));
    EXPECT_TRUE(screen.key_pending());
    EXPECT_EQ(screen.read_key(), ordinary_key('b'));
    EXPECT_FALSE(screen.key_pending());
    EXPECT_EQ(screen.read_key(), ordinary_key('c'));
    EXPECT_THROW(screen.read_key(), KeysExhausted);
}

TEST(MemoryScreen, TimedBurstsArriveOnTheSimulatedClock) {
    MemoryScreen screen;
    screen.type_at(500ms, {ordinary_key('x')});
    screen.pause(200ms);
    EXPECT_FALSE(screen.key_pending());
    screen.pause(300ms);
    EXPECT_TRUE(screen.key_pending());
    EXPECT_EQ(screen.now(), 500ms);

    MemoryScreen waiting;
    waiting.type_at(1200ms, {ordinary_key('y')});
    EXPECT_EQ(waiting.read_key(), ordinary_key('y'));  // a read waits for it
    EXPECT_EQ(waiting.now(), 1200ms);
}

TEST(MemoryScreen, RecordsEachNewPictureAtAWait) {
    MemoryScreen screen;
    screen.record_frames(true);
    screen.pause(10ms);
    screen.pause(10ms);  // nothing changed: no new frame
    screen.cells().at(1, 1).character = 'z';
    screen.key_pending();
    ASSERT_EQ(screen.frames().size(), 2u);
    EXPECT_EQ(screen.frames()[1].cells.at(1, 1).character, 'z');
    EXPECT_EQ(screen.frames()[1].at, 20ms);
}

TEST(CodePage437, EveryByteHasItsOwnSymbolAndTypedSymbolsFindTheirByte) {
    EXPECT_EQ(unicode_of(0x01), U'☺');
    EXPECT_EQ(unicode_of(0x0C), U'♀');
    EXPECT_EQ(unicode_of(0x7F), U'⌂');
    EXPECT_EQ(unicode_of(0xB0), U'░');
    EXPECT_EQ(unicode_of(0xDB), U'█');
    EXPECT_EQ(unicode_of(0xE1), U'ß');
    for (int b = 1; b < 256; ++b) {
        EXPECT_EQ(code_page_437_of(unicode_of(static_cast<std::uint8_t>(b))), b == 0x20 ? 0x20 : b) << b;
    }
    EXPECT_EQ(code_page_437_of(U'é'), 0x82);
    EXPECT_EQ(code_page_437_of(U'€'), std::nullopt);
}

TEST(PcColours, TerminalNumbersSwapRedAndBlue) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(terminal_colour_of(c), expected[c]) << c;
}

TEST(TerminalKeys, TerminalCharactersBecomeTheKeysThePcWouldGive) {
    EXPECT_EQ(terminal::key_of(false, 0x7F), ordinary_key(code::BACKSPACE));  // what Backspace sends on most terminals
    EXPECT_EQ(terminal::key_of(false, 3), ordinary_key(3));                   // Ctrl-C with the break check off
    EXPECT_EQ(terminal::key_of(false, 0), extended_key(3));                   // Ctrl-@
    EXPECT_EQ(terminal::key_of(false, U'é'), ordinary_key(0x82));
    EXPECT_EQ(terminal::key_of(false, U'€'), std::nullopt);
}

}  // namespace
