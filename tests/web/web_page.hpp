#pragma once
// The site in headless Chromium for a test: tests/web/cdp_page.py serves
// it on 127.0.0.1, starts the browser, and ends both when this ends. The
// test speaks to the page through its scripting interface (kobaltPage).
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/text_screen/video_memory.hpp"

namespace web_test {

// How the browser lets the page sound: at once (as the tests want it), or
// only once the user has acted on the page (a browser's usual rule).
enum class Autoplay { allowed, after_a_gesture };

class WebPage {
public:
    // The site at `site` (by default the build's own), opened with `query`.
    explicit WebPage(const std::string& query = "?run=none", Autoplay autoplay = Autoplay::allowed,
                     const std::string& site = KOBALT_SITE_DIR);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // The JSON answer of a command ({"value": ...} or {"error": ...}).
    std::string command(const std::string& json_array);
    // The value of a JavaScript expression whose value is a string (awaited).
    std::string text(const std::string& expression);
    long long number(const std::string& expression);
    void key(const std::string& name);
    // With modifiers, as the protocol counts them: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift.
    void key(const std::string& name, int modifiers);
    // The page's file input `selector` given the file at `path`, as a user picks it.
    void pick_file(const std::string& selector, const std::string& path);
    // The file at `path` dragged onto the page and dropped, as a user drops it.
    void drop_file(const std::string& path);
    // What the page's console has shown as errors so far (a JSON list).
    std::string console_errors();
    // The 2000 cells now on the page.
    text_screen::VideoMemory cells();
    // Polls until the page shows `expected`; false at the deadline.
    bool shows(const text_screen::VideoMemory& expected, std::chrono::milliseconds within = std::chrono::seconds(20));
    // The driver's process; the browser's processes are below it.
    int driver_pid() const { return pid_; }

private:
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int pid_ = -1;
};

// A JSON (and JavaScript) string literal of `text`.
std::string quoted(const std::string& text);
// A JavaScript Uint8Array of `bytes`.
std::string bytes_literal(const std::string& bytes);

}  // namespace web_test
