// The screen kit on the in-memory screen: slots, the sliding restore, the
// centred text, cleared areas and the timed key wait, and its quiet failures.
#include <gtest/gtest.h>

#include <string>

#include "launcher/screen_kit.hpp"
#include "platform/text_screen/memory_screen.hpp"

namespace {

using namespace std::chrono_literals;
using launcher::ScreenKit;
using text_screen::Cell;
using text_screen::MemoryScreen;

// Row r holds the letter 'A' + r - 1 in attribute r, so every row is told apart.
void fill_lettered(MemoryScreen& s) {
    // Rows run from 'A' with attribute 0x01 on row 1 to 'Y' with attribute 0x19 on row 25.
    for (int row = 1; row <= text_screen::ROWS; ++row) {
        for (int column = 1; column <= text_screen::COLUMNS; ++column) {
            s.cells().at(column, row) = Cell{static_cast<std::uint8_t>('A' + row - 1), static_cast<std::uint8_t>(row)};
        }
    }
}

void fill_with(MemoryScreen& s, Cell cell) { s.cells().clear(cell); }

// Neither the character nor the attribute occurs on a lettered screen, so a cell that equals DOT
// was not written by a restore.
constexpr Cell DOT{'.', 0x1E};

// GoogleTest builds a new fixture for each test, so no slot, cursor position or clock reading
// carries over from one test to the next.
struct KitTest : ::testing::Test {
    MemoryScreen screen;
    // The one MemoryScreen fills all three parameters of the kit, so the tests read cells, clock,
    // cursor and keys from a single object. It has to be declared before the kit, because members
    // are built in the order of their declaration.
    ScreenKit kit{screen, screen, screen};
};

TEST_F(KitTest, SlideRestoreCoversRowsFromTheTopOneStepAtATime) {
    fill_lettered(screen);
    screen.place_cursor(17, 9);
    kit.save_screen(1);
    fill_with(screen, DOT);
    // Position and visibility are both changed after the save, so the checks at the end pass only
    // if the slide brings back what the slot kept.
    screen.place_cursor(1, 1);
    screen.set_cursor_visible(false);
    // Recording starts after the save and the fill, so frame 0 is the first step of the slide.
    screen.record_frames(true);

    kit.slide_restore(1, ScreenKit::SLIDE_FROM_TOP);

    const auto& frames = screen.frames();
    // An ASSERT, because the loop below indexes the frames by step and must not run past a shorter
    // list.
    ASSERT_EQ(frames.size(), 25u);
    for (int step = 1; step <= 25; ++step) {
        const auto& shown = frames[static_cast<std::size_t>(step - 1)];
        // Each step is shown first and paused after: step 1 stands at 0 ms and step 25 at 1200 ms,
        // and the last pause brings the clock to 1250 ms.
        EXPECT_EQ(shown.at, (step - 1) * 50ms);
        // At step 3, rows 1 to 3 hold the saved rows 23 to 25, which are 'W', 'X' and 'Y', and the
        // rows from 4 down still show the dots.
        for (int row = 1; row <= 25; ++row) {
            // The saved bottom row appears first, on row 1.
            const Cell expected = row <= step ? Cell{static_cast<std::uint8_t>('A' + 25 - step + row - 1),
                                                     static_cast<std::uint8_t>(25 - step + row)}
                                              : DOT;
            // One column stands for the whole row, since both fills give every cell of a row the
            // same value.
            ASSERT_EQ(shown.cells.at(40, row), expected) << "step " << step << ", row " << row;
        }
    }
    EXPECT_EQ(screen.now(), 1250ms);
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{17, 9}));
    EXPECT_TRUE(screen.cursor_visible());
}

