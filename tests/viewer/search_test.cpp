// The page prompt, the search prompt and the search, on the in-memory screen.
#include <gtest/gtest.h>

#include "tests/viewer/viewer_run.hpp"
#include "viewer/prompts.hpp"

namespace {

using namespace viewer_test;
namespace k = viewer_test::key;

Script enter() { return one_by_one({k::ENTER}); }
// F3 opens the prompt and Enter closes the entry. After a rejected entry the prompt is still open,
// so the cases go on with typed and enter alone, without another F3.
Script page_prompt(const std::string& entry) { return one_by_one({k::F3}) + typed(entry) + enter(); }
Script search(const std::string& entry) { return one_by_one({k::F1}) + typed(entry) + enter(); }

// 300 lines: 13 pages. Lines mentioning "the" in some case: 5, 30, 31, 200.
std::string text_with_words() {
    std::string text;
    for (int i = 1; i <= 300; ++i) {
        std::string line = "Line " + std::to_string(i);
        if (i == 5) line += " The start";
        if (i == 30) line += " where THE middle is";
        if (i == 31) line += " and the next";
        if (i == 200) line += " at tHe end of the text";
        text += line + "\r\n";
    }
    return text;
}

std::string line_at_top(const ViewerRun& run) {
    const std::string row = run.row(1);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

struct PromptCase {
    const char* name;
    Script keys;
    viewer::LineNumber top;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PagePrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PagePrompt, GoesToTheFirstLineOfTheTypedPage) {
    const PromptCase& c = GetParam();
    const ViewerRun run(numbered_text(300), c.keys);
    EXPECT_EQ(run.top(), c.top);
    EXPECT_TRUE(run.shows_window(c.top, 300));
    EXPECT_EQ(run.help_area(), HELP);
    EXPECT_EQ(run.screen().cursor(), (text_screen::CursorPosition{80, 25}));
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, PagePrompt,
    ::testing::Values(PromptCase{"page_2", page_prompt("2"), 25},
                      PromptCase{"digits_up_to_a_letter", page_prompt("12a"), 265},
                      PromptCase{"letters_before_the_digits", page_prompt("x13"), 289},
                      PromptCase{"empty_entry_changes_nothing", one_by_one({k::PAGE_DOWN}) + page_prompt(""), 25},
                      PromptCase{"zero_is_erased_and_asked_again", page_prompt("0") + typed("3") + enter(), 49},
                      PromptCase{"beyond_the_page_count_is_erased", page_prompt("14") + typed("13") + enter(), 289},
                      PromptCase{"no_digits_is_erased", page_prompt("abc") + typed("2") + enter(), 25},
                      PromptCase{"empty_after_an_erased_entry", page_prompt("99") + enter(), 1},
                      PromptCase{"a_sixth_character_is_ignored", page_prompt("000123"), 1 + 24 * 11},
                      PromptCase{"backspace_takes_back_a_digit", one_by_one({k::F3}) + typed("5") +
                                                                     one_by_one({k::BACKSPACE}) + typed("4") + enter(),
                                 73},
                      // Esc is stored like any character and does not cancel the prompt.
                      PromptCase{"esc_is_a_character", one_by_one({k::F3, k::ESC}) + typed("2") + enter(), 25}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST(PagePromptScreen, AnInvalidEntryIsErasedAndThePromptStays) {
    // The script ends after the rejected entry, so the run stops with the prompt still on the
    // screen.
    const ViewerRun run(numbered_text(300), page_prompt("0"));
    EXPECT_FALSE(run.quit());
    std::string expected = "Enter Page: ";
    // The help area is 43 columns wide, from 18 to 60. Padding to that width also checks that the
    // prompt has wiped the rest of the help text.
    expected.resize(43, ' ');
    EXPECT_EQ(run.help_area(), expected);
    EXPECT_EQ(run.screen().cursor(), (text_screen::CursorPosition{30, 25}));
    EXPECT_EQ(run.top(), 1);
}

TEST(PagePromptScreen, TheEntryIsEchoedFromColumn30) {
    // No Enter follows, so the entry can be checked while it is being typed. The sixth digit is
    // neither shown nor moves the cursor, which stands at 30 + 5 = 35.
    const ViewerRun run(numbered_text(300), one_by_one({k::F3}) + typed("123456"));
    EXPECT_EQ(run.status(18, 36), "Enter Page: 12345  ");
    EXPECT_EQ(run.screen().cursor(), (text_screen::CursorPosition{35, 25}));
    for (int c = 18; c <= 60; ++c) EXPECT_EQ(run.screen().cells().at(c, 25).attribute, viewer::REVERSE) << c;
}

class Search : public ::testing::TestWithParam<PromptCase> {};

TEST_P(Search, PutsTheNextLineHoldingTheTextAtTheTop) {
    const PromptCase& c = GetParam();
    const ViewerRun run(text_with_words(), c.keys);
    EXPECT_EQ(run.top(), c.top);
    EXPECT_EQ(run.help_area(), HELP);
    EXPECT_EQ(run.screen().cursor(), (text_screen::CursorPosition{80, 25}));
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, Search,
    ::testing::Values(PromptCase{"any_case", search("the"), 5},
                      PromptCase{"typed_in_capitals", search("THE"), 5},
                      PromptCase{"find_next", search("the") + one_by_one({k::F2}), 30},
                      PromptCase{"find_next_twice", search("the") + one_by_one({k::F2, k::F2}), 31},
                      PromptCase{"find_next_to_the_last", search("the") + one_by_one({k::F2, k::F2, k::F2}), 200},
                      // The match on the top line itself is skipped.
                      PromptCase{"starts_below_the_top_line", one_by_one(std::vector<text_screen::Key>(4, k::DOWN)) + search("the"), 30},
                      PromptCase{"empty_entry_changes_nothing", one_by_one({k::PAGE_DOWN}) + search(""), 25},
                      PromptCase{"find_next_without_a_text_does_nothing", one_by_one({k::F2}), 1},
                      PromptCase{"empty_entry_forgets_the_text", search("the") + search("") + one_by_one({k::F2}), 5},
                      PromptCase{"a_21st_character_is_ignored",
                                 search("at tHe end of the tezzz"), 200},
                      PromptCase{"backspace", one_by_one({k::F1}) + typed("mx") + one_by_one({k::BACKSPACE}) +
                                                  typed("iddle") + enter(),
                                 30}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST(SearchScreen, NoLaterMatchLeavesTheWindowAndAMessageUntilTheNextKey) {
    ViewerRun run(text_with_words(), search("the") + one_by_one({k::F2, k::F2, k::F2}));
    ASSERT_EQ(run.top(), 200);
    run.keys(one_by_one({k::F2}));
    EXPECT_EQ(run.top(), 200);
    EXPECT_EQ(line_at_top(run), "Line 200 at tHe end of the text");
    std::string message = "Search String Not Found";
    message.resize(43, ' ');
    EXPECT_EQ(run.help_area(), message);
    EXPECT_EQ(run.screen().cursor(), (text_screen::CursorPosition{80, 25}));
    EXPECT_TRUE(run.viewer().HelpPending());
    // The next key brings the help back, and is carried out as usual.
    run.keys(one_by_one({k::UP}));
    EXPECT_EQ(run.help_area(), HELP);
    EXPECT_EQ(run.top(), 199);
}

TEST(SearchScreen, DoesNotGoOnFromTheFirstLineAfterTheLast) {
    // The only match is above the window: the search does not come round to it.
    const ViewerRun run(text_with_words(), one_by_one({k::END}) + search("start"));
    EXPECT_EQ(run.top(), 289);
    EXPECT_EQ(run.help_area().substr(0, 23), "Search String Not Found");
}

TEST(SearchScreen, StopsAtTheLastStoredLine) {
    ViewerRun run(numbered_text(30), one_by_one({k::END}) + search("line 3"));
    EXPECT_EQ(run.top(), 30);
    EXPECT_TRUE(run.shows_window(30, 30));
    // Lines 31 to 48 are the end line and fillers: nothing more to find.
    run.keys(search("e"));
    EXPECT_EQ(run.top(), 30);
    EXPECT_EQ(run.help_area().substr(0, 23), "Search String Not Found");
}

TEST(SearchScreen, LettersAbove127MatchOnlyInTheSameCase) {
    // 0x82 is e acute, 0x90 capital E acute.
    const std::string text = "first\r\nCAF\x90\r\ncaf\x82\r\n";
    const ViewerRun run(text, one_by_one({k::F1}) + Script{{key::of('c')}, {key::of('a')}, {key::of('f')}, {key::of('\x82')}} + enter());
    EXPECT_EQ(run.top(), 3);
}

TEST(SearchScreen, ExtendedKeysAtThePromptStoreTheirScanCodeCharacters) {
    struct Case {
        text_screen::Key key;
        const char* stored;
    };
    // An extended key reaches the prompt as 0 and then its scan code. The scan code is stored as a
    // character and the 0 leaves no trace: Up has scan code 72, which is 'H'.
    for (const Case c : {Case{k::F1, ";"}, {k::UP, "H"}, {k::DOWN, "P"}, {k::PAGE_UP, "I"}, {k::PAGE_DOWN, "Q"},
                         {k::HOME, "G"}, {k::END, "O"}}) {
        // The first F1 opens the prompt; the second key is the entry.
        const ViewerRun run(numbered_text(30), one_by_one({k::F1, c.key}) + enter());
        EXPECT_EQ(run.viewer().SearchText(), c.stored);
    }
}

TEST(SearchScreen, ShowsSearchingWhileItLooks) {
    ViewerRun run(text_with_words(), {});
    // Recording must be on before the keys are run. The help text replaces the message once a
    // match is found, so the final screen cannot show it and the frames have to be looked through.
    const_cast<text_screen::MemoryScreen&>(run.screen()).record_frames(true);
    run.keys(search("middle"));
    bool seen = false;
    for (const auto& frame : run.screen().frames()) {
        // Index 17 is column 18, where the help area begins.
        seen = seen || frame.cells.text(25).substr(17, 15) == "Searching . . .";
    }
    EXPECT_TRUE(seen);
}

TEST(ParseNumber, TakesTheFirstRunOfDigitsInTheFirstFiveCharacters) {
    struct Case {
        const char* text;
        long long value;
    };
    // In "a12b3" the run of digits ends at the 'b'. The 7 in "abcde7" is the sixth character and
    // is not looked at, and "1234567" is cut to 12345. Without digits the value is 0, the same as
    // for a typed 0.
    for (const Case c : {Case{"2", 2}, {"12a", 12}, {"a12b3", 12}, {"abc", 0}, {"", 0}, {"00042", 42}, {"abcde7", 0},
                         {"1234567", 12345}}) {
        EXPECT_EQ(viewer::ParseNumber(c.text), c.value) << c.text;
    }
}

}  // namespace
