#pragma once
// What the page's tests do again and again: a page whose console must stay
// free of errors, a run started and its end awaited, the menu reached, the
// screen and the line under it read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_screen/video_memory.hpp"
#include "tests/web/web_page.hpp"

// The tests use these with `using namespace web_steps;`.
namespace web_steps {

using namespace std::chrono_literals;

// Every page of these tests: on any path they walk, the page's console
// shows no error (no uncaught exception, no console.error).
class CheckedPage : public web_test::WebPage {
public:
    using web_test::WebPage::WebPage;
    ~CheckedPage() {
        try {
            EXPECT_EQ(console_errors(), "[]");
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
    CheckedPage(const CheckedPage&) = delete;
    CheckedPage& operator=(const CheckedPage&) = delete;
};
using WebPage = CheckedPage;

inline std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Starts a run and leaves it running; its exit code lands in window.code.
inline std::string started(const std::string& program, const std::string& args, const std::string& files = "{}") {
    return "(window.code = null, kobaltPage.run('" + program + "', " + args + ", " + files + ").then(c => window.code = c), 'started')";
}

inline long long wait_for_exit(web_test::WebPage& page, std::chrono::seconds within = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string code = page.text("window.code");
        if (code != "null") return std::stoll(code);
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

// The line under the screen, where the page says what it says itself.
inline std::string page_line(web_test::WebPage& page) { return page.text("document.getElementById('line').textContent"); }

// A page opened on the message alone (MENU_AFTER_THE_MESSAGE) led on to
// the menu with a key.
inline const std::string MENU_AFTER_THE_MESSAGE = "?run=kobalt&a";
inline void go_to_the_menu(web_test::WebPage& page) {
    const auto shows_text = [&](const std::string& text) {
        for (int i = 0; i < 1000; ++i) {
            if (page.cells().text(1).find(text) != std::string::npos || page.cells().text(13).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    EXPECT_TRUE(shows_text("Kobalt"));
    page.key("x");
    EXPECT_TRUE(shows_text(" kobalt "));
}

// Polls until some row of the page holds `text`; false after 20 s.
inline bool screen_shows(web_test::WebPage& page, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        const text_screen::VideoMemory cells = page.cells();
        for (int row = 1; row <= text_screen::ROWS; ++row) {
            if (cells.text(row).find(text) != std::string::npos) return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace web_steps
