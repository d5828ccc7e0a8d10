// The site in headless Chromium, driven as a user and a script meet it:
// the show's screens and the viewer's walks against the tables every
// home's tests use, keys as the page's key events, the player's report and
// sound, and the page again offline.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/dos_services/files.hpp"
#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/memory_screen.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "tests/launcher/show_screens.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"
#include "tests/viewer/viewer_screens.hpp"
#include "tests/web/page_steps.hpp"
#include "tests/web/web_page.hpp"
#include "viewer/view_document.hpp"

namespace {

using namespace std::chrono_literals;
using namespace web_steps;


// The page's name for a key of the walks (tmux names them otherwise).
std::string page_key_name(text_screen::Key key) {
    const std::string tmux = viewer_test::tmux_key_name(key);
    if (tmux == "NPage") return "PageDown";
    if (tmux == "PPage") return "PageUp";
    if (tmux == "Up") return "ArrowUp";
    if (tmux == "Down") return "ArrowDown";
    return tmux;
}




TEST(WebShow, TitleWhileTheClipPlaysThenTheMessageInTwoColoursThenTheCredits) {
    WebPage page;
    page.text(started("kobalt", "[]"));
    EXPECT_TRUE(page.shows(launcher_tests::title_picture_screen()));
    // The clip plays for about 3.4 s: the title stays while it does.
    EXPECT_EQ(page.text("kobaltPage.running()"), "true");
    EXPECT_TRUE(page.shows(launcher_tests::message_screen(15), 30s));
    EXPECT_TRUE(page.shows(launcher_tests::message_screen(8)));
    page.key("x");
    EXPECT_TRUE(page.shows(launcher_tests::credits_screen()) || wait_for_exit(page) == 0);
    EXPECT_EQ(wait_for_exit(page), 0);
}

TEST(WebShow, AKeyDuringTheClipEndsItsSilencesAndStaysForTheMessage) {
    WebPage page;
    // A clip of two silences of 16 s each: a key ends them, and the message
    // ends at its first look, so the credits come at once.
    const std::vector<std::uint8_t> clip = test_support::VocBuilder().silence(65535, 6).silence(65535, 6).terminator().bytes();
    page.text(started("kobalt", "[]", "{'KOBALT.DAT': " + web_test::bytes_literal(as_text(clip)) + "}"));
    ASSERT_TRUE(page.shows(launcher_tests::title_picture_screen()));
    const auto pressed = std::chrono::steady_clock::now();
    page.key("x");
    EXPECT_TRUE(page.shows(launcher_tests::credits_screen(), 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 10s);
    EXPECT_EQ(wait_for_exit(page), 0);
}


// The launcher does not look at how its player's run went (as on DOS): a
// stored player that cannot be started is said on the page, and the show
// goes on to the message and the credits and ends with 0.
TEST(WebShow, AStoredPlayerThatCannotBeStartedIsSaidAndTheShowGoesOn) {
    WebPage page;
    page.text(started("kobalt", "[]", "{'KOBALT.OVR': new Uint8Array([1, 2, 3, 4])}"));
    EXPECT_TRUE(page.shows(launcher_tests::message_screen(15)));
    EXPECT_EQ(page_line(page).rfind("VORPA.EXE could not be started: CompileError", 0), 0u) << page_line(page);
    page.key("x");
    EXPECT_EQ(wait_for_exit(page), 0);
}

class WebViewerWalk : public ::testing::TestWithParam<viewer_test::ScreenWalk> {};

TEST_P(WebViewerWalk, ShowsEachStepsScreen) {
    const viewer_test::ScreenWalk& walk = GetParam();
    WebPage page;
    page.text(started("kview", "[" + web_test::quoted(walk.file_name) + "]", "{" + web_test::quoted(walk.file_name) + ": " + web_test::bytes_literal(walk.text) + "}"));
    for (const viewer_test::ScreenStep& step : walk.steps) {
        for (const text_screen::Key key : step.keys) page.key(page_key_name(key));
        EXPECT_TRUE(page.shows(viewer_test::expected_screen(walk, step))) << step.what;
    }
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
}

INSTANTIATE_TEST_SUITE_P(Walks, WebViewerWalk, ::testing::ValuesIn(viewer_test::screen_walks()),
                         [](const auto& info) { return info.param.name; });


TEST(WebViewer, AFilePickedThroughThePagesFileInputIsViewed) {
    const viewer_test::ScreenWalk& walk = viewer_test::screen_walks().front();
    test_support::TempDir dir;
    dir.write(walk.file_name, walk.text);
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    page.key("3");
    page.pick_file("#pick", (dir / walk.file_name).string());
    for (const viewer_test::ScreenStep& step : walk.steps) {
        for (const text_screen::Key key : step.keys) page.key(page_key_name(key));
        EXPECT_TRUE(page.shows(viewer_test::expected_screen(walk, step))) << step.what;
    }
}

// The viewer's first screen for `text` in `name`, from the viewer itself on
// the in-memory screen (the host's text rules, as on Linux); with no name,
// for `text` on standard input.
text_screen::VideoMemory first_viewer_screen(const std::string& name, const std::string& text) {
    test_support::TempDir dir;
    dir.write(name.empty() ? "INPUT" : name, text);
    text_screen::MemoryScreen memory;
    text_screen::Console console(memory, memory);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    viewer::TextInput input;
    input.rules = viewer::TextRules::host;
    if (name.empty()) {
        input.standard_input = dos_services::open_file("INPUT", dos_services::Access::read_only).value;
    } else {
        input.file_name = name;
    }
    try {
        viewer::ViewDocument(console, input);
        ADD_FAILURE() << "the viewer ended without a key";
    } catch (const text_screen::KeysExhausted&) {
    }
    if (name.empty()) dos_services::close(input.standard_input);
    std::filesystem::current_path(before);
    return memory.cells();
}

// Dropped on the menu, a file is viewed; one dropped while the viewer
// runs is refused with a line saying why, and the first stays on screen.
TEST(WebViewer, AFileDroppedOnTheMenuIsViewedAndOneDroppedWhileItRunsIsRefused) {
    test_support::TempDir dir;
    dir.write("FIRST.TXT", "the first file\r\n");
    dir.write("SECOND.TXT", "the second file\r\n");
    const text_screen::VideoMemory first = first_viewer_screen("FIRST.TXT", "the first file\r\n");
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    page.drop_file((dir / "FIRST.TXT").string());
    EXPECT_TRUE(page.shows(first));
    page.drop_file((dir / "SECOND.TXT").string());
    EXPECT_EQ(page.text("document.getElementById('line').textContent"),
              "A program is running: SECOND.TXT was not opened. Drop it again when it has ended.");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(page.cells() == first);
    EXPECT_EQ(page.text("kobaltPage.running()"), "true");
    // The refusal goes when the program it waited for ends.
    page.key("Escape");
    EXPECT_TRUE(screen_shows(page, "Press 1 to 5"));
    EXPECT_EQ(page_line(page), "");
}


// Dropped while the report of a player run from the menu waits for a key,
// a file ends that wait and is viewed next; the drop is no key: none is
// left waiting.
TEST(WebViewer, AFileDroppedOnThePlayersReportIsViewedNext) {
    test_support::TempDir dir;
    dir.write("FIRST.TXT", "the first file\r\n");
    const std::vector<std::uint8_t> voice = test_support::VocBuilder().silence(400, 6).terminator().bytes();
    dir.write("SHORT.VOC", as_text(voice));
    const text_screen::VideoMemory first = first_viewer_screen("FIRST.TXT", "the first file\r\n");
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    page.key("4");
    page.pick_file("#pick", (dir / "SHORT.VOC").string());
    ASSERT_TRUE(screen_shows(page, "Press a key for the menu."));
    page.drop_file((dir / "FIRST.TXT").string());
    EXPECT_TRUE(page.shows(first));
    EXPECT_EQ(page.text("kobaltHost.keys.queue.length"), "0");
}

// Without a file the viewer reads standard input, which the page gives
// empty: an empty text, and no prompt box of the browser asking for one.
TEST(WebViewer, WithoutAFileViewsAnEmptyStandardInput) {
    WebPage page;
    page.text("(window.prompts = 0, window.prompt = () => { ++window.prompts; return null; }, 'counted')");
    page.text(started("kview", "[]"));
    EXPECT_TRUE(page.shows(first_viewer_screen("", "")));
    EXPECT_EQ(page.number("window.prompts"), 0);
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
}

TEST(WebViewer, ABinaryFileShowsAsTheViewerShowsAnyBytes) {
    // Every byte value, in an order that brings line ends, tabs and the
    // Ctrl-Z that ends a text among the others.
    std::string bytes;
    std::uint32_t state = 12345;
    for (int i = 0; i < 6000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(i < 256 ? (i + 0x1B) % 256 : state >> 24);
    }
    WebPage page;
    page.text(started("kview", "['BINARY.DAT']", "{'BINARY.DAT': " + web_test::bytes_literal(bytes) + "}"));
    const text_screen::VideoMemory expected = first_viewer_screen("BINARY.DAT", bytes);
    if (!page.shows(expected)) {
        const text_screen::VideoMemory shown = page.cells();
        for (int row = 1; row <= text_screen::ROWS; ++row) EXPECT_EQ(shown.text(row), expected.text(row)) << "row " << row;
        EXPECT_TRUE(shown == expected) << "the colours differ";
    }
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
}

// Polls until row `row` of the page holds `text`; false after 20 s.
bool row_shows(WebPage& page, int row, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (page.cells().text(row).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(WebViewer, AHundredMegabyteTextIsPagedToItsEnd) {
    const std::string line = "A line of a very large text, seventy-odd characters long, and its end\n";
    WebPage page;
    // 100 MB of these lines, made in the page.
    page.text("(() => { const n = 100 * 1000 * 1000, b = new Uint8Array(n);"
              " const line = new TextEncoder().encode(" + web_test::quoted(line) + ");"
              " for (let i = 0; i < n; i += line.length) b.set(line.subarray(0, Math.min(line.length, n - i)), i);"
              " window.code = null; kobaltPage.run('kview', ['BIG.TXT'], {'BIG.TXT': b}).then(c => window.code = c); return 'started'; })()");
    const auto length = static_cast<long long>(line.size());
    const long long lines = (100'000'000 + length - 1) / length;
    const std::string pages = std::to_string((lines + 23) / 24);
    EXPECT_TRUE(row_shows(page, 25, "Page     1/" + pages)) << page.cells().text(25);
    EXPECT_TRUE(row_shows(page, 1, "A line of a very large text")) << page.cells().text(1);
    page.key("End");
    EXPECT_TRUE(row_shows(page, 25, "Page " + pages + "/" + pages)) << page.cells().text(25);
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
}

TEST(WebPlayer, AFileThatIsNotAVoiceFileGivesThePlayersOwnReport) {
    test_support::TempDir dir;
    const std::string text = "just a text\r\n";
    dir.write("NOTVOICE.TXT", text);
    test_support::RunOptions options;
    options.env = {{"VORPA_AUDIO", "none"}};
    options.cwd = dir.path();
    const test_support::RunResult linux_run = test_support::run(test_support::program("vorpa"), {"NOTVOICE.TXT"}, options);
    WebPage page;
    page.text(started("vorpa", "['NOTVOICE.TXT']", "{'NOTVOICE.TXT': " + web_test::bytes_literal(text) + "}"));
    EXPECT_EQ(wait_for_exit(page), linux_run.exit_code);
    EXPECT_EQ(page.text("Array.from(kobaltPage.output()).map(b => String.fromCharCode(b)).join('')"), linux_run.out);
}

TEST(WebPlayer, AKeyEndsASilenceEarlyAndStaysWaiting) {
    // 65536 samples at 4000 Hz: a silence of 16 s.
    const std::vector<std::uint8_t> file = test_support::VocBuilder().silence(65535, 6).terminator().bytes();
    WebPage page;
    page.text(started("vorpa", "['LONG.VOC']", "{'LONG.VOC': " + web_test::bytes_literal(as_text(file)) + "}"));
    std::this_thread::sleep_for(300ms);
    const auto pressed = std::chrono::steady_clock::now();
    page.key("x");
    EXPECT_EQ(wait_for_exit(page), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 8s);
    EXPECT_EQ(page.text("kobaltHost.keys.queue.length"), "1");
}

TEST(WebPlayer, TheWorkletPlaysEverySampleHandedToItInOrder) {
    WebPage page;
    page.text(started("vorpa", "['KOBALT.DAT']"));
    EXPECT_EQ(wait_for_exit(page), 0);
    const long long handed = page.number("kobaltPage.audio().samples.length");
    EXPECT_GT(handed, 48000);
    // The worklet reports what it played a tenth of a second at a time.
    for (int i = 0; i < 100 && page.number("kobaltPage.played().samples.length") < handed; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(page.text("(() => { const a = kobaltPage.audio().samples, p = kobaltPage.played().samples;"
                        " return a.length === p.length && a.every((s, i) => s === p[i]); })()"),
              "true");
}

// The samples the page's player handed its audio stage (hex, four digits each).
std::vector<std::int16_t> page_samples(WebPage& page) {
    const std::string hex = page.text("Array.from(kobaltPage.audio().samples, s => (s & 0xffff).toString(16).padStart(4, '0')).join('')");
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) samples.push_back(static_cast<std::int16_t>(std::stoi(hex.substr(i, 4), nullptr, 16)));
    return samples;
}

// What the Linux build's player hands its sound device for the clip.
std::vector<std::int16_t> linux_device_samples(const std::string& speaker) {
    test_support::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT", dir.path() / "KOBALT.DAT");
    test_support::RunOptions options;
    options.env = {{"VORPA_SPEAKER", speaker}};
    options.cwd = dir.path();
    options.stdin_file = "/dev/null";
    const test_support::RunResult run = test_support::run(KOBALT_DEVICE_STREAM, {"stream.raw", "KOBALT.DAT"}, options);
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::uint8_t> bytes = test_support::read_file(dir / "stream.raw");
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return samples;
}

// Each of the player's two modules (the plain one, and the one with
// WebAssembly's vectors that this Chromium chooses), as the page runs it.
struct PlayerModule {
    const char* name;
    const char* query;   // what the page's address adds to choose it
    const char* module;  // the file the page fetches for it
};

void PrintTo(const PlayerModule& m, std::ostream* out) { *out << m.name; }

const PlayerModule PLAYER_MODULES[] = {{"vectors", "", "vorpa-simd.wasm"}, {"plain", "&player=plain", "vorpa.wasm"}};

// The samples the page's player hands its audio stage for the clip, with
// the module it was run on (checked to be the one asked for).
std::vector<std::int16_t> clip_on_the_page(const PlayerModule& m, const std::string& speaker) {
    WebPage page(std::string("?run=none&speaker=") + speaker + m.query);
    page.text(started("vorpa", "['KOBALT.DAT']"));
    EXPECT_EQ(wait_for_exit(page), 0);
    EXPECT_EQ(page.text("performance.getEntriesByType('resource').map(e => e.name.split('/').pop())"
                        ".filter(n => n.startsWith('vorpa') && n.endsWith('.wasm')).join(' ')"),
              m.module);
    return page_samples(page);
}

class WebPlayer : public ::testing::TestWithParam<PlayerModule> {};

// The speaker line itself: the small speaker's filter rounds differently
// on x86-64, where it runs in wider vectors.
TEST_P(WebPlayer, HandsTheAudioStageTheSamplesTheLinuxBuildHandsItsSoundDevice) {
    const std::vector<std::int16_t> linux_samples = linux_device_samples("line");
    ASSERT_GT(linux_samples.size(), 48000u);
    const std::vector<std::int16_t> web_samples = clip_on_the_page(GetParam(), "line");
    ASSERT_EQ(web_samples.size(), linux_samples.size());
    const auto differ = std::mismatch(web_samples.begin(), web_samples.end(), linux_samples.begin());
    EXPECT_EQ(differ.first, web_samples.end()) << "first difference at sample " << (differ.first - web_samples.begin());
}

INSTANTIATE_TEST_SUITE_P(Modules, WebPlayer, ::testing::ValuesIn(PLAYER_MODULES),
                         [](const auto& info) { return std::string(info.param.name); });

// The small speaker, whose filter the build with vectors may compile into
// vectors: the two modules give the same samples.
TEST(WebPlayerModules, GiveTheSameSmallSpeakersSamples) {
    const std::vector<std::int16_t> vectors = clip_on_the_page(PLAYER_MODULES[0], "pc");
    const std::vector<std::int16_t> plain = clip_on_the_page(PLAYER_MODULES[1], "pc");
    ASSERT_GT(plain.size(), 48000u);
    ASSERT_EQ(vectors.size(), plain.size());
    const auto differ = std::mismatch(vectors.begin(), vectors.end(), plain.begin());
    EXPECT_EQ(differ.first, vectors.end()) << "first difference at sample " << (differ.first - vectors.begin());
}

// A program that cannot be started: the page says so on the line under
// the screen, and the run ends with 126 (a POSIX shell's code for a file it
// cannot execute); the next run that can start, starts.
struct CannotStart {
    const char* name;
    const char* planted;  // JavaScript that plants the fault
    const char* run;      // a promise of the run's exit code
    const char* said;     // how the line under the screen begins
    const char* then;     // a promise of a later run's code, which must be 0 (or "" for none)
};

void PrintTo(const CannotStart& c, std::ostream* out) { *out << c.name; }

class WebProgramThatCannotStart : public ::testing::TestWithParam<CannotStart> {};

TEST_P(WebProgramThatCannotStart, IsSaidOnThePageAndEndsWith126) {
    const CannotStart& c = GetParam();
    WebPage page;
    page.text(c.planted);
    page.text(std::string("(window.code = null, (") + c.run + ").then(x => window.code = x), 'started')");
    EXPECT_EQ(wait_for_exit(page), 126);
    EXPECT_EQ(page_line(page).rfind(c.said, 0), 0u) << page_line(page);
    EXPECT_EQ(page.text("kobaltPage.running()"), "false");
    if (std::string(c.then).empty()) return;
    page.text(std::string("(window.code = null, (") + c.then + ").then(x => window.code = x), 'started')");
    EXPECT_EQ(wait_for_exit(page), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebProgramThatCannotStart,
    ::testing::Values(
        // The site lacks the viewer's module (a server that lost it, a network gone): a
        // program run through the scripting interface.
        CannotStart{"module_missing_from_the_site",
                    "(window.siteFetch = window.fetch, window.fetch = (url) => String(url).endsWith('kview.wasm')"
                    " ? Promise.resolve(new Response('', {status: 404, statusText: 'Not Found'})) : window.siteFetch(url), 'planted')",
                    "kobaltPage.run('kview', ['SHOW.TXT'], {})", "kview could not be started: Error: kview.wasm: 404 Not Found",
                    "(window.fetch = window.siteFetch, setTimeout(() => kobaltHost.keys.push(27), 500), kobaltPage.run('kview', ['SHOW.TXT'], {}))"},
        // The command interpreter handed a program file that is no module.
        CannotStart{"child_that_is_no_module", "'nothing planted'",
                    "kobaltPage.ready.then(() => kobaltHost.runChild('VORPA.EXE', new Uint8Array([1, 2, 3, 4]), ['KOBALT.DAT'], {}))",
                    "VORPA.EXE could not be started: CompileError", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What blinks on the page blinks on its own, with no new cells: a
// blinking cell, and the cursor. Each is sampled on the canvas for 2 s,
// some eight of the VGA's blink phases: it must show both ways.
struct Blinking {
    const char* name;
    const char* cells;  // JavaScript: kobaltHost.screen.show(...) of the case
    int x, y;           // a canvas pixel that blinks
};

void PrintTo(const Blinking& b, std::ostream* out) { *out << b.name; }

class WebBlinking : public ::testing::TestWithParam<Blinking> {};

TEST_P(WebBlinking, ShowsBothWaysWithNoNewCells) {
    const Blinking& b = GetParam();
    WebPage page;
    page.text(std::string("(() => { const c = new Uint8Array(kobaltHost.screen.size); ") + b.cells + "; return 'shown'; })()");
    const std::string seen = page.text(
        "new Promise((done) => { const ctx = document.getElementById('screen').getContext('2d'), seen = new Set();"
        " const id = setInterval(() => seen.add(ctx.getImageData(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", 1, 1).data.join()), 20);"
        " setTimeout(() => { clearInterval(id); done(seen.size); }, 2000); })");
    EXPECT_EQ(seen, "2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebBlinking,
    ::testing::Values(
        // Full blocks, bright white on black, blinking: all white or all black.
        Blinking{"cell", "for (let i = 0; i < c.length; i += 2) { c[i] = 0xDB; c[i + 1] = 0x8F; } kobaltHost.screen.show(c, 1, 1, false)", 4, 4},
        // Blank cells and the underline cursor at the top left, on its scan line 13.
        Blinking{"cursor", "for (let i = 0; i < c.length; i += 2) { c[i] = 0x20; c[i + 1] = 0x07; } kobaltHost.screen.show(c, 1, 1, true)", 4, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// The display draws only the cells that change, and hands the canvas only
// their part: after a run of screens, the canvas is the last screen's
// picture as the VGA draws it whole (platform/text_picture). The cursor
// and blinking stand still (less motion): where the cursor was shows.
struct Shown {
    text_screen::ScreenImage cells;
    int column, row;
    bool cursor;
};

struct ScreenRun {
    const char* name;
    std::vector<Shown> screens;
};

void PrintTo(const ScreenRun& r, std::ostream* out) { *out << r.name; }

// Letters on blue, and the same screen with a few cells far apart (the
// corners, the middle) changed, some of them blinking.
text_screen::ScreenImage letters() {
    text_screen::ScreenImage cells{};
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = static_cast<std::uint8_t>(0x41 + i / 2 % 26);
        cells[i + 1] = 0x1E;
    }
    return cells;
}
text_screen::ScreenImage letters_changed() {
    text_screen::ScreenImage cells = letters();
    for (const std::size_t at : {0, 158, 1998, 2000, 2002, 3840, 3998}) {
        cells[at] = 0xDB;
        cells[at + 1] = at % 4 == 0 ? 0xCF : 0x4F;
    }
    return cells;
}

class WebChangedCells : public ::testing::TestWithParam<ScreenRun> {};

TEST_P(WebChangedCells, LeaveTheCanvasAsTheLastScreenDrawnWhole) {
    const ScreenRun& r = GetParam();
    WebPage page;
    ASSERT_TRUE(answered(page.command("[\"media\", \"reduce\"]")));
    ASSERT_TRUE(answered(page.command("[\"open\", \"?run=none\"]")));
    std::string screens;
    for (const Shown& s : r.screens) {
        screens += "[" + web_test::bytes_literal(std::string(s.cells.begin(), s.cells.end())) + ", " + std::to_string(s.column) + ", " +
                   std::to_string(s.row) + ", " + (s.cursor ? "true" : "false") + "],";
    }
    page.text("(async () => { for (const [c, column, row, cursor] of [" + screens +
              "]) { kobaltHost.screen.show(c, column, row, cursor);"
              " await new Promise((done) => setTimeout(done, 100)); } return 'shown'; })()");
    // The canvas's pixels as the numbers of the PC's colours, a hex digit each.
    std::string palette;
    for (const text_screen::Rgb c : text_screen::PC_PALETTE) palette += std::to_string(c.red << 16 | c.green << 8 | c.blue) + ",";
    const std::string canvas = page.text(
        "(() => { const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 720, 400).data, palette = [" + palette +
        "]; let out = ''; for (let i = 0; i < d.length; i += 4) out += palette.indexOf(d[i] << 16 | d[i + 1] << 8 | d[i + 2]).toString(16);"
        " return out; })()");
    const Shown& last = r.screens.back();
    text_screen::VideoMemory memory;
    memory.load(last.cells);
    text_picture::TextPicture picture;
    picture.draw(memory, {last.column, last.row}, last.cursor, {true, true});
    std::string expected;
    for (int y = 0; y < text_picture::PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < text_picture::PICTURE_WIDTH; ++x) expected += "0123456789abcdef"[picture.at(x, y)];
    }
    ASSERT_EQ(canvas.size(), expected.size());
    const auto differ = std::mismatch(canvas.begin(), canvas.end(), expected.begin());
    EXPECT_EQ(differ.first, canvas.end()) << "first difference at pixel " << (differ.first - canvas.begin());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WebChangedCells,
    ::testing::Values(ScreenRun{"scattered_cells", {{letters(), 1, 1, false}, {letters_changed(), 1, 1, false}}},
                      // The cursor at the top left, then at the bottom right, then gone.
                      ScreenRun{"cursor_moved", {{letters(), 1, 1, true}, {letters(), 80, 25, true}, {letters_changed(), 1, 1, false}}},
                      // The cursor hidden, then shown again elsewhere, in the yellow of the letters under it.
                      ScreenRun{"cursor_shown_again", {{letters(), 1, 1, true}, {letters(), 1, 1, false}, {letters_changed(), 10, 5, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebPage, ReloadedOfflineStillShowsTheShow) {
    WebPage page("?run=none");
    // The service worker has kept the site once it is active.
    page.text("navigator.serviceWorker.ready.then(() => 'kept')");
    page.command("[\"offline\", true]");
    ASSERT_NE(page.command("[\"open\", \"?run=kobalt\"]").find("value"), std::string::npos);
    EXPECT_TRUE(page.shows(launcher_tests::title_picture_screen()));
}

// A phone's view (412 x 915, touch): the picture takes the page's width,
// the on-screen keys sit under it within the view, and a tap on each sends
// its key, as the paging walk's keys show.
TEST(WebPage, OnAPhoneThePictureTakesTheWidthAndTheKeysUnderItSendTheirKeys) {
    const viewer_test::ScreenWalk& walk = viewer_test::screen_walks().front();
    WebPage page;
    ASSERT_NE(page.command("[\"viewport\", 412, 915]").find("value"), std::string::npos);
    ASSERT_NE(page.command("[\"open\", \"?run=none\"]").find("value"), std::string::npos);
    page.text(started("kview", "[" + web_test::quoted(walk.file_name) + "]", "{" + web_test::quoted(walk.file_name) + ": " + web_test::bytes_literal(walk.text) + "}"));
    ASSERT_TRUE(page.shows(viewer_test::expected_screen(walk, walk.steps.front())));

    const auto edge = [&](const std::string& selector, const std::string& side) {
        return page.number("Math.round(document.querySelector('" + selector + "').getBoundingClientRect()." + side + ")");
    };
    EXPECT_EQ(edge("#screen", "left"), 0);
    EXPECT_EQ(edge("#screen", "width"), 412);
    EXPECT_GE(edge("#keys", "top"), edge("#screen", "bottom"));
    EXPECT_LE(edge("#keys", "bottom"), 915);

    int tapped = 0;
    for (const viewer_test::ScreenStep& step : walk.steps) {
        if (step.keys.size() != 1) continue;  // typed text has no key under the screen
        const std::string name = page_key_name(step.keys.front());
        ASSERT_NE(page.command("[\"click\", " + web_test::quoted("#keys [data-key='" + name + "']") + "]").find("value"), std::string::npos) << name;
        EXPECT_TRUE(page.shows(viewer_test::expected_screen(walk, step))) << step.what;
        ++tapped;
    }
    EXPECT_GE(tapped, 5);
    page.command("[\"click\", \"#keys [data-key='Escape']\"]");
    EXPECT_EQ(wait_for_exit(page), 0);
}

// The player's module is the stored player of the launcher's folder too:
// the page fetches it once, for the player run on its own and for the
// player the show runs; of its two builds only the one the browser runs
// (with vectors, in this Chromium).
TEST(WebPage, FetchesThePlayersModuleOnceForThePlayerAndTheShow) {
    const std::vector<std::uint8_t> clip = test_support::VocBuilder().silence(400, 6).terminator().bytes();
    WebPage page;
    page.text(started("vorpa", "['KOBALT.DAT']", "{'KOBALT.DAT': " + web_test::bytes_literal(as_text(clip)) + "}"));
    EXPECT_EQ(wait_for_exit(page), 0);
    page.text(started("kobalt", "[]", "{'KOBALT.DAT': " + web_test::bytes_literal(as_text(clip)) + "}"));
    EXPECT_TRUE(page.shows(launcher_tests::message_screen(15)));
    page.key("x");
    EXPECT_EQ(wait_for_exit(page), 0);
    EXPECT_EQ(page.text("performance.getEntriesByType('resource').map(e => e.name.split('/').pop())"
                        ".filter(n => n.startsWith('vorpa') && n.endsWith('.wasm') || n === 'KOBALT.OVR').join(' ')"),
              "vorpa-simd.wasm");
}

}  // namespace
