// The Linux show the maker made, in a window of its own on the test's
// display (Xvfb): the user's title while the clip plays, the user's message
// pulsing, the credits, each read back cell by cell from screenshots.
#include <gtest/gtest.h>

#include "tests/launcher/show_screens.hpp"
#include "tests/maker/show_fixture.hpp"
#include "tests/window/cell_check.hpp"
#include "tests/window/x_session.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using window_test::CellCheck;

// Screenshots until one shows `cells`, or the time is up; the last check.
CellCheck wait_for(const window_test::XSession& x, unsigned long window, const text_screen::VideoMemory& cells,
                   std::optional<text_screen::CursorPosition> cursor = std::nullopt) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    CellCheck check;
    do {
        check = window_test::check_cells(x.screenshot(window), cells, cursor);
        if (check.same()) return check;
    } while (std::chrono::steady_clock::now() < until);
    return check;
}

TEST(MadeShowInAWindow, PutsOnTheUsersTitleMessageAndCredits) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    const test_support::RunResult made = maker.make_user_show("myshow");
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const fs::path linux_show = maker / "myshow" / "linux";
    const window_test::XSession x;
    window_test::BackgroundProgram kobalt(
        linux_show / "kobalt", {}, {{"DISPLAY", x.display()}, {"LSAN_OPTIONS", window_test::LEAKS_SUPPRESSED}, {"VORPA_AUDIO", "none"}},
        {"KOBALT_SCREEN", "WAYLAND_DISPLAY"}, linux_show);
    const std::optional<unsigned long> window = x.wait_for_window(kobalt.pid(), 30s);
    ASSERT_TRUE(window) << kobalt.err();

    CellCheck check = wait_for(x, *window, launcher_tests::title_picture_screen(maker_tests::user_title()));
    EXPECT_TRUE(check.same()) << window_test::describe(check);
    check = wait_for(x, *window, launcher_tests::message_screen(text_screen::WHITE, maker_tests::USER_MESSAGE_CELLS));
    ASSERT_TRUE(check.same()) << window_test::describe(check);
    x.key(*window, {"space"});
    check = wait_for(x, *window, launcher_tests::credits_screen(maker_tests::USER_FIRST_CREDIT, maker_tests::USER_SECOND_CREDIT),
                     text_screen::CursorPosition{1, 25});
    EXPECT_TRUE(check.same()) << window_test::describe(check);
    x.key(*window, {"space"});
    EXPECT_EQ(kobalt.wait(30s), 0);
}

}  // namespace
