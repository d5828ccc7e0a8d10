// kobalt and kview in windows of their own on a display of the test's own
// (Xvfb), with no terminal: screenshots read back cell by cell against what
// the text screen holds, keys sent with xdotool, windows closed as a desktop
// closes them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "launcher/show.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/memory_screen.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"
#include "tests/support/run_program.hpp"
#include "tests/window/cell_check.hpp"
#include "tests/window/title_picture.hpp"
#include "tests/window/x_session.hpp"
#include "viewer/view_document.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using text_screen::Key;
using text_screen::VideoMemory;
using window_test::BackgroundProgram;
using window_test::CellCheck;
using window_test::XSession;

constexpr auto LIMIT = 30s;
using window_test::LEAKS_SUPPRESSED;
using window_test::title_picture;

class WindowPrograms : public testing::Test {
protected:
    static void SetUpTestSuite() { x_ = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { x_.reset(); }

    // The program in `dir`, on the test's display, with no terminal and the
    // screen left to the choice (no KOBALT_SCREEN).
    std::unique_ptr<BackgroundProgram> start(const std::string& name, const std::vector<std::string>& args) {
        return std::make_unique<BackgroundProgram>(dir_ / name, args, std::vector<std::pair<std::string, std::string>>{{"DISPLAY", x_->display()}, {"LSAN_OPTIONS", LEAKS_SUPPRESSED}},
                                                   std::vector<std::string>{"KOBALT_SCREEN", "WAYLAND_DISPLAY", "VORPA_AUDIO"},
                                                   dir_.path());
    }

    unsigned long window_of(BackgroundProgram& program) {
        const auto window = x_->wait_for_window(program.pid(), LIMIT);
        if (!window) ADD_FAILURE() << "no window; " << program.err();
        return window.value_or(0);
    }

    // Screenshots until one shows `cells`, or the time is up; the last check.
    CellCheck wait_for(unsigned long window, const VideoMemory& cells, std::optional<text_screen::CursorPosition> cursor = std::nullopt,
                       std::chrono::milliseconds limit = LIMIT) {
        const auto until = std::chrono::steady_clock::now() + limit;
        CellCheck check;
        do {
            check = window_test::check_cells(x_->screenshot(window), cells, cursor);
            if (check.same()) return check;
        } while (std::chrono::steady_clock::now() < until);
        return check;
    }

    void copy_program(const std::string& from, const std::string& to) const {
        fs::copy_file(test_support::program(from), dir_ / to);
    }

    static std::unique_ptr<XSession> x_;
    test_support::TempDir dir_;
};

std::unique_ptr<XSession> WindowPrograms::x_;

// A blank screen with `text` centred on `row` in `foreground` on black.
VideoMemory centred(int row, std::string_view text, int foreground) {
    VideoMemory cells;
    const int first = 40 - static_cast<int>(text.size()) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        cells.at(first + static_cast<int>(i), row) = {static_cast<std::uint8_t>(text[i]), text_screen::attribute_of(foreground, text_screen::BLACK)};
    }
    return cells;
}

