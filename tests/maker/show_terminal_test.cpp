// The Linux show the maker made, run as its folder is (./kobalt in
// linux/) in a real terminal: the user's title while the user's clip plays,
// the user's message pulsing on row 13, the credits on rows 20 and 21.
#include <gtest/gtest.h>

#include "platform/text_screen/code_page_437.hpp"
#include "tests/maker/show_fixture.hpp"
#include "tests/support/tmux_session.hpp"

namespace {

namespace fs = std::filesystem;

std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The title's rows as the terminal shows their characters.
std::vector<std::string> title_rows() {
    const auto title = maker_tests::user_title();
    std::vector<std::string> rows(25);
    for (std::size_t cell = 0; cell < 2000; ++cell) rows[cell / 80] += utf8_of(text_screen::unicode_of(title[cell * 2]));
    return rows;
}

std::string shown(const std::string& cells) {
    std::string out;
    for (const char c : cells) out += utf8_of(text_screen::unicode_of(static_cast<std::uint8_t>(c)));
    return out;
}

TEST(MadeShowInTerminal, PutsOnTheUsersTitleMessageAndCredits) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    const test_support::RunResult made = maker.make_user_show("myshow");
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const fs::path linux_show = maker / "myshow" / "linux";
    // The clip's sound goes to a file, so that the title stays up for it.
    const test_support::TmuxSession terminal("cd " + test_support::shell_quoted(linux_show.string()) +
                                             " && VORPA_AUDIO=" + test_support::shell_quoted("file:" + (maker / "clip.wav").string()) +
                                             " ./kobalt; echo \"[exit $?]\"; sleep 600");

    // The message row shows the user's text once the clip is over.
    const std::string message = shown(maker_tests::USER_MESSAGE_CELLS);
    ASSERT_TRUE(terminal.wait_for_text(message)) << terminal.screen();
    const std::vector<std::string> rows = terminal.rows();
    ASSERT_GE(rows.size(), 21u);
    EXPECT_EQ(rows[12].find(message), static_cast<std::size_t>(40 - maker_tests::USER_MESSAGE_CELLS.size() / 2 - 1));
    terminal.send_keys({"x"});
    ASSERT_TRUE(terminal.wait_for_text(maker_tests::USER_SECOND_CREDIT)) << terminal.screen();
    const std::vector<std::string> credits = terminal.rows();
    EXPECT_EQ(credits[19].find(maker_tests::USER_FIRST_CREDIT), 40 - maker_tests::USER_FIRST_CREDIT.size() / 2 - 1);
    EXPECT_EQ(credits[20].find(maker_tests::USER_SECOND_CREDIT), 40 - maker_tests::USER_SECOND_CREDIT.size() / 2 - 1);
    ASSERT_TRUE(terminal.wait_for_text("[exit 0]", std::chrono::seconds(30))) << terminal.screen();
    // The clip the player sounded was the user's.
    EXPECT_TRUE(fs::exists(maker / "clip.wav"));
}

TEST(MadeShowInTerminal, ShowsTheUsersTitleWhileTheClipPlays) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    ASSERT_EQ(maker.make_user_show("myshow").exit_code, 0);
    const fs::path linux_show = maker / "myshow" / "linux";
    // A player that holds the title up until told to end.
    maker.dir().write("myshow/linux/KOBALT.OVR", "#!/bin/sh\nwhile [ ! -e stop ]; do sleep 0.05; done\n");
    fs::permissions(linux_show / "KOBALT.OVR", fs::perms::owner_all);
    const test_support::TmuxSession terminal("cd " + test_support::shell_quoted(linux_show.string()) +
                                             " && ./kobalt; echo \"[exit $?]\"; sleep 600");
    const std::vector<std::string> expected = title_rows();
    const bool title_up = terminal.wait_for([&](const std::string&) {
        const std::vector<std::string> rows = terminal.rows();
        return rows.size() >= 25 && std::vector<std::string>(rows.begin(), rows.begin() + 25) == expected;
    });
    maker.dir().write("myshow/linux/stop", "");
    EXPECT_TRUE(title_up) << terminal.screen();
}

}  // namespace
