// The viewer's whole run on the in-memory screen: the user's screen saved
// and given back, the file named on the command line or standard input,
// and the ways a run can end early.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/text_screen/console.hpp"
#include "platform/text_screen/memory_screen.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/viewer/viewer_fixtures.hpp"
#include "viewer/stop.hpp"
#include "viewer/view_document.hpp"
#include "viewer/viewer.hpp"

namespace {

using namespace viewer_test;
namespace k = viewer_test::key;

class ViewDocumentTest : public ::testing::Test {
protected:
    // A user's screen: every cell a letter in a colour of its own, the cursor at (5, 7).
    void SetUp() override {
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                // Letter and colour both change from one cell to the next, so a row or column put
                // back in the wrong place shows up as a difference. The mask 0x7F keeps the blink
                // bit clear. Cell (1, 1) gets 'c' with attribute 8.
                screen.cells().at(c, r) = text_screen::Cell{static_cast<std::uint8_t>('a' + (r + c) % 26),
                                                        static_cast<text_screen::Attribute>((r * 7 + c) & 0x7F)};
            }
        }
        screen.place_cursor(5, 7);
        // The copy is taken before any run, as the picture to compare with afterwards.
        users_screen = screen.cells();
    }

    // The whole script is queued first because ViewDocument returns only when the run is over. If
    // the keys run out before the viewer quits, KeysExhausted passes through here to the test.
    // Without a file the name is left unset and the text is read from standard_input.
    viewer::ViewEnd view(std::optional<std::string> file, const Script& script) {
        type_script(screen, script);
        viewer::TextInput input;
        if (file) input.file_name = *file;
        input.standard_input = standard_input;
        return viewer::ViewDocument(console, input);
    }

    test_support::TempDir dir;
    text_screen::MemoryScreen screen;
    text_screen::Console console{screen, screen};
    text_screen::VideoMemory users_screen;
    dos_services::Handle standard_input = 0;
};

TEST_F(ViewDocumentTest, EscGivesBackRows1To24AndTheCursorWithRow25Blank) {
    const auto file = dir.write("doc.txt", numbered_text(60));
    ASSERT_EQ(view(file.string(), one_by_one({k::PAGE_DOWN, k::F3}) + typed("3") + one_by_one({k::ENTER, k::ESC})),
              viewer::ViewEnd::quit);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(screen.cells().row(r), users_screen.row(r)) << "row " << r;
    for (const text_screen::Cell& cell : screen.cells().row(25)) EXPECT_EQ(cell, text_screen::BLANK_CELL);
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{5, 7}));
}

// A closed keyboard (the window closed) ends the viewer as Esc does, from
// the command loop and from within each prompt, what was typed in a prompt
// taken as entered; the user's screen comes back.
struct ClosedAt {
    const char* name;
    Script script;
};

class ViewDocumentClosed : public ViewDocumentTest, public ::testing::WithParamInterface<ClosedAt> {};

TEST_P(ViewDocumentClosed, EndsTheViewerAsEsc) {
    const auto file = dir.write("doc.txt", numbered_text(60));
    screen.close();
    ASSERT_EQ(view(file.string(), GetParam().script), viewer::ViewEnd::quit);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(screen.cells().row(r), users_screen.row(r)) << "row " << r;
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{5, 7}));
}

INSTANTIATE_TEST_SUITE_P(Waits, ViewDocumentClosed,
                         ::testing::Values(ClosedAt{"at_a_command", one_by_one({k::PAGE_DOWN})}, ClosedAt{"in_the_find_prompt", one_by_one({k::F1}) + typed("line 3")},
                                           ClosedAt{"in_an_empty_page_prompt", one_by_one({k::F3})},
                                           ClosedAt{"in_a_page_prompt_with_a_number", one_by_one({k::F3}) + typed("2")},
                                           ClosedAt{"in_a_page_prompt_out_of_range", one_by_one({k::F3}) + typed("99")},
                                           ClosedAt{"in_a_full_find_prompt", one_by_one({k::F1}) + typed(std::string(80, 'x'))}),
                         [](const ::testing::TestParamInfo<ClosedAt>& info) { return std::string(info.param.name); });

TEST_F(ViewDocumentTest, AFileThatCannotBeOpenedChangesNothing) {
    for (const std::string& name : {(dir / "missing.txt").string(), dir.path().string()}) {
        EXPECT_EQ(view(name, {}), viewer::ViewEnd::file_not_found) << name;
        EXPECT_EQ(screen.cells(), users_screen);
        EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{5, 7}));
    }
}

TEST_F(ViewDocumentTest, TheStatusLineShowsTheNameWithoutDirectoriesInCapitals) {
    std::filesystem::create_directory(dir / "Sub");
    struct Case {
        std::string name;
        std::string shown;
    };
    // The name takes 13 columns from column 67: a shorter one is padded with spaces and a longer
    // one is cut, so that "LONG-FILE-NAM" remains. The byte 0x82 has no capital here and stays as
    // it is.
    for (const Case& c : {Case{"Sub/read.me", "READ.ME      "}, {"Sub/Long-File-Name.text", "LONG-FILE-NAM"},
                          {"Sub/caf\x82.txt", "CAF\x82.TXT     "}}) {
        dir.write(c.name, "text\r\n");
        // With no keys the run breaks off at its first read, which leaves the viewer's own screen
        // in place for the checks below.
        EXPECT_THROW(view((dir / c.name).string(), {}), text_screen::KeysExhausted);
        EXPECT_EQ(screen.cells().text(25).substr(66, 13), c.shown) << c.name;
        EXPECT_EQ(screen.cells().text(1).substr(0, 5), "text ");
    }
}

TEST_F(ViewDocumentTest, WithoutAParameterTheTextComesFromStandardInput) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string text = "from\tthe pipe\r\nsecond\r\n";
    // The text is small enough to fit in the pipe's buffer, so it can be written before anyone
    // reads. The write end must be closed before the run, or the viewer would wait for more text
    // and not see the end.
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    standard_input = static_cast<dos_services::Handle>(fds[0]);
    EXPECT_THROW(view(std::nullopt, {}), text_screen::KeysExhausted);
    ::close(fds[0]);
    // The tab after "from" fills up to column 9, the next stop of eight.
    EXPECT_EQ(screen.cells().text(1).substr(0, 18), "from    the pipe  ");
    EXPECT_EQ(screen.cells().text(2).substr(0, 7), "second ");
    EXPECT_EQ(screen.cells().text(25).substr(0, 14), " Page   1/  1 ");
    EXPECT_EQ(screen.cells().text(25).substr(60, 19), std::string(19, ' '));  // no name
}

TEST_F(ViewDocumentTest, AReadFailureStopsBeforeTheScreenChanges) {
    try {
        view("/proc/self/mem", {});
        ADD_FAILURE() << "no stop";
    } catch (const dos_services::RuntimeStop& stop) {
        EXPECT_EQ(stop.code, dos_services::GENERAL_FAILURE);
    }
    EXPECT_EQ(screen.cells(), users_screen);
}

}  // namespace
