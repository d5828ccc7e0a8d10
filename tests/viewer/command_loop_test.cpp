// The command loop on the in-memory screen: keys to commands, the moves,
// the window and the page number.
#include <gtest/gtest.h>

#include "tests/viewer/viewer_run.hpp"

namespace {

using namespace viewer_test;
using text_screen::extended_key;
namespace scan = text_screen::scan;

struct MoveCase {
    const char* name;
    int lines;
    Script keys;
    viewer::LineNumber top;
    const char* page;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, LeaveTheWindowAndPageNumberInStep) {
    const MoveCase& c = GetParam();
    const ViewerRun run(numbered_text(c.lines), c.keys);
    // The table includes Esc with another key right behind it, which must not end the viewer.
    EXPECT_FALSE(run.quit());
    EXPECT_EQ(run.top(), c.top);
    EXPECT_TRUE(run.shows_window(c.top, c.lines));
    EXPECT_EQ(run.page_field(), c.page);
    EXPECT_EQ(run.help_area(), HELP);
    // The cursor rests in the last cell of the status row, the one cell that StatusLineColumns
    // expects to stay blank.
    EXPECT_EQ(run.screen().cursor(), (text_screen::CursorPosition{80, 25}));
}

using K = std::vector<text_screen::Key>;
namespace k = viewer_test::key;

// 60 lines: TotalLines 72, three pages. 30 lines: TotalLines 48, two pages.
INSTANTIATE_TEST_SUITE_P(
    Viewer, Moves,
    ::testing::Values(
        MoveCase{"first_window", 60, {}, 1, "  1"},
        MoveCase{"page_down", 60, one_by_one({k::PAGE_DOWN}), 25, "  2"},
        MoveCase{"page_down_to_the_last_page", 60, one_by_one({k::PAGE_DOWN, k::PAGE_DOWN}), 49, "  3"},
        MoveCase{"page_down_stops_at_the_last_page", 60, one_by_one({k::PAGE_DOWN, k::PAGE_DOWN, k::PAGE_DOWN}), 49, "  3"},
        MoveCase{"end", 60, one_by_one({k::END}), 49, "  3"},
        MoveCase{"end_then_page_up", 60, one_by_one({k::END, k::PAGE_UP}), 25, "  2"},
        MoveCase{"end_then_home", 60, one_by_one({k::END, k::HOME}), 1, "  1"},
        MoveCase{"line_down_does_nothing_on_the_last_page", 60, one_by_one({k::END, k::DOWN}), 49, "  3"},
        MoveCase{"page_up_and_line_up_at_the_top", 60, one_by_one({k::PAGE_UP, k::UP, k::HOME}), 1, "  1"},
        MoveCase{"page_up_from_line_5_goes_to_1", 60, one_by_one({k::DOWN, k::DOWN, k::DOWN, k::DOWN, k::PAGE_UP}), 1, "  1"},
        MoveCase{"three_lines_down", 30, one_by_one({k::DOWN, k::DOWN, k::DOWN}), 4, "  1"},
        // From line 4 a page forward shows lines 28 to 48 and three blank rows.
        MoveCase{"page_down_past_the_end", 30, one_by_one({k::DOWN, k::DOWN, k::DOWN, k::PAGE_DOWN}), 28, "  2"},
        MoveCase{"nothing_moves_on_beyond_the_end", 30,
                 one_by_one({k::DOWN, k::DOWN, k::DOWN, k::PAGE_DOWN, k::DOWN, k::PAGE_DOWN}), 28, "  2"},
        MoveCase{"last_page_of_30_lines", 30, one_by_one({k::END}), 25, "  2"},
        MoveCase{"top_line_12_is_page_1", 60, one_by_one(K(11, k::DOWN)), 12, "  1"},
        MoveCase{"top_line_13_is_page_2", 60, one_by_one(K(12, k::DOWN)), 13, "  2"},
        MoveCase{"back_to_13_is_page_2", 60, one_by_one(K{k::PAGE_DOWN} + K(12, k::UP)), 13, "  2"},
        MoveCase{"back_to_12_is_page_1", 60, one_by_one(K{k::PAGE_DOWN} + K(13, k::UP)), 12, "  1"},
        MoveCase{"line_moves_after_a_page_down", 60, one_by_one({k::PAGE_DOWN, k::DOWN, k::UP, k::UP}), 24, "  2"},
        MoveCase{"one_page_document", 5, one_by_one({k::PAGE_DOWN, k::END, k::DOWN}), 1, "  1"},
        // Two pages; the second holds the end line and fillers only.
        MoveCase{"exactly_24_lines", 24, one_by_one({k::END}), 25, "  2"},
        MoveCase{"keys_that_are_no_commands", 60,
                 one_by_one({extended_key(scan::F4), extended_key(scan::F12), extended_key(scan::LEFT),
                             extended_key(scan::RIGHT), extended_key(scan::INSERT), extended_key(scan::DELETE),
                             k::of('q'), k::of(3), k::ENTER}),
                 1, "  1"},
        // A letter takes the first code of the Page Down typed right behind
        // it; the scan code left over reads as an ordinary key.
        MoveCase{"a_letter_swallows_the_key_behind_it", 60, Script{{k::of('x'), k::PAGE_DOWN}}, 1, "  1"},
        MoveCase{"esc_with_a_key_behind_it_does_not_quit", 60, Script{{k::ESC, k::PAGE_DOWN}}, 1, "  1"},
        MoveCase{"esc_with_a_key_behind_it_then_a_move", 60, Script{{k::ESC, k::PAGE_DOWN}} + one_by_one({k::PAGE_DOWN}),
                 25, "  2"},
        // Two extended keys typed together are two commands.
        MoveCase{"keys_typed_together_each_count", 60, Script{{k::DOWN, k::DOWN}}, 3, "  1"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The counterpart of the Esc cases in the table: here no key is waiting behind Esc, so it quits.
TEST(CommandLoop, EscAloneQuits) {
    const ViewerRun run(numbered_text(60), one_by_one({k::PAGE_DOWN, k::ESC}));
    EXPECT_TRUE(run.quit());
}

TEST(CommandLoop, ALineMoveShiftsTheRowsAndDrawsOnlyTheNewOne) {
    // The run is not const because the test types more keys later; each call to keys continues
    // from the window the last one left.
    ViewerRun run(numbered_text(60), {});
    // Mark a row: a redraw would wipe the mark, a shift carries it along.
    auto& cells = const_cast<text_screen::MemoryScreen&>(run.screen()).cells();
    // The mark is put into the screen's cells directly and is not part of the document, so drawing
    // the row from the text could not bring it back.
    cells.at(70, 10).character = '*';
    run.keys(one_by_one({k::DOWN}));
    EXPECT_EQ(run.screen().cells().at(70, 9).character, '*');
    EXPECT_EQ(run.row(24).substr(0, 8), "Line 25 ");
    run.keys(one_by_one({k::UP}));
    EXPECT_EQ(run.screen().cells().at(70, 10).character, '*');
    EXPECT_EQ(run.row(1).substr(0, 7), "Line 1 ");
}

TEST(CommandLoop, ControlCharactersInALineShowAsTheirSymbols) {
    // The literal is split after \x0C because the b of "break" is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    const ViewerRun run("page\x0C" "break\x07\r\n\x01\x02\r\n", {});
    // The control bytes must reach the cells unchanged, each taking one column, with the line end
    // showing as blanks.
    EXPECT_EQ(run.row(1).substr(0, 12), "page\x0C" "break\x07 ");
    EXPECT_EQ(run.row(2).substr(0, 3), "\x01\x02 ");
    // Column 5 holds the \x0C behind the four letters of "page"; it gets the same attribute as
    // ordinary text.
    EXPECT_EQ(run.screen().cells().at(5, 1).attribute, viewer::NORMAL);
}

TEST(CommandLoop, StatusLineColumns) {
    const ViewerRun run(numbered_text(60), {}, "README.TXT");
    // The page part fills 17 columns, so the help text starts in column 18.
    std::string expected = " Page   1/  3    " + HELP + "      README.TXT";
    // The comparison stops at column 79, since the cell in column 80 is checked separately below.
    expected.resize(79, ' ');
    EXPECT_EQ(run.row(25).substr(0, 79), expected);
    // The column is printed on failure, as the loop would otherwise not tell which cell was wrong.
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(run.screen().cells().at(c, 25).attribute, viewer::REVERSE) << c;
    EXPECT_EQ(run.screen().cells().at(80, 25), text_screen::BLANK_CELL);  // never written
}

TEST(CommandLoop, PageNumbersBeyond999WidenTheirFields) {
    // 24000 lines: TotalLines 24024, 1001 pages.
    ViewerRun run(numbered_text(24000), one_by_one({k::END}));
    // Both fields grow from three to four digits, and the blanks behind them shrink from four to
    // two. The part stays 17 columns wide, so the help text keeps its place.
    EXPECT_EQ(run.status(1, 17), " Page 1001/1001  ");
    run.keys(one_by_one({k::HOME}));
    // Page 1 is padded to the four digits of the total, so the slash stays in column 11 whichever
    // page is shown.
    EXPECT_EQ(run.status(1, 17), " Page    1/1001  ");
    EXPECT_EQ(run.help_area(), HELP);
}

}  // namespace