class KobaltWindow : public WindowPrograms {
protected:
    void SetUp() override {
        copy_program("kobalt", "kobalt");
        copy_program("vorpa", "KOBALT.OVR");
        fs::copy_file(fs::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT", dir_ / "KOBALT.DAT");
    }
    bool stored_name_back() const { return fs::exists(dir_ / "KOBALT.OVR") && !fs::exists(dir_ / "VORPA.EXE"); }
};

TEST_F(KobaltWindow, ShowsTheTitlePictureBlinkingThenTheMessageUntilAKeyThenTheCreditsAndEnds) {
    const auto kobalt = start("kobalt", {});
    const unsigned long window = window_of(*kobalt);
    ASSERT_NE(window, 0u);

    // The title picture while the clip plays, its blinking cells in both phases.
    const VideoMemory title = title_picture();
    CellCheck check = wait_for(window, title);
    ASSERT_TRUE(check.same()) << describe(check);
    bool shown = check.blinking_shown, hidden = check.blinking_hidden;
    while (!(shown && hidden) && fs::exists(dir_ / "VORPA.EXE")) {
        check = window_test::check_cells(x_->screenshot(window), title);
        if (!check.same()) break;  // the clip has ended
        shown |= check.blinking_shown;
        hidden |= check.blinking_hidden;
    }
    EXPECT_TRUE(shown && hidden) << "blinking cells seen with their character: " << shown << ", without: " << hidden;

    // The pulsing message reaches white, and stays until a key.
    check = wait_for(window, centred(launcher::MESSAGE_ROW, launcher::MESSAGE, text_screen::WHITE));
    ASSERT_TRUE(check.same()) << describe(check);
    check = wait_for(window, centred(launcher::MESSAGE_ROW, launcher::MESSAGE, text_screen::DARK_GREY));
    ASSERT_TRUE(check.same()) << describe(check);
    EXPECT_TRUE(kobalt->running());

    x_->key(window, {"space"});
    VideoMemory credits = centred(launcher::FIRST_CREDIT_ROW, launcher::FIRST_CREDIT, text_screen::LIGHT_MAGENTA);
    const VideoMemory second = centred(launcher::SECOND_CREDIT_ROW, launcher::SECOND_CREDIT, text_screen::LIGHT_CYAN);
    credits.row(launcher::SECOND_CREDIT_ROW) = second.row(launcher::SECOND_CREDIT_ROW);
    // The credits stand for 100 ms before the user's (blank) screen slides over them.
    check = wait_for(window, credits, text_screen::CursorPosition{1, 25}, 5s);
    EXPECT_TRUE(check.same() || wait_for(window, VideoMemory{}, text_screen::CursorPosition{1, 25}).same()) << describe(check);

    EXPECT_EQ(kobalt->wait(LIMIT), 0) << kobalt->err();
    EXPECT_FALSE(x_->window_exists(window));
    EXPECT_TRUE(stored_name_back());
    EXPECT_EQ(kobalt->err(), "");
}

TEST_F(KobaltWindow, ShortPathShowsTheMessageUntilAKeyThenTheWindowCloses) {
    const auto kobalt = start("kobalt", {"a"});
    const unsigned long window = window_of(*kobalt);
    ASSERT_NE(window, 0u);
    const CellCheck check = wait_for(window, centred(launcher::MESSAGE_ROW, launcher::MESSAGE, text_screen::LIGHT_GREY));
    ASSERT_TRUE(check.same()) << describe(check);
    EXPECT_TRUE(kobalt->running());
    x_->key(window, {"Return"});
    EXPECT_EQ(kobalt->wait(LIMIT), 0) << kobalt->err();
    EXPECT_FALSE(x_->window_exists(window));
    EXPECT_FALSE(fs::exists(dir_ / "VORPA.EXE"));
}

// Closing the window is a key and the end of the show: at the message, or
// while the player plays with its run name.
class KobaltWindowClosed : public KobaltWindow, public testing::WithParamInterface<bool> {};

TEST_P(KobaltWindowClosed, EndsTheShowWithThePlayersStoredNameBack) {
    const bool during_clip = GetParam();
    const auto kobalt = start("kobalt", {});
    const unsigned long window = window_of(*kobalt);
    ASSERT_NE(window, 0u);
    const VideoMemory expected = during_clip ? title_picture() : centred(launcher::MESSAGE_ROW, launcher::MESSAGE, text_screen::WHITE);
    const CellCheck check = wait_for(window, expected);
    ASSERT_TRUE(check.same()) << describe(check) << kobalt->err();
    if (during_clip) {
        EXPECT_TRUE(fs::exists(dir_ / "VORPA.EXE"));
    }
    const auto closed = std::chrono::steady_clock::now();
    x_->close(window);
    // The window goes at once, while the player may still finish its clip.
    while (x_->window_viewable(window) && std::chrono::steady_clock::now() - closed < 5s) {
    }
    EXPECT_FALSE(x_->window_viewable(window));
    EXPECT_EQ(kobalt->wait(LIMIT), 0) << kobalt->err();
    // Without the 10 s closing wait and the slide.
    if (!during_clip) {
        EXPECT_LT(std::chrono::steady_clock::now() - closed, 5s);
    }
    EXPECT_FALSE(x_->window_exists(window));
    EXPECT_TRUE(stored_name_back());
}

INSTANTIATE_TEST_SUITE_P(When, KobaltWindowClosed, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "during_the_clip" : "at_the_message"; });

// With the break check on, as in the terminal, Ctrl-C ends the launcher.
TEST_F(KobaltWindow, CtrlCAtTheMessageEndsTheLauncher) {
    const auto kobalt = start("kobalt", {"a"});
    const unsigned long window = window_of(*kobalt);
    ASSERT_NE(window, 0u);
    const CellCheck check = wait_for(window, centred(launcher::MESSAGE_ROW, launcher::MESSAGE, text_screen::WHITE));
    ASSERT_TRUE(check.same()) << describe(check);
    x_->key(window, {"ctrl+c"});
    EXPECT_EQ(kobalt->wait(LIMIT), -SIGINT) << kobalt->err();
    EXPECT_FALSE(x_->window_exists(window));
}

