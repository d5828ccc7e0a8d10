// The page as its visitors meet it: the menu by mouse, touch and keyboard,
// the keys it holds and those it leaves the browser, the control bar, the
// sound after a gesture, the picture's shape, what screen readers get, and
// the files a visitor gives it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/launcher/show_screens.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"
#include "tests/web/page_steps.hpp"
#include "tests/web/web_page.hpp"

namespace {

using namespace std::chrono_literals;
using namespace web_steps;

constexpr int CTRL = 2;
constexpr int ALT = 1;

// A voice file's time constant for 8000 samples a second, and a square
// tone of `count` of them.
constexpr std::uint8_t EIGHT_KHZ = 256 - 1000000 / 8000;
std::vector<std::uint8_t> tone(std::size_t count) {
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = (i / 8) % 2 ? 200 : 56;
    return samples;
}

// Polls until `expression` is "true" in the page; false after `within`.
bool becomes_true(WebPage& page, const std::string& expression, std::chrono::milliseconds within = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        if (page.text(expression) == "true") return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool at_the_menu(WebPage& page) { return screen_shows(page, "Press 1 to 5"); }

// The keys under the screen that show now, by their key names.
std::string strip_keys(WebPage& page) {
    return page.text("[...document.querySelectorAll('#keys button')].filter(b => b.offsetParent !== null).map(b => b.dataset.key).join(' ')");
}

// --- Every hand -------------------------------------------------------

// The menu's entries are the page's controls: a click, a tap, and Enter on
// one that has the focus each start the message alone (the second entry).
struct MenuHand {
    const char* name;
    bool phone;
    const char* how;  // "click" or "enter"
};

void PrintTo(const MenuHand& h, std::ostream* out) { *out << h.name; }

class WebMenuEntry : public ::testing::TestWithParam<MenuHand> {};

TEST_P(WebMenuEntry, StartsItsProgram) {
    const MenuHand& hand = GetParam();
    WebPage page;
    if (hand.phone) {
        ASSERT_TRUE(answered(page.command("[\"viewport\", 412, 915]")));
    }
    ASSERT_TRUE(answered(page.command("[\"open\", " + web_test::quoted(MENU_AFTER_THE_MESSAGE) + "]")));
    go_to_the_menu(page);
    ASSERT_TRUE(at_the_menu(page));
    const std::string entry = "#choices li:nth-child(2) button";
    EXPECT_EQ(page.text("document.querySelector('" + entry + "').textContent"), "2: The message alone  (kobalt a)");
    if (std::string(hand.how) == "click") {
        ASSERT_TRUE(answered(page.command("[\"click\", " + web_test::quoted(entry) + "]")));
    } else {
        page.text("(document.querySelector('" + entry + "').focus(), 'focused')");
        page.key("Enter");
    }
    EXPECT_TRUE(becomes_true(page, "kobaltPage.running()"));
    EXPECT_TRUE(screen_shows(page, "Kobalt"));
}

INSTANTIATE_TEST_SUITE_P(Hands, WebMenuEntry,
                         ::testing::Values(MenuHand{"mouse_click", false, "click"}, MenuHand{"tap", true, "click"},
                                           MenuHand{"enter_on_the_focused_entry", false, "enter"}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a phone the keys under the screen are those of what runs: the menu's
// digits at the menu (a tap on 3 picks the viewer), the viewer's own keys
// while it runs.
TEST(WebKeyStrip, ShowsTheKeysOfWhatRuns) {
    test_support::TempDir dir;
    dir.write("NOTE.TXT", "a note\r\n");
    WebPage page;
    ASSERT_TRUE(answered(page.command("[\"viewport\", 412, 915]")));
    ASSERT_TRUE(answered(page.command("[\"open\", " + web_test::quoted(MENU_AFTER_THE_MESSAGE) + "]")));
    EXPECT_TRUE(screen_shows(page, "Kobalt"));
    EXPECT_EQ(strip_keys(page), "Enter");
    page.command("[\"click\", \"#keys [data-key='Enter']\"]");
    ASSERT_TRUE(at_the_menu(page));
    EXPECT_EQ(strip_keys(page), "1 2 3 4 5");
    page.command("[\"click\", \"#keys [data-key='3']\"]");
    page.pick_file("#pick", (dir / "NOTE.TXT").string());
    EXPECT_TRUE(screen_shows(page, "a note"));
    EXPECT_EQ(strip_keys(page), "Enter Escape PageUp PageDown Home End ArrowUp ArrowDown F1 F2 F3");
}

// The page's "Open a file" control opens a file at the menu as a drop does.
TEST(WebOpenAFile, TheControlOpensAFileAtTheMenu) {
    test_support::TempDir dir;
    dir.write("NOTE.TXT", "a note opened through the control\r\n");
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(at_the_menu(page));
    ASSERT_TRUE(answered(page.command("[\"click\", \"#open\"]")));
    page.pick_file("#pick", (dir / "NOTE.TXT").string());
    EXPECT_TRUE(screen_shows(page, "a note opened through the control"));
}

// A file dropped on the opening screen is said to wait, and opened once
// the show has ended.
TEST(WebOpenAFile, ADropOnTheOpeningWaitsForTheShowsEnd) {
    test_support::TempDir dir;
    dir.write("NOTE.TXT", "a note dropped on the opening\r\n");
    WebPage page("?");
    ASSERT_TRUE(screen_shows(page, "")) << "no picture";
    page.drop_file((dir / "NOTE.TXT").string());
    EXPECT_EQ(page_line(page), "NOTE.TXT will be opened after the show.");
    page.key("x");
    EXPECT_TRUE(page.shows(launcher_tests::message_screen(15), 30s));
    page.key("x");
    EXPECT_TRUE(screen_shows(page, "a note dropped on the opening"));
    EXPECT_EQ(page_line(page), "");
}

// --- Keys held only when meant ------------------------------------------

// Which keys the page takes (its default action prevented) at the menu,
// the screen having the focus; keys the browser keeps pass. A synthetic
// event: the browser's own action (a reload) does not follow it.
struct KeyCase {
    const char* name;
    const char* key;
    bool ctrl, alt;
    bool taken;
};

TEST(WebKeys, AtTheMenuThePageTakesTheProgramsKeysAndLeavesTheBrowsersOwn) {
    const KeyCase cases[] = {
        {"digit", "1", false, false, true},     {"escape", "Escape", false, false, true},
        {"page_down", "PageDown", false, false, true},
        {"tab", "Tab", false, false, false},    {"reload", "F5", false, false, false},
        {"full_screen", "F11", false, false, false}, {"tools", "F12", false, false, false},
        {"address_bar", "l", true, false, false}, {"reload_ctrl", "r", true, false, false},
        {"find", "f", true, false, false},      {"address_alt", "d", false, true, false},
        {"zoom_in", "+", true, false, false},   {"zoom_out", "-", true, false, false},
    };
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(at_the_menu(page));
    EXPECT_EQ(page.text("document.activeElement.id"), "screen");
    EXPECT_EQ(page.text("getComputedStyle(document.getElementById('screen')).outlineStyle"), "solid");
    // The menu's own keys are taken away from it, so that the test's digit starts nothing.
    page.text("(kobaltHost.keys.push = () => {}, 'kept')");
    for (const KeyCase& k : cases) {
        const std::string prevented = page.text(
            "(() => { const e = new KeyboardEvent('keydown', {key: '" + std::string(k.key) + "', ctrlKey: " + (k.ctrl ? "true" : "false") +
            ", altKey: " + (k.alt ? "true" : "false") + ", bubbles: true, cancelable: true});"
            " document.getElementById('screen').dispatchEvent(e); return e.defaultPrevented; })()");
        EXPECT_EQ(prevented, k.taken ? "true" : "false") << k.name;
    }
    // Away from the screen (on the page's controls) the page takes no key.
    const std::string prevented = page.text(
        "(() => { const e = new KeyboardEvent('keydown', {key: '1', bubbles: true, cancelable: true});"
        " document.getElementById('mute').dispatchEvent(e); return e.defaultPrevented; })()");
    EXPECT_EQ(prevented, "false");
}

// Tab at the menu leaves the screen for the menu's entries (the browser
// moves the focus); at the opening Tab does not start the show, and a key
// then does, the screen taking the focus.
TEST(WebKeys, TabMovesTheFocusAndDoesNotStartTheShow) {
    {
        WebPage page(MENU_AFTER_THE_MESSAGE);
        go_to_the_menu(page);
        ASSERT_TRUE(at_the_menu(page));
        page.key("Tab");
        EXPECT_TRUE(becomes_true(page, "document.activeElement.id !== 'screen'"));
    }
    WebPage page("?");
    ASSERT_TRUE(becomes_true(page, "document.getElementById('line').textContent === 'press a key or click to start'"));
    page.key("Tab");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(page.text("kobaltPage.running()"), "false");
    page.key("x");
    EXPECT_TRUE(becomes_true(page, "kobaltPage.running()"));
    EXPECT_EQ(page.text("document.activeElement.id"), "screen");
}

// --- Stop ------------------------------------------------------------------

// The player and the show end, and the menu comes back, by the bar's stop
// or by the player's Esc and Ctrl+C.
struct StopCase {
    const char* name;
    const char* query;
    const char* key;  // or "" for the bar's stop
    int modifiers;
};

void PrintTo(const StopCase& s, std::ostream* out) { *out << s.name; }

class WebStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(WebStop, EndsTheProgramAndGoesBackToTheMenu) {
    const StopCase& c = GetParam();
    WebPage page(c.query);
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    std::this_thread::sleep_for(300ms);
    if (std::string(c.key).empty()) {
        ASSERT_TRUE(answered(page.command("[\"click\", \"#stop\"]")));
    } else {
        page.key(c.key, c.modifiers);
    }
    EXPECT_TRUE(becomes_true(page, "!kobaltPage.running()", 2s));
    EXPECT_TRUE(at_the_menu(page));
    // Nothing of the stopped run comes back: the menu stays.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(at_the_menu(page));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebStop,
                         ::testing::Values(StopCase{"player_by_the_bar", "?run=vorpa&file=KOBALT.DAT", "", 0},
                                           StopCase{"player_by_esc", "?run=vorpa&file=KOBALT.DAT", "Escape", 0},
                                           StopCase{"player_by_ctrl_c", "?run=vorpa&file=KOBALT.DAT", "c", CTRL},
                                           StopCase{"show_by_the_bar", "?run=kobalt", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stopped player is silent at once: what the audio stage held of the
// sound ahead (at least the player's lead of 20 ms) is dropped, not played out.
TEST(WebStop, DropsTheSoundAheadOfWhatIsHeard) {
    WebPage page("?run=vorpa&file=KOBALT.DAT");
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    std::this_thread::sleep_for(1s);
    page.key("Escape");
    ASSERT_TRUE(becomes_true(page, "!kobaltPage.running()", 2s));
    std::this_thread::sleep_for(1500ms);  // all the worklet had, played out, and reported
    const long long handed = page.number("kobaltPage.audio().samples.length");
    const long long played = page.number("kobaltPage.played().samples.length");
    EXPECT_GT(played, 0);
    EXPECT_GE(handed - played, 960) << handed << " handed, " << played << " played";
}

// The keys pressed while the player ran were its own: they do not end its
// report, which waits for a key of its own.
TEST(WebStop, KeysPressedWhileThePlayerRunsDoNotEndItsReport) {
    WebPage page("?run=vorpa&file=KOBALT.DAT");
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    page.key("x");
    page.key("y");
    ASSERT_TRUE(screen_shows(page, "Press a key for the menu."));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(screen_shows(page, "Press a key for the menu."));
    page.key("x");
    EXPECT_TRUE(at_the_menu(page));
}

// --- The control bar ---------------------------------------------------------

// Mute and volume are kept across visits, and act on what is heard: the
// samples handed to the audio stage are the same at any volume.
TEST(WebControlBar, MuteAndVolumeAreKeptAndLeaveTheSamplesAlone) {
    const std::vector<std::uint8_t> clip = test_support::VocBuilder().sound(EIGHT_KHZ, 0, tone(2000)).terminator().bytes();
    const std::string files = "{'TONE.VOC': " + web_test::bytes_literal(as_text(clip)) + "}";
    WebPage page;
    page.text(started("vorpa", "['TONE.VOC']", files));
    ASSERT_EQ(wait_for_exit(page), 0);
    page.text("(window.loud = kobaltPage.audio().samples, 'kept')");
    page.text("(() => { const v = document.getElementById('volume'); v.value = 40; v.dispatchEvent(new Event('input')); return 'set'; })()");
    EXPECT_EQ(page.text("kobaltHost.audio.volume"), "0.4");
    page.text(started("vorpa", "['TONE.VOC']", files));
    ASSERT_EQ(wait_for_exit(page), 0);
    EXPECT_EQ(page.text("(() => { const a = kobaltPage.audio().samples; return a.length > 0 && a.length === loud.length && a.every((s, i) => s === loud[i]); })()"),
              "true");
    ASSERT_TRUE(answered(page.command("[\"click\", \"#mute\"]")));
    EXPECT_EQ(page.text("kobaltHost.audio.volume"), "0");
    // The next visit.
    ASSERT_TRUE(answered(page.command("[\"open\", \"?run=none\"]")));
    EXPECT_EQ(page.text("document.getElementById('volume').value"), "40");
    EXPECT_EQ(page.text("document.getElementById('mute').getAttribute('aria-pressed')"), "true");
    EXPECT_EQ(page.text("kobaltHost.audio.volume"), "0");
    ASSERT_TRUE(answered(page.command("[\"click\", \"#mute\"]")));
    EXPECT_EQ(page.text("kobaltHost.audio.volume"), "0.4");
}

// Full screen holds the picture and its bar; the viewer still gets its keys
// there (Esc among them).
TEST(WebControlBar, FullScreenHoldsThePictureAndTheProgramsKeys) {
    WebPage page;
    ASSERT_TRUE(answered(page.command("[\"click\", \"#fullscreen\"]")));
    ASSERT_TRUE(becomes_true(page, "document.fullscreenElement !== null"));
    EXPECT_EQ(page.text("document.fullscreenElement.id"), "stage");
    page.text(started("kview", "['SHOW.TXT']"));
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
}

// The help says the keys of what runs.
TEST(WebControlBar, HelpSaysTheKeysOfWhatRuns) {
    WebPage page;
    EXPECT_EQ(page.text("document.getElementById('helptext').hidden"), "true");
    ASSERT_TRUE(answered(page.command("[\"click\", \"#help\"]")));
    EXPECT_EQ(page.text("document.getElementById('helptext').hidden"), "false");
    EXPECT_EQ(page.text("document.getElementById('help').getAttribute('aria-expanded')"), "true");
    page.text(started("kview", "['SHOW.TXT']"));
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    const std::string help = page.text("document.getElementById('helptext').textContent");
    EXPECT_NE(help.find("PgUp PgDn"), std::string::npos) << help;
    EXPECT_NE(help.find("F1 F2"), std::string::npos) << help;
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
    page.text(started("vorpa", "['KOBALT.DAT']"));
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    EXPECT_NE(page.text("document.getElementById('helptext').textContent").find("Esc or Ctrl+C"), std::string::npos);
}

// --- Sound as a visitor expects ----------------------------------------------

// Under the browser's usual rule (sound only after the user acts), a link
// that plays a file asks for a gesture first and plays on it, with sound.
TEST(WebSound, ALinkThatPlaysAsksForAGestureThenPlaysWithSound) {
    WebPage page("?run=vorpa&file=KOBALT.DAT", web_test::Autoplay::after_a_gesture);
    ASSERT_TRUE(becomes_true(page, "document.getElementById('line').textContent === 'tap or press a key for sound'"));
    EXPECT_EQ(page.text("kobaltPage.running()"), "false");
    page.key("x");
    ASSERT_TRUE(becomes_true(page, "kobaltPage.running()"));
    EXPECT_EQ(page.text("kobaltHost.audio.sounding"), "true");
    EXPECT_EQ(page_line(page), "");
}

// --- The PC's look -------------------------------------------------------------

// The picture's size on the page: 4:3 as a PC's monitor showed it, square
// dots when asked; the smoothing only where dots would be lost.
struct Shape {
    const char* name;
    int width, height;  // the view
    bool square;
    int shown_width, shown_height;
    bool smooth;
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

class WebPictureShape : public ::testing::TestWithParam<Shape> {};

TEST_P(WebPictureShape, IsAsLargeAsFitsInItsShape) {
    const Shape& s = GetParam();
    WebPage page;
    ASSERT_TRUE(answered(page.command("[\"viewport\", " + std::to_string(s.width) + ", " + std::to_string(s.height) + "]")));
    ASSERT_TRUE(answered(page.command("[\"open\", \"?run=none\"]")));
    if (s.square) page.command("[\"click\", \"#square\"]");
    const auto size = [&](const std::string& side) {
        return page.number("Math.round(document.getElementById('screen').getBoundingClientRect()." + side + ")");
    };
    EXPECT_EQ(size("width"), s.shown_width);
    EXPECT_EQ(size("height"), s.shown_height);
    EXPECT_EQ(page.text("document.getElementById('screen').classList.contains('smooth')"), s.smooth ? "true" : "false");
    EXPECT_LE(page.number("Math.round(document.getElementById('bar').getBoundingClientRect().bottom)"), s.height);
}

INSTANTIATE_TEST_SUITE_P(Views, WebPictureShape,
                         ::testing::Values(Shape{"laptop_4_3", 1366, 768, false, 720, 540, false},
                                           Shape{"laptop_square", 1366, 768, true, 720, 400, false},
                                           Shape{"large_square", 1600, 1200, true, 1440, 800, false},
                                           Shape{"phone_4_3", 412, 915, false, 412, 309, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With less motion asked for, the show's message stands in white and
// nothing blinks; the credits follow as usual.
TEST(WebLessMotion, TheMessageStandsInWhiteAndNothingBlinks) {
    WebPage page;
    ASSERT_TRUE(answered(page.command("[\"media\", \"reduce\"]")));
    ASSERT_TRUE(answered(page.command("[\"open\", \"?run=none\"]")));
    page.text(started("kobalt", "['a']"));
    ASSERT_TRUE(page.shows(launcher_tests::message_screen(15)));
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(page.cells() == launcher_tests::message_screen(15)) << "at " << i * 100 << " ms";
        std::this_thread::sleep_for(100ms);
    }
    page.key("x");
    EXPECT_EQ(wait_for_exit(page), 0);
    const std::string seen = page.text(
        "new Promise((done) => { const c = new Uint8Array(kobaltHost.screen.size);"
        " for (let i = 0; i < c.length; i += 2) { c[i] = 0xDB; c[i + 1] = 0x8F; } kobaltHost.screen.show(c, 1, 1, true);"
        " const ctx = document.getElementById('screen').getContext('2d'), seen = new Set();"
        " const id = setInterval(() => seen.add(ctx.getImageData(4, 4, 1, 1).data.join()), 20);"
        " setTimeout(() => { clearInterval(id); done(seen.size); }, 1500); })");
    EXPECT_EQ(seen, "1");
}

// --- Every eye ---------------------------------------------------------------------

// The screen's text is in the page for screen readers, in a polite live
// region that follows it; a row that changes by itself (the player's
// progress) is left out.
TEST(WebLiveRegion, FollowsTheScreensText) {
    WebPage page;
    EXPECT_EQ(page.text("document.getElementById('text').getAttribute('aria-live')"), "polite");
    page.text(started("kview", "['NOTE.TXT']", "{'NOTE.TXT': new TextEncoder().encode('first line\\r\\nsecond line\\r\\n')}"));
    EXPECT_TRUE(becomes_true(page, "document.getElementById('text').textContent.startsWith('first line\\nsecond line')"))
        << page.text("document.getElementById('text').textContent");
    page.key("Escape");
    EXPECT_EQ(wait_for_exit(page), 0);
}

// The page passes the automated accessibility check (axe-core, pinned in
// the page's package.json): no violation of WCAG 2.1 level A or AA at the
// opening, the menu, and with the viewer running.
TEST(WebAccessibility, NoViolationsOfLevelAOrAA) {
    if (!std::filesystem::exists(KOBALT_AXE_SCRIPT)) GTEST_SKIP() << "no axe-core in " << KOBALT_AXE_SCRIPT << ": tools/setup installs it";
    const auto violations = [](WebPage& page) {
        EXPECT_TRUE(answered(page.command("[\"script\", " + web_test::quoted(KOBALT_AXE_SCRIPT) + "]")));
        return page.text("axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
                         ".then(r => r.violations.map(v => v.id + ' (' + v.nodes.map(n => n.target.join(' ')).join(', ') + ')').join('; '))");
    };
    WebPage page("?");
    EXPECT_EQ(violations(page), "") << "at the opening";
    ASSERT_TRUE(answered(page.command("[\"open\", " + web_test::quoted(MENU_AFTER_THE_MESSAGE) + "]")));
    go_to_the_menu(page);
    EXPECT_EQ(violations(page), "") << "at the menu";
    ASSERT_TRUE(answered(page.command("[\"click\", \"#choices li:nth-child(5) button\"]")));
    EXPECT_TRUE(becomes_true(page, "document.getElementById('maker-said').textContent.startsWith('The title')", 30s));
    EXPECT_EQ(violations(page), "") << "with the maker's form";
    ASSERT_TRUE(answered(page.command("[\"click\", \"#maker-back\"]")));
    page.command("[\"click\", \"#help\"]");
    ASSERT_TRUE(answered(page.command("[\"open\", \"?run=kview&file=SHOW.TXT\"]")));
    EXPECT_TRUE(screen_shows(page, "Page"));
    EXPECT_EQ(violations(page), "") << "with the viewer";
}

// --- Honest about files ------------------------------------------------------------

// A file the visitor gives that is not a voice file is viewed and said so;
// an empty file is said to be empty; a voice file is played under its
// name, with a progress line under the player's lines.
struct GivenFile {
    const char* name;
    const char* file_name;
    std::string bytes;
    const char* line;    // the line under the screen while it is open
    const char* screen;  // a text the screen shows
};

void PrintTo(const GivenFile& g, std::ostream* out) { *out << g.name; }

class WebGivenFile : public ::testing::TestWithParam<GivenFile> {};

TEST_P(WebGivenFile, IsOpenedForWhatItIs) {
    const GivenFile& g = GetParam();
    test_support::TempDir dir;
    dir.write(g.file_name, g.bytes);
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(at_the_menu(page));
    page.key("4");
    page.pick_file("#pick", (dir / g.file_name).string());
    EXPECT_TRUE(screen_shows(page, g.screen));
    EXPECT_EQ(page_line(page), g.line);
}

std::string png_bytes() { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29); }
std::string voice_bytes() { return as_text(test_support::VocBuilder().sound(EIGHT_KHZ, 0, tone(12000)).terminator().bytes()); }

INSTANTIATE_TEST_SUITE_P(
    Files, WebGivenFile,
    ::testing::Values(GivenFile{"picture_named_voc", "PICTURE.VOC", png_bytes(), "PICTURE.VOC: not a voice file: shown as text", "PNG"},
                      GivenFile{"empty_voc", "EMPTY.VOC", "", "", "EMPTY.VOC is empty: there is nothing in it to view or play."},
                      GivenFile{"voice_file", "TONE.VOC", voice_bytes(), "", "s sounded   Esc stops"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebGivenFile, ThePlayerShowsTheFilesNameAboveItsLines) {
    test_support::TempDir dir;
    dir.write("TONE.VOC", voice_bytes());
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(at_the_menu(page));
    page.drop_file((dir / "TONE.VOC").string());
    ASSERT_TRUE(screen_shows(page, "Press a key for the menu."));
    EXPECT_EQ(page.cells().text(1).substr(0, 14), "vorpa TONE.VOC");
    EXPECT_NE(page.cells().text(25).find("s sounded"), std::string::npos) << page.cells().text(25);
}

// The player's lines come as their sound is heard, not as the player,
// which runs ahead of what is heard by as much as the browser keeps,
// reaches them: the second block's line shows only once the first block
// (a second of sound) has been heard, to within a frame or two.
TEST(WebGivenFile, ThePlayersLinesComeAsTheirSoundIsHeard) {
    test_support::TempDir dir;
    dir.write("TWO.VOC",
              as_text(test_support::VocBuilder().sound(EIGHT_KHZ, 0, tone(8000)).sound(EIGHT_KHZ, 0, tone(8000)).terminator().bytes()));
    WebPage page(MENU_AFTER_THE_MESSAGE);
    go_to_the_menu(page);
    ASSERT_TRUE(at_the_menu(page));
    page.drop_file((dir / "TWO.VOC").string());
    // What has been heard (in 48 kHz samples) when the second line shows.
    const std::string heard_at_second_line =
        "(() => { const a = kobaltHost.audio; return (kobaltHost.screen.text().match(/Sound:/g) || []).length >= 2"
        " ? String(Math.round(a.handed() - a.waiting())) : ''; })()";
    std::string heard;
    for (int i = 0; i < 1000 && heard.empty(); ++i) {
        heard = page.text(heard_at_second_line);
        if (heard.empty()) std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(heard.empty());
    EXPECT_GE(std::stoll(heard), 48000 - 2400);
    EXPECT_TRUE(screen_shows(page, "Press a key for the menu."));
}

// The bar's downloads: each link shows exactly when the site holds its
// file (the sources from a git checkout, the DOS folder once it is built),
// and a shown link's file is there.
TEST(WebControlBar, ShowsTheDownloadsTheSiteHolds) {
    WebPage page;
    for (const char* id : {"source", "dos"}) {
        const std::string link = std::string("document.getElementById('") + id + "')";
        const bool held = std::filesystem::exists(std::filesystem::path(KOBALT_SITE_DIR) / page.text(link + ".getAttribute('href')"));
        EXPECT_EQ(page.text(link + ".hidden"), held ? "false" : "true") << id;
        if (held) {
            EXPECT_EQ(page.text("fetch(" + link + ".href).then(r => r.ok)"), "true") << id;
        }
    }
}

// --- Quiet and lean ------------------------------------------------------------

// Each file the site serves has its precompressed copies beside it, the
// same bytes once decompressed: .gz, and .br where brotli is installed.
TEST(WebSite, EachFileHasItsPrecompressedCopiesBesideIt) {
    const std::filesystem::path site = KOBALT_SITE_DIR;
    const bool brotli = std::filesystem::exists("/usr/bin/brotli");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(site)) {
        const std::filesystem::path file = entry.path();
        const std::string extension = file.extension().string();
        if (!entry.is_regular_file() || extension == ".gz" || extension == ".br" || file.filename() == ".stamp" ||
            file.filename() == "source.tar.gz") {
            continue;
        }
        ++files;
        const std::string plain = as_text(test_support::read_file(file));
        std::vector<std::pair<std::string, std::string>> copies = {{"/usr/bin/gzip", ".gz"}};
        if (brotli) copies.push_back({"/usr/bin/brotli", ".br"});
        for (const auto& [tool, suffix] : copies) {
            const std::filesystem::path copy = file.string() + suffix;
            ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
            const test_support::RunResult run = test_support::run(tool, {"-dc", copy.string()});
            EXPECT_EQ(run.exit_code, 0) << copy;
            EXPECT_TRUE(run.out == plain) << copy << " is not " << file;
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
