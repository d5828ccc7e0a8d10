// The screens kobalt-make title writes, in DOSBox: a .bin copied into video
// memory as the launcher copies its title picture shows cell for cell as
// the file holds it; an .ans typed through DOS's console with its ANSI
// driver shows the same screen, but scrolled up one row, for its last cell
// fills the screen's last row and the console wraps onto a 26th.
#include <gtest/gtest.h>

#include "tests/dos/screen_checks.hpp"
#include "tests/dos/screen_file_program.hpp"
#include "tests/maker/artist_files.hpp"
#include "tests/maker/picture_files.hpp"
#include "tests/support/run_program.hpp"

namespace {

using dos_tests::Dosbox;
using dos_tests::DosDrive;

text_screen::VideoMemory cells_of(const std::vector<std::uint8_t>& bin) {
    text_screen::ScreenImage image{};
    std::copy(bin.begin(), bin.end(), image.begin());
    text_screen::VideoMemory cells;
    cells.load(image);
    return cells;
}

TEST(TitleScreenInDosbox, AWrittenBinShowsCellForCellAndItsAnsTypedAsTheSameScreenScrolledUpARow) {
    DosDrive drive;
    // The screens: a picture converted, an artist's screen kept, every glyph and attribute.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs = {
        {"BARS.PNG", maker_tests::png_of(maker_tests::colour_bars(320, 200))},
        {"FULL.ANS", maker_tests::artist_files().back().bytes},
        {"RANDOM.BIN", [] {
             const auto s = maker_tests::random_screen(11);
             return std::vector<std::uint8_t>(s.begin(), s.end());
         }()},
    };
    drive.write("SHOWBIN.COM", {dos_screen::screen_file_program::CODE.begin(), dos_screen::screen_file_program::CODE.end()});
    dos_tests::add_key_wait(drive);
    std::vector<std::vector<std::uint8_t>> bins;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto& [name, bytes] = inputs[i];
        drive.write(name, bytes);
        const std::string out = "T" + std::to_string(i);
        test_support::RunOptions options;
        options.cwd = drive.path();
        const auto made = test_support::run(test_support::program("kobalt-make"), {"title", name, out + ".BIN", out + ".ANS"}, options);
        ASSERT_EQ(made.exit_code, 0) << made.err;
        bins.push_back(test_support::read_file(drive / (out + ".BIN")));
        drive.line("copy " + out + ".BIN TITLE.BIN > NUL");
        drive.line("SHOWBIN");
        drive.line("cls");
        drive.line("type " + out + ".ANS");
        drive.line("WAITKEY");
    }
    Dosbox dosbox(drive, {.display = true});
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const text_screen::VideoMemory cells = cells_of(bins[i]);
        EXPECT_TRUE(dos_tests::shows(dosbox, cells)) << inputs[i].first << " as .bin";
        dosbox.key("space");
        // DOSBox's console knows no ESC[=7l to keep the last cell from wrapping.
        text_screen::VideoMemory scrolled = cells;
        scrolled.move_rows(2, text_screen::ROWS, 1);
        EXPECT_TRUE(dos_tests::shows(dosbox, scrolled, 1, text_screen::ROWS - 1)) << inputs[i].first << " as .ans";
        dosbox.key("space");
    }
    EXPECT_TRUE(dosbox.wait_for_end());
}

}  // namespace