// The window's keys reach the player as the terminal's do. Its clip here is
// a quarter second of sound, then a minute of silence that only a key
// ends in time.
class KobaltWindowKeysDuringTheClip : public KobaltWindow {
protected:
    void SetUp() override {
        KobaltWindow::SetUp();
        test_support::VocBuilder voc;
        voc.sound(TC_8000, 0, std::vector<std::uint8_t>(2001, 0x80));
        for (int i = 0; i < 8; ++i) voc.silence(65535, TC_8000);  // 8.2 s each
        fs::remove(dir_ / "KOBALT.DAT");
        dir_.write("KOBALT.DAT", voc.terminator().take());
        kobalt_ = start("kobalt", {});
        window_ = window_of(*kobalt_);
        ASSERT_NE(window_, 0u);
        const CellCheck check = wait_for(window_, title_picture());
        ASSERT_TRUE(check.same()) << describe(check);
        ASSERT_TRUE(fs::exists(dir_ / "VORPA.EXE"));
    }

    // Whether the player ends (its stored name back) well before its silences would.
    bool clip_ends_early() const {
        const auto until = std::chrono::steady_clock::now() + LIMIT;
        while (!stored_name_back()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    static constexpr std::uint8_t TC_8000 = 131;  // 8000 samples a second
    std::unique_ptr<BackgroundProgram> kobalt_;
    unsigned long window_ = 0;
};

TEST_F(KobaltWindowKeysDuringTheClip, AKeyCutsTheSilencesShortAndEndsTheAnimationLater) {
    x_->key(window_, {"k"});
    ASSERT_TRUE(clip_ends_early());
    // No other key: the key typed during the clip is still there, so the
    // message shows one frame and the closing wait takes the key.
    EXPECT_EQ(kobalt_->wait(LIMIT), 0) << kobalt_->err();
    EXPECT_FALSE(x_->window_exists(window_));
}

TEST_F(KobaltWindowKeysDuringTheClip, CtrlCEndsThePlayerAndTheShowGoesOn) {
    x_->key(window_, {"ctrl+c"});
    ASSERT_TRUE(clip_ends_early());
    const CellCheck check = wait_for(window_, centred(launcher::MESSAGE_ROW, launcher::MESSAGE, text_screen::WHITE));
    ASSERT_TRUE(check.same()) << describe(check);
    EXPECT_TRUE(kobalt_->running());
    x_->key(window_, {"space"});
    EXPECT_EQ(kobalt_->wait(LIMIT), 0) << kobalt_->err();
}

// The display going away while the player plays is a closed window: the
// show ends and the player gets its stored name back.
TEST_F(KobaltWindow, TheDisplayGoneDuringTheClipEndsTheShowWithTheStoredNameBack) {
    const auto kobalt = start("kobalt", {});
    const unsigned long window = window_of(*kobalt);
    ASSERT_NE(window, 0u);
    const CellCheck check = wait_for(window, title_picture());
    ASSERT_TRUE(check.same()) << describe(check);
    ASSERT_TRUE(fs::exists(dir_ / "VORPA.EXE"));
    x_->end_server();
    EXPECT_EQ(kobalt->wait(LIMIT), 0) << kobalt->err();
    EXPECT_TRUE(stored_name_back());
    x_ = std::make_unique<XSession>();  // for the tests after this one
}

// The viewer's screen for a key script, from the viewer itself on the
// in-memory screen, run in the same folder on the same file.
struct Expected {
    VideoMemory cells;
    text_screen::CursorPosition cursor;
};

Expected viewer_screen(const fs::path& dir, const std::vector<Key>& keys) {
    text_screen::MemoryScreen memory;
    if (!keys.empty()) memory.type(keys);
    text_screen::Console console(memory, memory);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    viewer::TextInput input;
    input.file_name = "DOC.TXT";
    try {
        viewer::ViewDocument(console, input);
        ADD_FAILURE() << "the viewer ended on the script";
    } catch (const text_screen::KeysExhausted&) {
    }
    fs::current_path(before);
    return {memory.cells(), memory.cursor()};
}

std::string numbered_document() {
    std::string text;
    for (int i = 1; i <= 120; ++i) {
        text += "Line " + std::to_string(i) + " \xB0\xB1\xB2\xDB \xC9\xCD\xBB \x01\x02 caf\x82\r\n";
    }
    return text;
}

TEST_F(WindowPrograms, KviewPagesAndSearchesAsTheInMemoryViewerAndEndsOnEsc) {
    copy_program("kview", "kview");
    dir_.write("DOC.TXT", numbered_document());
    const auto kview = start("kview", {"DOC.TXT"});
    const unsigned long window = window_of(*kview);
    ASSERT_NE(window, 0u);

    struct Step {
        const char* what;
        std::function<void()> send;
        std::vector<Key> keys;
    };
    const std::vector<Step> steps{
        {"first page", [] {}, {}},
        {"Page Down", [&] { x_->key(window, {"Next"}); }, {text_screen::extended_key(text_screen::scan::PAGE_DOWN)}},
        {"End", [&] { x_->key(window, {"End"}); }, {text_screen::extended_key(text_screen::scan::END)}},
        {"F1 and its prompt", [&] { x_->key(window, {"F1"}); }, {text_screen::extended_key(text_screen::scan::F1)}},
        {"the text to find",
         [&] {
             x_->type(window, "Line 7");
             x_->key(window, {"Return"});
         },
         {text_screen::ordinary_key('L'), text_screen::ordinary_key('i'), text_screen::ordinary_key('n'), text_screen::ordinary_key('e'),
          text_screen::ordinary_key(' '), text_screen::ordinary_key('7'), text_screen::ordinary_key(text_screen::code::ENTER)}},
        {"F3 and a page",
         [&] {
             x_->key(window, {"F3", "3", "Return"});
         },
         {text_screen::extended_key(text_screen::scan::F3), text_screen::ordinary_key('3'), text_screen::ordinary_key(text_screen::code::ENTER)}},
    };
    std::vector<Key> so_far;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.send();
        so_far.insert(so_far.end(), step.keys.begin(), step.keys.end());
        const Expected expected = viewer_screen(dir_.path(), so_far);
        const CellCheck check = wait_for(window, expected.cells, expected.cursor);
        ASSERT_TRUE(check.same()) << describe(check) << "\nrow 25 should be: " << expected.cells.text(25);
    }
    x_->key(window, {"Escape"});
    EXPECT_EQ(kview->wait(LIMIT), 0) << kview->err();
    EXPECT_FALSE(x_->window_exists(window));
    EXPECT_EQ(kview->out(), "");
}

// The picture is scaled by whole numbers only, in the middle of the window.
TEST_F(WindowPrograms, ScalesByWholeNumbersAndAltEnterFillsTheScreen) {
    x_->start_window_manager();  // the full screen is the desktop's to give
    copy_program("kview", "kview");
    dir_.write("DOC.TXT", numbered_document());
    const auto kview = start("kview", {"DOC.TXT"});
    const unsigned long window = window_of(*kview);
    ASSERT_NE(window, 0u);
    const Expected first = viewer_screen(dir_.path(), {});
    struct Size {
        int width, height, scale;
    };
    const auto shows_at = [&](Size size) {
        const auto until = std::chrono::steady_clock::now() + LIMIT;
        window_test::Screenshot shot;
        CellCheck check;
        do {
            shot = x_->screenshot(window);
            if (shot.width == size.width && shot.height == size.height) {
                check = window_test::check_cells(shot, first.cells, first.cursor);
                if (check.same()) break;
            }
        } while (std::chrono::steady_clock::now() < until);
        EXPECT_EQ(shot.width, size.width);
        EXPECT_EQ(shot.height, size.height);
        EXPECT_TRUE(check.same()) << describe(check);
        // Outside the picture the window is black.
        const int left = (size.width - 720 * size.scale) / 2, top = (size.height - 400 * size.scale) / 2;
        if (left > 0) {
            EXPECT_EQ(shot.at(left - 1, size.height / 2), 0u);
        }
        if (top > 0) {
            EXPECT_EQ(shot.at(size.width / 2, top - 1), 0u);
        }
    };
    // Twice the VGA's size where the screen has room for it.
    shows_at({1440, 800, 2});
    x_->resize(window, 2200, 1250);
    shows_at({2200, 1250, 3});
    x_->resize(window, 1000, 900);
    shows_at({1000, 900, 1});
    x_->key(window, {"alt+Return"});
    shows_at({2400, 1400, 3});
    x_->key(window, {"alt+Return"});
    shows_at({1000, 900, 1});
    x_->key(window, {"Escape"});
    EXPECT_EQ(kview->wait(LIMIT), 0) << kview->err();
}

TEST_F(WindowPrograms, ClosingKviewsWindowIsEsc) {
    copy_program("kview", "kview");
    dir_.write("DOC.TXT", numbered_document());
    const auto kview = start("kview", {"DOC.TXT"});
    const unsigned long window = window_of(*kview);
    ASSERT_NE(window, 0u);
    // Also from within a prompt: Esc leaves the prompt, the next Esc the viewer.
    const Expected first = viewer_screen(dir_.path(), {text_screen::extended_key(text_screen::scan::F1)});
    x_->key(window, {"F1"});
    const CellCheck check = wait_for(window, first.cells, first.cursor);
    ASSERT_TRUE(check.same()) << describe(check);
    x_->close(window);
    EXPECT_EQ(kview->wait(LIMIT), 0) << kview->err();
    EXPECT_FALSE(x_->window_exists(window));
}

}  // namespace
