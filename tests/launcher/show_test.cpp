// The show on the in-memory screen and clock: the message's colours, how a
// key ends the animation, the closing wait, the restore of the user's screen,
// and which parameter takes which path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/message_colours.hpp"
#include "launcher/show.hpp"
#include "launcher/title_picture.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/memory_screen.hpp"
#include "tests/launcher/show_screens.hpp"

namespace {

using namespace std::chrono_literals;
using namespace launcher;
using text_screen::Cell;
using text_screen::MemoryScreen;

constexpr int MESSAGE_COLUMN = 40 - static_cast<int>(MESSAGE.size()) / 2;

// The user's screen as a test sets it up: a word and the cursor somewhere.
void user_screen(MemoryScreen& s) {
    const std::string prompt = "$ ls -l";
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        s.cells().at(static_cast<int>(i) + 1, 2) = Cell{static_cast<std::uint8_t>(prompt[i]), 0x0A};
    }
    s.place_cursor(7, 2);
}

struct ShowTest : ::testing::Test {
    MemoryScreen screen;
    text_screen::Console console{screen, screen};
    int hand_offs = 0;
    HandOffResult hand_off_result;
    // The screen as the player would see it while it runs.
    text_screen::VideoMemory during_clip;
    bool cursor_visible_during_clip = true;
    std::chrono::milliseconds clip_length{0};
    // Keys typed while the clip plays.
    std::vector<text_screen::Key> typed_during_clip;

    Show show{console, screen, [this](const std::function<void()>& ShowTitlePicture) {
                  ++hand_offs;
                  ShowTitlePicture();
                  during_clip = screen.cells();
                  cursor_visible_during_clip = screen.cursor_visible();
                  if (!typed_during_clip.empty()) screen.type_at(screen.now(), typed_during_clip);
                  screen.pause(clip_length);
                  return hand_off_result;
              }};

    // The message's foreground in each recorded frame that shows it.
    std::vector<int> message_colours() const {
        std::vector<int> colours;
        for (const auto& frame : screen.frames()) {
            const Cell cell = frame.cells.at(MESSAGE_COLUMN, MESSAGE_ROW);
            if (cell.character == static_cast<std::uint8_t>(MESSAGE[0])) colours.push_back(text_screen::foreground_of(cell.attribute));
        }
        return colours;
    }
};

TEST(MessageColours, StartAtBlackAndCycleUpToWhiteAndBack) {
    MessageColour colour;
    std::vector<int> shown;
    for (int frame = 0; frame < 13; ++frame) {
        colour = next_message_colour(colour);
        shown.push_back(colour.colour);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 8, 7, 15, 7, 8, 0, 8, 7, 15, 7, 8, 0}));
}

TEST_F(ShowTest, PulseMessageEndsAfterTheFrameInWhichAKeyArrivesAndLeavesItPending) {
    screen.record_frames(true);
    screen.type_at(2500ms, {text_screen::ordinary_key('k')});
    show.PulseMessage();
    // Frames every 200 ms; the key typed at 2.5 s is seen after the 13th.
    std::vector<int> two_cycles_and_one = launcher_tests::MESSAGE_COLOURS;
    two_cycles_and_one.insert(two_cycles_and_one.end(), launcher_tests::MESSAGE_COLOURS.begin(), launcher_tests::MESSAGE_COLOURS.end());
    two_cycles_and_one.push_back(launcher_tests::MESSAGE_COLOURS.front());
    EXPECT_EQ(message_colours(), two_cycles_and_one);
    // Each frame is the message alone in its colour.
    EXPECT_EQ(screen.frames().back().cells, launcher_tests::message_screen(text_screen::BLACK));
    EXPECT_EQ(screen.now(), 2600ms);
    ASSERT_TRUE(screen.key_pending());
    EXPECT_EQ(screen.read_key(), text_screen::ordinary_key('k'));
    const Cell first = screen.cells().at(MESSAGE_COLUMN, MESSAGE_ROW);
    EXPECT_EQ(text_screen::background_of(first.attribute), text_screen::BLACK);
    EXPECT_EQ(screen.cells().text(MESSAGE_ROW).substr(static_cast<std::size_t>(MESSAGE_COLUMN - 1), MESSAGE.size()), MESSAGE);
}

TEST_F(ShowTest, PulseMessageWithAKeyAlreadyPendingShowsOneInvisibleFrame) {
    screen.record_frames(true);
    screen.type_at(0ms, {text_screen::ordinary_key(' ')});
    show.PulseMessage();
    EXPECT_EQ(message_colours(), (std::vector<int>{0}));
    EXPECT_EQ(screen.now(), 200ms);
    EXPECT_TRUE(screen.key_pending());
}

TEST_F(ShowTest, FullShowFromTitlePictureToTheUserScreenGivenBack) {
    user_screen(screen);
    const text_screen::VideoMemory users = screen.cells();
    clip_length = 3800ms;
    screen.type_at(3800ms + 300ms + 1000ms, {text_screen::ordinary_key('k')});

    const ShowOutcome outcome = show.run("");
    EXPECT_FALSE(outcome.stop);
    EXPECT_EQ(hand_offs, 1);

    // The title picture, byte for byte, with the cursor hidden.
    EXPECT_EQ(during_clip, launcher_tests::title_picture_screen());
    EXPECT_FALSE(cursor_visible_during_clip);

    // The user's screen is back where it was, with the cursor.
    EXPECT_EQ(screen.cells(), users);
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{7, 2}));
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_FALSE(show.kit().slot_filled(SAVED_SCREEN_SLOT));
    // The clip, 300 ms, five frames until the key, which stays pending until
    // the closing wait takes it after its first 100 ms, and the slide.
    EXPECT_FALSE(screen.key_pending());
    EXPECT_EQ(screen.now(), 3800ms + 300ms + 5 * 200ms + 100ms + 25 * 50ms);
}

