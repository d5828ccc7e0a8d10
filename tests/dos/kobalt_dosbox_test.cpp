// KOBALT.EXE in DOSBox, screen by screen against the expectations that the
// Linux tests check too: the full show from the title picture to the
// user's screen given back, the short path, and the hand-off's failures,
// with the player's names after every run.
#include <gtest/gtest.h>

#include <set>

#include "tests/dos/screen_checks.hpp"
#include "tests/launcher/show_screens.hpp"
#include "tests/support/sound_file.hpp"

namespace {

using namespace std::chrono_literals;
using dos_tests::Dosbox;
using dos_tests::DosDrive;
using dos_tests::ScreenShot;

std::set<std::string> names_in(const DosDrive& drive) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(drive.path())) names.insert(entry.path().filename().string());
    return names;
}

const std::filesystem::path SHOW_FOLDER = KOBALT_DOS_SHOW_DIR;

// A copy of the DOS build's show folder.
void make_show_folder(const DosDrive& drive) {
    for (const auto& entry : std::filesystem::directory_iterator(SHOW_FOLDER))
        std::filesystem::copy_file(entry.path(), drive.path() / entry.path().filename());
    dos_tests::add_key_wait(drive);
}

TEST(DosShowFolder, HoldsTheLauncherThePlayerAsStoredTheClipTheViewerAndACrLfText) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SHOW_FOLDER)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"KOBALT.EXE", "KOBALT.OVR", "KOBALT.DAT", "KVIEW.EXE", "SHOW.TXT"}));
    EXPECT_EQ(test_support::read_file(SHOW_FOLDER / "KOBALT.OVR"), test_support::read_file(dos_tests::dos_program("VORPA.EXE")));
    EXPECT_EQ(test_support::read_file(SHOW_FOLDER / "KOBALT.DAT"),
              test_support::read_file(std::filesystem::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT"));
    const std::vector<std::uint8_t> text = test_support::read_file(SHOW_FOLDER / "SHOW.TXT");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line feed without its carriage return at " << i;
        }
    }
}

// The message alone on the screen in one of its colours.
std::optional<int> message_colour(const ScreenShot& shot) {
    for (const int colour : launcher_tests::MESSAGE_COLOURS)
        if (!shot.first_difference(launcher_tests::message_screen(colour))) return colour;
    return std::nullopt;
}

// From the first to the last sample in which the speaker moves.
double speaker_active_seconds(const sound_tests::SoundFile& sound) {
    const std::size_t frames = sound.samples.size() / static_cast<std::size_t>(sound.channels);
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t i = 1; i < frames; ++i) {
        const int step = sound.samples[i * static_cast<std::size_t>(sound.channels)] -
                         sound.samples[(i - 1) * static_cast<std::size_t>(sound.channels)];
        if (step > 1000 || step < -1000) {
            if (!first) first = i;
            last = i;
        }
    }
    return first ? static_cast<double>(last - *first) / sound.rate : 0.0;
}

bool has(const DosDrive& drive, const std::string& name) { return std::filesystem::exists(drive / name); }

TEST(KobaltInDosbox, FullShowFromTheTitlePictureToTheSavedScreenGivenBack) {
    DosDrive drive;
    make_show_folder(drive);
    drive.line("cls");
    drive.line("echo SAVED SCREEN");
    drive.line("KOBALT");
    drive.record_exit_code("kobalt");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    // The title picture while the clip plays, the player under its run name;
    // the speaker is captured from here until the message.
    ASSERT_TRUE(dos_tests::shows(dosbox, launcher_tests::title_picture_screen()));
    dosbox.key("ctrl+F6");
    EXPECT_TRUE(has(drive, "VORPA.EXE"));
    EXPECT_FALSE(has(drive, "KOBALT.OVR"));

    // The message pulses: every screen is the message alone in one of its
    // colours, until light grey and one of the others have been seen.
    ASSERT_TRUE(dos_tests::shows_that(
        dosbox, [](const ScreenShot& s) { return s.first_difference(launcher_tests::title_picture_screen()).has_value(); },
        "left the title picture"));
    std::set<int> seen;
    ASSERT_TRUE(dos_tests::shows_that(
        dosbox,
        [&](const ScreenShot& s) {
            const std::optional<int> colour = message_colour(s);
            // A shot taken while DOSBox redraws the row between two colours
            // holds cells of three colours: neither frame.
            EXPECT_TRUE(colour || s.unreadable_cells() > 0) << dos_screen::describe(s.cells());
            if (colour) seen.insert(*colour);
            return seen.contains(text_screen::LIGHT_GREY) && (seen.contains(text_screen::WHITE) || seen.contains(text_screen::DARK_GREY));
        },
        "pulsed through light grey"));
    dosbox.key("ctrl+F6");
    EXPECT_TRUE(has(drive, "KOBALT.OVR")) << "the player is back under its stored name";
    // The clip was heard: its second sound block alone moves the speaker for
    // 2.35 s (1.9 s of it above the threshold here), after a capture that
    // began some tenths of a second into the clip.
    const std::vector<std::filesystem::path> captures = dosbox.captures();
    ASSERT_EQ(captures.size(), 1u);
    const double active = speaker_active_seconds(sound_tests::read_sound_file(captures[0]));
    EXPECT_GE(active, 1.0);
    EXPECT_LE(active, 3.9);  // no longer than the clip
    EXPECT_FALSE(has(drive, "VORPA.EXE"));

    dosbox.key("space");
    ASSERT_TRUE(dos_tests::shows(dosbox, launcher_tests::credits_screen()));

    // The closing wait took the key: the saved screen slides back in.
    text_screen::VideoMemory saved;
    const std::string line = "SAVED SCREEN";
    for (std::size_t i = 0; i < line.size(); ++i) saved.at(static_cast<int>(i) + 1, 1).character = static_cast<std::uint8_t>(line[i]);
    ASSERT_TRUE(dos_tests::shows(dosbox, saved));

    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kobalt"], 0);
    EXPECT_TRUE(has(drive, "KOBALT.OVR"));
    EXPECT_FALSE(has(drive, "VORPA.EXE"));
}

