// KVIEW.EXE in DOSBox, screen by screen against the walks that the Linux
// tests check too; the user's screen given back on Esc; a text that needs
// more memory than DOS has, and a file that is not there.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/dos/screen_checks.hpp"
#include "tests/viewer/viewer_screens.hpp"

namespace {

using namespace std::chrono_literals;
using dos_tests::Dosbox;
using dos_tests::DosDrive;
using dos_tests::ScreenShot;
using viewer_test::ScreenWalk;

// A key as xdotool names it.
std::string xdotool_key_name(text_screen::Key key) {
    if (key.extended()) {
        switch (key.scan) {
            case text_screen::scan::PAGE_DOWN: return "Next";
            case text_screen::scan::PAGE_UP: return "Prior";
            default: return viewer_test::tmux_key_name(key);  // Up, Down, Home, End, F1 to F10
        }
    }
    if (key.code == text_screen::code::ENTER) return "Return";
    if (key.code == text_screen::code::ESC) return "Escape";
    return viewer_test::tmux_key_name(key);
}

text_screen::VideoMemory screen_with_first_row(const std::string& text) {
    text_screen::VideoMemory cells;
    for (std::size_t i = 0; i < text.size(); ++i) cells.at(static_cast<int>(i) + 1, 1).character = static_cast<std::uint8_t>(text[i]);
    return cells;
}

class KviewInDosbox : public ::testing::TestWithParam<ScreenWalk> {};

TEST_P(KviewInDosbox, ShowsEachStepsScreenAndGivesTheScreenBack) {
    const ScreenWalk& walk = GetParam();
    DosDrive drive;
    drive.copy_program("KVIEW.EXE");
    dos_tests::add_key_wait(drive);
    drive.write_text(walk.file_name, walk.text);
    drive.line("cls");
    drive.line("echo BEFORE");
    drive.line("KVIEW " + walk.file_name);
    drive.record_exit_code("kview");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    for (const viewer_test::ScreenStep& step : walk.steps) {
        for (const text_screen::Key key : step.keys) dosbox.key(xdotool_key_name(key));
        EXPECT_TRUE(dos_tests::shows(dosbox, viewer_test::expected_screen(walk, step))) << step.what;
    }
    // Rows 1 to 24 as they were, row 25 blank.
    dosbox.key("Escape");
    EXPECT_TRUE(dos_tests::shows(dosbox, screen_with_first_row("BEFORE")));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kview"], 0);
}

INSTANTIATE_TEST_SUITE_P(Walks, KviewInDosbox, ::testing::ValuesIn(viewer_test::screen_walks()),
                         [](const auto& info) { return info.param.name; });

// The text from standard input: no name on the status line. Ctrl-Break and
// Ctrl-C are keys that do nothing; Esc still ends the viewer.
TEST(KviewInDosboxAlone, ReadsStandardInputAndTakesCtrlBreakForAKey) {
    ScreenWalk walk = *std::find_if(viewer_test::screen_walks().begin(), viewer_test::screen_walks().end(),
                                    [](const ScreenWalk& w) { return w.name == "tabs_and_ctrl_z"; });
    walk.file_name = "";
    DosDrive drive;
    drive.copy_program("KVIEW.EXE");
    dos_tests::add_key_wait(drive);
    drive.write_text("TABS.TXT", walk.text);
    drive.line("cls");
    drive.line("KVIEW < TABS.TXT");
    drive.record_exit_code("kview");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    const text_screen::VideoMemory first_page = viewer_test::expected_screen(walk, walk.steps[0]);
    ASSERT_TRUE(dos_tests::shows(dosbox, first_page));
    dosbox.key("ctrl+Break");
    dosbox.key("ctrl+c");
    dosbox.key("Next");
    EXPECT_TRUE(dos_tests::shows(dosbox, first_page)) << "the text has one page only";
    dosbox.key("Escape");
    EXPECT_TRUE(dos_tests::shows(dosbox, text_screen::VideoMemory{}));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kview"], 0);
}

struct StopCase {
    const char* name;
    std::string file;     // written to the drive, when given
    std::size_t lines;    // of 70 characters each
    std::string message;  // on the first row
    int exit_code;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class KviewInDosboxStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(KviewInDosboxStop, SaysSoOnTheFirstRowWithItsExitCode) {
    DosDrive drive;
    drive.copy_program("KVIEW.EXE");
    dos_tests::add_key_wait(drive);
    if (!GetParam().file.empty()) {
        std::string text;
        const std::string line(70, 'x');
        for (std::size_t i = 0; i < GetParam().lines; ++i) text += line + "\r\n";
        drive.write_text(GetParam().file, text);
    }
    drive.line("cls");
    drive.line("KVIEW BIG.TXT");
    drive.record_exit_code("kview");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    EXPECT_TRUE(dos_tests::shows(dosbox, screen_with_first_row(GetParam().message), 1, 24, 120s));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kview"], GetParam().exit_code);
}

// 10000 lines of 70 characters need 710 KB: more than conventional memory.
INSTANTIATE_TEST_SUITE_P(Cases, KviewInDosboxStop,
                         ::testing::Values(StopCase{"memory_runs_out", "BIG.TXT", 10000, "Runtime error 203 at 0000:0A17.", 203},
                                           StopCase{"file_not_found", "", 0, "File not found", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