TEST_F(KitTest, SaveKeepsTheCursorShapeAndDisposeEmptiesTheSlot) {
    fill_lettered(screen);
    // The cursor is hidden for the save and shown again before the restore, so the hidden cursor
    // found afterwards can only come from the slot.
    screen.set_cursor_visible(false);
    kit.save_screen(10);
    EXPECT_TRUE(kit.slot_filled(10));
    screen.set_cursor_visible(true);
    fill_with(screen, DOT);
    kit.slide_restore(10, ScreenKit::SLIDE_FROM_TOP);
    EXPECT_FALSE(screen.cursor_visible());
    // Once the slide is complete each row is back in its own place: row 3 holds 'A' + 2.
    EXPECT_EQ(screen.cells().text(3), std::string(80, 'C'));

    kit.dispose_screen(10);
    EXPECT_FALSE(kit.slot_filled(10));
    // With dots on the screen again, a slot that still held its picture would put an 'A' at column
    // 1 of row 1.
    fill_with(screen, DOT);
    kit.slide_restore(10, ScreenKit::SLIDE_FROM_TOP);
    EXPECT_EQ(screen.cells().at(1, 1), DOT);
}

struct QuietCase {
    const char* name;
    int save_slot;
    int restore_slot;
    int direction;
};
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class KitQuietFailure : public KitTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(KitQuietFailure, DoesNothingAndSaysNothing) {
    fill_lettered(screen);
    kit.save_screen(GetParam().save_slot);
    fill_with(screen, DOT);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    kit.slide_restore(GetParam().restore_slot, GetParam().direction);
    // In the unknown_direction case this slot is filled, so the call is an ordinary disposal; in
    // the others it meets an empty slot or a number out of range.
    kit.dispose_screen(GetParam().restore_slot);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(screen.cells().at(1, 1), DOT);
    // A clock still at zero shows that the restore gave up before its first 50 ms step.
    EXPECT_EQ(screen.now(), 0ms);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitQuietFailure,
                         ::testing::Values(QuietCase{"restore_of_empty_slot", 1, 2, 1},
                                           QuietCase{"slot_above_ten", 11, 11, 1},
                                           QuietCase{"slot_zero", 0, 0, 1},
                                           QuietCase{"negative_slot", -1, -1, 1},
                                           QuietCase{"unknown_direction", 1, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CentredCase {
    const char* name;
    std::string text;
    int first_column;
    int length_shown;
};
void PrintTo(const CentredCase& c, std::ostream* os) { *os << c.name; }

class KitCentred : public KitTest, public ::testing::WithParamInterface<CentredCase> {};

TEST_P(KitCentred, StandsFromColumnFortyLessHalfTheLength) {
    screen.place_cursor(5, 6);
    kit.write_centred(7, text_screen::WHITE, text_screen::BLUE, GetParam().text);
    const int first = GetParam().first_column;
    // For the empty text this is 40 + 0 - 1 = 39, one less than the first column, so no column
    // counts as inside and the whole row must be blank.
    const int last = first + GetParam().length_shown - 1;
    for (int column = 1; column <= 80; ++column) {
        const Cell cell = screen.cells().at(column, 7);
        if (column >= first && column <= last) {
            // 0x1F is the background in the high four bits, blue 1, and the foreground in the low
            // four, white 15.
            EXPECT_EQ(cell, (Cell{static_cast<std::uint8_t>(GetParam().text[static_cast<std::size_t>(column - first)]), 0x1F}))
                << "column " << column;
        } else {
            EXPECT_EQ(cell, text_screen::BLANK_CELL) << "column " << column;
        }
    }
    // The neighbouring rows are checked because a text of 80 characters or more must not run over
    // onto the next row.
    EXPECT_EQ(screen.cells().text(6), std::string(80, ' '));
    EXPECT_EQ(screen.cells().text(8), std::string(80, ' '));
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{5, 6}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KitCentred,
                         ::testing::Values(CentredCase{"even_length", "abcd", 38, 4},
                                           CentredCase{"odd_length", "abcde", 38, 5},
                                           CentredCase{"the_message", "Look for more coming soon from ... Kobalt! - ZUX", 16, 48},
                                           CentredCase{"seventy_nine", std::string(79, 'x'), 1, 79},
                                           // 40 - 80 / 2 is column 0: the text starts at column 1 instead
                                           CentredCase{"eighty", std::string(80, 'y'), 1, 80},
                                           CentredCase{"cut_to_eighty", std::string(81, 'z'), 1, 80},
                                           CentredCase{"empty", "", 40, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, CentredTextOffTheScreenIsIgnored) {
    // Rows 0 and 26 lie just outside the screen's 1 to 25; both calls must leave the cells equal
    // to a newly made VideoMemory.
    kit.write_centred(0, 15, 0, "x");
    kit.write_centred(26, 15, 0, "x");
    EXPECT_EQ(screen.cells(), text_screen::VideoMemory{});
}

TEST_F(KitTest, ClearAreaFillsTheRectangleAndKeepsTheCursor) {
    fill_with(screen, DOT);
    screen.place_cursor(3, 3);
    kit.clear_area(70, 2, 200, 4, text_screen::LIGHT_GREY, text_screen::RED);  // right beyond 80 counts as 80
    // The cells looked at reach one row above and below the rectangle and ten columns to its left,
    // so an area one cell too large is noticed.
    for (int row = 1; row <= 5; ++row) {
        for (int column = 60; column <= 80; ++column) {
            const bool inside = row >= 2 && row <= 4 && column >= 70;
            // 0x47 is light grey 7 on red 4, with a space as the character.
            EXPECT_EQ(screen.cells().at(column, row), inside ? (Cell{' ', 0x47}) : DOT) << column << "," << row;
        }
    }
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{3, 3}));

    fill_with(screen, DOT);
    kit.clear_area(1, 10, 80, 9, 7, 0);  // bottom above top: nothing
    EXPECT_EQ(screen.cells().at(1, 10), DOT);
    EXPECT_EQ(screen.cells().at(1, 9), DOT);
}

TEST_F(KitTest, TimedKeyWaitMakesNinetyNinePausesWithoutAKey) {
    // The limit is 10000 / 100 = 100 steps, and the count starts at one, so 99 pauses of 100 ms
    // fit.
    kit.timed_key_wait(10000ms);
    EXPECT_EQ(screen.now(), 9900ms);
}

TEST_F(KitTest, TimedKeyWaitTakesAKeyAfterThePauseThatSeesIt) {
    // The key arrives within the eleventh pause, from 1000 to 1100 ms, and is noticed only when
    // that pause is over.
    screen.type_at(1050ms, {text_screen::ordinary_key('q')});
    kit.timed_key_wait(10000ms);
    EXPECT_EQ(screen.now(), 1100ms);
    EXPECT_FALSE(screen.key_pending());
}

TEST_F(KitTest, TimedKeyWaitTakesAPendingExtendedKeyWholeAfterOnePause) {
    // The 'x' behind F1 shows two things: nothing of the extended key is left in the queue, and
    // the wait takes no more than one key.
    screen.type_at(0ms, {text_screen::extended_key(text_screen::scan::F1), text_screen::ordinary_key('x')});
    kit.timed_key_wait(10000ms);
    EXPECT_EQ(screen.now(), 100ms);
    ASSERT_TRUE(screen.key_pending());
    EXPECT_EQ(screen.read_key(), text_screen::ordinary_key('x'));
}

TEST_F(KitTest, TimedKeyWaitCountsWholeStepsFromOne) {
    screen.type_at(0ms, {text_screen::ordinary_key('q')});
    kit.timed_key_wait(199ms);  // a limit of one step: no pause, the key stays
    EXPECT_EQ(screen.now(), 0ms);
    EXPECT_TRUE(screen.key_pending());
    // Two whole steps leave room for one pause, after which the key is taken; 199 ms came to one
    // step and left none.
    kit.timed_key_wait(200ms);
    EXPECT_EQ(screen.now(), 100ms);
    EXPECT_FALSE(screen.key_pending());
}

}  // namespace
