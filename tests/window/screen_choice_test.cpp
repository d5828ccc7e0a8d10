// Which screen each program gets, for every setting of KOBALT_SCREEN, with
// and without a terminal and a display.
#include <gtest/gtest.h>

#include "platform/linux/host_screen/screen_choice.hpp"

namespace {

using host_screen::ScreenKind;

// One row of the table: the three inputs of choose_screen and what must come back. refusal_part
// matters only when kind is empty.
struct Case {
    const char* name;
    std::optional<std::string> setting;
    bool terminal;
    bool display;
    std::optional<ScreenKind> kind;  // nothing: refused
    const char* refusal_part = "";
};

// GoogleTest finds this by the argument's type and prints the name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ScreenChoice : public testing::TestWithParam<Case> {};

TEST_P(ScreenChoice, FollowsTheSettingThenTheTerminalThenTheDisplay) {
    const Case& c = GetParam();
    const host_screen::ScreenChoice choice = host_screen::choose_screen(c.setting, c.terminal, c.display);
    EXPECT_EQ(choice.kind, c.kind);
    if (c.kind) {
        EXPECT_EQ(choice.refusal, "");
    } else {
        EXPECT_NE(choice.refusal.find(c.refusal_part), std::string::npos) << choice.refusal;
    }
}

// A setting of terminal is kept even where there is no terminal, while window is refused without a
// display, even if a terminal could serve instead. Values are compared with their case, so Window
// is refused although both screens are at hand. The names become parts of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenChoice,
    testing::Values(
        // Unset: the terminal when there is one, else a window on a display,
        // else the terminal, whose refusal says there is none.
        Case{"unset_terminal_and_display", std::nullopt, true, true, ScreenKind::terminal},
        Case{"unset_terminal_only", std::nullopt, true, false, ScreenKind::terminal},
        Case{"unset_display_only", std::nullopt, false, true, ScreenKind::window},
        Case{"unset_neither", std::nullopt, false, false, ScreenKind::terminal},
        Case{"terminal_with_both", "terminal", true, true, ScreenKind::terminal},
        Case{"terminal_without_one", "terminal", false, true, ScreenKind::terminal},
        Case{"terminal_with_neither", "terminal", false, false, ScreenKind::terminal},
        Case{"window_with_both", "window", true, true, ScreenKind::window},
        Case{"window_display_only", "window", false, true, ScreenKind::window},
        Case{"window_without_display", "window", true, false, std::nullopt, "KOBALT_SCREEN=window needs a display"},
        Case{"window_with_neither", "window", false, false, std::nullopt, "neither DISPLAY nor WAYLAND_DISPLAY"},
        Case{"bad_value", "Window", true, true, std::nullopt, "KOBALT_SCREEN must be \"terminal\" or \"window\", not \"Window\""},
        Case{"bad_value_without_anything", "tty", false, false, std::nullopt, "not \"tty\""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