TEST_F(ShowTest, FullShowCreditsStandAloneUntilTheSlideCoversThem) {
    screen.record_frames(true);
    screen.type_at(1000ms, {text_screen::ordinary_key('k')});
    show.run("");
    // The frame after the animation: only the two credit lines, cursor at row 25.
    const auto& frames = screen.frames();
    const auto credits = std::find_if(frames.begin(), frames.end(), [](const text_screen::Frame& f) {
        return f.cells.text(FIRST_CREDIT_ROW).find(FIRST_CREDIT) != std::string::npos;
    });
    ASSERT_NE(credits, frames.end());
    EXPECT_EQ(credits->cells, launcher_tests::credits_screen());
    EXPECT_EQ(credits->cells.text(FIRST_CREDIT_ROW).find(FIRST_CREDIT), static_cast<std::size_t>(40 - FIRST_CREDIT.size() / 2 - 1));
    EXPECT_EQ(credits->cells.at(40, FIRST_CREDIT_ROW).attribute, 0x0D);
    EXPECT_EQ(credits->cells.at(40, SECOND_CREDIT_ROW).attribute, 0x0B);
    EXPECT_EQ(credits->cursor, (text_screen::CursorPosition{1, 25}));
    EXPECT_FALSE(credits->cursor_visible);
    EXPECT_EQ(console.attribute(), 0x07);
    // The closing wait takes the key after 100 ms; the blank saved screen
    // slides in unseen until it covers the credits at steps 20 and 21.
    ASSERT_GE(frames.end() - credits, 3);
    const auto step_20 = credits + 1;
    const auto step_21 = credits + 2;
    EXPECT_EQ(step_20->at - credits->at, 100ms + 19 * 50ms);
    EXPECT_EQ(step_20->cells.text(FIRST_CREDIT_ROW), std::string(80, ' '));
    EXPECT_NE(step_20->cells.text(SECOND_CREDIT_ROW), std::string(80, ' '));
    EXPECT_EQ(step_21->at - step_20->at, 50ms);
    EXPECT_EQ(step_21->cells.text(SECOND_CREDIT_ROW), std::string(80, ' '));
}

TEST_F(ShowTest, FullShowWithAKeyDuringTheClipShowsOneInvisibleFrame) {
    clip_length = 2000ms;
    typed_during_clip = {text_screen::ordinary_key('k')};
    screen.record_frames(true);
    show.run("");
    EXPECT_EQ(message_colours(), (std::vector<int>{0}));
    // Clip, 300 ms, one frame, then the closing wait takes the key after 100 ms.
    EXPECT_EQ(screen.now(), 2000ms + 300ms + 200ms + 100ms + 1250ms);
    EXPECT_FALSE(screen.key_pending());
}

TEST_F(ShowTest, AFailedFileStepStopsTheShowAsTheScreenStands) {
    hand_off_result.stop = dos_services::RuntimeStop{dos_services::FILE_NOT_FOUND, OPEN_STEP};
    user_screen(screen);
    const ShowOutcome outcome = show.run("");
    ASSERT_TRUE(outcome.stop);
    EXPECT_EQ(*outcome.stop, (dos_services::RuntimeStop{dos_services::FILE_NOT_FOUND, OPEN_STEP}));
    EXPECT_EQ(screen.now(), 0ms);  // no pause, no animation
    EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(ShowTest, AnEndFromOutsideDuringTheClipEndsTheShow) {
    hand_off_result.termination = 15;
    const ShowOutcome outcome = show.run("");
    EXPECT_EQ(outcome.termination, 15);
    EXPECT_EQ(screen.now(), 0ms);
}

struct PathCase {
    const char* name;
    const char* parameter;
    bool full_show;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ShowPath : public ShowTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ShowPath, OnlyExactlyATakesTheShortPath) {
    user_screen(screen);
    screen.type_at(500ms, {text_screen::ordinary_key('k')});
    show.run(GetParam().parameter);
    EXPECT_EQ(hand_offs, GetParam().full_show ? 1 : 0);
    EXPECT_TRUE(screen.cursor_visible());
    if (GetParam().full_show) return;
    // Short path: the screen cleared in the console's colours, the message
    // left standing, the cursor at column 1 of row 1, the key still pending.
    for (int row = 1; row <= 25; ++row) {
        if (row != MESSAGE_ROW) {
            EXPECT_EQ(screen.cells().text(row), std::string(80, ' ')) << "row " << row;
        }
    }
    EXPECT_NE(screen.cells().text(MESSAGE_ROW).find(MESSAGE), std::string::npos);
    EXPECT_EQ(screen.cursor(), (text_screen::CursorPosition{1, 1}));
    EXPECT_EQ(screen.now(), 600ms);
    EXPECT_TRUE(screen.key_pending());
}

INSTANTIATE_TEST_SUITE_P(Parameters, ShowPath,
                         ::testing::Values(PathCase{"a", "a", false}, PathCase{"capital_a", "A", true},
                                           PathCase{"ab", "ab", true}, PathCase{"none", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