TEST(KobaltInDosbox, ShortPathLeavesTheMessageStandingAndTheKeyForTheNextReader) {
    DosDrive drive;
    make_show_folder(drive);
    drive.line("cls");
    drive.line("KOBALT a");
    drive.record_exit_code("kobalt");
    drive.line("WAITKEY");  // takes the key that ended the message
    drive.line("echo first>TOOK.TXT");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    ASSERT_TRUE(dos_tests::shows_that(dosbox, [](const ScreenShot& s) { return message_colour(s).value_or(0) != 0; },
                                      "showed the message"));
    dosbox.key("x");
    // The key went to the first program after it; the message stands.
    ASSERT_TRUE(dosbox.wait_for_file("TOOK.TXT", 60s)) << "the key that ended the message was not left for the next reader";
    EXPECT_TRUE(dos_tests::shows_that(dosbox, [](const ScreenShot& s) { return message_colour(s).has_value(); },
                                      "left the message standing"));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kobalt"], 0);
}

TEST(KobaltInDosbox, WithoutACommandInterpreterTheShowGoesOnWithoutSound) {
    DosDrive drive;
    make_show_folder(drive);
    drive.line("cls");
    drive.line("set COMSPEC=");
    drive.line("set > ENV.TXT");
    drive.line("KOBALT");
    drive.record_exit_code("kobalt");
    drive.line("set COMSPEC=Z:\\COMMAND.COM");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    ASSERT_TRUE(dos_tests::shows_that(dosbox, [](const ScreenShot& s) { return message_colour(s).value_or(0) != 0; },
                                      "showed the message"));
    EXPECT_EQ(drive.read("ENV.TXT").find("COMSPEC="), std::string::npos) << drive.read("ENV.TXT");
    EXPECT_TRUE(has(drive, "KOBALT.OVR"));
    EXPECT_FALSE(has(drive, "VORPA.EXE"));
    dosbox.key("space");
    ASSERT_TRUE(dos_tests::shows(dosbox, launcher_tests::credits_screen()));
    ASSERT_TRUE(dos_tests::shows(dosbox, text_screen::VideoMemory{}));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kobalt"], 0);
}

class KobaltInDosboxFailure : public ::testing::TestWithParam<launcher_tests::FailureCase> {};

TEST_P(KobaltInDosboxFailure, StopsWithTheRuntimeErrorAndChangesNoName) {
    DosDrive drive;
    drive.copy_program("KOBALT.EXE");
    dos_tests::add_key_wait(drive);
    if (GetParam().stored_player) std::filesystem::copy_file(dos_tests::dos_program("VORPA.EXE"), drive / "KOBALT.OVR");
    if (GetParam().run_name_taken) drive.write_text("VORPA.EXE", "another program");
    drive.line("cls");
    drive.line("KOBALT");
    drive.record_exit_code("kobalt");
    drive.line("WAITKEY");
    const std::set<std::string> before = names_in(drive);
    Dosbox dosbox(drive, {.display = true});

    // The message at the cursor, on the cleared screen's first row.
    ASSERT_TRUE(dos_tests::shows_that(
        dosbox, [this](const ScreenShot& s) { return s.text(1).starts_with(GetParam().message); },
        "showed \"" + GetParam().message + "\" on the first row"));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kobalt"], GetParam().exit_code);
    std::set<std::string> after = names_in(drive);
    after.erase("CODES.TXT");
    after.erase("RUN.BAT");
    EXPECT_EQ(after, before);
    if (GetParam().run_name_taken) {
        EXPECT_EQ(drive.read("VORPA.EXE"), "another program");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KobaltInDosboxFailure, ::testing::ValuesIn(launcher_tests::HAND_OFF_FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
