// The web site the maker made, in headless Chromium as a visitor opens it:
// the page opens on the user's title, and its launcher puts on the user's
// title, message and credits.
#include <gtest/gtest.h>

#include <thread>

#include "launcher/show_block.hpp"
#include "maker/show/show_block_writer.hpp"
#include "tests/launcher/show_screens.hpp"
#include "tests/maker/show_fixture.hpp"
#include "tests/web/web_page.hpp"

namespace {

using namespace std::chrono_literals;

TEST(MadeShowOnTheWeb, ThePagePutsOnTheUsersShowFirst) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    const test_support::RunResult made = maker.make_user_show("myshow");
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string site = (maker / "myshow" / "web").string();
    const text_screen::VideoMemory title = launcher_tests::title_picture_screen(maker_tests::user_title());
    {
        // The opening: the title until the visitor acts.
        web_test::WebPage opening("", web_test::Autoplay::allowed, site);
        EXPECT_TRUE(opening.shows(title));
    }
    // The launcher itself, from its own show block.
    web_test::WebPage page("?run=kobalt", web_test::Autoplay::allowed, site);
    EXPECT_TRUE(page.shows(title));
    EXPECT_TRUE(page.shows(launcher_tests::message_screen(text_screen::WHITE, maker_tests::USER_MESSAGE_CELLS), 30s));
    page.key("x");
    EXPECT_TRUE(page.shows(launcher_tests::credits_screen(maker_tests::USER_FIRST_CREDIT, maker_tests::USER_SECOND_CREDIT)));
}

TEST(MadeShowOnTheWeb, ADamagedShowBlockStopsTheLauncherBeforeTheShow) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    ASSERT_EQ(maker.make({"myshow"}).exit_code, 0);
    const std::filesystem::path module = maker / "myshow" / "web" / "kobalt.wasm";
    std::vector<std::uint8_t> bytes = test_support::read_file(module);
    const std::size_t at = maker::show::find_show_block(bytes, "kobalt.wasm");
    bytes[at + launcher::SHOW_BLOCK_LENGTH_AT] ^= 0x01;
    maker.dir().write("myshow/web/kobalt.wasm", bytes);
    web_test::WebPage page("?run=none", web_test::Autoplay::allowed, (maker / "myshow" / "web").string());
    page.text("(window.code = null, kobaltPage.run('kobalt', [], {}).then(c => window.code = c), 'started')");
    std::string code = "null";
    for (int i = 0; i < 1500 && code == "null"; ++i) {
        code = page.text("String(window.code)");
        if (code == "null") std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(code, std::to_string(launcher::SHOW_BLOCK_DAMAGED_EXIT));
    EXPECT_EQ(page.text("Array.from(kobaltPage.output()).map(b => String.fromCharCode(b)).join('')"),
              "kobalt: the show block of this program is damaged: its length is wrong\r\n");
}

}  // namespace
