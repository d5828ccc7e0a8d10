// The shared walks through texts with the real kview in tmux: after each
// step the text of every row as the table says.
#include <gtest/gtest.h>

#include "tests/viewer/kview_shell.hpp"
#include "tests/viewer/viewer_screens.hpp"

namespace {

using viewer_test::ScreenWalk;

// The rows as tmux gives them: without trailing blanks.
std::vector<std::string> expected_rows(const text_screen::VideoMemory& cells) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) {
        std::string text = cells.text(r);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

class KviewScreenWalk : public viewer_test::KviewShell, public ::testing::TestWithParam<ScreenWalk> {};

TEST_P(KviewScreenWalk, ShowsEachStepsScreen) {
    const ScreenWalk& walk = GetParam();
    start_shell("");
    file(walk.file_name, walk.text);
    use_short_commands();
    type_line("kview " + walk.file_name);
    for (const viewer_test::ScreenStep& step : walk.steps) {
        for (const text_screen::Key key : step.keys) {
            if (key.extended() || key.code == text_screen::code::ENTER) tmux->send_keys({viewer_test::tmux_key_name(key)});
            else tmux->send_keys({"-l", viewer_test::tmux_key_name(key)});
        }
        const std::vector<std::string> expected = expected_rows(viewer_test::expected_screen(walk, step));
        EXPECT_TRUE(tmux->wait_for([&](const std::string&) {
            std::vector<std::string> rows = tmux->rows();
            rows.resize(25);
            return rows == expected;
        })) << step.what << "\n" << tmux->screen();
    }
    tmux->send_keys({"Escape"});
}

INSTANTIATE_TEST_SUITE_P(Walks, KviewScreenWalk, ::testing::ValuesIn(viewer_test::screen_walks()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
