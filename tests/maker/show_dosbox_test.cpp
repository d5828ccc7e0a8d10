// The DOS show the maker made, in DOSBox as a user copies it to a PC: the
// user's title cell by cell while the clip plays, the user's message pulsing
// on row 13, the credits on rows 20 and 21, the clip's sound as long as the
// Linux player's render of it (preview.wav); and a KOBALT.EXE whose show
// block is damaged stops before the show.
#include <gtest/gtest.h>

#include <set>

#include "launcher/show_block.hpp"
#include "maker/show/show_block_writer.hpp"
#include "tests/dos/screen_checks.hpp"
#include "tests/dos/speaker_stretches.hpp"
#include "tests/launcher/show_screens.hpp"
#include "tests/maker/show_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using dos_tests::Dosbox;
using dos_tests::DosDrive;
using dos_tests::ScreenShot;

// The made dos/ folder's files on the drive.
void copy_made_show(const fs::path& dos, const DosDrive& drive) {
    for (const auto& entry : fs::directory_iterator(dos)) fs::copy_file(entry.path(), drive / entry.path().filename().string());
}

TEST(MadeShowInDosbox, PutsOnTheUsersTitleMessageAndCredits) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    const test_support::RunResult made = maker.make_user_show("myshow");
    ASSERT_EQ(made.exit_code, 0) << made.err;
    DosDrive drive;
    copy_made_show(maker / "myshow" / "dos", drive);
    dos_tests::add_key_wait(drive);
    drive.line("cls");
    drive.line("WAITKEY");  // the capture begins before the launcher does
    drive.line("KOBALT");
    drive.record_exit_code("kobalt");
    drive.line("WAITKEY");
    Dosbox dosbox(drive, {.display = true});

    // The speaker, captured from before the show until the title goes.
    ASSERT_TRUE(dos_tests::shows(dosbox, text_screen::VideoMemory{}));
    dosbox.key("ctrl+F6");
    dosbox.key("space");
    const auto title = maker_tests::user_title();
    ASSERT_TRUE(dos_tests::shows(dosbox, launcher_tests::title_picture_screen(title)));
    ASSERT_TRUE(dos_tests::shows_that(
        dosbox, [&](const ScreenShot& s) { return s.first_difference(launcher_tests::title_picture_screen(title)).has_value(); },
        "left the title"));
    dosbox.key("ctrl+F6");
    std::set<int> seen;
    ASSERT_TRUE(dos_tests::shows_that(
        dosbox,
        [&](const ScreenShot& s) {
            for (const int colour : launcher_tests::MESSAGE_COLOURS)
                if (!s.first_difference(launcher_tests::message_screen(colour, maker_tests::USER_MESSAGE_CELLS))) seen.insert(colour);
            return seen.contains(text_screen::LIGHT_GREY) && seen.contains(text_screen::WHITE);
        },
        "pulsed the user's message through light grey and white"));
    dosbox.key("space");
    ASSERT_TRUE(dos_tests::shows(dosbox, launcher_tests::credits_screen(maker_tests::USER_FIRST_CREDIT, maker_tests::USER_SECOND_CREDIT)));
    dosbox.key("space");
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kobalt"], 0);
    EXPECT_TRUE(fs::exists(drive / "KOBALT.OVR"));

    // The clip is one tone of 3 s: its span from the first sound to the last
    // is the same in the Linux render and in DOSBox's capture, within 0.1 s.
    // (DOSBox's slow speaker splits the tone into short stretches.)
    const auto sound_of = [](const std::vector<dos_tests::Stretch>& stretches) {
        double seconds = 0;
        for (const dos_tests::Stretch& s : stretches) seconds += s.seconds;
        return seconds;
    };
    const auto linux_render = dos_tests::stretches(sound_tests::read_sound_file(maker / "myshow" / "preview.wav"));
    const std::vector<fs::path> captures = dosbox.captures();
    ASSERT_EQ(captures.size(), 1u);
    const auto in_dosbox = dos_tests::stretches(sound_tests::read_sound_file(captures[0]));
    const double heard = sound_of(in_dosbox);
    EXPECT_NEAR(sound_of(linux_render), 3.0, 0.05) << dos_tests::describe(linux_render);
    EXPECT_NEAR(heard, sound_of(linux_render), 0.1) << dos_tests::describe(in_dosbox).substr(0, 400);
}

TEST(MadeShowInDosbox, ADamagedShowBlockStopsBeforeTheShow) {
    SKIP_WITHOUT_SHOW_PROGRAMS();
    maker_tests::ShowMaker maker;
    ASSERT_EQ(maker.make({"myshow"}).exit_code, 0);
    DosDrive drive;
    copy_made_show(maker / "myshow" / "dos", drive);
    std::vector<std::uint8_t> launcher = test_support::read_file(drive / "KOBALT.EXE");
    const std::size_t at = maker::show::find_show_block(launcher, "KOBALT.EXE");
    launcher[at + launcher::SHOW_BLOCK_TITLE_AT + 100] ^= 0x01;
    drive.write("KOBALT.EXE", launcher);
    drive.line("KOBALT > SAID.TXT");
    drive.record_exit_code("kobalt");
    Dosbox dosbox(drive);
    ASSERT_TRUE(dosbox.wait_for_end());
    EXPECT_EQ(drive.exit_codes()["kobalt"], launcher::SHOW_BLOCK_DAMAGED_EXIT);
    EXPECT_EQ(drive.read("SAID.TXT"), "kobalt: the show block of this program is damaged: its checksum is wrong\r\n");
    EXPECT_TRUE(fs::exists(drive / "KOBALT.OVR")) << "the hand-off began";
}

}  // namespace
