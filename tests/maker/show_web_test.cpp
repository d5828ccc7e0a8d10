// The web site the maker made, in headless Chromium as a visitor opens it:
// the page opens on the user's title, and its launcher puts on the user's
// title, message and credits.
#include <gtest/gtest.h>

#include "tests/launcher/show_screens.hpp"
#include "tests/maker/show_fixture.hpp"
#include "tests/web/web_page.hpp"

namespace {

using namespace std::chrono_literals;

TEST(MadeShowOnTheWeb, ThePagePutsOnTheUsersShowFirst) {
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

}  // namespace
