// KOBALT.EXE in DOSBox, screen by screen against the expectations that the
// Linux tests check too: the full show from the title picture to the
// user's screen given back, the short path, and the hand-off's failures,
// with the player's names after every run.
#include <gtest/gtest.h>

#include <set>

#include "tests/dos_screen/dos_folder.hpp"
#include "tests/dos_screen/screen_checks.hpp"
#include "tests/launcher/show_screens.hpp"

namespace {

using namespace std::chrono_literals;
using dos_screen::DosFolder;
using dos_screen::ScreenShot;

// The show folder as tools/dos lays it out.
void make_show_folder(DosFolder& folder) {
    folder.copy_program("KOBALT.EXE", "KOBALT.EXE");
    folder.copy_program("VORPA.EXE", "KOBALT.OVR");
    std::filesystem::copy_file(std::filesystem::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT", folder / "KOBALT.DAT");
}

// The message alone on the screen in one of its colours, or nothing.
std::optional<int> message_colour(const ScreenShot& shot) {
    for (const int colour : launcher_tests::MESSAGE_COLOURS)
        if (!shot.first_difference(launcher_tests::message_screen(colour))) return colour;
    return std::nullopt;
}

std::set<std::string> show_files(std::initializer_list<std::string> more = {}) {
    std::set<std::string> names{"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT", "RUN.BAT", "WAITKEY.COM"};
    names.insert(more.begin(), more.end());
    return names;
}

TEST(KobaltInDosbox, FullShowFromTheTitlePictureToTheSavedScreenGivenBack) {
    DosFolder folder;
    make_show_folder(folder);
    folder.line("echo SAVED SCREEN");
    folder.run("KOBALT");
    folder.wait_for_key();
    const auto dosbox = folder.start();

    // The title picture while the clip plays, the player under its run name.
    ASSERT_TRUE(dos_screen::shows(*dosbox, launcher_tests::title_picture_screen()));
    EXPECT_TRUE(folder.names().contains("VORPA.EXE"));
    EXPECT_FALSE(folder.names().contains("KOBALT.OVR"));

    // The message pulses: every screen is the message alone in one of its
    // colours, until the light ones have been seen.
    ASSERT_TRUE(dos_screen::shows_that(
        *dosbox, [](const ScreenShot& s) { return s.first_difference(launcher_tests::title_picture_screen()).has_value(); },
        "left the title picture"));
    std::set<int> seen;
    ASSERT_TRUE(dos_screen::shows_that(
        *dosbox,
        [&](const ScreenShot& s) {
            const std::optional<int> colour = message_colour(s);
            EXPECT_TRUE(colour) << dos_screen::describe(s.cells());
            if (colour) seen.insert(*colour);
            return seen.contains(screen::LIGHT_GREY) && (seen.contains(screen::WHITE) || seen.contains(screen::DARK_GREY));
        },
        "pulsed through light grey"));
    EXPECT_EQ(folder.names(), show_files()) << "the player is back under its stored name";

    dosbox->keys({"space"});
    ASSERT_TRUE(dos_screen::shows(*dosbox, launcher_tests::credits_screen()));

    // The closing wait took the key: the saved screen slides back in.
    screen::VideoMemory saved;
    const std::string line = "SAVED SCREEN";
    for (std::size_t i = 0; i < line.size(); ++i) saved.at(static_cast<int>(i) + 1, 1).character = static_cast<std::uint8_t>(line[i]);
    ASSERT_TRUE(dos_screen::shows(*dosbox, saved));

    dosbox->keys({"space"});
    ASSERT_TRUE(dosbox->wait_until_ended());
    EXPECT_EQ(folder.exit_code(), 0);
    EXPECT_EQ(folder.names(), show_files({"EXIT.TXT"}));
}

TEST(KobaltInDosbox, ShortPathLeavesTheMessageStandingAndTheKeyForTheNextReader) {
    DosFolder folder;
    make_show_folder(folder);
    folder.run("KOBALT a");
    folder.wait_for_key();  // takes the key that ended the message
    folder.wait_for_key();
    const auto dosbox = folder.start();

    ASSERT_TRUE(dos_screen::shows_that(
        *dosbox, [](const ScreenShot& s) { return message_colour(s).value_or(0) != 0; }, "showed the message"));
    dosbox->keys({"x"});
    // The message stands, and the key went to the first program after it.
    ASSERT_TRUE(dos_screen::shows_that(*dosbox, [](const ScreenShot& s) { return message_colour(s).has_value(); },
                                       "left the message standing"));
    ASSERT_TRUE(dos_screen::shows_that(
        *dosbox, [&](const ScreenShot&) { return folder.exit_code() == 0; }, "ended with exit code 0"));
    dosbox->keys({"space"});
    EXPECT_TRUE(dosbox->wait_until_ended()) << "the key that ended the message was not left for the next reader";
    EXPECT_EQ(folder.names(), show_files({"EXIT.TXT"}));
}

class KobaltInDosboxFailure : public ::testing::TestWithParam<launcher_tests::FailureCase> {};

TEST_P(KobaltInDosboxFailure, StopsWithTheRuntimeErrorAndChangesNoName) {
    DosFolder folder;
    folder.copy_program("KOBALT.EXE", "KOBALT.EXE");
    if (GetParam().stored_player) folder.copy_program("VORPA.EXE", "KOBALT.OVR");
    if (GetParam().run_name_taken) folder.write("VORPA.EXE", "another program");
    folder.run("KOBALT");
    folder.wait_for_key();
    const std::set<std::string> before = [&] {
        std::set<std::string> names = folder.names();
        names.insert({"RUN.BAT", "EXIT.TXT"});
        return names;
    }();
    const auto dosbox = folder.start();

    ASSERT_TRUE(dos_screen::shows_that(
        *dosbox, [this](const ScreenShot& s) { return s.text(1).starts_with(GetParam().message); },
        "showed \"" + GetParam().message + "\" on the first row"));
    dosbox->keys({"space"});
    ASSERT_TRUE(dosbox->wait_until_ended());
    EXPECT_EQ(folder.exit_code(), GetParam().exit_code);
    EXPECT_EQ(folder.names(), before);
    if (GetParam().run_name_taken) {
        EXPECT_EQ(test_support::read_file(folder / "VORPA.EXE").size(), 15u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KobaltInDosboxFailure, ::testing::ValuesIn(launcher_tests::HAND_OFF_FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
